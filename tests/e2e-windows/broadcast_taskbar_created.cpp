// Tells every top-level window that the task bar was created anew, as
// Explorer does when it restarts. A helper of the end-to-end tests.
#include <windows.h>

int main() {
    const UINT taskbarCreated = RegisterWindowMessageW(L"TaskbarCreated");
    return PostMessageW(HWND_BROADCAST, taskbarCreated, 0, 0) ? 0 : 1;
}
