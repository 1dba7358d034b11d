#pragma once

#include <string>
#include <vector>

#include "AlarmPlayer.h"
#include "Opener.h"
#include "PowerService.h"

namespace nachtwerk {

// Records the requests of the actions and the links, in order, as text:
// "powerOff", "suspend", "hibernate", "play:<file>", "start:<path>", "open:<address>".
class RecordingActions : public PowerService, public AlarmPlayer, public Opener {
public:
    void powerOff() override { requests.push_back("powerOff"); }
    void suspend() override { requests.push_back("suspend"); }
    void hibernate() override { requests.push_back("hibernate"); }
    void play(const std::string& fileName) override { requests.push_back("play:" + fileName); }
    void startProgram(const std::string& path) override { requests.push_back("start:" + path); }
    void openAddress(const std::string& address) override { requests.push_back("open:" + address); }

    std::vector<std::string> requests;
};

}  // namespace nachtwerk
