#pragma once
// A window moved by pressing on its background and dragging, as by its title bar. The move
// starts only once the pointer has gone past the drag distance with the left button held, and
// ends as soon as the button is up, whatever order the events come in: a tap (as short as a
// touchpad's) moves nothing and leaves nothing stuck to the pointer.
#include <functional>

class QPoint;
class QWidget;

namespace platform {

// isBackground tells whether a press at a point of the window (its own coordinates) lands on
// its background; none: everywhere the press reaches the window itself.
void moveByBackground(QWidget& window, std::function<bool(const QPoint&)> isBackground = {});

} // namespace platform
