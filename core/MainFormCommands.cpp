#include <stdexcept>

#include "Calendar.h"
#include "EndeForm.h"
#include "Errors.h"
#include "LocalTimeZone.h"
#include "MainForm.h"

namespace nachtwerk {

namespace {

constexpr std::int64_t minuteMs = 60'000;
constexpr int minutesPerDay = 24 * 60;

struct WallMinute {
    long day;  // dayNumber
    int minuteOfDay;
};

// Whole minutes on by the calendar, across midnight and the date. A minute the
// clock skips at the start of summer time becomes the one as far after the skip,
// so that a postponed moment never comes sooner than asked.
WallMinute minutesLater(const WallMinute& from, int minutes) {
    const long total = from.minuteOfDay + static_cast<long>(minutes);
    WallMinute later{from.day + total / minutesPerDay, static_cast<int>(total % minutesPerDay)};
    const CalendarDay day = dayFromNumber(later.day);
    if (shownByLocalClock(day, later.minuteOfDay / 60, later.minuteOfDay % 60)) return later;
    const LocalDateTime fromMoment{dayFromNumber(from.day), from.minuteOfDay * 60'000};
    const LocalDateTime moved = localMoment(epochMilliseconds(fromMoment) + minutes * minuteMs);
    return {dayNumber(moved.date), moved.millisecondOfDay / 60'000};
}

// The day a daily schedule for that minute fires: today while the clock has not
// reached the minute (and shows it today), else tomorrow.
long dailyDay(const LocalDateTime& now, int minuteOfDay) {
    const long today = dayNumber(now.date);
    const bool ahead = minuteOfDay >= now.millisecondOfDay / 60'000;
    return ahead && shownByLocalClock(now.date, minuteOfDay / 60, minuteOfDay % 60) ? today : today + 1;
}

}  // namespace

void TMainForm::applyRequest(const ScheduleRequest& request) {
    if (request.action) {
        switch (*request.action) {
            case ExpiryAction::Ausschalten:
                actionGroup.choose(aus);
                break;
            case ExpiryAction::Standby:
                actionGroup.choose(stby);
                break;
            case ExpiryAction::Ruhezustand:
                actionGroup.choose(ruhe);
                break;
            case ExpiryAction::Wecker:
                // Set before the choice, so that choosing opens no file dialog.
                if (request.file) {
                    Waveplayer.fileName = *request.file;
                    weckerRB.hint = "Wecken mit Sound: " + *request.file;
                }
                actionGroup.choose(weckerRB);
                break;
            case ExpiryAction::Programm:
                if (request.file) {
                    Label7.caption = *request.file;
                    programmRB.hint = "Start Programm: " + *request.file;
                }
                actionGroup.choose(programmRB);
                break;
        }
    }
    if (request.mode) {
        switch (*request.mode) {
            case ScheduleMode::Zeit:
                modeGroup.choose(rbZeit);
                break;
            case ScheduleMode::Taeglich:
                modeGroup.choose(rbDayly);
                break;
            case ScheduleMode::Countdown:
                modeGroup.choose(rbCountdown);
                break;
        }
    }
    if (request.countdownMinutes) spCountdown.setValue(*request.countdownMinutes);
    if (request.day) {
        dtKalender.day = *request.day;
    } else if (request.mode == ScheduleMode::Zeit) {
        // A time of day given without its day is today's.
        dtKalender.day = services_.clock.now().date;
    }
    if (request.hour) spStunde.setValue(*request.hour);
    if (request.minute) spMinute.setValue(*request.minute);
}

bool TMainForm::momentPast(const ScheduleRequest& request) const {
    if (request.mode.value_or(scheduleMode()) != ScheduleMode::Zeit) return false;
    const LocalDateTime now = services_.clock.now();
    // A Zeit moment given without its day is today's, as applyRequest takes it.
    const CalendarDay day = request.day ? *request.day : request.mode ? now.date : dtKalender.day;
    const int moment = millisecondOfDay(request.hour.value_or(spStunde.clampedValue()),
                                        request.minute.value_or(spMinute.clampedValue()));
    const long momentDay = dayNumber(day);
    const long today = dayNumber(now.date);
    return momentDay < today || (momentDay == today && moment < now.millisecondOfDay);
}

LocalDateTime TMainForm::wallMoment() const {
    if (scheduleMode() == ScheduleMode::Zeit) return {dtKalender.day, momentOfDay()};
    const LocalDateTime now = services_.clock.now();
    const int minuteOfDay = spStunde.clampedValue() * 60 + spMinute.clampedValue();
    return {dayFromNumber(dailyDay(now, minuteOfDay)), minuteOfDay * 60'000};
}

std::int64_t TMainForm::millisecondsToMoment() const {
    if (scheduleMode() == ScheduleMode::Countdown) {
        // The poll ticks come every minute from arming; the seconds counter
        // tells how far the current minute has gone.
        const std::int64_t minutes = spCountdown.clampedValue();
        if (prCountdown.position == 0) return minutes * minuteMs;
        return (minutes - 1) * minuteMs + (60 - prCountdown.position) * 1000;
    }
    return epochMilliseconds(wallMoment()) - epochMilliseconds(services_.clock.now());
}

PendingSchedule TMainForm::pending() const {
    PendingSchedule result;
    result.armed = armed();
    result.mode = scheduleMode();
    result.action = expiryAction();
    if (!result.armed) return result;
    result.millisecondsLeft = millisecondsToMoment();
    result.moment = result.mode == ScheduleMode::Countdown
                        ? localMoment(epochMilliseconds(services_.clock.now()) + result.millisecondsLeft)
                        : wallMoment();
    return result;
}

bool TMainForm::postpone(int minutes) {
    if (!armed()) return false;
    if (minutes < 1) throw std::invalid_argument("postpone by less than a minute");
    switch (scheduleMode()) {
        case ScheduleMode::Countdown: {
            const int total = spCountdown.clampedValue() + minutes;
            if (total > spCountdown.maximum()) {
                throw NachtwerkError("Der Countdown kann h\xC3\xB6" "chstens " + std::to_string(spCountdown.maximum()) +
                                     " Minuten dauern");
            }
            spCountdown.setValue(total);
            break;
        }
        case ScheduleMode::Zeit: {
            const WallMinute later = minutesLater({dayNumber(dtKalender.day), momentOfDay() / 60'000}, minutes);
            dtKalender.day = dayFromNumber(later.day);
            spStunde.setValue(later.minuteOfDay / 60);
            spMinute.setValue(later.minuteOfDay % 60);
            break;
        }
        case ScheduleMode::Taeglich: {
            const LocalDateTime now = services_.clock.now();
            const int minuteOfDay = spStunde.clampedValue() * 60 + spMinute.clampedValue();
            const WallMinute later = minutesLater({dailyDay(now, minuteOfDay), minuteOfDay}, minutes);
            // A daily moment has no date: it can lie at most a day ahead.
            if (dailyDay(now, later.minuteOfDay) != later.day) {
                throw NachtwerkError("Ein t\xC3\xA4glicher Zeitpunkt kann h\xC3\xB6" "chstens einen Tag voraus liegen");
            }
            spStunde.setValue(later.minuteOfDay / 60);
            spMinute.setValue(later.minuteOfDay % 60);
            break;
        }
    }
    // The tooltip and the picture show the new moment at once, as the next seconds tick would.
    abfTrayIcon.setHint(armingHint());
    abfTrayIcon.setImageIndex(1);
    showScheduleHint(60 - prCountdown.position);
    // A notice on screen names the old moment; the new one gets its own.
    planNotices();
    followWake();
    return true;
}

std::optional<std::int64_t> TMainForm::wantedWake() const {
    const ExpiryAction action = expiryAction();
    // A countdown counts the minutes the computer is awake; power actions need no waking.
    if (!armed() || scheduleMode() == ScheduleMode::Countdown) return std::nullopt;
    if (action != ExpiryAction::Wecker && action != ExpiryAction::Programm) return std::nullopt;
    return epochMilliseconds(wallMoment()) - WakeAlarm::aheadMs;
}

void TMainForm::followWake() {
    // The warning counts down to the moment the wake was for: it stays until
    // the action has run or the warning is cancelled.
    const bool warning = endeForm_ && endeForm_->counting();
    const std::optional<std::int64_t> wanted = warning ? wakeAlarm_.asked() : wantedWake();
    // Most ticks have nothing to wake for and nothing to drop: no clock to read.
    if (!wanted && !wakeAlarm_.asked()) return;
    wakeAlarm_.follow(wanted, epochMilliseconds(services_.clock.now()));
}

void TMainForm::tellWakeRefused() {
    wakeNotice.text = "Der Computer wird f\xC3\xBCr diesen Zeitpunkt nicht aus dem Standby geweckt.";
    wakeNotice.shown = true;
    ++wakeNotice.revision;
}

void TMainForm::planNotices() {
    withdrawNotice();
    if (!hasNotices(expiryAction())) return;
    // A countdown's moment lies whole poll periods ahead: a notice is ahead
    // while more minutes are left than it comes before the moment.
    const bool countdown = scheduleMode() == ScheduleMode::Countdown;
    noticePlan_.plan(countdown ? spCountdown.clampedValue() * minuteMs : millisecondsToMoment());
}

void TMainForm::sendDueNotice(std::int64_t millisecondsLeft) {
    if (!armed() || !hasNotices(expiryAction())) return;
    if (noticePlan_.takeDue(millisecondsLeft) == 0) return;
    const LocalDateTime moment = localMoment(epochMilliseconds(services_.clock.now()) + millisecondsLeft);
    notice.text = noticeText(expiryAction(), moment);
    notice.shown = true;
    ++notice.revision;
}

void TMainForm::withdrawNotice() {
    noticePlan_.clear();
    notice.shown = false;
}

}  // namespace nachtwerk
