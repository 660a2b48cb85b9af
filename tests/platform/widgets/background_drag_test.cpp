// A window moved by its background: only a real drag moves it, and the button's release (or
// a move without the button, when the release went elsewhere) ends the move.
#include "platform/widgets/background_drag.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

struct Step {
    QEvent::Type type;
    QPoint by; // where the pointer is, from the press
    bool held; // the left button is down
};

// Each test shows a 300 by 300 window with one button in its top-left corner. moveByBackground may
// move the window only where the predicate finds no child widget under the point.
class BackgroundDrag : public ::testing::Test {
  protected:
    QWidget window{nullptr, Qt::Window};
    QPushButton* control = new QPushButton("control", &window);
    const QPoint background{150, 150};

    void SetUp() override {
        window.setGeometry(200, 200, 300, 300);
        control->setGeometry(0, 0, 100, 30);
        platform::moveByBackground(window,
                                   [this](const QPoint& at) { return window.childAt(at) == nullptr; });
        window.show();
        // Processing events lets the window appear and take its place before play maps points to
        // the screen.
        QApplication::processEvents();
    }

    // Sends the steps to the window, starting from a press at `at`.
    void play(QPoint at, const std::vector<Step>& steps) {
        const QPoint start = window.mapToGlobal(at);
        for (const Step& s : steps) {
            const QPoint global = start + s.by;
            // A move carries no button of its own. held alone says whether the left button is
            // down, which is how a move after a lost release is told apart.
            const Qt::MouseButton button = s.type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent e(s.type, QPointF(window.mapFromGlobal(global)), QPointF(global), button,
                          s.held ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QWidget* target = window.childAt(window.mapFromGlobal(global));
            // A press goes to the widget under the pointer, so one on the control reaches the
            // control. Every other event goes to the window.
            QApplication::sendEvent(s.type == QEvent::MouseButtonPress && target ? target : &window, &e);
        }
    }
};

TEST_F(BackgroundDrag, OnlyARealDragMovesTheWindowAndTheButtonsReleaseEndsIt) {
    using T = QEvent::Type;
    // Four times the drag distance is surely a drag, while the {1, 1} case is expected to stay
    // within it.
    const int far = QApplication::startDragDistance() * 4;
    const struct {
        const char* name;
        QPoint at;
        std::vector<Step> steps;
        QPoint moved;
    } cases[] = {
        {"a tap, then the pointer wanders",
         {150, 150},
         {{T::MouseButtonPress, {}, true},
          {T::MouseButtonRelease, {}, false},
          {T::MouseMove, {far, far}, false}},
         {}},
        {"a press that barely moves",
         {150, 150},
         {{T::MouseButtonPress, {}, true},
          {T::MouseMove, {1, 1}, true},
          {T::MouseButtonRelease, {1, 1}, false}},
         {}},
        {"a drag, then the pointer wanders after the release",
         {150, 150},
         {{T::MouseButtonPress, {}, true},
          {T::MouseMove, {far, 0}, true},
          {T::MouseMove, {far, far}, true},
          {T::MouseButtonRelease, {far, far}, false},
          {T::MouseMove, {far * 3, far * 3}, false}},
         {far, far}},
        {"a drag whose release went elsewhere",
         {150, 150},
         {{T::MouseButtonPress, {}, true},
          {T::MouseMove, {far, 0}, true},
          {T::MouseMove, {far * 3, far * 3}, false},
          {T::MouseMove, {far * 4, far * 4}, false}},
         {far, 0}},
        {"a drag from a control",
         {50, 15},
         {{T::MouseButtonPress, {}, true},
          {T::MouseMove, {far, far}, true},
          {T::MouseButtonRelease, {far, far}, false}},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same place and measures only its own displacement.
        window.move(200, 200);
        QApplication::processEvents();
        const QPoint before = window.pos();
        play(c.at, c.steps);
        QApplication::processEvents();
        // The lost-release case moves by {far, 0}: the first move without the button ends the drag
        // there instead of following the pointer.
        EXPECT_EQ(window.pos() - before, c.moved);
    }
}

} // namespace
