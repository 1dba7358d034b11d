/*
 * Passes the wanted wake moment on to the wake service only when it differs from the one last
 * asked for, so follow() may be called again and again.
 */
#include "WakeAlarm.h"

#include <utility>

namespace nachtwerk {

WakeAlarm::WakeAlarm(WakeService& service, std::function<void()> firstRefusal)
    : service_(service), firstRefusal_(std::move(firstRefusal)) {}

WakeAlarm::~WakeAlarm() {
    if (asked_) service_.cancel();
}

void WakeAlarm::follow(std::optional<std::int64_t> wanted, std::int64_t now) {
    if (wanted && *wanted <= now && wanted != asked_) wanted.reset();
    if (wanted == asked_) {
        if (asked_ && *asked_ <= now && !stayingAwake_) {
            stayingAwake_ = true;
            service_.stayAwake();
        }
        return;
    }
    asked_ = wanted;
    stayingAwake_ = false;
    const unsigned request = ++request_;
    if (!wanted) {
        service_.cancel();
        return;
    }
    // A refusal may arrive late: alive is tested first, because the members are gone once the
    // object is, and the number drops answers to a replaced request.
    service_.wakeAt(*wanted, [this, alive = std::weak_ptr<const bool>(alive_), request] {
        if (alive.expired() || request != request_ || refusalTold_) return;
        refusalTold_ = true;
        if (firstRefusal_) firstRefusal_();
    });
}

}  // namespace nachtwerk
