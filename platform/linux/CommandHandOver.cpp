#include "CommandHandOver.h"

namespace nachtwerk {

std::int64_t monotonicMilliseconds() {
    // steady_clock is CLOCK_MONOTONIC, one clock for every process of the machine.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace nachtwerk
