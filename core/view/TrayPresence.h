#pragma once

namespace nachtwerk {

// Whether the desktop has a notification area that takes the tray icon, as
// a front end learns it from its system.
class TrayPresence {
public:
    virtual ~TrayPresence() = default;
    // The last answer.
    virtual bool available() = 0;
    // Asks the system again where that costs something; returns the new answer.
    virtual bool ask() = 0;
};

}  // namespace nachtwerk
