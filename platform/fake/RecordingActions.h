#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "AlarmPlayer.h"
#include "Opener.h"
#include "PowerService.h"

namespace nachtwerk {

// Records the requests of the actions and the links, in order, as text:
// "powerOff", "suspend", "hibernate", "play:<file>", "start:<path>", "open:<address>".
// Sounds and programs are usable unless fileFaults names them. Power checks answer with `availability` and requests with `outcome`, at once,
// or, while answerChecksLater / answerRequestsLater is set, only when the test
// delivers the oldest pending one.
class RecordingActions : public PowerService, public AlarmPlayer, public Opener {
public:
    void check(PowerAction action, std::function<void(PowerAvailability)> answer) override {
        checks.push_back(nameOf(action));
        if (answerChecksLater) {
            pendingChecks.push_back({action, std::move(answer)});
            return;
        }
        answer(availabilityOf(action));
    }
    void request(PowerAction action, std::function<void(const PowerOutcome&)> result) override {
        requests.push_back(nameOf(action));
        if (answerRequestsLater) {
            pendingRequests.push_back(std::move(result));
            return;
        }
        result(outcome);
    }
    FileCheck checkSound(const std::string& fileName) const override { return checkFile(fileName); }
    void play(const std::string& fileName) override { requests.push_back("play:" + fileName); }
    FileCheck checkProgram(const std::string& path) const override { return checkFile(path); }
    FileCheck startProgram(const std::string& path) override {
        requests.push_back("start:" + path);
        return checkFile(path);
    }
    void openAddress(const std::string& address) override { requests.push_back("open:" + address); }

    // The oldest pending check gets its answer: the configured one, or the given one.
    void answerCheck() { answerCheck(availabilityOf(pendingChecks.front().action)); }
    void answerCheck(PowerAvailability answer) {
        const PendingCheck pending = std::move(pendingChecks.front());
        pendingChecks.pop_front();
        pending.answer(answer);
    }
    void answerRequest(const PowerOutcome& answer) {
        const auto pending = std::move(pendingRequests.front());
        pendingRequests.pop_front();
        pending(answer);
    }

    static std::string nameOf(PowerAction action) {
        switch (action) {
            case PowerAction::PowerOff: return "powerOff";
            case PowerAction::Suspend: return "suspend";
            case PowerAction::Hibernate: return "hibernate";
        }
        return {};
    }

    std::vector<std::string> requests;
    std::vector<std::string> checks;  // "powerOff", "suspend", "hibernate"

    std::map<PowerAction, PowerAvailability> availability;  // Yes where not set
    std::map<std::string, FileFault> fileFaults;             // the sounds and programs that cannot serve
    PowerOutcome outcome;                                    // done
    bool answerChecksLater = false;
    bool answerRequestsLater = false;

    struct PendingCheck {
        PowerAction action;
        std::function<void(PowerAvailability)> answer;
    };
    std::deque<PendingCheck> pendingChecks;
    std::deque<std::function<void(const PowerOutcome&)>> pendingRequests;

private:
    FileCheck checkFile(const std::string& name) const {
        const auto found = fileFaults.find(name);
        return {found == fileFaults.end() ? FileFault::None : found->second};
    }
    PowerAvailability availabilityOf(PowerAction action) const {
        const auto found = availability.find(action);
        return found == availability.end() ? PowerAvailability::Yes : found->second;
    }
};

}  // namespace nachtwerk
