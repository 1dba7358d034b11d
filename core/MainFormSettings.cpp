#include "MainForm.h"

// Placeholder until the settings file is built.
namespace nachtwerk {
void TMainForm::IniFileLaden() {}
void TMainForm::IniFileSpeichern() {}
std::string TMainForm::settingsPath() const { return {}; }
}  // namespace nachtwerk
