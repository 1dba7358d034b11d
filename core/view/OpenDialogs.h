#pragma once

namespace nachtwerk {

class Nachtwerk;

// The file dialog and the message boxes belong to the main window, which the
// warning hides; left open, their modality would block "Abbrechen" and Esc,
// and the user's answer is the warning's now. So as the warning window comes
// up (the core shows it, and it is not on screen yet), what is open of them
// closes as its cancel: a box opened over the file dialog first, then the
// dialog, which changes nothing.
void cancelOpenDialogsAsTheWarningComes(Nachtwerk& program, bool warningOnScreen);

}  // namespace nachtwerk
