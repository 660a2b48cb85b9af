#include "clock/announcement.h"

#include <memory>
#include <vector>

namespace timeclock {

namespace {

// One clip and how long after starting it the next one starts (nothing follows the last).
struct Step {
    QString clip;
    int waitMs = 0;
};

QString digitClip(int d) {
    return QString("digit%1").arg(d);
}

// A value 0-59 the way it is said: "0" alone, a tens digit followed by the word for ten,
// and a units digit unless it is 0 after a tens digit (20 is "2 ten", 11 is "1 ten 1").
void sayNumber(std::vector<Step>& steps, int value) {
    const int tens = value / 10;
    const int units = value - 10 * tens;
    if (tens == 0 && units == 0) {
        steps.push_back({digitClip(0), clipWaitMs});
        return;
    }
    if (tens != 0) {
        steps.push_back({digitClip(tens), clipWaitMs});
        steps.push_back({"ten", clipWaitMs});
    }
    if (units != 0) steps.push_back({digitClip(units), clipWaitMs});
}

std::vector<Step> stepsOf(QTime t) {
    std::vector<Step> steps{{"opening", openingWaitMs}};
    sayNumber(steps, t.hour());
    steps.push_back({"hour", clipWaitMs});
    sayNumber(steps, t.minute());
    steps.push_back({"minute", 0});
    return steps;
}

void speakFrom(Speaker& speaker, std::shared_ptr<const std::vector<Step>> steps, std::size_t i,
               std::function<void()> done) {
    const Step& step = (*steps)[i];
    speaker.play(step.clip);
    if (i + 1 == steps->size()) {
        if (done) done();
        return;
    }
    speaker.after(step.waitMs, [&speaker, steps, i, done = std::move(done)]() mutable {
        speakFrom(speaker, steps, i + 1, std::move(done));
    });
}

bool speaking = false;

} // namespace

void announceTime(Speaker& speaker, QTime t, std::function<void()> done) {
    speakFrom(speaker, std::make_shared<const std::vector<Step>>(stepsOf(t)), 0, std::move(done));
}

void announceNow(app::Program& p) {
    if (speaking) return;
    speaking = true;
    announceTime(speaker(), p.clock.now().time(), [] { speaking = false; });
}

} // namespace timeclock
