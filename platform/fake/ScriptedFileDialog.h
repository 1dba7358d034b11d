#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "FileDialog.h"

namespace nachtwerk {

// Answers each opening with the next scripted answer (a path, or nothing for
// a cancel; a cancel when the script has run out) and records what it was shown.
class ScriptedFileDialog : public FileDialog {
public:
    struct Opening {
        std::string filter;
        std::string currentName;
    };

    std::optional<std::string> chooseFile(const std::string& filter, const std::string& currentName) override {
        openings.push_back({filter, currentName});
        if (answers.empty()) return std::nullopt;
        std::optional<std::string> answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void cancelOpen() override { ++cancels; }

    std::deque<std::optional<std::string>> answers;
    std::vector<Opening> openings;
    int cancels = 0;
};

}  // namespace nachtwerk
