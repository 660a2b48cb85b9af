#pragma once
// Paints a window at most once a frame. Fast typing (or a key held down) brings keystrokes
// quicker than the screen shows them, and painting after each one costs more than the
// keystroke itself. A paint asked for within a frame of the last one is made when that frame
// is over, covering everything asked for meanwhile; one asked for after a pause is made at once.
#include <QWidget>

namespace platform {

void pacePainting(QWidget* window, int frameMs = 16);
// Paints whatever a window has pending at once, frame or not (for timing its painting).
void paintNow(QWidget* window);

} // namespace platform
