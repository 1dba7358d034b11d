/*
 * Words the errors in German as UTF-8 and returns them; throwing is left to the caller.
 */
#include "Errors.h"

namespace nachtwerk {

NachtwerkError notAnInteger(const std::string& text) {
    return NachtwerkError("'" + text + "' ist kein g\xC3\xBCltiger Integerwert");
}

NachtwerkError cannotWrite(const std::string& path) {
    return NachtwerkError("In " + path + " kann nicht geschrieben werden");
}

NachtwerkError settingsFileTooLarge(const std::string& path) {
    // The literal is split because the "e" of "er" would otherwise be read as another hex digit of
    // \x9F.
    return NachtwerkError("Die Einstellungsdatei " + path + " ist gr\xC3\xB6\xC3\x9F" "er als 1 MiB und wird nicht gelesen");
}

}  // namespace nachtwerk
