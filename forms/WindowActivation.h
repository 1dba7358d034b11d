#pragma once

class QWidget;

namespace nachtwerk {

// Brings the window to the front with the focus, as the user asked for it
// just now (a second start, the tray, the warning). An X11 window manager
// refuses an activation that is older than the user's last click into
// another window, and Qt dates its request with the last X event the program
// saw, which may be older: after Qt's own request, the window is asked for
// once more at the X server's current time.
void activateNow(QWidget& window);

}  // namespace nachtwerk
