/*
 * Screen and program location that return plain public fields, which a test may overwrite before
 * or between calls to change the answer.
 */
#pragma once

#include <string>

#include "ProgramLocation.h"
#include "Screen.h"

namespace nachtwerk {

class FixedScreen : public Screen {
public:
    ScreenSize primaryScreenSize() const override { return size; }
    ScreenSize size{1024, 768};
};

class FixedProgramLocation : public ProgramLocation {
public:
    std::string executablePath() const override { return path; }
    std::string path = "/opt/nachtwerk/Nachtwerk";
};

}  // namespace nachtwerk
