/*
 * Runs an event and turns a std::exception that escapes it into one error box, so the caller
 * carries on normally. Exceptions of other types pass through dispatch.
 */
#include "EventDispatcher.h"

#include <cctype>
#include <exception>

#include "Errors.h"

namespace nachtwerk {

EventDispatcher::EventDispatcher(MessageBoxes& messageBoxes, std::string title)
    : messageBoxes_(messageBoxes), title_(std::move(title)) {}

void EventDispatcher::dispatch(const std::function<void()>& event) const {
    try {
        event();
    } catch (const std::exception& error) {
        messageBoxes_.showError(title_, withFullStop(error.what()));
    }
}

std::string withFullStop(const std::string& text) {
    // Compared by byte value: "t" (116) is above "." (46) and gets a full stop, "!" (33) is not.
    // The unsigned casts keep UTF-8 bytes from 128 up above "." even where char is signed.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.')) {
        return text + ".";
    }
    return text;
}

std::string programTitle(const std::string& executablePath) {
    // Split at both separators: Windows reports \\, and also accepts /.
    const std::size_t slash = executablePath.find_last_of("/\\");
    std::string name = slash == std::string::npos ? executablePath : executablePath.substr(slash + 1);
    // Without a "." find gives npos and substr keeps the whole name; "nachtwerk.3.exe" is cut to
    // "nachtwerk".
    name = name.substr(0, name.find('.'));
    // The installed program is "nachtwerk", as Linux names programs; its title stays "Nachtwerk".
    if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    for (std::size_t i = 1; i < name.size(); ++i) {
        name[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
    }
    return name;
}

}  // namespace nachtwerk
