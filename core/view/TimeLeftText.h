#pragma once

#include <string>

namespace nachtwerk {

class TMainForm;

// The tray tooltip's words while a schedule is armed (the time left, or the
// moment), for the places that show them where no tooltip does: the main
// window's title without a tray, the label beside the tray icon on a host
// that shows no tooltips. Empty while nothing is armed.
std::string timeLeftText(const TMainForm& form);

}  // namespace nachtwerk
