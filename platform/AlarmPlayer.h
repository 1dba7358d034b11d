#pragma once

#include <string>

namespace nachtwerk {

// Plays a wave file once, asynchronously. A file that cannot be played gives
// silence; a later call may replace a sound still playing.
class AlarmPlayer {
public:
    virtual ~AlarmPlayer() = default;
    virtual void play(const std::string& fileName) = 0;
};

}  // namespace nachtwerk
