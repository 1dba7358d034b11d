#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "WakeService.h"

namespace nachtwerk {

// Records every wake asked for and every cancel, in order: a moment (UTC
// milliseconds) for a wake, nothing for a cancel; and whether the system is
// to stay awake. While refuses is set, a
// wake is refused at once, or, with refusesLater, when the test says so.
class RecordingWake : public WakeService {
public:
    void wakeAt(std::int64_t utcMilliseconds, std::function<void()> refused) override {
        calls.push_back(utcMilliseconds);
        pendingRefusal = nullptr;
        if (!refuses) return;
        if (refusesLater) {
            pendingRefusal = std::move(refused);
            return;
        }
        refused();
    }
    void stayAwake() override { stayingAwake = true; }
    void cancel() override {
        calls.push_back(std::nullopt);
        pendingRefusal = nullptr;
        stayingAwake = false;
    }

    // The wake in force: the last call's moment, or none.
    std::optional<std::int64_t> asked() const { return calls.empty() ? std::nullopt : calls.back(); }
    // The system's late answer that the wake in force cannot be set.
    void refuseNow() {
        if (auto refusal = std::exchange(pendingRefusal, nullptr)) refusal();
    }

    std::vector<std::optional<std::int64_t>> calls;
    bool stayingAwake = false;
    bool refuses = false;
    bool refusesLater = false;
    std::function<void()> pendingRefusal;
};

}  // namespace nachtwerk
