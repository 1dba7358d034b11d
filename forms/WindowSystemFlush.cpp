#include "WindowSystemFlush.h"

#include <QGuiApplication>
#include <xcb/xcb.h>

namespace nachtwerk {

void flushWindowSystem() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // The offscreen platform answers as X11 but may have no connection.
    if (xcb_connection_t* connection = x11 ? x11->connection() : nullptr) xcb_flush(connection);
}

}  // namespace nachtwerk
