#include "EndeForm.h"

#include "Errors.h"
#include "MainForm.h"

namespace nachtwerk {

TEndeForm::TEndeForm(const Services& services, TMainForm& mainForm)
    : Timer1(services.timers, 5000, false, [this] { Timer1Timer(); }),
      tmZeit(services.timers, 1000, false, [this] { tmZeitTimer(); }),
      services_(services),
      mainForm_(mainForm) {}

void TEndeForm::Show() {
    window.visible = true;
    ++window.activationRequests;
    // The showing is the first paint: the five seconds start now, however
    // late the desktop gets round to drawing the window.
    FormPaint();
}

void TEndeForm::FormPaint() {
    // A paint of the hidden window must not start the grace period: only the
    // firing schedule shows it.
    if (!window.visible) return;

    const ScreenSize screen = services_.screen.primaryScreenSize();
    left = (screen.width - width) / 2;
    top = (screen.height - height) / 2;
    mainForm_.window.visible = false;
    // Already running timers go on unchanged, so repaints never extend the count.
    Timer1.setEnabled(true);
    tmZeit.setEnabled(true);

    if (mainForm_.aus.chosen()) Label1.caption = "Ausschalten...";
    if (mainForm_.ruhe.chosen()) Label1.caption = "In den Ruhezustand versetzen...";
    if (mainForm_.stby.chosen()) Label1.caption = "In den Standby-Modus...";
    if (mainForm_.weckerRB.chosen()) Label1.caption = "Wecker...";
    if (mainForm_.programmRB.chosen()) Label1.caption = "Externes Programm wird gestartet...";
}

void TEndeForm::tmZeitTimer() {
    int seconds = 0;
    if (!parseWholeNumber(sekunden.caption, seconds)) throw notAnInteger(sekunden.caption);
    sekunden.caption = std::to_string(seconds - 1);
}

void TEndeForm::Timer1Timer() {
    if (mainForm_.aus.chosen()) services_.power.powerOff();
    if (mainForm_.stby.chosen()) services_.power.suspend();
    if (mainForm_.ruhe.chosen()) services_.power.hibernate();
    if (mainForm_.weckerRB.chosen()) services_.alarm.play(mainForm_.Waveplayer.fileName);
    if (mainForm_.programmRB.chosen()) services_.opener.startProgram(mainForm_.Label7.caption);

    window.visible = false;
    Timer1.setEnabled(false);
    tmZeit.setEnabled(false);
    mainForm_.btStopClick();
    sekunden.caption = "5";
}

void TEndeForm::BitBtn1Click() {
    TMainForm& main = mainForm_;
    for (RadioButton* button : {&main.rbZeit, &main.rbCountdown, &main.rbDayly, &main.aus, &main.stby, &main.ruhe}) {
        button->visible = true;
    }
    main.tmCountdown.setEnabled(false);
    main.tmCountdown.setInterval(60000);
    main.tmSekunden.setEnabled(false);
    main.prCountdown.position = 0;
    window.visible = false;
    Timer1.setEnabled(false);
    tmZeit.setEnabled(false);
    sekunden.caption = "5";
    main.spCountdown.setValue(1);

    // The schedule is disarmed by now, so the tray must say so even when the
    // reload fails; the error still goes on to be shown.
    const auto showIdle = [&main] {
        main.abfTrayIcon.setImageIndex(0);
        main.abfTrayIcon.setHint("Nachtwerk nicht aktiv");
    };
    try {
        main.IniFileLaden();
    } catch (...) {
        showIdle();
        throw;
    }
    showIdle();
}

void TEndeForm::stopWarning() {
    window.visible = false;
    Timer1.setEnabled(false);
    tmZeit.setEnabled(false);
    sekunden.caption = "5";
}

}  // namespace nachtwerk
