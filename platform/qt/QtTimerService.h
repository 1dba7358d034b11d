#pragma once

#include <QObject>
#include <functional>
#include <map>
#include <memory>

#include "TimerService.h"

class QTimer;

namespace nachtwerk {

// The window timers on QTimer. Precise timers, since the coarse kind may
// come 5 % late, which is 3 s on the one-minute countdown poll.
class QtTimerService : public TimerService {
public:
    // Runs one tick; start-up sets it so that each tick goes through the
    // error dispatcher and the windows show the state afterwards.
    using TickRunner = std::function<void(const std::function<void()>& tick)>;

    QtTimerService();
    ~QtTimerService() override;
    QtTimerService(const QtTimerService&) = delete;
    QtTimerService& operator=(const QtTimerService&) = delete;

    void setTickRunner(TickRunner runner);

    TimerHandle add(std::function<void()> onTick) override;
    void start(TimerHandle timer, int intervalMs) override;
    void stop(TimerHandle timer) override;
    void remove(TimerHandle timer) override;

private:
    void deliver(TimerHandle timer);

    struct Entry {
        std::unique_ptr<QTimer> timer;
        std::function<void()> onTick;
    };
    TickRunner runner_;
    TimerHandle nextHandle_ = 1;
    std::map<TimerHandle, Entry> timers_;
};

}  // namespace nachtwerk
