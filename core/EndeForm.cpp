#include "EndeForm.h"

#include "MainForm.h"

// Placeholder until the warning window is built.
namespace nachtwerk {
TEndeForm::TEndeForm(const Services& services, TMainForm& mainForm)
    : Timer1(services.timers, 5000, false, [this] { Timer1Timer(); }),
      tmZeit(services.timers, 1000, false, [this] { tmZeitTimer(); }),
      services_(services),
      mainForm_(mainForm) {}
void TEndeForm::Show() { window.visible = true; }
void TEndeForm::FormPaint() {}
void TEndeForm::tmZeitTimer() {}
void TEndeForm::Timer1Timer() {}
void TEndeForm::BitBtn1Click() {}
void TEndeForm::stopWarning() {}
}  // namespace nachtwerk
