/*
 * Puts the base class's wake-ups on one single-shot QTimer and has the kernel report a set clock
 * through a descriptor that Qt's event loop watches. The two paths end in wake() and
 * wallClockChanged(). If the descriptor cannot be had or armed, the timer works alone.
 */
#include "QtTimerService.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <algorithm>
#include <climits>
#include <cstdint>

namespace nachtwerk {

namespace {

// An alarm that never comes, at the end of time, cancelled by every setting of the clock.
bool setAlarmCancelledBySettingTheClock(int fd) {
    itimerspec never{};
    never.it_value.tv_sec = static_cast<time_t>(INT_MAX);
    // The cancel flag takes effect only with an absolute time on CLOCK_REALTIME, the clock the
    // descriptor is created with.
    return timerfd_settime(fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &never, nullptr) == 0;
}

}  // namespace

QtTimerService::QtTimerService(QtClock& clock) : WakingTimerService(clock) {
    wakeTimer_.setTimerType(Qt::PreciseTimer);
    wakeTimer_.setSingleShot(true);
    QObject::connect(&wakeTimer_, &QTimer::timeout, &wakeTimer_, [this] { wake(); });
    watchClockChanges();
}

QtTimerService::~QtTimerService() {
    // The notifier goes first, so that it never watches a closed descriptor.
    clockChangeNotifier_.reset();
    if (clockChangeFd_ >= 0) close(clockChangeFd_);
}

void QtTimerService::setWakeTimer(std::optional<std::int64_t> delayMs) {
    if (!delayMs) {
        wakeTimer_.stop();
    } else {
        // QTimer takes an int: a delay above INT_MAX milliseconds, about 24.8 days, is cut to that
        // and the timer fires early.
        wakeTimer_.start(static_cast<int>(std::min<std::int64_t>(*delayMs, INT_MAX)));
    }
}

void QtTimerService::watchClockChanges() {
    // Non-blocking, so that the read in clockChangeNoticed() cannot hold up the event loop.
    clockChangeFd_ = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (clockChangeFd_ < 0) return;
    if (!setAlarmCancelledBySettingTheClock(clockChangeFd_)) {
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
    if (read(clockChangeFd_, &expirations, sizeof expirations) < 0) setAlarmCancelledBySettingTheClock(clockChangeFd_);
    wallClockChanged();
}

}  // namespace nachtwerk
