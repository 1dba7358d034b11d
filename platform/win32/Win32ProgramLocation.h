#pragma once

#include "ProgramLocation.h"

namespace nachtwerk {

// The running executable's full path (GetModuleFileName), in UTF-8.
class Win32ProgramLocation : public ProgramLocation {
public:
    std::string executablePath() const override;
};

}  // namespace nachtwerk
