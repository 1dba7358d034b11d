#pragma once

// The tables of what the shared view layer decides, run against the layer
// itself and against each front end's real windows: a front end that decides
// a placement, a title, a menu entry or a field's edit on its own fails them.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "MainWindowPlacement.h"
#include "Nachtwerk.h"
#include "TrayMenu.h"
#include "TrayPresence.h"

namespace nachtwerk::viewcases {

// A notification area that is there or not, as a test says.
class ScriptedTray : public TrayPresence {
public:
    bool available() override { return present; }
    bool ask() override {
        ++questions;
        return present;
    }

    bool present = true;
    int questions = 0;
};

// --- The main window's placement and title ---

enum class Tray { NotFollowed, There, Missing };

struct PlacementCase {
    const char* name;
    Tray tray;
    bool shownBefore;  // start-up showed the window once before
    bool armed;
    bool shown;  // the core shows the window now
    Placement placement;
    bool titleIsTooltip;  // else the window's caption
};

inline const std::vector<PlacementCase>& placementCases() {
    static const std::vector<PlacementCase> cases{
        {"ShownWithATray", Tray::There, true, false, true, Placement::Shown, false},
        {"HiddenIntoATray", Tray::There, true, false, false, Placement::Hidden, false},
        {"ArmedHiddenIntoATrayKeepsItsCaption", Tray::There, true, true, false, Placement::Hidden, false},
        {"ArmedShownWithATrayKeepsItsCaption", Tray::There, true, true, true, Placement::Shown, false},
        {"NoTrayFollowedHidesAsIntoOne", Tray::NotFollowed, true, true, false, Placement::Hidden, false},
        {"NoTrayShown", Tray::Missing, true, false, true, Placement::Shown, false},
        {"NoTrayMinimisedInsteadOfHidden", Tray::Missing, true, false, false, Placement::Minimised, false},
        {"NoTrayArmedMinimisedWithTheTooltipAsTitle", Tray::Missing, true, true, false, Placement::Minimised, true},
        {"NoTrayArmedShownWithTheTooltipAsTitle", Tray::Missing, true, true, true, Placement::Shown, true},
        {"NoTrayNeverShownIsNotThereYet", Tray::Missing, false, false, false, Placement::Hidden, false},
        {"NoTrayArmedNeverShownIsNotThereYet", Tray::Missing, false, true, false, Placement::Hidden, true},
        {"ATrayNeverShownStaysHidden", Tray::There, false, true, false, Placement::Hidden, false},
    };
    return cases;
}

// Arms a countdown of 30 minutes, as OK does.
inline void armCountdown(Nachtwerk& program) {
    TMainForm& form = program.MainForm;
    form.modeGroup.choose(form.rbCountdown);
    form.spCountdown.setText("30");
    program.dispatch([&form] { form.btOKClick(); });
}

// Brings the program and a front end's window (its sync) into the case's
// state, by the handlers of the window's ways in and out: "Öffnen" shows it,
// "Minimieren" sends it away.
inline void bringTo(const PlacementCase& c, Nachtwerk& program, ScriptedTray& tray, const std::function<void()>& sync) {
    tray.present = c.tray != Tray::Missing;
    TMainForm& form = program.MainForm;
    const auto press = [&](void (TMainForm::*handler)()) {
        program.dispatch([&form, handler] { (form.*handler)(); });
        sync();
    };
    if (c.shownBefore) press(&TMainForm::ffnen1Click);
    if (c.armed) {
        armCountdown(program);
        sync();
    }
    if (c.shown) {
        press(&TMainForm::ffnen1Click);
    } else if (form.window.visible) {
        press(&TMainForm::btBeendenClick);
    }
}

inline std::string expectedTitle(const PlacementCase& c, const TMainForm& form) {
    return c.titleIsTooltip ? form.abfTrayIcon.hint() : "Nachtwerk 3.0";
}

// --- The tray icon's menu ---

enum class MenuEffect { ShowsTheWindow, Arms, Stops, Ends };

struct MenuCase {
    const char* caption;  // UTF-8
    MenuEffect effect;
};

inline const std::vector<MenuCase>& menuCases() {
    static const std::vector<MenuCase> cases{
        {"\xC3\x96" "ffnen", MenuEffect::ShowsTheWindow},
        {"Start", MenuEffect::Arms},
        {"Stop", MenuEffect::Stops},
        {"Beenden", MenuEffect::Ends},
    };
    return cases;
}

// Puts the program where the entry's effect shows: the window hidden, a
// countdown set, or armed.
inline void prepareFor(MenuEffect effect, Nachtwerk& program) {
    TMainForm& form = program.MainForm;
    form.modeGroup.choose(form.rbCountdown);
    form.spCountdown.setText("30");
    if (effect == MenuEffect::Stops) armCountdown(program);
    form.window.visible = false;
}

inline bool effectSeen(MenuEffect effect, const TMainForm& form) {
    switch (effect) {
        case MenuEffect::ShowsTheWindow:
            return form.window.visible && !form.armed() && !form.closeRequested;
        case MenuEffect::Arms:
            return form.armed() && !form.closeRequested;
        case MenuEffect::Stops:
            return !form.armed() && !form.closeRequested;
        case MenuEffect::Ends:
            return form.closeRequested;
    }
    return false;
}

// --- The spin field's edit operations ---

enum class EditOperation { Step, DeleteForward, Type };

struct SpinEditCase {
    const char* name;
    std::string start;
    int cursor;  // characters; the start texts are ASCII, so bytes too
    int selectionLength;
    EditOperation operation;
    int steps;          // for a step
    std::string typed;  // for typing: one character in UTF-8
    std::string expected;
    int expectedCursor;
};

// On the countdown minutes (1 to 1439, four characters).
inline const std::vector<SpinEditCase>& spinEditCases() {
    static const std::vector<SpinEditCase> cases{
        {"OneStepUpPutsTheCursorAtTheEnd", "30", 0, 0, EditOperation::Step, 1, "", "31", 2},
        {"ThreeStepsAreThreeSingleSteps", "30", 1, 0, EditOperation::Step, 3, "", "33", 2},
        {"StepsDownStopAtTheMinimum", "3", 0, 0, EditOperation::Step, -5, "", "1", 1},
        {"StepsUpStopAtTheMaximum", "1438", 0, 0, EditOperation::Step, 4, "", "1439", 4},
        {"DeleteTakesTheCharacterAfterTheCursor", "1234", 1, 0, EditOperation::DeleteForward, 0, "", "134", 1},
        {"DeleteTakesTheSelection", "1234", 1, 2, EditOperation::DeleteForward, 0, "", "14", 1},
        {"DeleteAtTheEndChangesNothing", "12", 2, 0, EditOperation::DeleteForward, 0, "", "12", 2},
        {"ADigitReplacesTheSelection", "1234", 1, 2, EditOperation::Type, 0, "9", "194", 2},
        {"ALetterIsRefused", "12", 2, 0, EditOperation::Type, 0, "x", "12", 2},
        {"AnUmlautIsRefused", "12", 2, 0, EditOperation::Type, 0, "\xC3\xA4", "12", 2},
        {"ASuperscriptTwoIsNoDigit", "12", 2, 0, EditOperation::Type, 0, "\xC2\xB2", "12", 2},
        {"AFullFieldTakesNoFurtherDigit", "1234", 4, 0, EditOperation::Type, 0, "5", "1234", 4},
    };
    return cases;
}

// A case's name in a test's report.
inline void PrintTo(const PlacementCase& c, std::ostream* out) { *out << c.name; }
inline void PrintTo(const SpinEditCase& c, std::ostream* out) { *out << c.name; }

}  // namespace nachtwerk::viewcases
