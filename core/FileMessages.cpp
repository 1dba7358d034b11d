/*
 * Words a file check's fault as a German sentence naming the file. Refused arming and failed
 * starts share the wording: programFailureText puts its heading before what unusableFileText
 * gives.
 */
#include "FileMessages.h"

namespace nachtwerk {

namespace {

std::string quoted(const std::string& name) { return "\xE2\x80\x9E" + name + "\xE2\x80\x9C"; }

std::string faultText(const std::string& subject, FileFault fault) {
    switch (fault) {
        case FileFault::None: return {};
        // Empty because unusableFileText words this case itself, before calling here.
        case FileFault::NotChosen: return {};
        case FileFault::Missing: return subject + " gibt es nicht.";
        case FileFault::Folder: return subject + " ist ein Ordner, keine Datei.";
        case FileFault::NotRegularFile: return subject + " ist keine gew\xC3\xB6hnliche Datei.";
        case FileFault::NotReadable: return subject + " kann nicht gelesen werden.";
        case FileFault::NotStartable: return subject + " kann nicht gestartet oder ge\xC3\xB6" "ffnet werden.";
    }
    return {};
}

}  // namespace

std::string unusableFileText(const ActionFile& file) {
    // Any action but Wecker is worded as a program.
    const bool sound = file.action == ExpiryAction::Wecker;
    if (file.check.fault == FileFault::NotChosen) {
        return sound ? "Es ist keine Sounddatei f\xC3\xBCr den Wecker gew\xC3\xA4hlt."
                     : "Es ist kein Programm zum Starten gew\xC3\xA4hlt.";
    }
    return faultText((sound ? "Die Sounddatei " : "Das Programm ") + quoted(file.name), file.check.fault);
}

std::string programFailureText(const std::string& path, const FileCheck& check) {
    // Passed as Programm, a Missing file "x" gives the heading, a blank line, then that the
    // program „x“ does not exist.
    return "Das Programm konnte nicht gestartet werden.\n\n" +
           unusableFileText({ExpiryAction::Programm, path, check});
}

}  // namespace nachtwerk
