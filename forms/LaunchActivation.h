#pragma once

#include "ActivationToken.h"

class QWidget;

namespace nachtwerk {

// While it lives, the program carries out a second start's command, and the
// window it brings forward (if any) comes with what the session gave that
// start. On Wayland, Qt's activation takes the token from
// XDG_ACTIVATION_TOKEN, so it is set for the time of the activation and an
// unused one taken back. Under X11 the window's own activation (at the X
// server's current time) needs nothing of the launcher; in the end the launch
// is ended (its startup notification removed), whatever the command, so that
// the launcher's busy cursor stops.
class LaunchActivation {
public:
    LaunchActivation(const ActivationToken& token, QWidget* windowBroughtForward);
    ~LaunchActivation();
    LaunchActivation(const LaunchActivation&) = delete;
    LaunchActivation& operator=(const LaunchActivation&) = delete;

private:
    const ActivationToken token_;
    QWidget* window_;
    bool wayland_ = false;
    QByteArray waylandToken_;
};

}  // namespace nachtwerk
