#include "Calendar.h"
#include "Errors.h"
#include "LocalTimeZone.h"
#include "EndeForm.h"
#include "EventDispatcher.h"
#include "FileMessages.h"
#include "MainForm.h"
#include "PowerMessages.h"

namespace nachtwerk {

namespace {

const char* const idleHint = "Nachtwerk nicht aktiv";

// The hour and minute as the schedule reads them: a text of digits as it
// stands (7 and 07), anything else ("+", "-3") as the number it counts as.
std::string readText(const SpinEdit& field) {
    const std::string& text = field.text();
    const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    return digits ? text : std::to_string(field.clampedValue());
}

// A one-digit minute gets its leading zero in the tooltip: 7:05, not 7:5.
std::string minuteText(const SpinEdit& minute) {
    const std::string text = readText(minute);
    return text.size() == 1 ? "0" + text : text;
}

}  // namespace

std::string TMainForm::armingHint() const {
    switch (scheduleMode()) {
        case ScheduleMode::Zeit:
            return "Abschalten am: " + shortDateText(dtKalender.day) + " um " + readText(spStunde) + ":" +
                   minuteText(spMinute) + " Uhr";
        case ScheduleMode::Taeglich:
            return "Abschalten um: " + readText(spStunde) + ":" + minuteText(spMinute) + " Uhr";
        case ScheduleMode::Countdown:
            return "Restzeit: " + spCountdown.text() + " Minuten";
    }
    return {};
}

int TMainForm::momentOfDay() const { return millisecondOfDay(spStunde.clampedValue(), spMinute.clampedValue()); }

void TMainForm::btOKClick() {
    const unsigned attempt = ++armingAttempts_;
    const std::optional<PowerAction> power = powerActionOf(expiryAction());
    if (!power) {
        decideAfter([this] { return arm(); });
        return;
    }
    // Nothing changes until the system answers: a refusal leaves the window,
    // the tray and a schedule already armed as they were.
    services_.power.check(*power, [this, alive = std::weak_ptr<const bool>(alive_), attempt,
                                   action = *power](PowerAvailability availability) {
        if (alive.expired() || attempt != armingAttempts_) return;
        armChecked(action, availability);
    });
}

void TMainForm::armChecked(PowerAction action, PowerAvailability availability) {
    // The choice changed while the system was asked: the new one counts.
    if (powerActionOf(expiryAction()) != action) {
        btOKClick();
        return;
    }
    decideAfter([this, action, availability] { return armAsAnswered(action, availability); });
}

void TMainForm::armForCommand(bool inBoxes, std::function<bool()> stillWanted, ArmingDecided decided) {
    // A command still waiting hears that this one came after it.
    decideCommandArming("");
    commandArming_ = CommandArming{std::move(decided), inBoxes, std::move(stillWanted), {}};
    btOKClick();
}

void TMainForm::decideAfter(const std::function<bool()>& arming) {
    // A caller that stopped waiting (it was told the program did not answer) gets nothing armed.
    if (commandArming_ && commandArming_->stillWanted && !commandArming_->stillWanted()) {
        decideCommandArming("");
        return;
    }
    bool armedByIt = false;
    try {
        armedByIt = arming();
    } catch (const std::exception& error) {
        if (!commandArming_ || commandArming_->inBoxes) {
            decideCommandArming("", armed());
            throw;
        }
        // A failed save still leaves the timers running.
        decideCommandArming(withFullStop(error.what()), armed());
        return;
    }
    decideCommandArming("", armedByIt);
}

void TMainForm::tellArming(const std::string& text) {
    if (!commandArming_ || commandArming_->inBoxes) {
        services_.messageBoxes.showMessage(messageTitle(), text);
        return;
    }
    commandArming_->messages += withFullStop(text) + "\n";
}

void TMainForm::decideCommandArming(const std::string& error, bool armedByIt) {
    if (!commandArming_) return;
    CommandArming decided = std::move(*commandArming_);
    commandArming_.reset();
    decided.decided(armedByIt, decided.messages + error);
}

bool TMainForm::armAsAnswered(PowerAction action, PowerAvailability availability) {
    switch (availability) {
        case PowerAvailability::NotAvailable:
        case PowerAvailability::NotPermitted:
            tellArming(unavailableText(action, availability));
            return false;
        case PowerAvailability::NeedsAuthorization: {
            // Armed first, so the warning is read with the schedule running;
            // a failed save still shows it before its own error.
            const auto warn = [this, action] { tellArming(authorizationWarningText(action)); };
            try {
                const bool armedNow = arm();
                if (armedNow) warn();
                return armedNow;
            } catch (...) {
                warn();
                throw;
            }
        }
        case PowerAvailability::Yes:
        case PowerAvailability::Unknown:
            // Without an answer the request is still made; a refusal is told then.
            return arm();
    }
    return false;
}

std::optional<ActionFile> TMainForm::unusableActionFile(const ScheduleRequest& request) const {
    const ExpiryAction action = request.action.value_or(expiryAction());
    const bool fileGiven = request.action && request.file;
    ActionFile file{action, {}, {}};
    if (action == ExpiryAction::Wecker) {
        file.name = fileGiven ? *request.file : Waveplayer.fileName;
        file.check = services_.alarm.checkSound(file.name);
    } else if (action == ExpiryAction::Programm) {
        file.name = fileGiven ? *request.file : Label7.caption;
        file.check = services_.opener.checkProgram(file.name);
    }
    if (file.check.usable()) return std::nullopt;
    return file;
}

bool TMainForm::arm(bool save) {
    // Arming reads the fields as leaving them would: values outside the
    // limits are written back clamped. An emptied countdown ("0") keeps its
    // own rule below and becomes a full hour.
    spStunde.focusLost();
    spMinute.focusLost();
    if (spCountdown.text() != "0") spCountdown.focusLost();

    // Refusals come before anything changes, so that while their message is
    // open the window and the tray show what they showed before OK, and a
    // schedule already armed runs on untouched.
    if (const std::optional<ActionFile> file = unusableActionFile()) {
        tellArming(unusableFileText(*file));
        return false;
    }
    const ScheduleMode mode = scheduleMode();
    // A day before today is past whatever the hour: it could never fire.
    if (mode == ScheduleMode::Zeit && momentPast({})) {
        tellArming("Die Zeit liegt in der Vergangenheit");
        const HourMinute clock = clockHourMinute();
        spStunde.setValue(clock.hour);
        spMinute.setValue(clock.minute);
        IniFileSpeichern();
        return false;
    }

    switch (mode) {
        case ScheduleMode::Zeit:
            rbCountdown.visible = false;
            rbDayly.visible = false;
            tmCountdown.setInterval(500, TickPacing::ClockSeconds);
            break;
        case ScheduleMode::Taeglich:
            rbCountdown.visible = false;
            rbZeit.visible = false;
            tmCountdown.setInterval(100, TickPacing::ClockSeconds);
            break;
        case ScheduleMode::Countdown:
            rbDayly.visible = false;
            rbZeit.visible = false;
            tmCountdown.setInterval(60000);
            break;
    }
    abfTrayIcon.setHint(armingHint());

    switch (expiryAction()) {
        case ExpiryAction::Ausschalten:
            stby.visible = false;
            ruhe.visible = false;
            break;
        case ExpiryAction::Standby:
            aus.visible = false;
            ruhe.visible = false;
            break;
        case ExpiryAction::Ruhezustand:
            stby.visible = false;
            aus.visible = false;
            break;
        case ExpiryAction::Wecker:
        case ExpiryAction::Programm:
            break;
    }

    // The tooltip keeps "0" until the first seconds tick shows the hour.
    if (mode == ScheduleMode::Countdown && spCountdown.text() == "0") spCountdown.setText("60");

    tmCountdown.setEnabled(true);
    tmSekunden.setEnabled(true);
    planNotices();
    followWake();
    if (save) IniFileSpeichern();
    window.visible = false;
    abfTrayIcon.setImageIndex(1);
    return true;
}

void TMainForm::armIn(int minutes) {
    switch (scheduleMode()) {
        case ScheduleMode::Countdown:
            spCountdown.setValue(minutes);
            break;
        case ScheduleMode::Zeit:
        case ScheduleMode::Taeglich: {
            // The next whole minute at or after the moment: never sooner than asked.
            const std::int64_t minuteMs = 60'000;
            const std::int64_t later = epochMilliseconds(services_.clock.now()) + minutes * minuteMs + minuteMs - 1;
            const LocalDateTime moment = localMoment(later - later % minuteMs);
            dtKalender.day = moment.date;
            spStunde.setValue(moment.millisecondOfDay / 3'600'000);
            spMinute.setValue(moment.millisecondOfDay / minuteMs % 60);
            break;
        }
    }
    prCountdown.position = 0;
    arm(false);
}

bool TMainForm::warningCounting() const { return endeForm_ && endeForm_->Timer1.enabled(); }

int TMainForm::warningSecondsLeft() const {
    int seconds = 0;
    return endeForm_ && parseWholeNumber(endeForm_->sekunden.caption, seconds) ? seconds : 0;
}

void TMainForm::cancelWarning() {
    if (warningCounting()) endeForm_->BitBtn1Click();
}

void TMainForm::showWarning() {
    if (endeForm_) ++endeForm_->window.activationRequests;
}

void TMainForm::tellInBox(const std::string& text) { services_.messageBoxes.showMessage(messageTitle(), text); }

void TMainForm::btStopClick() {
    cancelPendingArming();
    if (endeForm_) endeForm_->stopWarning();
    withdrawNotice();
    for (RadioButton* button : {&rbZeit, &rbDayly, &rbCountdown, &aus, &stby, &ruhe}) button->visible = true;
    tmCountdown.setEnabled(false);
    tmSekunden.setEnabled(false);
    prCountdown.position = 0;
    abfTrayIcon.setImageIndex(0);
    abfTrayIcon.setHint(idleHint);
    followWake();
}

}  // namespace nachtwerk
