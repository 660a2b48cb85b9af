#pragma once
// Sounds made for the audio tests: WAV clips of one constant level, and MP3 tones.
#include <QByteArray>
#include <QString>

namespace testing_support {

// A WAV clip like the program's own (mono, 16 kHz, 16-bit) holding one constant level: where
// clips overlap, the output holds the sum of their levels, so each can be told apart.
QByteArray levelClip(qint16 level, int ms);

// A sine of 441 Hz (100 frames a period at 44.1 kHz), 0.25 of full scale, as an MP3 file made
// with sox and lame in folder; empty when they could not make it.
QString makeToneMp3(const QString& folder, const QString& name, double seconds);

} // namespace testing_support
