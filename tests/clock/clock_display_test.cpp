// The toolbar clock on a real MainWindow at a set program clock.
#include "app/clock_pictures.h"
#include "clock/clock_display.h"
#include "support/app_fixture.h"

#include <QImage>

using testing_support::AppFixture;

namespace {

// Starts a real MainWindow before every test and reads back which picture each toolbar clock label
// shows.
class ToolbarClock : public AppFixture {
  protected:
    void SetUp() override { start(); }

    // The label is found by object name among the children of 分组框_时间; an unknown name gives
    // nullptr, which LabelsInTheGroupBox asserts against.
    QLabel* label(const char* name) { return window->分组框_时间->findChild<QLabel*>(name); }

    // The picture each label shows, as the number of the clock's picture it equals (-1: none
    // of them, -2: no picture at all).
    int pictureOn(const char* name) {
        // Pictures are matched by pixel content through toImage(), and since no two clock pictures
        // are equal, at most one n can match.
        const QPixmap shown = label(name)->pixmap();
        if (shown.isNull()) return -2;
        for (int n = 0; n < app::clockPictureCount; ++n)
            if (shown.toImage() == app::clockPicture(n).toImage()) return n;
        return -1;
    }

    // The six results follow timeclock::digitLabelNames; the cases below read them as hour, minute
    // and second, tens before units.
    std::vector<int> digitsShown() {
        std::vector<int> digits;
        for (const char* name : timeclock::digitLabelNames)
            digits.push_back(pictureOn(name));
        return digits;
    }

    // The program clock is fixed and the display timer fired by hand, so the labels change without
    // waiting a real second.
    void tickAt(const QDateTime& at) {
        program.clock.setFixed(at);
        window->时钟_显示当前时间->fire();
    }
};

} // namespace

// An index past the pictures, 12 here, gives a null pixmap.
TEST_F(ToolbarClock, TwelvePicturesOfTwelveBySeventeenAllDifferent) {
    for (int n = 0; n < app::clockPictureCount; ++n) {
        const QImage a = app::clockPicture(n).toImage();
        EXPECT_EQ(a.size(), QSize(12, 17)) << n;
        EXPECT_EQ(a.pixelColor(0, 0), QColor(Qt::black)) << n << ": drawn on black";
        for (int m = 0; m < n; ++m)
            EXPECT_NE(a, app::clockPicture(m).toImage()) << n << " and " << m;
    }
    EXPECT_TRUE(app::clockPicture(12).isNull());
}

// The left edges step by the label width of 12, so the eight labels sit edge to edge from x = 57
// to 153.
TEST_F(ToolbarClock, LabelsInTheGroupBox) {
    const struct {
        const char* name;
        int left;
    } labels[] = {{"标签_时间十位", 57},  {"标签_时间个位", 69},  {"标签_时间冒号", 81},
                  {"标签_分钟十位", 93},  {"标签_分钟个位", 105}, {"标签_时间冒号1", 117},
                  {"标签_秒数十位", 129}, {"标签_秒数个位", 141}};
    for (const auto& l : labels) {
        ASSERT_NE(label(l.name), nullptr) << l.name;
        EXPECT_EQ(label(l.name)->geometry(), QRect(l.left, 12, 12, 17)) << l.name;
        EXPECT_TRUE(label(l.name)->text().isEmpty()) << l.name;
    }
}

// Before any tick the six digit labels hold no pixmap at all (-2), not a blank picture, while both
// colons already show.
TEST_F(ToolbarClock, OnlyTheColonsShowBeforeTheFirstTick) {
    EXPECT_EQ(pictureOn("标签_时间冒号"), app::clockColonPicture);
    EXPECT_EQ(pictureOn("标签_时间冒号1"), app::clockColonPicture);
    EXPECT_EQ(digitsShown(), std::vector<int>(6, -2));
    EXPECT_EQ(window->时钟_显示当前时间->period(), 1000);
    EXPECT_TRUE(window->时钟_显示当前时间->isRunning());
}

TEST_F(ToolbarClock, EachTickShowsTheTimeWithLeadingZeros) {
    const QDate day(2026, 12, 12);
    const struct {
        QTime at;
        std::vector<int> digits;
    } cases[] = {
        {QTime(9, 5, 7), {0, 9, 0, 5, 0, 7}},    {QTime(0, 0, 0), {0, 0, 0, 0, 0, 0}},
        {QTime(23, 59, 59), {2, 3, 5, 9, 5, 9}}, {QTime(12, 34, 56), {1, 2, 3, 4, 5, 6}},
        {QTime(10, 20, 30), {1, 0, 2, 0, 3, 0}}, {QTime(18, 47, 1), {1, 8, 4, 7, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at.toString().toStdString());
        tickAt(QDateTime(day, c.at));
        EXPECT_EQ(digitsShown(), c.digits);
        EXPECT_EQ(pictureOn("标签_时间冒号"), app::clockColonPicture) << "the colons never change";
        EXPECT_EQ(pictureOn("标签_时间冒号1"), app::clockColonPicture);
    }
}

// Adding one second carries into the next day and year, and since only the time is shown all six
// digits read 0.
TEST_F(ToolbarClock, OneSecondAfterTwentyThreeFiftyNineFiftyNineReadsMidnight) {
    const QDateTime last(QDate(2026, 12, 31), QTime(23, 59, 59));
    tickAt(last);
    EXPECT_EQ(digitsShown(), (std::vector<int>{2, 3, 5, 9, 5, 9}));
    tickAt(last.addSecs(1));
    EXPECT_EQ(digitsShown(), std::vector<int>(6, 0));
}
