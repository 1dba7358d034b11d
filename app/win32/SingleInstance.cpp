/*
 * Detects a running program by a named mutex, held until destruction, and wakes that program's
 * window by message.
 */
#include "SingleInstance.h"

#include "MainWindow.h"

namespace nachtwerk {

// mutex_ must be initialised first: first_ reads the error its creation leaves. A failed creation
// counts as first.
SingleInstance::SingleInstance()
    // "Local\": one name per user session.
    : mutex_(CreateMutexW(nullptr, FALSE, L"Local\\Nachtwerk.Nachtwerk")),
      first_(mutex_ == nullptr || GetLastError() != ERROR_ALREADY_EXISTS) {}

SingleInstance::~SingleInstance() {
    if (mutex_ != nullptr) CloseHandle(mutex_);
}

void SingleInstance::activateRunning() {
    // Up to 100 looks, 100 ms apart: about ten seconds.
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (HWND running = FindWindowW(MainWindow::windowClass, nullptr)) {
            DWORD process = 0;
            GetWindowThreadProcessId(running, &process);
            // The running program may then come to the front.
            AllowSetForegroundWindow(process);
            DWORD_PTR answer = 0;
            SendMessageTimeoutW(running, MainWindow::activationMessage(), 0, 0, SMTO_ABORTIFHUNG, 5000, &answer);
            return;
        }
        Sleep(100);
    }
}

}  // namespace nachtwerk
