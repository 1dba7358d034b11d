#include "MainForm.h"

// Placeholder until sound and program selection are built.
namespace nachtwerk {
void TMainForm::Image1Click() {}
void TMainForm::weckerRBClick() {}
void TMainForm::programmRBClick() {}
}  // namespace nachtwerk
