#pragma once

#include <optional>
#include <string>

namespace nachtwerk {

// The modal file-open dialog. The filter is "Description|pattern" (empty:
// no file types offered); currentName is filled in when the dialog opens.
// Returns the chosen full path, or nothing when the user cancelled.
class FileDialog {
public:
    virtual ~FileDialog() = default;
    virtual std::optional<std::string> chooseFile(const std::string& filter,
                                                  const std::string& currentName) = 0;
    // Closes the dialog if it is open, as its cancel: it returns nothing.
    virtual void cancelOpen() = 0;
};

}  // namespace nachtwerk
