#include "QtTimerService.h"

#include <QTimer>

namespace nachtwerk {

QtTimerService::QtTimerService(const Clock& clock) : clock_(clock) {}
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
    startPaced(timer, intervalMs, TickPacing::EveryInterval);
}

void QtTimerService::startPaced(TimerHandle timer, int intervalMs, TickPacing pacing) {
    auto found = timers_.find(timer);
    if (found == timers_.end()) return;
    Entry& entry = found->second;
    entry.running = true;
    // Longer intervals than a second would come later, not earlier, when paced.
    entry.paced = pacing == TickPacing::ClockSeconds && intervalMs <= 1000;
    entry.timer->setSingleShot(entry.paced);
    if (entry.paced) {
        startToNextSecond(entry);
    } else {
        // QTimer::start restarts a running timer, so a new interval counts from now.
        entry.timer->start(intervalMs > 0 ? intervalMs : 1);
    }
}

void QtTimerService::startToNextSecond(Entry& entry) const {
    entry.timer->start(millisecondsToPacedTick(clock_.now().millisecondOfDay % 1000));
}

void QtTimerService::stop(TimerHandle timer) {
    auto found = timers_.find(timer);
    if (found == timers_.end()) return;
    found->second.running = false;
    found->second.timer->stop();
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
    Entry& entry = found->second;
    // A paced timer waits for the next whole second, armed before the tick
    // so that it keeps time while the tick runs a dialog; the tick may still
    // stop, restart or remove it.
    if (entry.paced && entry.running) startToNextSecond(entry);
    // A copy, since the tick may remove this very timer.
    const std::function<void()> onTick = entry.onTick;
    if (runner_) {
        runner_(onTick);
    } else {
        onTick();
    }
}

}  // namespace nachtwerk
