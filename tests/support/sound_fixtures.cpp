/*
 * Builds test sounds and scoped audio settings. levelClip writes a WAV header and constant samples
 * in memory, and makeToneMp3 runs sox and lame. SavedEnv restores one environment variable when it
 * is destroyed. DiskOutput points the audio layer at SDL's disk driver and reads the raw file
 * back.
 */
#include "support/sound_fixtures.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtEndian>
#include <cstring>

namespace testing_support {

QByteArray levelClip(qint16 level, int ms) {
    // At 16000 samples a second there are 16 per millisecond, so 250 ms gives 4000 samples, 8000
    // data bytes and a buffer of 8044.
    const int samples = 16 * ms;
    QByteArray wav(44 + 2 * samples, '\0');
    char* p = wav.data();
    auto put16 = [&](int at, quint16 v) { qToLittleEndian(v, p + at); };
    auto put32 = [&](int at, quint32 v) { qToLittleEndian(v, p + at); };
    memcpy(p, "RIFF", 4);
    // The RIFF size counts everything after its own eight bytes: the 36 remaining header bytes
    // plus the data.
    put32(4, 36 + 2 * samples);
    memcpy(p + 8, "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1); // PCM
    put16(22, 1);
    put32(24, 16000);
    put32(28, 32000);
    put16(32, 2);
    put16(34, 16);
    memcpy(p + 36, "data", 4);
    put32(40, 2 * samples);
    for (int i = 0; i < samples; ++i)
        put16(44 + 2 * i, static_cast<quint16>(level));
    return wav;
}

QString makeToneMp3(const QString& folder, const QString& name, double seconds) {
    const QString wav = QDir(folder).filePath(name + ".wav"), mp3 = QDir(folder).filePath(name + ".mp3");
    QProcess::execute("sox", {"-n", "-r", "44100", "-c", "1", wav, "synth", QString::number(seconds), "sine",
                              "441", "vol", "0.25"});
    QProcess::execute("lame", {"--quiet", wav, mp3});
    return QFile::exists(mp3) ? mp3 : QString();
}

SavedEnv::SavedEnv(const char* name) : name_(name), had_(qEnvironmentVariableIsSet(name)), value_(qgetenv(name)) {}

SavedEnv::~SavedEnv() {
    if (had_)
        qputenv(name_, value_);
    else
        qunsetenv(name_);
}

DiskOutput::~DiskOutput() {
    platform::audio::close();
}

platform::audio::Result DiskOutput::open() {
    platform::audio::close();
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", file_.toUtf8());
    return platform::audio::open();
}

std::vector<qint16> DiskOutput::recording() {
    platform::audio::close();
    QFile f(file_);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = f.readAll();
    constexpr int bytesPerFrame = 2 * platform::audio::outputChannels;
    // Frames hold interleaved 16-bit samples, outputChannels to a frame. The first two bytes of
    // each frame are the left sample, and a trailing partial frame is dropped by the division.
    std::vector<qint16> left(static_cast<std::size_t>(bytes.size()) / bytesPerFrame);
    for (std::size_t i = 0; i < left.size(); ++i)
        memcpy(&left[i], bytes.constData() + bytesPerFrame * i, 2);
    return left;
}

} // namespace testing_support
