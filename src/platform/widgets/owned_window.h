#pragma once
// An owned window stays above its owner, as a transient window does under X11 window
// managers, even while the owner is always on top.
class QWidget;

namespace platform {

// Marks window as owned by owner, now and whenever the owner is shown anew; call once the
// window is shown. Qt marks only dialogs and tool windows so, and a plain window of its own
// (with its task-bar button) needs it too.
void keepAboveOwner(QWidget& window, QWidget& owner);

} // namespace platform
