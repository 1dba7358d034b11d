#include "AboutBox.h"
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

void TMainForm::startClick() { closeRequested = true; }

}  // namespace nachtwerk
