#pragma once

#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "QtClock.h"
#include "TickSchedule.h"
#include "TimerService.h"

class QSocketNotifier;

namespace nachtwerk {

// The window timers on one precise QTimer that wakes for the next tick that
// is due on time (the coarse kind may come 5 % late, which is 3 s on the
// one-minute countdown poll). The ticks of one wake run as one event, each
// with the clock held at the moment it stands for, so that the local time is
// read once per wake; held ticks wait for the next wake or event. The
// kernel's notice of a set clock (a timerfd with TFD_TIMER_CANCEL_ON_SET,
// which also comes on resume) wakes it at once and drops the holds.
class QtTimerService : public TimerService {
public:
    // Runs the ticks of one wake; start-up sets it so that they go through
    // the error dispatcher and the windows show the state afterwards.
    using TickRunner = std::function<void(const std::function<void()>& ticks)>;

    explicit QtTimerService(QtClock& clock);
    ~QtTimerService() override;
    QtTimerService(const QtTimerService&) = delete;
    QtTimerService& operator=(const QtTimerService&) = delete;

    void setTickRunner(TickRunner runner);

    TimerHandle add(std::function<void()> onTick) override;
    void start(TimerHandle timer, int intervalMs) override;
    void startPaced(TimerHandle timer, int intervalMs, TickPacing pacing) override;
    void stop(TimerHandle timer) override;
    void remove(TimerHandle timer) override;
    void holdTicks(TimerHandle timer, std::optional<std::int64_t> untilWallEpochMs) override;
    void catchUp() override;

    // The wall clock or the local zone changed: every tick that waits comes now.
    void wallClockChanged();
    // Wake-ups of this service so far.
    std::int64_t wakes() const { return wakes_; }

private:
    TimeReading reading() const { return wakeReadings_.empty() ? clock_.read() : wakeReadings_.back(); }
    void wake();
    void planNextWake();
    void watchClockChanges();
    void clockChangeNoticed();

    QtClock& clock_;
    TickSchedule schedule_;
    QTimer wakeTimer_;
    TickRunner runner_;
    std::vector<TimeReading> wakeReadings_;  // of the wakes delivering now; a tick's dialog may wake again
    std::int64_t wakes_ = 0;
    int clockChangeFd_ = -1;
    std::unique_ptr<QSocketNotifier> clockChangeNotifier_;
};

}  // namespace nachtwerk
