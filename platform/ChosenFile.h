#pragma once

#include <string>

namespace nachtwerk {

// Why a chosen file (the alarm sound, the program to start) cannot serve its
// action, as the service that uses it sees it; the core words it.
enum class FileFault {
    None,
    NotChosen,       // an empty name
    Missing,         // nothing there by that name (a bare sound name found nowhere, a dangling link)
    Folder,
    NotRegularFile,  // a FIFO, a device, a socket
    NotReadable,
    NotStartable,    // there, but the system would not start or open it
};

struct FileCheck {
    FileFault fault = FileFault::None;
    bool usable() const { return fault == FileFault::None; }
};

}  // namespace nachtwerk
