#pragma once

#include <QTimer>
#include <memory>

#include "QtClock.h"
#include "WakingTimerService.h"

class QSocketNotifier;

namespace nachtwerk {

// The window timers on one precise QTimer (the coarse kind may come 5 % late,
// which is 3 s on the one-minute countdown poll). The kernel's notice of a
// set clock (a timerfd with TFD_TIMER_CANCEL_ON_SET, which also comes when
// the machine resumes) catches up at once.
class QtTimerService : public WakingTimerService {
public:
    explicit QtTimerService(QtClock& clock);
    ~QtTimerService() override;
    QtTimerService(const QtTimerService&) = delete;
    QtTimerService& operator=(const QtTimerService&) = delete;

private:
    void setWakeTimer(std::optional<std::int64_t> delayMs) override;
    void watchClockChanges();
    void clockChangeNoticed();

    QTimer wakeTimer_;
    int clockChangeFd_ = -1;
    std::unique_ptr<QSocketNotifier> clockChangeNotifier_;
};

}  // namespace nachtwerk
