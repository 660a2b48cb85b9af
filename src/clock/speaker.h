#pragma once
// Where an announcement's clips go. The sound output plays them and times the waits between
// them on the event loop, so the window goes on while the time is spoken; tests put a
// stand-in in its place that records what was asked.
#include <QByteArray>
#include <QString>
#include <functional>

namespace timeclock {

class Speaker {
  public:
    virtual ~Speaker() = default;
    // Starts a clip by name ("opening", "digit0".."digit9", "ten", "hour", "minute") and
    // returns at once; clips still playing go on.
    virtual void play(const QString& clip) = 0;
    // Runs then once ms milliseconds have passed, without blocking the caller; playback goes
    // on meanwhile.
    virtual void after(int ms, std::function<void()> then) = 0;
};

// The recording of a clip, the bytes of a WAV file compiled into the program.
QByteArray recordedClip(const QString& clip);

// Plays through the program's sound output. A clip that cannot be played is silently left
// out: the announcement goes on, waits included.
class SoundSpeaker : public Speaker {
  public:
    using Recordings = std::function<QByteArray(const QString& clip)>;
    explicit SoundSpeaker(Recordings recordings = recordedClip) : recordings_(std::move(recordings)) {}
    void play(const QString& clip) override;
    void after(int ms, std::function<void()> then) override;

  private:
    Recordings recordings_;
};

// The speaker the program's announcements use: the sound output unless one was set.
Speaker& speaker();
// Puts s in its place; nullptr goes back to the sound output. s must outlive its use.
void setSpeaker(Speaker* s);

} // namespace timeclock
