#include "clock/announcement.h"

namespace timeclock {

namespace {

QString digitClip(int d) {
    return QString("digit%1").arg(d);
}

void sayAndWait(Speaker& speaker, const QString& clip) {
    speaker.play(clip);
    speaker.wait(clipWaitMs);
}

// A value 0-59 the way it is said: "0" alone, a tens digit followed by the word for ten,
// and a units digit unless it is 0 after a tens digit (20 is "2 ten", 11 is "1 ten 1").
void sayNumber(Speaker& speaker, int value) {
    const int tens = value / 10;
    const int units = value - 10 * tens;
    if (tens == 0 && units == 0) {
        sayAndWait(speaker, digitClip(0));
        return;
    }
    if (tens != 0) {
        sayAndWait(speaker, digitClip(tens));
        sayAndWait(speaker, "ten");
    }
    if (units != 0) sayAndWait(speaker, digitClip(units));
}

} // namespace

void announceTime(Speaker& speaker, QTime t) {
    speaker.play("opening");
    speaker.wait(openingWaitMs);
    sayNumber(speaker, t.hour());
    sayAndWait(speaker, "hour");
    sayNumber(speaker, t.minute());
    speaker.play("minute");
}

void announceNow(app::Program& p) {
    announceTime(speaker(), p.clock.now().time());
}

} // namespace timeclock
