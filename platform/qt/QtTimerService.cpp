#include "QtTimerService.h"

#include <QTimer>

namespace nachtwerk {

QtTimerService::QtTimerService() = default;
QtTimerService::~QtTimerService() = default;

void QtTimerService::setTickRunner(TickRunner runner) { runner_ = std::move(runner); }

TimerService::TimerHandle QtTimerService::add(std::function<void()> onTick) {
    const TimerHandle handle = nextHandle_++;
    Entry& entry = timers_[handle];
    entry.timer = std::make_unique<QTimer>();
    entry.timer->setTimerType(Qt::PreciseTimer);
    entry.onTick = std::move(onTick);
    QObject::connect(entry.timer.get(), &QTimer::timeout, entry.timer.get(), [this, handle] { deliver(handle); });
    return handle;
}

void QtTimerService::start(TimerHandle timer, int intervalMs) {
    auto found = timers_.find(timer);
    if (found == timers_.end()) return;
    // QTimer::start restarts a running timer, so a new interval counts from now.
    found->second.timer->start(intervalMs > 0 ? intervalMs : 1);
}

void QtTimerService::stop(TimerHandle timer) {
    auto found = timers_.find(timer);
    if (found != timers_.end()) found->second.timer->stop();
}

void QtTimerService::remove(TimerHandle timer) {
    auto found = timers_.find(timer);
    if (found == timers_.end()) return;
    // A timer may be removed from inside its own tick: let Qt delete it later.
    found->second.timer->stop();
    found->second.timer.release()->deleteLater();
    timers_.erase(found);
}

void QtTimerService::deliver(TimerHandle timer) {
    auto found = timers_.find(timer);
    if (found == timers_.end()) return;
    // A copy, since the tick may remove this very timer.
    const std::function<void()> onTick = found->second.onTick;
    if (runner_) {
        runner_(onTick);
    } else {
        onTick();
    }
}

}  // namespace nachtwerk
