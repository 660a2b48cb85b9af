#pragma once
// A stand-in for the sound output: remembers the clips started and the waits asked for, as
// one line ("opening ~800 digit1 ~250 ..."), and goes on at once instead of waiting; with
// holding set it keeps the waits instead, to be let go with release().
#include "clock/speaker.h"

#include <QStringList>
#include <functional>
#include <vector>

namespace testing_support {

class RecordingSpeaker : public timeclock::Speaker {
  public:
    QStringList said;
    int announcements() const { return static_cast<int>(said.count("opening")); }
    QString line() const { return said.join(' '); }

    bool holding = false;

    void play(const QString& clip) override { said << clip; }
    void after(int ms, std::function<void()> then) override {
        said << QString("~%1").arg(ms);
        if (holding)
            held_.push_back(std::move(then));
        else
            then();
    }
    // Lets every held wait end, and those that follow them.
    void release() {
        holding = false;
        while (!held_.empty()) {
            auto then = std::move(held_.front());
            held_.erase(held_.begin());
            then();
        }
    }

  private:
    std::vector<std::function<void()>> held_;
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
