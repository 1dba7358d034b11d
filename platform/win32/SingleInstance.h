#pragma once

#include <windows.h>

namespace nachtwerk {

// One program per user session: the first start owns a named mutex of the
// session; a later start finds it taken and hands its command line over to
// the running program (CommandHandOver.h).
class SingleInstance {
public:
    SingleInstance();
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    bool isFirst() const { return first_; }

private:
    HANDLE mutex_;
    bool first_;
};

}  // namespace nachtwerk
