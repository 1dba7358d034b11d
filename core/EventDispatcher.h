#pragma once

#include <functional>
#include <string>

#include "MessageBoxes.h"

namespace nachtwerk {

// The one place that shows errors: runs one event and shows what escapes it
// in an error box with the program's title, then the program goes on.
class EventDispatcher {
public:
    EventDispatcher(MessageBoxes& messageBoxes, std::string title);

    void dispatch(const std::function<void()>& event) const;
    const std::string& title() const { return title_; }

private:
    MessageBoxes& messageBoxes_;
    std::string title_;
};

// A full stop is added when the text's last character comes after "." in code order.
std::string withFullStop(const std::string& text);
// The executable's file name up to its first ".", the first letter in upper case, the others in lower case.
std::string programTitle(const std::string& executablePath);

}  // namespace nachtwerk
