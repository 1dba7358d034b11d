#pragma once

#include <xcb/xcb.h>

namespace nachtwerk {

// The atom of that name on the connection's X server, or XCB_ATOM_NONE.
xcb_atom_t internAtom(xcb_connection_t* connection, const char* name);

}  // namespace nachtwerk
