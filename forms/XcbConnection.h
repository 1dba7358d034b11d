#pragma once

#include <xcb/xcb.h>

namespace nachtwerk {

// Qt's own connection to the X server, or null: on another platform, and on
// the offscreen one, which answers as X11 but may have no connection.
xcb_connection_t* qtXcbConnection();

// The root window of the connection's first screen, or XCB_WINDOW_NONE.
xcb_window_t rootWindow(xcb_connection_t* connection);

// The atom of that name on the connection's X server, or XCB_ATOM_NONE.
xcb_atom_t internAtom(xcb_connection_t* connection, const char* name);

}  // namespace nachtwerk
