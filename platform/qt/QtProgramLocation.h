#pragma once

#include "ProgramLocation.h"

namespace nachtwerk {

// The running executable's full path, as the system reports it.
class QtProgramLocation : public ProgramLocation {
public:
    std::string executablePath() const override;
};

}  // namespace nachtwerk
