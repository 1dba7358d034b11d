#pragma once

#include "Opener.h"

namespace nachtwerk {

// Starts the chosen program, or opens a document or address with the
// desktop's default handler (xdg-open). The path is one file name, however
// it looks: it never passes through a shell and is never split.
class DesktopOpener : public Opener {
public:
    // A program (an executable ELF binary or "#!" script) is started
    // detached, without arguments, so it runs on after Nachtwerk ends; any
    // other regular file goes to its default handler as a document, the
    // executable bit or not. An empty or missing path, a folder, a FIFO or
    // a device starts nothing and is told.
    FileCheck checkProgram(const std::string& path) const override;
    FileCheck startProgram(const std::string& path) override;
    void openAddress(const std::string& address) override;
};

}  // namespace nachtwerk
