#include "LaunchActivation.h"

#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <cstring>
#include <xcb/xcb.h>

#include "XcbConnection.h"

namespace nachtwerk {

namespace {

const char* const tokenVariable = "XDG_ACTIVATION_TOKEN";

// A startup notification message goes to the root window in pieces of 20
// bytes, the first of its own type, the last ending with a zero byte.
void sendStartupMessage(xcb_connection_t* connection, xcb_window_t root, const QByteArray& text) {
    const xcb_atom_t begin = internAtom(connection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = internAtom(connection, "_NET_STARTUP_INFO");
    const qsizetype length = text.size() + 1;
    for (qsizetype sent = 0; sent < length; sent += 20) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 8;
        message.window = root;
        message.type = sent == 0 ? begin : more;
        std::memcpy(message.data.data8, text.constData() + sent, std::min<qsizetype>(length - sent, 20));
        xcb_send_event(connection, 0, root, XCB_EVENT_MASK_PROPERTY_CHANGE, reinterpret_cast<const char*>(&message));
    }
}

}  // namespace

LaunchActivation::LaunchActivation(const ActivationToken& token, QWidget* windowBroughtForward)
    : token_(token), window_(windowBroughtForward) {
    wayland_ = QGuiApplication::platformName() == QLatin1String("wayland");
    if (!wayland_ || !window_) return;
    // Compositors that give one token for both (mutter) may have set only the startup id.
    const QString& given = token_.xdgActivationToken.isEmpty() ? token_.startupId : token_.xdgActivationToken;
    if (given.isEmpty()) return;
    waylandToken_ = given.toLatin1();
    qputenv(tokenVariable, waylandToken_);
}

LaunchActivation::~LaunchActivation() {
    if (wayland_) {
        // Qt takes the token as it activates; one that is still there was not used.
        if (!waylandToken_.isEmpty() && qgetenv(tokenVariable) == waylandToken_) qunsetenv(tokenVariable);
        return;
    }
    if (token_.startupId.isEmpty()) return;
    xcb_connection_t* connection = qtXcbConnection();
    if (!connection) return;
    const xcb_window_t root = rootWindow(connection);
    if (root == XCB_WINDOW_NONE) return;
    sendStartupMessage(connection, root, startupRemoveMessage(token_.startupId));
    xcb_flush(connection);
}

}  // namespace nachtwerk
