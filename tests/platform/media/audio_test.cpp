// The sound output is checked through SDL's "disk" driver, which writes the mixed output to
// a file in real time: what sounded, and in which order, is read back from that file.
#include "platform/media/audio.h"
#include "support/sound_fixtures.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <numeric>
#include <thread>
#include <vector>

namespace audio = platform::audio;
using namespace std::chrono_literals;

using testing_support::levelClip;

namespace {

// Frames per millisecond, used to turn the tests' millisecond spans into frame counts.
constexpr int framesPerMs = audio::sampleRate / 1000;

// Frames of the recording whose level lies within 3 % of the expected one.
int framesAt(const std::vector<qint16>& rec, int level) {
    // Counts samples anywhere in the recording, not one run. The tolerance is integer: 3 % of 4000
    // is 120, so 3880 to 4120 count for level 4000.
    int n = 0;
    for (qint16 s : rec)
        n += std::abs(s - level) <= level * 3 / 100;
    return n;
}

// Returns the index of the first sample within 3 % of level at or after from, or -1 when none is.
int firstFrameAt(const std::vector<qint16>& rec, int level, std::size_t from = 0) {
    for (std::size_t i = from; i < rec.size(); ++i)
        if (std::abs(rec[i] - level) <= level * 3 / 100) return static_cast<int>(i);
    return -1;
}

// Scans backwards from the end; the condition i-- > 0 lets the unsigned index reach 0 without
// wrapping past it.
int lastFrameAt(const std::vector<qint16>& rec, int level) {
    for (std::size_t i = rec.size(); i-- > 0;)
        if (std::abs(rec[i] - level) <= level * 3 / 100) return static_cast<int>(i);
    return -1;
}

// A sample counts as silent up to magnitude 200. The range is cut at the recording's end, so a
// span past it checks only what exists.
bool silent(const std::vector<qint16>& rec, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to && i < rec.size(); ++i)
        if (std::abs(rec[i]) > 200) return false;
    return true;
}

// The longest run of silent frames between the first and the last sounding frame.
int longestInnerSilence(const std::vector<qint16>& rec) {
    // A run only counts once a sounding sample closes it after an earlier sound. Silence before
    // the first sound and after the last is therefore ignored: with silence, sound, 5 silent,
    // sound, 9 silent, the result is 5.
    int longest = 0, run = 0;
    bool sounded = false;
    for (qint16 s : rec) {
        if (std::abs(s) > 200) {
            if (sounded) longest = std::max(longest, run);
            sounded = true;
            run = 0;
        } else {
            ++run;
        }
    }
    return longest;
}

bool waitUntilStopped(std::chrono::milliseconds deadline) {
    // Polls the music state every 10 ms until it reads stopped or the deadline passes.
    for (auto end = std::chrono::steady_clock::now() + deadline; std::chrono::steady_clock::now() < end;) {
        if (audio::musicState() == audio::stopped) return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

// Reopens the output on the disk driver, into a file of its own.
class AudioOnDisk : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The MP3 tones are made once for the whole suite in one temporary folder and are shared
        // by every test.
        tones_ = new QTemporaryDir;
        toneMp3_ = makeMp3("tone", 1.0);
        shortMp3_ = makeMp3("short", 0.3);
    }
    static void TearDownTestSuite() {
        delete tones_;
        tones_ = nullptr;
    }

    static QString makeMp3(const QString& name, double seconds) {
        return testing_support::makeToneMp3(tones_->path(), name, seconds);
    }

    void SetUp() override {
        // An empty path means the tone could not be made, and every test here needs one.
        ASSERT_FALSE(toneMp3_.isEmpty()) << "sox and lame make the MP3 files (scripts/deps.sh)";
        audio::Result opened = disk_.open();
        ASSERT_TRUE(opened.ok) << opened.error;
        // Checks that the recording truly comes from the disk driver, not from a fallback.
        ASSERT_EQ(audio::driverName(), "disk");
    }
    void TearDown() override { audio::close(); }

    std::vector<qint16> recording() { return disk_.recording(); }

    // Lets the output run on for span of recorded sound. The disk driver keeps to real time
    // only while it gets the processor; on a busy machine the file falls behind the clock, so
    // the tests wait on the file, not on the clock (its last few milliseconds may still sit in
    // a write buffer).
    void letOutputRun(std::chrono::milliseconds span) {
        // File size divided by 4 is taken as frames written, and the target is span's worth of
        // frames beyond that. The deadline of span × 20 + 2 s, which is 12 s for 500 ms, bounds
        // the wait on a slow machine.
        const qint64 target = QFileInfo(disk_.file()).size() / 4 + span.count() * framesPerMs;
        const auto deadline = std::chrono::steady_clock::now() + span * 20 + 2s;
        while (QFileInfo(disk_.file()).size() / 4 < target && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(5ms);
    }

    static inline QTemporaryDir* tones_ = nullptr;
    static inline QString toneMp3_, shortMp3_;

  private:
    testing_support::DiskOutput disk_;
};

using AudioClip = AudioOnDisk;
using AudioMusic = AudioOnDisk;

} // namespace

TEST_F(AudioClip, TwoClipsStartedTogetherBothPlayInFullWhileTheCallerSleeps) {
    // Both clips start before any output is read, so the mixer must play them overlapping.
    ASSERT_TRUE(audio::playClip(levelClip(4000, 300)).ok);
    ASSERT_TRUE(audio::playClip(levelClip(8000, 100)).ok);
    letOutputRun(500ms);
    const auto rec = recording();
    // Together for the short clip's 100 ms, then the long one alone for its last 200 ms.
    EXPECT_NEAR(framesAt(rec, 12000), 100 * framesPerMs, 5 * framesPerMs);
    EXPECT_NEAR(framesAt(rec, 4000), 200 * framesPerMs, 5 * framesPerMs);
    EXPECT_LT(firstFrameAt(rec, 12000), lastFrameAt(rec, 4000));
}

TEST_F(AudioClip, AClipStartedLaterJoinsOneStillPlaying) {
    ASSERT_TRUE(audio::playClip(levelClip(4000, 600)).ok);
    letOutputRun(100ms);
    // The second clip starts at least 100 ms into the first, so the first clip sounds alone before
    // the overlap.
    ASSERT_TRUE(audio::playClip(levelClip(8000, 100)).ok);
    letOutputRun(700ms);
    const auto rec = recording();
    const int first = firstFrameAt(rec, 4000);
    const int together = firstFrameAt(rec, 12000);
    ASSERT_GE(first, 0);
    ASSERT_GT(together, first) << "the second clip sounds after the first began";
    EXPECT_NEAR(framesAt(rec, 12000), 100 * framesPerMs, 5 * framesPerMs);
    // The first clip's 600 ms minus the 100 ms spent summed with the other leaves 500 ms at level
    // 4000 alone.
    EXPECT_NEAR(framesAt(rec, 4000), 500 * framesPerMs, 5 * framesPerMs);
    // Sound at the first clip's level past the end of the 100 ms overlap shows the first clip was
    // not cut off when the second ended.
    EXPECT_GT(lastFrameAt(rec, 4000), together + 100 * framesPerMs) << "the first clip goes on";
}

TEST_F(AudioClip, ManyClipsAtOnceAllSound) {
    // More clips than the mixer starts with: none may be dropped or cut short, so the
    // recording holds all of each clip's level, wherever each one started.
    const QByteArray clip = levelClip(500, 100);
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(audio::playClip(clip).ok) << i;
    letOutputRun(300ms);
    const auto rec = recording();
    // The recording's sample sum divided by one clip's sum (level 500 over 100 ms) gives the
    // number of clips heard, however they overlapped. Forty overlapping clips sum to 20000, which
    // still fits in 16 bits.
    const double clips = std::accumulate(rec.begin(), rec.end(), 0.0) / (500.0 * 100 * framesPerMs);
    EXPECT_NEAR(clips, 40, 1);
}

TEST_F(AudioClip, TheProgramsClipsAreMonoSixteenKilohertzSixteenBitAndPlay) {
    QStringList names{"opening", "ten", "hour", "minute"};
    for (int d = 0; d <= 9; ++d)
        names << QString("digit%1").arg(d);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        QFile f(":/sounds/" + name + ".wav");
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray wav = f.readAll();
        ASSERT_GT(wav.size(), 44);
        const char* p = wav.constData();
        EXPECT_EQ(QByteArray(p, 4), "RIFF");
        EXPECT_EQ(QByteArray(p + 8, 8), "WAVEfmt ");
        // Standard WAV header fields: format at byte 20, channels at 22, sample rate at 24, bits
        // per sample at 34. Byte 40 is the data size, read as if the data chunk follows the
        // 16-byte format chunk.
        EXPECT_EQ(qFromLittleEndian<quint16>(p + 20), 1) << "PCM";
        EXPECT_EQ(qFromLittleEndian<quint16>(p + 22), 1) << "mono";
        EXPECT_EQ(qFromLittleEndian<quint32>(p + 24), 16000u);
        EXPECT_EQ(qFromLittleEndian<quint16>(p + 34), 16);
        // The data size divided by 32000 bytes per second (16000 samples of 2 bytes) gives the
        // duration.
        const double seconds = qFromLittleEndian<quint32>(p + 40) / 32000.0;
        EXPECT_GT(seconds, 0.15);
        EXPECT_LT(seconds, name == "opening" ? 2.0 : 1.2);
        audio::Result played = audio::playClip(wav);
        EXPECT_TRUE(played.ok) << played.error;
    }
}

TEST_F(AudioClip, BytesThatAreNoWavFailAndLeaveTheOutputWorking) {
    const QByteArray good = levelClip(4000, 100);
    // An empty buffer, plain text, and the first 30 bytes of a real clip, which is shorter than
    // the 44-byte header.
    for (const QByteArray& bad : {QByteArray(), QByteArray("not a sound"), good.left(30)}) {
        audio::Result played = audio::playClip(bad);
        EXPECT_FALSE(played.ok);
        EXPECT_FALSE(played.error.empty());
    }
    ASSERT_TRUE(audio::playClip(good).ok);
    letOutputRun(200ms);
    // The good clip plays its full 100 ms after the failures, so they left no stuck state in the
    // output.
    EXPECT_NEAR(framesAt(recording(), 4000), 100 * framesPerMs, 5 * framesPerMs);
}

TEST_F(AudioMusic, StateFollowsPlayPauseResumeStopAndTheEndOfTheTrack) {
    EXPECT_EQ(audio::musicState(), audio::stopped);
    audio::resumeMusic();
    EXPECT_EQ(audio::musicState(), audio::stopped) << "resuming with nothing paused starts nothing";

    audio::Result played = audio::playMusic(toneMp3_);
    ASSERT_TRUE(played.ok) << played.error;
    EXPECT_EQ(audio::musicState(), audio::playing);
    audio::pauseMusic();
    EXPECT_EQ(audio::musicState(), audio::paused);
    audio::resumeMusic();
    EXPECT_EQ(audio::musicState(), audio::playing);
    audio::stopMusic();
    EXPECT_EQ(audio::musicState(), audio::stopped);

    // A pause left over does not hold the next track.
    audio::pauseMusic();
    ASSERT_TRUE(audio::playMusic(shortMp3_).ok);
    EXPECT_EQ(audio::musicState(), audio::playing);
    // The short tone lasts 0.3 s, so 3 s leaves ample time for it to end by itself.
    EXPECT_TRUE(waitUntilStopped(3s)) << "a track that ends by itself reads as stopped";
}

TEST_F(AudioMusic, PauseSilencesAndResumeGoesOn) {
    ASSERT_TRUE(audio::playMusic(toneMp3_).ok);
    // The 300 ms pause lies between two 150 ms stretches of music. The checks below take 200 to
    // 400 ms of inner silence as that pause.
    letOutputRun(150ms);
    audio::pauseMusic();
    letOutputRun(300ms);
    audio::resumeMusic();
    letOutputRun(150ms);
    audio::stopMusic();
    letOutputRun(150ms);
    const auto rec = recording();
    EXPECT_GT(longestInnerSilence(rec), 200 * framesPerMs) << "the pause";
    EXPECT_LT(longestInnerSilence(rec), 400 * framesPerMs) << "the music came back";
    // The last 100 ms follow stopMusic and must be silent.
    EXPECT_TRUE(silent(rec, rec.size() - 100 * framesPerMs, rec.size())) << "stopped";
}

TEST_F(AudioMusic, PlayingNothingOrAnUnplayableFileEndsThePreviousMusic) {
    QFile text(tones_->filePath("text.mp3"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("this is no sound at all\n");
    text.close();
    // The paths are none at all, a file that does not exist, and a text file carrying the .mp3
    // suffix.
    for (const QString& path : {QString(), tones_->filePath("missing.mp3"), text.fileName()}) {
        SCOPED_TRACE(path.toStdString());
        // The good track is started again each round, so each failed call must stop music that is
        // really playing.
        ASSERT_TRUE(audio::playMusic(toneMp3_).ok);
        letOutputRun(50ms);
        audio::Result played = audio::playMusic(path);
        EXPECT_FALSE(played.ok);
        EXPECT_FALSE(played.error.empty());
        EXPECT_EQ(audio::musicState(), audio::stopped);
    }
    letOutputRun(200ms);
    const auto rec = recording();
    // After the last failed call, the final 150 ms hold no music.
    EXPECT_TRUE(silent(rec, rec.size() - 150 * framesPerMs, rec.size()));
}

TEST_F(AudioMusic, MusicAndClipsSoundTogether) {
    ASSERT_TRUE(audio::playMusic(toneMp3_).ok);
    letOutputRun(100ms);
    ASSERT_TRUE(audio::playClip(levelClip(3000, 300)).ok);
    letOutputRun(500ms);
    EXPECT_EQ(audio::musicState(), audio::playing) << "the clip did not stop the music";
    const auto rec = recording();
    // One period of the tone averages to nothing: the mean over it is the clip's level, the
    // swing around it the tone's.
    int withClip = 0, toneAlone = 0;
    // The recording is cut into windows of 100 samples. A swing above 12000 marks the tone, and
    // the window's mean tells the clip's level of 3000 apart from no clip, each within 300.
    for (std::size_t at = 0; at + 100 <= rec.size(); at += 100) {
        long sum = 0;
        int lo = 0, hi = 0;
        for (std::size_t i = at; i < at + 100; ++i) {
            sum += rec[i];
            lo = std::min<int>(lo, rec[i]);
            hi = std::max<int>(hi, rec[i]);
        }
        const bool tone = hi - lo > 12000;
        withClip += tone && std::abs(sum / 100 - 3000) < 300;
        toneAlone += tone && std::abs(sum / 100) < 300;
    }
    // The clip lasts 300 ms, which is 300 × framesPerMs / 100 windows. The bounds 250 and 310
    // allow for windows that straddle its start or its end.
    EXPECT_GT(withClip, 250 * framesPerMs / 100);
    EXPECT_LT(withClip, 310 * framesPerMs / 100);
    EXPECT_GT(toneAlone, 200 * framesPerMs / 100);
}

TEST(AudioFallback, WithoutADeviceEverythingWorksSilently) {
    testing_support::SavedEnv driver("SDL_AUDIODRIVER");
    audio::close();
    // A driver name SDL cannot open. The open is expected to fall back to the dummy driver and
    // still succeed.
    qputenv("SDL_AUDIODRIVER", "nonexistent");
    audio::Result opened = audio::open();
    ASSERT_TRUE(opened.ok) << opened.error;
    EXPECT_EQ(audio::driverName(), "dummy");
    EXPECT_TRUE(audio::playClip(levelClip(4000, 100)).ok);

    QTemporaryDir dir;
    const QString mp3 = dir.filePath("short.mp3"), wav = dir.filePath("short.wav");
    // A 0.3 s, 441 Hz sine at 44100 Hz is encoded to MP3 with lame. The music calls must follow
    // play, pause, resume and the track's end even with nothing sounding.
    QProcess::execute("sox", {"-n", "-r", "44100", "-c", "1", wav, "synth", "0.3", "sine", "441"});
    QProcess::execute("lame", {"--quiet", wav, mp3});
    audio::Result played = audio::playMusic(mp3);
    ASSERT_TRUE(played.ok) << played.error;
    EXPECT_EQ(audio::musicState(), audio::playing);
    audio::pauseMusic();
    EXPECT_EQ(audio::musicState(), audio::paused);
    audio::resumeMusic();
    EXPECT_TRUE(waitUntilStopped(3s)) << "silent music still ends";
    audio::close();
}
