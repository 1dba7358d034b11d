#include "TimeLeftText.h"

#include "MainForm.h"

namespace nachtwerk {

std::string timeLeftText(const TMainForm& form) { return form.armed() ? form.abfTrayIcon.hint() : std::string(); }

}  // namespace nachtwerk
