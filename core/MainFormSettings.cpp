#include <filesystem>

#include "Errors.h"
#include "FileSystem.h"
#include "MainForm.h"
#include "ProfileFile.h"
#include "SettingsLocation.h"

namespace nachtwerk {

namespace {

const char* const dailyModeText = "T\xC3\xA4glich";

int wholeNumber(const std::string& text) {
    int number = 0;
    if (!parseWholeNumber(text, number)) throw notAnInteger(text);
    return number;
}

}  // namespace

std::string TMainForm::settingsPath() const {
    return settingsPathForSaving(services_.programLocation.executablePath());
}

void TMainForm::IniFileLaden() {
    carryOverSettingsOfEarlierVersion(services_.programLocation.executablePath());
    const ProfileFile file = ProfileFile::load(settingsPathForLoading(services_.programLocation.executablePath()));

    // Every value is read before any is used.
    const std::string actionText = file.read("Modus", "Ausschalt-Modus", "Ausschalten");
    const std::string modeText = file.read("Zeit", "Modus", "t\xC3\xA4glich");
    const std::string hourText = file.read("Zeit", "Stunde", "18");
    const std::string minuteText = file.read("Zeit", "Minute", "0");
    // Saves write "Countdown"; "Counter" is still read for files written by hand.
    const std::string countdownText = file.read("Zeit", "Countdown", file.read("Zeit", "Counter", "60"));
    const std::string sound = file.read("Optionen", "Sound", "notify.wav");
    const std::string program = file.read("Optionen", "Programm", "C:\\Windows\\NOTEPAD.EXE");

    spCountdown.setValue(wholeNumber(countdownText));
    Waveplayer.fileName = sound;
    weckerRB.hint = "Wecken mit Sound: " + sound;
    programmRB.hint = "Start Programm: " + program;
    Label7.caption = program;

    if (modeText == dailyModeText) {
        spStunde.setValue(wholeNumber(hourText));
        spMinute.setValue(wholeNumber(minuteText));
        modeGroup.choose(rbDayly);
    }
    if (modeText == "Countdown") modeGroup.choose(rbCountdown);

    if (actionText == "Ausschalten") actionGroup.choose(aus);
    if (actionText == "Standby") actionGroup.choose(stby);
    if (actionText == "Ruhezustand") actionGroup.choose(ruhe);
    if (actionText == "Wecker") actionGroup.choose(weckerRB);
    if (actionText == "Programm") actionGroup.choose(programmRB);
}

void TMainForm::IniFileSpeichern() {
    const std::string path = settingsPath();
    // The configuration folder may not exist yet; a failure shows as the save's own.
    std::error_code ignored;
    std::filesystem::create_directories(pathFromUtf8(path).parent_path(), ignored);

    std::string modeText = "Zeit";
    if (rbDayly.chosen()) modeText = dailyModeText;
    if (rbCountdown.chosen()) modeText = "Countdown";

    std::string actionText = "Ausschalten";
    if (stby.chosen()) actionText = "Standby";
    if (ruhe.chosen()) actionText = "Ruhezustand";
    if (weckerRB.chosen()) actionText = "Wecker";
    if (programmRB.chosen()) actionText = "Programm";

    ProfileFile file = ProfileFile::load(path);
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
