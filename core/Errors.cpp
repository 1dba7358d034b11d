/*
 * Builds the German error texts as UTF-8 bytes and returns each error unthrown, so that throwing
 * is left to the caller.
 */
#include "Errors.h"

namespace nachtwerk {

NachtwerkError notAnInteger(const std::string& text) {
    return NachtwerkError("'" + text + "' ist kein g\xC3\xBCltiger Integerwert");
}

NachtwerkError cannotWrite(const std::string& path) {
    return NachtwerkError("In " + path + " kann nicht geschrieben werden");
}

NachtwerkError unsavablePath(const std::string& path) {
    return NachtwerkError("Der Pfad \xE2\x80\x9E" + path +
                          "\xE2\x80\x9C l\xC3\xA4sst sich nicht in den Einstellungen speichern: ein Zeilenumbruch, "
                          "ein Leerzeichen am Anfang oder Ende oder mehr als 2047 Zeichen");
}

NachtwerkError settingsFileTooLarge(const std::string& path) {
    // The literal is split because a hex escape takes in every hex digit after it, and "e" is one.
    return NachtwerkError("Die Einstellungsdatei " + path + " ist gr\xC3\xB6\xC3\x9F" "er als 1 MiB und wird nicht gelesen");
}

}  // namespace nachtwerk
