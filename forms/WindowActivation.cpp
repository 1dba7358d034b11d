#include "WindowActivation.h"

#include <QWidget>
#include <QWindow>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "XcbConnection.h"

namespace nachtwerk {

namespace {

struct XcbDisconnect {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};

// The server's current time: that of a property change on a window of a
// connection of our own, whose events Qt's event thread does not take.
std::uint32_t serverTime() {
    const std::unique_ptr<xcb_connection_t, XcbDisconnect> connection(xcb_connect(nullptr, nullptr));
    if (xcb_connection_has_error(connection.get())) return XCB_CURRENT_TIME;
    const xcb_window_t root = rootWindow(connection.get());
    if (root == XCB_WINDOW_NONE) return XCB_CURRENT_TIME;
    const xcb_window_t window = xcb_generate_id(connection.get());
    const std::uint32_t eventMask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection.get(), XCB_COPY_FROM_PARENT, window, root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &eventMask);
    // Appending nothing changes nothing but is reported, with the time.
    xcb_change_property(connection.get(), XCB_PROP_MODE_APPEND, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0,
                        nullptr);
    xcb_flush(connection.get());
    std::uint32_t time = XCB_CURRENT_TIME;
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection.get())) {
        const bool propertyChange = (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY;
        if (propertyChange) time = reinterpret_cast<xcb_property_notify_event_t*>(event)->time;
        std::free(event);
        if (propertyChange) break;
    }
    return time;
}

// Asks the window manager for a shown window's activation dated with that X
// server time.
void requestActivationAt(xcb_connection_t* connection, const QWindow& handle, std::uint32_t time) {
    if (time == XCB_CURRENT_TIME) return;
    const xcb_window_t root = rootWindow(connection);
    const xcb_atom_t activeWindow = internAtom(connection, "_NET_ACTIVE_WINDOW");
    if (root == XCB_WINDOW_NONE || activeWindow == XCB_ATOM_NONE) return;

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = static_cast<xcb_window_t>(handle.winId());
    message.type = activeWindow;
    message.data.data32[0] = 1;  // asked by an application
    message.data.data32[1] = time;
    message.data.data32[2] = XCB_NONE;
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
}

}  // namespace

void activateNow(QWidget& window) {
    window.activateWindow();
    // A window not mapped yet is activated by Qt as it comes; the window
    // manager ignores the request for it. Exposure tells nothing here: Qt
    // calls a window that is wholly covered unexposed.
    xcb_connection_t* connection = qtXcbConnection();
    const QWindow* handle = window.windowHandle();
    if (!connection || !handle || !window.isVisible()) return;
    requestActivationAt(connection, *handle, serverTime());
}

}  // namespace nachtwerk
