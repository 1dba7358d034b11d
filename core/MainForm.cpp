/*
 * Wires the main window's timers, radio groups and spin fields to its handlers, and reads mode and
 * action back from the buttons. The buttons are the only record of these choices, so nothing has
 * to be kept in step with them.
 */
#include "MainForm.h"

#include "Calendar.h"
#include "EventDispatcher.h"

namespace nachtwerk {

// Only the clock timer starts enabled; armed() needs the other two, so a new form is idle. The
// callbacks hold this, so the form must stay at its address.
TMainForm::TMainForm(const Services& services)
    : Timer(services.timers, 1000, true, [this] { TimerTimer(); }, TickPacing::ClockSeconds),
      tmSekunden(services.timers, 1000, false, [this] { tmSekundenTimer(); }),
      tmCountdown(services.timers, 60000, false, [this] { tmCountdownTimer(); }),
      services_(services),
      wakeAlarm_(services.wake, [this] { tellWakeRefused(); }) {
    actionGroup.add(aus);
    actionGroup.add(stby);
    actionGroup.add(ruhe);
    actionGroup.add(weckerRB, [this] { weckerRBClick(); });
    actionGroup.add(programmRB, [this] { programmRBClick(); });
    actionGroup.presetChosen(weckerRB);

    modeGroup.add(rbZeit, [this] { rbZeitClick(); });
    modeGroup.add(rbDayly, [this] { rbDaylyClick(); });
    modeGroup.add(rbCountdown, [this] { rbCountdownClick(); });
    modeGroup.presetChosen(rbZeit);

    spCountdown.onKeyPress = [this](char& key) { spCountdownKeyPress(key); };
    spCountdown.onChange = [this] { spCountdownChange(); };
    spStunde.onChange = [this] { spStundeChange(); };
}

ScheduleMode TMainForm::scheduleMode() const {
    if (rbDayly.chosen()) return ScheduleMode::Taeglich;
    if (rbCountdown.chosen()) return ScheduleMode::Countdown;
    return ScheduleMode::Zeit;
}

ExpiryAction TMainForm::expiryAction() const {
    if (aus.chosen()) return ExpiryAction::Ausschalten;
    if (stby.chosen()) return ExpiryAction::Standby;
    if (ruhe.chosen()) return ExpiryAction::Ruhezustand;
    if (programmRB.chosen()) return ExpiryAction::Programm;
    // Also the answer when no action button is chosen, as Zeit is for the mode.
    return ExpiryAction::Wecker;
}

std::string TMainForm::messageTitle() const { return programTitle(services_.programLocation.executablePath()); }

TMainForm::HourMinute TMainForm::clockHourMinute() const {
    // Read by position, so hours need two digits: "18:05:09" gives 18 and 5. One clock reading
    // serves both, so they cannot straddle a minute change.
    const std::string text = longTimeText(services_.clock.now().millisecondOfDay);
    return {std::stoi(text.substr(0, 2)), std::stoi(text.substr(3, 2))};
}

}  // namespace nachtwerk
