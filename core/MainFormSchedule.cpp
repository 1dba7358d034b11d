#include <cctype>

#include "Calendar.h"
#include "FileSystem.h"
#include "MainForm.h"

namespace nachtwerk {

void TMainForm::FormCreate() {
    // One reading for hour, minute and day, so that a start at midnight
    // cannot mix yesterday's time with today's date.
    const LocalDateTime now = services_.clock.now();
    const std::string time = longTimeText(now.millisecondOfDay);
    spStunde.setValue(std::stoi(time.substr(0, 2)));
    // The next minute; at minute 59 the limit keeps 59 and the hour stays.
    spMinute.setValue(std::stoi(time.substr(3, 2)) + 1);
    dtKalender.day = now.date;
    grZeit.visible = true;
    grCountdown.visible = false;
    // What saves killed half-way left beside the settings goes at once.
    if (const auto target = settingsFileSaveTarget(settingsPath())) {
        removeAbandonedTemporaryFiles(*target, abandonedSaveAge);
    }
    IniFileLaden();
}

void TMainForm::rbZeitClick() {
    if (!rbZeit.chosen()) return;
    dtKalender.visible = true;
    grZeit.visible = true;
    grCountdown.visible = false;
}

void TMainForm::rbDaylyClick() {
    if (!rbDayly.chosen()) return;
    dtKalender.visible = false;
    grZeit.visible = true;
    grCountdown.visible = false;
}

void TMainForm::rbCountdownClick() {
    if (!rbCountdown.chosen()) return;
    grZeit.visible = false;
    grCountdown.visible = true;
}

void TMainForm::dtKalenderCloseUp() {
    if (dayNumber(dtKalender.day) >= dayNumber(services_.clock.now().date)) return;
    services_.messageBoxes.showMessage(messageTitle(), "Das Datum liegt in der Vergangenheit!");
    // Today as it is when the message is confirmed.
    dtKalender.day = services_.clock.now().date;
}

void TMainForm::spCountdownKeyPress(char& key) {
    const bool passes = key == 8 || key == 9 || std::isdigit(static_cast<unsigned char>(key));
    if (!passes) key = '\0';
}

void TMainForm::spCountdownChange() {
    // An emptied field counts as 0 at once; leaving it then makes it 1.
    if (spCountdown.text().empty()) spCountdown.setText("0");
}

void TMainForm::spStundeChange() {}

}  // namespace nachtwerk
