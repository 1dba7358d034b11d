#pragma once

#include "PowerService.h"
#include "Win32PowerService.h"

namespace nachtwerk {

// The core's power requests, made by the Win32 power service.
class PowerRequests : public PowerService {
public:
    explicit PowerRequests(Win32PowerService& service) : service_(service) {}

    void powerOff() override;
    void suspend() override;
    void hibernate() override;

private:
    void request(PowerAction action);

    Win32PowerService& service_;
};

}  // namespace nachtwerk
