#pragma once

namespace nachtwerk {

// Closes the message boxes and the file dialog open in the program, each as
// its cancel, so that a file dialog changes nothing. The warning window does
// this as it comes up: the boxes belong to the main window, which the
// warning hides, and the user's answer is the warning's now.
void cancelOpenDialogs();

}  // namespace nachtwerk
