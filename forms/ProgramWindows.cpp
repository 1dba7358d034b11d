#include "ProgramWindows.h"

namespace nachtwerk {

ProgramWindows::ProgramWindows(Nachtwerk& program, std::function<void()> afterEvent)
    : mainWindow(program, afterEvent), aboutWindow(program, afterEvent), warningWindow(program, afterEvent) {}

void ProgramWindows::sync() {
    mainWindow.sync();
    aboutWindow.sync();
    warningWindow.sync();
}

}  // namespace nachtwerk
