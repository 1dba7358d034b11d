#include "WindowActivation.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace nachtwerk {

namespace {

struct XcbDisconnect {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};

// The server's current time: that of a property change on a window of a
// connection of our own, whose events Qt's event thread does not take.
xcb_timestamp_t serverTime(xcb_connection_t* connection, xcb_window_t root) {
    const xcb_window_t window = xcb_generate_id(connection);
    const std::uint32_t eventMask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &eventMask);
    // Appending nothing changes nothing but is reported, with the time.
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(connection);
    xcb_timestamp_t time = XCB_CURRENT_TIME;
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
        const bool propertyChange = (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY;
        if (propertyChange) time = reinterpret_cast<xcb_property_notify_event_t*>(event)->time;
        std::free(event);
        if (propertyChange) break;
    }
    xcb_destroy_window(connection, window);
    return time;
}

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

void requestActivationAtServerTime(xcb_window_t window) {
    const std::unique_ptr<xcb_connection_t, XcbDisconnect> connection(xcb_connect(nullptr, nullptr));
    if (xcb_connection_has_error(connection.get())) return;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection.get())).data;
    const xcb_atom_t activeWindow = atom(connection.get(), "_NET_ACTIVE_WINDOW");
    if (!screen || activeWindow == XCB_ATOM_NONE) return;
    const xcb_timestamp_t time = serverTime(connection.get(), screen->root);
    if (time == XCB_CURRENT_TIME) return;

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = activeWindow;
    message.data.data32[0] = 1;  // asked by an application
    message.data.data32[1] = time;
    message.data.data32[2] = XCB_NONE;
    // Awaited: a connection closed at once after its request may lose it.
    std::free(xcb_request_check(connection.get(),
                                xcb_send_event_checked(connection.get(), 0, screen->root,
                                                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT |
                                                           XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                                                       reinterpret_cast<const char*>(&message))));
}

}  // namespace

void activateNow(QWidget& window) {
    window.activateWindow();
    // A window not mapped yet is activated by Qt as it comes; the window
    // manager ignores the request for it. Exposure tells nothing here: Qt
    // calls a window that is wholly covered unexposed.
    const QWindow* handle = window.windowHandle();
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection() || !handle || !window.isVisible()) return;
    requestActivationAtServerTime(static_cast<xcb_window_t>(handle->winId()));
}

}  // namespace nachtwerk
