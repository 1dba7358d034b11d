#pragma once

#include <string>

#include "ChosenFile.h"

namespace nachtwerk {

// Plays a wave file once, asynchronously. A file that cannot be played gives
// silence; a later call may replace a sound still playing.
class AlarmPlayer {
public:
    virtual ~AlarmPlayer() = default;
    // Whether play would find this sound and could read it: a readable regular
    // file, a bare name looked up where play looks for it.
    virtual FileCheck checkSound(const std::string& fileName) const = 0;
    virtual void play(const std::string& fileName) = 0;
};

}  // namespace nachtwerk
