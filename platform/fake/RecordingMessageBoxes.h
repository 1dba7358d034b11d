#pragma once

#include <functional>
#include <string>
#include <vector>

#include "MessageBoxes.h"

namespace nachtwerk {

// Records every box and confirms it at once. whileOpen, when set, runs while
// a box is "open", so a test can let time pass before the user confirms.
class RecordingMessageBoxes : public MessageBoxes {
public:
    struct Box {
        bool error;
        std::string title;
        std::string text;
    };

    void showError(const std::string& title, const std::string& text) override { record({true, title, text}); }
    void showMessage(const std::string& title, const std::string& text) override { record({false, title, text}); }
    void cancelOpen() override { ++cancels; }

    std::vector<Box> boxes;
    int cancels = 0;
    std::function<void(const Box&)> whileOpen;

private:
    void record(const Box& box) {
        boxes.push_back(box);
        if (whileOpen) whileOpen(box);
    }
};

}  // namespace nachtwerk
