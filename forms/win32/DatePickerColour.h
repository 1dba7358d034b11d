#pragma once

#include <windows.h>

namespace nachtwerk {

// Shows a date picker's text in a colour of its own. The common control draws
// its text in the system's window-text colour and takes no other: it paints
// into a bitmap first, whose dark ink on the white field is then tinted.
void showDateTextIn(HWND picker, COLORREF colour);

}  // namespace nachtwerk
