#pragma once

#include <string>

#include "ChosenFile.h"

namespace nachtwerk {

// Starts a program or opens a document or address with the desktop's
// default handler. Never through a shell.
class Opener {
public:
    virtual ~Opener() = default;
    // Whether startProgram could start or open this path now, without doing it.
    virtual FileCheck checkProgram(const std::string& path) const = 0;
    // The path is used whole, as one file name: no arguments are split off.
    // Tells when nothing was started or opened.
    virtual FileCheck startProgram(const std::string& path) = 0;
    // A web address, a "mailto:" address or a local file's "file:" address;
    // nothing is reported back.
    virtual void openAddress(const std::string& address) = 0;
};

}  // namespace nachtwerk
