#pragma once

#include <stdexcept>
#include <string>

namespace nachtwerk {

// An error that ends the operation where it arises; the event dispatcher
// shows it in an error box and the program goes on with the next event.
class NachtwerkError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "'%s' ist kein gültiger Integerwert"
NachtwerkError notAnInteger(const std::string& text);
// "In %s kann nicht geschrieben werden"
NachtwerkError cannotWrite(const std::string& path);
// A chosen path that the settings file would give back as another one.
NachtwerkError unsavablePath(const std::string& path);
// The settings file is above the size that is read.
NachtwerkError settingsFileTooLarge(const std::string& path);

}  // namespace nachtwerk
