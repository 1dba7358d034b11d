/*
 * Sends the requests buffered on Qt's X connection without awaiting replies.
 */
#include "WindowSystemFlush.h"

#include "XcbConnection.h"

namespace nachtwerk {

void flushWindowSystem() {
    if (xcb_connection_t* connection = qtXcbConnection()) xcb_flush(connection);
}

}  // namespace nachtwerk
