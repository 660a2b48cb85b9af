#include "platform/widgets/owned_window.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <xcb/xcb.h>

namespace platform {

namespace {

xcb_connection_t* x11Connection() {
    // The offscreen platform answers to the X11 interface too, without a connection.
    if (QGuiApplication::platformName() != "xcb") return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

void markOwned(QWidget& window, QWidget& owner) {
    xcb_connection_t* connection = x11Connection();
    if (!connection) return;
    // The native window's own id: the widget's copy can lag behind when Qt remakes the window.
    QWindow* ownerWindow = owner.window()->windowHandle();
    if (!ownerWindow || !window.windowHandle()) return;
    const xcb_window_t ownerId = static_cast<xcb_window_t>(ownerWindow->winId());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(window.windowHandle()->winId()), XCB_ATOM_WM_TRANSIENT_FOR,
                        XCB_ATOM_WINDOW, 32, 1, &ownerId);
    xcb_flush(connection);
}

} // namespace

void keepAboveOwner(QWidget& window, QWidget& owner) {
    if (!x11Connection()) return; // elsewhere the parent widget already makes the window owned
    markOwned(window, owner);
    window.raise();
}

} // namespace platform
