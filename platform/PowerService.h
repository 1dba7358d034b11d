#pragma once

namespace nachtwerk {

// Power requests to the system. Each is made once; the outcome is never
// reported back, and no call may freeze the user interface.
class PowerService {
public:
    virtual ~PowerService() = default;
    virtual void powerOff() = 0;
    virtual void suspend() = 0;
    virtual void hibernate() = 0;
};

}  // namespace nachtwerk
