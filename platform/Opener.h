#pragma once

#include <string>

namespace nachtwerk {

// Starts a program or opens a document or address with the desktop's
// default handler. Never through a shell; nothing is reported back.
class Opener {
public:
    virtual ~Opener() = default;
    // The path is used whole, as one file name: no arguments are split off.
    virtual void startProgram(const std::string& path) = 0;
    // A web address or a "mailto:" address.
    virtual void openAddress(const std::string& address) = 0;
};

}  // namespace nachtwerk
