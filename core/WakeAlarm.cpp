#include "WakeAlarm.h"

#include <utility>

namespace nachtwerk {

WakeAlarm::WakeAlarm(WakeService& service, std::function<void()> firstRefusal)
    : service_(service), firstRefusal_(std::move(firstRefusal)) {}

WakeAlarm::~WakeAlarm() {
    if (asked_) service_.cancel();
}

void WakeAlarm::follow(std::optional<std::int64_t> wanted, std::int64_t now) {
    if (wanted == asked_) return;
    if (wanted && *wanted <= now) wanted.reset();
    if (wanted == asked_) return;
    asked_ = wanted;
    const unsigned request = ++request_;
    if (!wanted) {
        service_.cancel();
        return;
    }
    service_.wakeAt(*wanted, [this, alive = std::weak_ptr<const bool>(alive_), request] {
        if (alive.expired() || request != request_ || refusalTold_) return;
        refusalTold_ = true;
        if (firstRefusal_) firstRefusal_();
    });
}

}  // namespace nachtwerk
