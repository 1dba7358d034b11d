#include "QtTimerService.h"

#include <QTimer>
#include <vector>

namespace nachtwerk {

QtTimerService::QtTimerService(const Clock& clock) : clock_(clock), seconds_(std::make_unique<QTimer>()) {
    seconds_->setTimerType(Qt::PreciseTimer);
    seconds_->setSingleShot(true);
    QObject::connect(seconds_.get(), &QTimer::timeout, seconds_.get(), [this] { deliverPaced(); });
}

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
    if (entry.paced) {
        // Its next tick is the next whole second's, as a restart asks.
        entry.timer->stop();
        if (!seconds_->isActive()) startSecondsTimer();
    } else {
        // QTimer::start restarts a running timer, so a new interval counts from now.
        entry.timer->start(intervalMs > 0 ? intervalMs : 1);
    }
}

void QtTimerService::startSecondsTimer() {
    seconds_->start(millisecondsToPacedTick(clock_.now().millisecondOfDay % 1000));
}

void QtTimerService::stop(TimerHandle timer) {
    auto found = timers_.find(timer);
    if (found == timers_.end()) return;
    found->second.running = false;
    found->second.paced = false;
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
    // A copy, since the tick may remove this very timer.
    const std::function<void()> onTick = found->second.onTick;
    if (runner_) {
        runner_(onTick);
    } else {
        onTick();
    }
}

void QtTimerService::deliverPaced() {
    std::vector<TimerHandle> due;
    for (const auto& [handle, entry] : timers_) {
        if (entry.paced && entry.running) due.push_back(handle);
    }
    if (due.empty()) return;
    // Armed before the ticks, so that it keeps time while a tick runs a dialog.
    startSecondsTimer();
    // In creation order, as timers due at the same moment come; a tick may
    // stop or remove the ones after it.
    for (TimerHandle handle : due) {
        auto found = timers_.find(handle);
        if (found != timers_.end() && found->second.paced && found->second.running) deliver(handle);
    }
}

}  // namespace nachtwerk
