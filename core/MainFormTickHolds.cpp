#include "Calendar.h"
#include "LocalTimeZone.h"
#include "MainForm.h"

namespace nachtwerk {

namespace {

constexpr std::int64_t minuteMs = 60'000;
constexpr std::int64_t dayMs = 24 * 60 * minuteMs;
constexpr std::int64_t twoHoursMs = 120 * minuteMs;

std::int64_t wallDistance(const LocalDateTime& from, const LocalDateTime& to) {
    return (dayNumber(to.date) - dayNumber(from.date)) * dayMs + to.millisecondOfDay - from.millisecondOfDay;
}

}  // namespace

std::int64_t TMainForm::firingPossibleFrom() const {
    const LocalDateTime moment = wallMoment();
    const std::int64_t at = epochMilliseconds(moment);
    // Near a change of summer time the clock may pass the set time an hour
    // before the moment counted for it (a skipped or a repeated hour): there
    // the poll wakes every second from two hours before.
    const int minuteOfDay = moment.millisecondOfDay / static_cast<int>(minuteMs);
    const bool steady = shownByLocalClock(moment.date, minuteOfDay / 60, minuteOfDay % 60) &&
                        wallDistance(localMoment(at - twoHoursMs), moment) == twoHoursMs;
    return steady ? at : at - twoHoursMs;
}

bool TMainForm::nextSecondsTickChangesTray() {
    // The seconds tick's own rule, tried on the tray icon and undone.
    const TrayIcon shown = abfTrayIcon;
    const int nextPosition = prCountdown.position + 1 >= 60 ? 0 : prCountdown.position + 1;
    showScheduleHint(60 - nextPosition);
    const bool changes = abfTrayIcon.hint() != shown.hint() || abfTrayIcon.imageIndex() != shown.imageIndex();
    abfTrayIcon = shown;
    return changes;
}

void TMainForm::planTickHolds() {
    if (window.visible) {
        for (WindowTimer* timer : {&Timer, &tmSekunden, &tmCountdown}) timer->holdTicks(std::nullopt);
        return;
    }
    // The clock and the progress bar show in the main window alone; the
    // tooltip, the tray picture, the notices and the firing are what is seen.
    Timer.holdTicks(TimerService::heldForever);
    if (!armed()) {
        tmSekunden.holdTicks(std::nullopt);
        tmCountdown.holdTicks(std::nullopt);
        return;
    }
    if (nextSecondsTickChangesTray()) {
        tmSekunden.holdTicks(std::nullopt);
    } else if (scheduleMode() == ScheduleMode::Countdown) {
        // Minutes and notices change with the poll, which comes on time; the
        // seconds tick after it shows the new minutes.
        tmSekunden.holdTicks(TimerService::heldForever);
    } else {
        // By the clock's hour and minute: the tooltip and the notices change only as a minute begins.
        const LocalDateTime now = services_.clock.now();
        tmSekunden.holdTicks(epochMilliseconds(now) + minuteMs - now.millisecondOfDay % minuteMs);
    }
    if (scheduleMode() == ScheduleMode::Countdown) {
        tmCountdown.holdTicks(std::nullopt);
    } else {
        tmCountdown.holdTicks(firingPossibleFrom());
    }
}

}  // namespace nachtwerk
