#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "HandOverAnswer.h"

namespace nachtwerk {

// A handed-over command carries the moment by which its caller stops waiting,
// in milliseconds of the system's monotonic clock (the same in every process
// of the machine); a command that reaches the program later is dropped.

// How long a second start waits for the running program, in all; then it is
// told that the program does not answer.
constexpr std::chrono::milliseconds handOverWait{10'000};
// The running program must have answered this long before the caller gives up,
// so that the answer still reaches it.
constexpr std::chrono::milliseconds handOverMargin{1'500};

// The system's monotonic clock in milliseconds.
std::int64_t monotonicMilliseconds();

}  // namespace nachtwerk
