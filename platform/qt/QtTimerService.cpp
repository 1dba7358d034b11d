#include "QtTimerService.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <algorithm>
#include <climits>
#include <cstdint>

namespace nachtwerk {

QtTimerService::QtTimerService(QtClock& clock) : clock_(clock) {
    wakeTimer_.setTimerType(Qt::PreciseTimer);
    wakeTimer_.setSingleShot(true);
    QObject::connect(&wakeTimer_, &QTimer::timeout, &wakeTimer_, [this] { wake(); });
    watchClockChanges();
}

QtTimerService::~QtTimerService() {
    clockChangeNotifier_.reset();
    if (clockChangeFd_ >= 0) close(clockChangeFd_);
}

void QtTimerService::setTickRunner(TickRunner runner) { runner_ = std::move(runner); }

TimerService::TimerHandle QtTimerService::add(std::function<void()> onTick) { return schedule_.add(std::move(onTick)); }

void QtTimerService::start(TimerHandle timer, int intervalMs) {
    startPaced(timer, intervalMs, TickPacing::EveryInterval);
}

void QtTimerService::startPaced(TimerHandle timer, int intervalMs, TickPacing pacing) {
    schedule_.start(timer, intervalMs, pacing, reading());
    planNextWake();
}

void QtTimerService::stop(TimerHandle timer) {
    schedule_.stop(timer);
    planNextWake();
}

void QtTimerService::remove(TimerHandle timer) {
    // A timer may be removed from inside its own tick: the tick runs from a copy.
    schedule_.remove(timer);
    planNextWake();
}

void QtTimerService::holdTicks(TimerHandle timer, std::optional<std::int64_t> untilWallEpochMs) {
    schedule_.hold(timer, untilWallEpochMs, reading());
    planNextWake();
}

void QtTimerService::catchUp() {
    if (!wakeReadings_.empty()) return;  // inside a wake, which delivers them
    const std::optional<std::int64_t> next = schedule_.nextWake();
    // Held ticks that are due come with the first tick on time: a wake now brings both.
    if (next && *next <= clock_.read().monotonicMs) wake();
}

void QtTimerService::wake() {
    ++wakes_;
    wakeReadings_.push_back(clock_.read());
    const TimeReading now = wakeReadings_.back();
    const auto ticks = [this, now] {
        while (const auto tick = schedule_.takeNextDue(now)) {
            // Armed before the tick, so that time goes on while a tick runs a dialog.
            planNextWake();
            const std::optional<LocalDateTime> before = clock_.held();
            clock_.hold(tick->wallEpochMs);
            tick->onTick();
            clock_.restore(before);
        }
    };
    if (runner_) {
        runner_(ticks);
    } else {
        ticks();
    }
    wakeReadings_.pop_back();
    planNextWake();
}

void QtTimerService::planNextWake() {
    const std::optional<std::int64_t> next = schedule_.nextWake();
    if (!next) {
        wakeTimer_.stop();
        return;
    }
    const std::int64_t wait = *next - clock_.read().monotonicMs;
    wakeTimer_.start(static_cast<int>(std::clamp<std::int64_t>(wait, 0, INT_MAX)));
}

void QtTimerService::wallClockChanged() {
    schedule_.wallClockJumped(reading());
    // A wake even when nothing is due, so that the core plans its holds anew.
    wake();
}

void QtTimerService::watchClockChanges() {
    clockChangeFd_ = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (clockChangeFd_ < 0) return;
    // An alarm that never comes, at the end of time, cancelled by every setting of the clock.
    itimerspec never{};
    never.it_value.tv_sec = static_cast<time_t>(INT_MAX);
    if (timerfd_settime(clockChangeFd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &never, nullptr) != 0) {
        close(clockChangeFd_);
        clockChangeFd_ = -1;
        return;
    }
    clockChangeNotifier_ = std::make_unique<QSocketNotifier>(clockChangeFd_, QSocketNotifier::Read);
    QObject::connect(clockChangeNotifier_.get(), &QSocketNotifier::activated, clockChangeNotifier_.get(),
                     [this] { clockChangeNoticed(); });
}

void QtTimerService::clockChangeNoticed() {
    // The read fails with ECANCELED once the clock was set; the alarm is then set anew.
    std::uint64_t expirations = 0;
    if (read(clockChangeFd_, &expirations, sizeof expirations) < 0) {
        itimerspec never{};
        never.it_value.tv_sec = static_cast<time_t>(INT_MAX);
        timerfd_settime(clockChangeFd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &never, nullptr);
    }
    wallClockChanged();
}

}  // namespace nachtwerk
