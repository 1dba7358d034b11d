#pragma once

#include <windows.h>

namespace nachtwerk {

// The dialog box that a blocking call on this thread opens (MessageBox,
// GetOpenFileName), learnt as the system creates it, so that a message loop
// that runs while it is open can close it. Lives around that one call.
class OpenedDialog {
public:
    OpenedDialog();
    ~OpenedDialog();
    OpenedDialog(const OpenedDialog&) = delete;
    OpenedDialog& operator=(const OpenedDialog&) = delete;

    // Closes the dialog as its cancel, as Esc would, if it is still open.
    void cancel() const;

private:
    static LRESULT CALLBACK watch(int code, WPARAM wParam, LPARAM lParam);

    HHOOK hook_ = nullptr;
    HWND dialog_ = nullptr;
};

}  // namespace nachtwerk
