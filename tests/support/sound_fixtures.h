#pragma once
// Sounds made for the audio tests: WAV clips of one constant level, and MP3 tones.
#include "platform/media/audio.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <vector>

namespace testing_support {

// A WAV clip like the program's own (mono, 16 kHz, 16-bit) holding one constant level: where
// clips overlap, the output holds the sum of their levels, so each can be told apart.
QByteArray levelClip(qint16 level, int ms);

// A sine of 441 Hz (100 frames a period at 44.1 kHz), 0.25 of full scale, as an MP3 file made
// with sox and lame in folder; empty when they could not make it.
QString makeToneMp3(const QString& folder, const QString& name, double seconds);

// Keeps an environment variable's value and puts it back.
class SavedEnv {
  public:
    explicit SavedEnv(const char* name);
    ~SavedEnv();
    SavedEnv(const SavedEnv&) = delete;
    SavedEnv& operator=(const SavedEnv&) = delete;

  private:
    const char* name_;
    bool had_;
    QByteArray value_;
};

// The sound output on SDL's disk driver, writing into a file of its own; the environment it
// changes is put back, and the output closed, when this ends.
class DiskOutput {
  public:
    ~DiskOutput();
    platform::audio::Result open(); // reopens the output on the disk driver
    const QString& file() const { return file_; }
    // Closes the output, which completes the file, and returns the left channel.
    std::vector<qint16> recording();

  private:
    SavedEnv driver_{"SDL_AUDIODRIVER"}, diskFile_{"SDL_DISKAUDIOFILE"};
    QTemporaryDir dir_;
    QString file_ = dir_.filePath("out.raw");
};

} // namespace testing_support
