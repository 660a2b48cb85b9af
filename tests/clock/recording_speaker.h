#pragma once
// A stand-in for the sound output: remembers the clips started and the waits asked for, as
// one line ("opening ~800 digit1 ~250 ..."), and never sleeps.
#include "clock/speaker.h"

#include <QStringList>

namespace testing_support {

class RecordingSpeaker : public timeclock::Speaker {
  public:
    QStringList said;
    int announcements() const { return static_cast<int>(said.count("opening")); }
    QString line() const { return said.join(' '); }

    void play(const QString& clip) override { said << clip; }
    void wait(int ms) override { said << QString("~%1").arg(ms); }
};

// Makes the program's announcements go to a recording speaker while it lives.
class SpeakerInUse {
  public:
    explicit SpeakerInUse(timeclock::Speaker& s) { timeclock::setSpeaker(&s); }
    ~SpeakerInUse() { timeclock::setSpeaker(nullptr); }
    SpeakerInUse(const SpeakerInUse&) = delete;
    SpeakerInUse& operator=(const SpeakerInUse&) = delete;
};

} // namespace testing_support
