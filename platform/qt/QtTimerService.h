#pragma once

#include <QObject>
#include <functional>
#include <map>
#include <memory>

#include "Clock.h"
#include "TimerService.h"

class QTimer;

namespace nachtwerk {

// The window timers on QTimer. Precise timers, since the coarse kind may
// come 5 % late, which is 3 s on the one-minute countdown poll. Timers paced
// by the clock's seconds share one timer that wakes just after each whole
// second of the clock and ticks them all, so the clock and the polls cost
// one wake-up a second.
class QtTimerService : public TimerService {
public:
    // Runs one tick; start-up sets it so that each tick goes through the
    // error dispatcher and the windows show the state afterwards.
    using TickRunner = std::function<void(const std::function<void()>& tick)>;

    explicit QtTimerService(const Clock& clock);
    ~QtTimerService() override;
    QtTimerService(const QtTimerService&) = delete;
    QtTimerService& operator=(const QtTimerService&) = delete;

    void setTickRunner(TickRunner runner);

    TimerHandle add(std::function<void()> onTick) override;
    void start(TimerHandle timer, int intervalMs) override;
    void startPaced(TimerHandle timer, int intervalMs, TickPacing pacing) override;
    void stop(TimerHandle timer) override;
    void remove(TimerHandle timer) override;

private:
    struct Entry {
        std::unique_ptr<QTimer> timer;
        std::function<void()> onTick;
        bool paced = false;
        bool running = false;
    };

    void deliver(TimerHandle timer);
    void deliverPaced();
    void startSecondsTimer();

    const Clock& clock_;
    std::unique_ptr<QTimer> seconds_;  // the paced timers' one wake-up
    TickRunner runner_;
    TimerHandle nextHandle_ = 1;
    std::map<TimerHandle, Entry> timers_;
};

}  // namespace nachtwerk
