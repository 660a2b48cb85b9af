// What an announcement says, and how long it waits after each clip, for the shapes numbers
// take when spoken: 0 alone, a lone digit, a tens digit with and without units, 10-19.
#include "clock/announcement.h"
#include "clock/recording_speaker.h"

#include <gtest/gtest.h>

using testing_support::RecordingSpeaker;

// Each case runs announceTime on a fresh RecordingSpeaker, whose after() calls its continuation at
// once, so the whole announcement is recorded before the call returns and line() holds every clip
// and every "~ms" wait in order.
TEST(AnnounceTime, ClipsAndWaits) {
    const struct {
        QTime at;
        const char* said;
    } cases[] = {
        {QTime(13, 45), "opening ~800 digit1 ~250 ten ~250 digit3 ~250 hour ~250 "
                        "digit4 ~250 ten ~250 digit5 ~250 minute"},
        {QTime(10, 0), "opening ~800 digit1 ~250 ten ~250 hour ~250 digit0 ~250 minute"},
        {QTime(0, 7), "opening ~800 digit0 ~250 hour ~250 digit7 ~250 minute"},
        {QTime(20, 30), "opening ~800 digit2 ~250 ten ~250 hour ~250 digit3 ~250 ten ~250 minute"},
        {QTime(11, 11), "opening ~800 digit1 ~250 ten ~250 digit1 ~250 hour ~250 "
                        "digit1 ~250 ten ~250 digit1 ~250 minute"},
        {QTime(0, 0), "opening ~800 digit0 ~250 hour ~250 digit0 ~250 minute"},
        {QTime(9, 5), "opening ~800 digit9 ~250 hour ~250 digit5 ~250 minute"},
        {QTime(19, 16), "opening ~800 digit1 ~250 ten ~250 digit9 ~250 hour ~250 "
                        "digit1 ~250 ten ~250 digit6 ~250 minute"},
        {QTime(23, 59), "opening ~800 digit2 ~250 ten ~250 digit3 ~250 hour ~250 "
                        "digit5 ~250 ten ~250 digit9 ~250 minute"},
        {QTime(12, 40),
         "opening ~800 digit1 ~250 ten ~250 digit2 ~250 hour ~250 digit4 ~250 ten ~250 minute"},
        // Seconds are not spoken.
        {QTime(8, 1, 59), "opening ~800 digit8 ~250 hour ~250 digit1 ~250 minute"},
    };
    // For 13:45 the hour 13 gives digit1 ten digit3 and the minute 45 gives digit4 ten digit5; the
    // opening is followed by ~800, every later clip but the last by ~250, and minute 0 is still
    // spoken as digit0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at.toString("HH:mm:ss").toStdString());
        // A new speaker for each case keeps the clips of one case out of the next one's line.
        RecordingSpeaker speaker;
        timeclock::announceTime(speaker, c.at);
        EXPECT_EQ(speaker.line(), c.said);
    }
}
