/*
 * Turns a pick in the file dialog into the alarm's sound or the program to start, and saves the
 * settings at once. Both paths live in form fields, Waveplayer.fileName and Label7.caption, which
 * IniFileSpeichern reads, so each must be set before the save. The two radio button handlers ask
 * only while their path is empty; Image1Click asks on each click and so can replace one.
 */
#include "Errors.h"
#include "MainForm.h"
#include "ProfileFile.h"

namespace nachtwerk {

namespace {

const char* const soundFilter = "Sounddateien (*.wav)|*.wav";
const char* const programFilter = "Programmdateien (*.exe)|*.exe";

}  // namespace

void TMainForm::Image1Click() {
    // With neither button chosen the filter of the last dialog stays.
    if (weckerRB.chosen()) OpenDialog.filter = soundFilter;
    if (programmRB.chosen()) OpenDialog.filter = programFilter;

    // A cancel changes nothing: re-applying the last name chosen could turn a
    // program's path into the alarm sound.
    const std::optional<std::string> chosen = services_.fileDialog.chooseFile(OpenDialog.filter, OpenDialog.fileName);
    if (!chosen) return;
    // Refused before anything changes: saved, it would read back as another file.
    if (!ProfileFile::holdsValue(*chosen)) throw unsavablePath(*chosen);
    OpenDialog.fileName = *chosen;
    const std::string name = OpenDialog.fileName;
    if (name.empty()) return;

    if (weckerRB.chosen()) {
        Waveplayer.fileName = name;
        IniFileSpeichern();
        weckerRB.hint = "Wecken mit Sound: " + name;
    } else if (programmRB.chosen()) {
        Label7.caption = name;
        programmRB.hint = "Start Programm: " + name;
        IniFileSpeichern();
    } else {
        // With neither button chosen the name counts as a sound, and no hint changes.
        Waveplayer.fileName = name;
        IniFileSpeichern();
    }
}

void TMainForm::weckerRBClick() {
    // IniFileLaden fills in notify.wav when the entry is missing, but an entry stored empty stays
    // empty and brings the dialog here.
    if (!Waveplayer.fileName.empty()) return;
    OpenDialog.filter = soundFilter;
    if (const auto chosen = services_.fileDialog.chooseFile(OpenDialog.filter, OpenDialog.fileName)) {
        if (!ProfileFile::holdsValue(*chosen)) throw unsavablePath(*chosen);
        OpenDialog.fileName = *chosen;
    }
    weckerRB.hint = "Wecken mit Sound: " + OpenDialog.fileName;
    Waveplayer.fileName = OpenDialog.fileName;
    IniFileSpeichern();
}

void TMainForm::programmRBClick() {
    if (!Label7.caption.empty()) return;
    OpenDialog.filter = programFilter;
    if (const auto chosen = services_.fileDialog.chooseFile(OpenDialog.filter, OpenDialog.fileName)) {
        if (!ProfileFile::holdsValue(*chosen)) throw unsavablePath(*chosen);
        OpenDialog.fileName = *chosen;
    }
    Label7.caption = OpenDialog.fileName;
    programmRB.hint = "Start Programm: " + OpenDialog.fileName;
    IniFileSpeichern();
}

}  // namespace nachtwerk
