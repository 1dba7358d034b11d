#pragma once

#include <string>

namespace nachtwerk {

// The answer to a command handed to the running program: its exit status
// and the texts for the caller's standard output and standard error. Both
// systems' hand-overs carry it back to the later start.
struct HandOverAnswer {
    int status = 0;
    std::string standardOutput;
    std::string standardError;
};

}  // namespace nachtwerk
