#include <optional>

#include "Errors.h"
#include "FileSystem.h"
#include "MainForm.h"
#include "ProfileFile.h"
#include "SettingsLocation.h"

namespace nachtwerk {

namespace {

const char* const dailyModeText = "T\xC3\xA4glich";

// A text that is no whole number leaves the spin edit as it was and is
// remembered, so that the rest of the file is still taken before the error shows.
void setWholeNumber(SpinEdit& edit, const std::string& text, std::optional<NachtwerkError>& firstError) {
    int number = 0;
    if (parseWholeNumber(text, number)) {
        edit.setValue(number);
    } else if (!firstError) {
        firstError = notAnInteger(text);
    }
}

}  // namespace

std::string TMainForm::settingsPath() const {
    return settingsPathForSaving(services_.programLocation.executablePath());
}

void TMainForm::IniFileLaden() {
    carryOverSettingsOfEarlierVersion(services_.programLocation.executablePath());
    const std::string path = settingsPathForLoading(services_.programLocation.executablePath());
    const ProfileFile file = ProfileFile::load(path);

    // Every value is read before any is used.
    const std::string actionText = file.read("Modus", "Ausschalt-Modus", "Ausschalten");
    const std::string modeText = file.read("Zeit", "Modus", "t\xC3\xA4glich");
    const std::string hourText = file.read("Zeit", "Stunde", "18");
    const std::string minuteText = file.read("Zeit", "Minute", "0");
    // Saves write "Countdown"; "Counter" is still read for files written by hand.
    const std::string countdownText = file.read("Zeit", "Countdown", file.read("Zeit", "Counter", "60"));
    const std::string sound = file.read("Optionen", "Sound", "notify.wav");
    const std::string program = file.read("Optionen", "Programm", "C:\\Windows\\NOTEPAD.EXE");

    std::optional<NachtwerkError> firstError;
    setWholeNumber(spCountdown, countdownText, firstError);
    Waveplayer.fileName = sound;
    weckerRB.hint = "Wecken mit Sound: " + sound;
    programmRB.hint = "Start Programm: " + program;
    Label7.caption = program;

    if (modeText == dailyModeText) {
        setWholeNumber(spStunde, hourText, firstError);
        setWholeNumber(spMinute, minuteText, firstError);
        modeGroup.choose(rbDayly);
    }
    if (modeText == "Countdown") modeGroup.choose(rbCountdown);

    if (actionText == "Ausschalten") actionGroup.choose(aus);
    if (actionText == "Standby") actionGroup.choose(stby);
    if (actionText == "Ruhezustand") actionGroup.choose(ruhe);
    if (actionText == "Wecker") actionGroup.choose(weckerRB);
    if (actionText == "Programm") actionGroup.choose(programmRB);

    if (file.state() == SettingsFileState::TooLarge) throw settingsFileTooLarge(path);
    if (firstError) throw *firstError;
}

void TMainForm::IniFileSpeichern() {
    const std::string path = settingsPath();
    // The configuration folder may not exist yet; a failure shows as the save's own.
    createFolders(folderOfPath(path));

    std::string modeText = "Zeit";
    if (rbDayly.chosen()) modeText = dailyModeText;
    if (rbCountdown.chosen()) modeText = "Countdown";

    std::string actionText = "Ausschalten";
    if (stby.chosen()) actionText = "Standby";
    if (ruhe.chosen()) actionText = "Ruhezustand";
    if (weckerRB.chosen()) actionText = "Wecker";
    if (programmRB.chosen()) actionText = "Programm";

    ProfileFile file = ProfileFile::load(path);
    // Settings moving to the configuration folder (the program's folder is
    // no longer writable) start from the old file's lines; that file stays.
    const std::string loadedPath = settingsPathForLoading(services_.programLocation.executablePath());
    if (file.state() == SettingsFileState::Missing && loadedPath != path) {
        file = ProfileFile::fromBytes(ProfileFile::load(loadedPath).bytes());
    }
    file.write("Modus", "Ausschalt-Modus", actionText);
    file.write("Zeit", "Modus", modeText);
    file.write("Zeit", "Stunde", std::to_string(spStunde.value()));
    file.write("Zeit", "Minute", std::to_string(spMinute.value()));
    file.write("Zeit", "Countdown", std::to_string(spCountdown.value()));
    file.write("Optionen", "Sound", Waveplayer.fileName);
    file.write("Optionen", "Programm", Label7.caption);
    file.save(path);
}

}  // namespace nachtwerk
