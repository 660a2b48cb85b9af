// A paced window paints at most once a frame, and nothing it was asked to paint is left out.
#include "platform/widgets/paint_pacing.h"

#include <QApplication>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Paints the number it holds; remembers what it last painted and how often it painted.
struct Counter : QWidget {
    int value = 0, painted = -1, paints = 0;
    void paintEvent(QPaintEvent*) override {
        QPainter(this).drawText(10, 20, QString::number(value));
        painted = value;
        ++paints;
    }
    void show(int v) {
        value = v;
        update();
        QApplication::processEvents();
    }
};

class PaintPacing : public ::testing::Test {
  protected:
    void SetUp() override {
        // A long frame, so that "within the frame" holds however slow the machine is.
        platform::pacePainting(&counter, kFrameMs);
        counter.resize(120, 40);
        counter.QWidget::show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&counter));
        QTest::qWait(kFrameMs + 50); // the window's first paints are a frame behind
    }
    static constexpr int kFrameMs = 250;
    Counter counter;
};

TEST_F(PaintPacing, PaintsWithinAFrameAreHeldAndMadeOnceWhenItEnds) {
    counter.show(1);
    EXPECT_EQ(counter.painted, 1) << "the first paint after a pause is made at once";
    const int paints = counter.paints;
    for (int v = 2; v <= 5; ++v)
        counter.show(v);
    EXPECT_EQ(counter.painted, 1) << "held while the frame lasts";
    counter.repaint(); // asked to paint at once: held too
    EXPECT_EQ(counter.painted, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return counter.painted == 5; }, 3000)) << "made when the frame is over";
    EXPECT_EQ(counter.paints - paints, 1) << "everything held is painted in one go";
}

TEST_F(PaintPacing, PaintNowPaintsAtOnceWhateverTheFrame) {
    counter.show(1);
    counter.value = 2;
    counter.update();
    platform::paintNow(&counter);
    EXPECT_EQ(counter.painted, 2);
}

} // namespace
