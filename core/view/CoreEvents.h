#pragma once

#include <functional>
#include <utility>

#include "Nachtwerk.h"

namespace nachtwerk {

// Passes one input event to the core through its error dispatcher, then lets
// every view show the new state. A view switches it off while it is being
// destroyed: the focus and close events of that moment must not reach the
// core or the other windows, which may be gone already.
class CoreEvents {
public:
    CoreEvents(Nachtwerk& program, std::function<void()> afterEvent)
        : program_(program), afterEvent_(std::move(afterEvent)) {}

    void run(const std::function<void()>& event) const {
        if (switchedOff_) return;
        program_.dispatch(event);
        if (afterEvent_) afterEvent_();
    }

    void switchOff() { switchedOff_ = true; }
    bool switchedOff() const { return switchedOff_; }

private:
    Nachtwerk& program_;
    std::function<void()> afterEvent_;
    bool switchedOff_ = false;
};

}  // namespace nachtwerk
