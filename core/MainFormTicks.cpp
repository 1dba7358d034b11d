#include "Calendar.h"
#include "EndeForm.h"
#include "MainForm.h"

namespace nachtwerk {

namespace {

// The clock face of the last minute fills one twelfth every five seconds;
// the first five seconds keep the picture that is shown.
int lastMinutePicture(int remainingSeconds, int shown) {
    static const int pictures[] = {12, 11, 10, 9, 8, 7, 6, 5, 13, 4};
    if (remainingSeconds >= 56) return shown;
    if (remainingSeconds >= 50) return 3;
    return pictures[remainingSeconds / 5];
}

}  // namespace

void TMainForm::TimerTimer() {
    Label1.caption = longTimeText(services_.clock.now().millisecondOfDay) + " Uhr";
    Label2.caption = shortDateText(services_.clock.now().date);
}

void TMainForm::showRemainingSeconds(int remainingSeconds) {
    abfTrayIcon.setHint("Restzeit: " + std::to_string(remainingSeconds) + " Sekunden");
    abfTrayIcon.setImageIndex(lastMinutePicture(remainingSeconds, abfTrayIcon.imageIndex()));
}

void TMainForm::showTimeToMoment(const HourMinute& now, int remainingSeconds) {
    if (spStunde.clampedValue() != now.hour) return;
    const int setMinute = spMinute.clampedValue();
    if (setMinute - 1 == now.minute) {
        showRemainingSeconds(remainingSeconds);
    } else if (setMinute > now.minute) {
        abfTrayIcon.setHint("Restzeit: " + std::to_string(setMinute - now.minute) + " Minuten");
    } else {
        // The minute has come or passed: no zero or negative minutes.
        abfTrayIcon.setHint(armingHint());
    }
}

void TMainForm::tmSekundenTimer() {
    prCountdown.position += 1;
    if (prCountdown.position >= 60) prCountdown.position = 0;
    showScheduleHint(60 - prCountdown.position);
    // A countdown's notices come with its poll ticks, whole minutes before the moment.
    if (scheduleMode() != ScheduleMode::Countdown) sendDueNotice(millisecondsToMoment());
}

void TMainForm::showScheduleHint(int remainingSeconds) {
    const HourMinute now = clockHourMinute();
    switch (scheduleMode()) {
        case ScheduleMode::Countdown:
            if (spCountdown.text() == "1") {
                showRemainingSeconds(remainingSeconds);
            } else {
                abfTrayIcon.setHint("Restzeit: " + spCountdown.text() + " Minuten");
            }
            break;
        case ScheduleMode::Taeglich:
            showTimeToMoment(now, remainingSeconds);
            break;
        case ScheduleMode::Zeit:
            if (dayNumber(dtKalender.day) == dayNumber(services_.clock.now().date)) showTimeToMoment(now, remainingSeconds);
            break;
    }
}

void TMainForm::tmCountdownTimer() {
    const HourMinute now = clockHourMinute();
    switch (scheduleMode()) {
        case ScheduleMode::Countdown:
            Countdown();
            // Minutes edited down to 0 or below while armed end here too.
            if (spCountdown.value() <= 0) {
                fire();
            } else {
                sendDueNotice(spCountdown.clampedValue() * 60'000LL);
            }
            break;
        case ScheduleMode::Zeit: {
            const LocalDateTime clock = services_.clock.now();
            if (momentOfDay() < clock.millisecondOfDay && dayNumber(dtKalender.day) == dayNumber(clock.date)) fire();
            break;
        }
        case ScheduleMode::Taeglich:
            if (now.hour == spStunde.clampedValue() && now.minute == spMinute.clampedValue()) fire();
            break;
    }
}

void TMainForm::Countdown() {
    // Read within the limits, so a pasted or emptied text still counts down.
    spCountdown.setText(std::to_string(spCountdown.clampedValue() - 1));
}

void TMainForm::fire() {
    withdrawNotice();
    tmCountdown.setEnabled(false);
    tmSekunden.setEnabled(false);
    rbZeit.visible = true;
    rbCountdown.visible = true;
    if (scheduleMode() == ScheduleMode::Taeglich) rbDayly.visible = true;
    prCountdown.position = 0;
    if (endeForm_) endeForm_->Show();
}

}  // namespace nachtwerk
