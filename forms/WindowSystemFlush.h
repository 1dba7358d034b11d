#pragma once

namespace nachtwerk {

// Hands the window system what the program has asked of it so far (a window
// shown, say) at once, instead of when the event loop next waits: the window
// manager then maps the main window while start-up goes on. Does nothing
// outside X11, where the platform sends its requests by itself.
void flushWindowSystem();

}  // namespace nachtwerk
