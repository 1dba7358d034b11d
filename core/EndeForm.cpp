#include "EndeForm.h"

#include <optional>

#include "Errors.h"
#include "EventDispatcher.h"
#include "FileMessages.h"
#include "MainForm.h"
#include "PowerMessages.h"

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
    // The outcome is told only once the window is hidden and the tray idle,
    // also when it comes at once, inside the request.
    struct Waiting {
        bool requesting = true;
        std::optional<PowerOutcome> outcome;
    };
    const auto waiting = std::make_shared<Waiting>();
    const std::optional<PowerAction> power = powerActionOf(mainForm_.expiryAction());
    if (power) {
        services_.power.request(*power, [this, alive = std::weak_ptr<const bool>(alive_), waiting,
                                         action = *power](const PowerOutcome& outcome) {
            if (alive.expired()) return;
            if (waiting->requesting)
                waiting->outcome = outcome;
            else
                reportOutcome(action, outcome);
        });
    }
    if (mainForm_.weckerRB.chosen()) services_.alarm.play(mainForm_.Waveplayer.fileName);
    // A program deleted since arming, or one the system will not start, is
    // told as a refused power request is.
    const std::string program = mainForm_.Label7.caption;
    FileCheck started;
    if (mainForm_.programmRB.chosen()) started = services_.opener.startProgram(program);
    waiting->requesting = false;

    window.visible = false;
    Timer1.setEnabled(false);
    tmZeit.setEnabled(false);
    mainForm_.btStopClick();
    sekunden.caption = "5";
    if (waiting->outcome) reportOutcome(*power, *waiting->outcome);
    if (!started.usable()) {
        services_.messageBoxes.showError(programTitle(services_.programLocation.executablePath()),
                                         programFailureText(program, started));
    }
}

void TEndeForm::reportOutcome(PowerAction action, const PowerOutcome& outcome) {
    if (!outcome.failed) return;
    services_.messageBoxes.showError(programTitle(services_.programLocation.executablePath()),
                                     failureText(action, outcome));
}

void TEndeForm::BitBtn1Click() {
    TMainForm& main = mainForm_;
    main.cancelPendingArming();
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
    main.followWake();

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
