#include "OpenDialogs.h"

#include "Nachtwerk.h"

namespace nachtwerk {

void cancelOpenDialogsAsTheWarningComes(Nachtwerk& program, bool warningOnScreen) {
    if (!program.EndeForm.window.visible || warningOnScreen) return;
    program.services.messageBoxes.cancelOpen();
    program.services.fileDialog.cancelOpen();
}

}  // namespace nachtwerk
