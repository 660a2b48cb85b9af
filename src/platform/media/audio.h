#pragma once
// platform/media: sound output, print jobs and the cipher, each over its library (SDL2_mixer,
// Qt's printing, OpenSSL). It may use platform/text and platform/system.
//
// The program's sound output, on SDL2_mixer: short clips played from memory and one music
// track at a time, all mixed together. The output opens on first use and stays open for the
// whole program. When no sound device opens, SDL's "dummy" driver takes its place: every call
// works as usual and nothing is heard.
//
// Call these from one thread (the GUI thread); playback itself runs on SDL's audio thread and
// goes on while the caller sleeps.
#include <QByteArray>
#include <QString>
#include <string>

namespace platform::audio {

// The format the output is opened with (what SDL's "disk" driver writes): signed 16-bit
// native-endian samples, interleaved stereo, mixed in buffers of bufferFrames frames.
inline constexpr int sampleRate = 44100;
inline constexpr int outputChannels = 2;
inline constexpr int bufferFrames = 1024;

struct Result {
    bool ok = false;
    std::string error; // why it failed; empty when ok
};

// Opens the output unless it is open already. Every other call opens it itself; calling this
// at start only moves the opening's cost there. Fails only when not even the dummy driver opens.
Result open();

// Ends all playback and closes the output; the next call opens it again (with the environment
// SDL reads at that moment, e.g. SDL_AUDIODRIVER).
void close();

// The SDL driver the output runs on ("pulseaudio", "alsa", "disk", "dummy", ...); empty when
// closed.
std::string driverName();

// Starts a clip, the bytes of a WAV file, and returns at once. Clips still playing go on:
// any number of clips and the music sound together. Decoded clips are kept for the next time
// the same bytes are played.
Result playClip(const QByteArray& wav);

// Ends whatever music played before, then starts the file once from its beginning. An empty
// path or a file that cannot be played still ends the previous music; then nothing plays.
Result playMusic(const QString& path);

void pauseMusic();
void resumeMusic(); // goes on from where it was paused; nothing happens when not paused
void stopMusic();

enum MusicState { stopped = 0, playing = 1, paused = -1 };

// Stopped covers never started, stopped, failed to start and finished by itself.
MusicState musicState();

} // namespace platform::audio
