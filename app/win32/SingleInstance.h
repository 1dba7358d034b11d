#pragma once

#include <windows.h>

namespace nachtwerk {

// One program per user session: the first start owns a named mutex of the
// session; a second start finds it, hands over to the running program, which
// shows its main window, and ends.
class SingleInstance {
public:
    SingleInstance();
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    bool isFirst() const { return first_; }
    // Asks the running program to show its main window, waiting a few
    // seconds for its window while it is still starting.
    static void activateRunning();

private:
    HANDLE mutex_;
    bool first_;
};

}  // namespace nachtwerk
