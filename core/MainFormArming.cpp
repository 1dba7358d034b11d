#include "Calendar.h"
#include "Errors.h"
#include "LocalTimeZone.h"
#include "EndeForm.h"
#include "EventDispatcher.h"
#include "MainForm.h"
#include "PowerMessages.h"

namespace nachtwerk {

namespace {

const char* const idleHint = "Nachtwerk nicht aktiv";

// A one-digit minute gets its leading zero in the tooltip: 7:05, not 7:5.
std::string minuteText(const std::string& text) { return text.size() == 1 ? "0" + text : text; }

}  // namespace

std::string TMainForm::armingHint() const {
    switch (scheduleMode()) {
        case ScheduleMode::Zeit:
            return "Abschalten am: " + shortDateText(dtKalender.day) + " um " + spStunde.text() + ":" +
                   minuteText(spMinute.text()) + " Uhr";
        case ScheduleMode::Taeglich:
            return "Abschalten um: " + spStunde.text() + ":" + minuteText(spMinute.text()) + " Uhr";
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

bool TMainForm::arm(bool save) {
    // What a rejected moment puts back.
    struct Shown {
        RadioButton& button;
        bool visible;
    };
    const bool wasArmed = armed();
    const Shown hideable[] = {{rbZeit, rbZeit.visible}, {rbDayly, rbDayly.visible},
                              {rbCountdown, rbCountdown.visible}, {aus, aus.visible},
                              {stby, stby.visible}, {ruhe, ruhe.visible}};
    const std::string hintBefore = abfTrayIcon.hint();

    // Arming reads the fields as leaving them would: values outside the
    // limits are written back clamped. An emptied countdown ("0") keeps its
    // own rule below and becomes a full hour.
    spStunde.focusLost();
    spMinute.focusLost();
    if (spCountdown.text() != "0") spCountdown.focusLost();

    const ScheduleMode mode = scheduleMode();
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
    const std::string hintSet = abfTrayIcon.hint();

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

    const int moment = momentOfDay();
    const long momentDay = dayNumber(dtKalender.day);

    // The tooltip keeps "0" until the first seconds tick shows the hour.
    if (mode == ScheduleMode::Countdown && spCountdown.text() == "0") spCountdown.setText("60");

    if (mode == ScheduleMode::Zeit) {
        const LocalDateTime now = services_.clock.now();
        const long today = dayNumber(now.date);
        // A day before today is past whatever the hour: it could never fire.
        const bool past = momentDay < today || (momentDay == today && moment < now.millisecondOfDay);
        if (past) {
            tellArming("Die Zeit liegt in der Vergangenheit");
            const HourMinute clock = clockHourMinute();
            spStunde.setValue(clock.hour);
            spMinute.setValue(clock.minute);
            // The window stays open for the correction and shows what it showed
            // before OK; a schedule already armed runs on untouched. The ticks run
            // while the message is open: a schedule that fired or was stopped
            // meanwhile is not shown as armed again.
            const bool stillArmed = wasArmed && armed();
            for (const Shown& shown : hideable) shown.button.visible = stillArmed ? shown.visible : true;
            if (abfTrayIcon.hint() == hintSet) abfTrayIcon.setHint(hintBefore);
            IniFileSpeichern();
            return false;
        }
    }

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
