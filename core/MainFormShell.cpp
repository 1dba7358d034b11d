#include "AboutBox.h"
#include "Commands.h"
#include "EndeForm.h"
#include "MainForm.h"

namespace nachtwerk {

void TMainForm::btInfoClick() {
    if (aboutBox_) aboutBox_->Show();
}

void TMainForm::btBeendenClick() { window.visible = false; }

void TMainForm::abfTrayIconClick() {
    window.visible = true;
    ++window.activationRequests;
}

void TMainForm::ffnen1Click() {
    window.visible = true;
    ++window.activationRequests;
}

void TMainForm::trayCreatedAgain() {
    // The icon was gone meanwhile, and with it the way back: the window is
    // put on screen as every way to show it does, the schedule runs on.
    window.visible = true;
    ++window.activationRequests;
}

void TMainForm::trayOpenClick() { carryOut(*this, CommandRequest::showing(CommandSource::TrayMenu)); }
void TMainForm::trayStartClick() { carryOut(*this, CommandRequest::arm(CommandSource::TrayMenu)); }
void TMainForm::trayStopClick() { carryOut(*this, CommandRequest::stopping(CommandSource::TrayMenu)); }

void TMainForm::startClick() {
    closeRequested = true;
    // Nothing may run after the user quit, not even a grace period or a poll
    // that ends before the windows are gone: every count stops here.
    Timer.setEnabled(false);
    tmSekunden.setEnabled(false);
    tmCountdown.setEnabled(false);
    if (endeForm_) endeForm_->stopWarning();
    followWake();
}

}  // namespace nachtwerk
