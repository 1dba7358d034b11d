#pragma once

#include <string>

namespace nachtwerk {

// Where the running executable lies, as the system reports it.
class ProgramLocation {
public:
    virtual ~ProgramLocation() = default;
    virtual std::string executablePath() const = 0;
};

}  // namespace nachtwerk
