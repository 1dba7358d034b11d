#pragma once

#include <cstdint>

class QWidget;

namespace nachtwerk {

// Brings the window to the front with the focus, as the user asked for it
// just now (a second start, the tray, the warning). An X11 window manager
// refuses an activation that is older than the user's last click into
// another window, and Qt dates its request with the last X event the program
// saw, which may be older: after Qt's own request, the window is asked for
// once more at the X server's current time.
void activateNow(QWidget& window);

// Under X11, asks the window manager for a shown window's activation dated
// with that X server time (a launcher's, say); elsewhere does nothing.
void requestActivationAt(const QWidget& window, std::uint32_t time);

}  // namespace nachtwerk
