#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "WakeService.h"

namespace nachtwerk {

// Keeps the system's wake in step with the schedule: asks only when the
// wanted moment changes, and tells the first refusal of a session once.
class WakeAlarm {
public:
    // How long before the moment the computer is woken, so that a slow
    // resume still meets a daily moment, which fires only within its minute.
    static constexpr std::int64_t aheadMs = 60'000;

    WakeAlarm(WakeService& service, std::function<void()> firstRefusal);
    WakeAlarm(const WakeAlarm&) = delete;
    WakeAlarm& operator=(const WakeAlarm&) = delete;
    // The program ends: no wake outlasts it.
    ~WakeAlarm();

    // The wake now wanted (UTC milliseconds), or none. A new moment that has
    // come by now is not asked for, as the computer is awake then; the one
    // asked for stays until it is moved or dropped, and once its moment has
    // come, the system is told to keep the computer awake until then.
    void follow(std::optional<std::int64_t> wanted, std::int64_t now);
    std::optional<std::int64_t> asked() const { return asked_; }

private:
    WakeService& service_;
    std::function<void()> firstRefusal_;
    std::optional<std::int64_t> asked_;
    bool refusalTold_ = false;
    bool stayingAwake_ = false;
    // Counts the requests, so that only a refusal of the one in force is told.
    unsigned request_ = 0;
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

}  // namespace nachtwerk
