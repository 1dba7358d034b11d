#include "WindowSystemFlush.h"

#include <QGuiApplication>
#include <xcb/xcb.h>

namespace nachtwerk {

void flushWindowSystem() {
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) xcb_flush(x11->connection());
}

}  // namespace nachtwerk
