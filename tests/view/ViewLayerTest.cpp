/*
 * Checks the view layer's decisions without a real window: where the main window goes and under
 * what title, what the tray menu does, how the spin field edits, and when open dialogs are
 * cancelled. The placement and spin edit tables run as parameterised tests, one per row, while the
 * menu table is walked in a loop. Tests that need the program build their own VirtualProgram,
 * drive its forms, and compare the resulting state or the counts kept by the scripted tray and the
 * fakes. Those counts add up within a test, so the order of calls matters.
 */
#include <gtest/gtest.h>

#include "MainWindowPlacement.h"
#include "OpenDialogs.h"
#include "ViewLayerCases.h"
#include "VirtualProgram.h"

namespace nachtwerk {

namespace {

using namespace viewcases;
using testing::VirtualProgram;

VirtualTime startTime() { return VirtualTime(2025, 6, 10, 20, 30); }

class PlacementTable : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PlacementTable, DecidesPlacementAndTitleFromTheCoreAndTheTray) {
    const PlacementCase& c = GetParam();
    VirtualProgram program(startTime());
    ScriptedTray tray;
    MainWindowPlacement placement;
    TrayPresence* followed = c.tray == Tray::NotFollowed ? nullptr : &tray;
    // The same placement object must see each step, because its answer depends on earlier ones:
    // with no tray and a hidden window, a window shown before ends Minimised, one never shown ends
    // Hidden.
    bringTo(c, *program.program, tray, [&] { placement.decide(program.main(), followed); });
    const MainWindowLook look = placement.decide(program.main(), followed);
    // An assertion, since the expected title and placement mean nothing if the countdown was not
    // armed as the case asks.
    ASSERT_EQ(program.main().armed(), c.armed);
    // A null tray counts as going into one, so only Tray::Missing gives false.
    EXPECT_EQ(look.intoTray, c.tray != Tray::Missing);
    EXPECT_EQ(look.placement, c.placement);
    EXPECT_EQ(look.title, expectedTitle(c, program.main()));
}

INSTANTIATE_TEST_SUITE_P(Cases, PlacementTable, ::testing::ValuesIn(placementCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Placement, TheTrayIsAskedAsTheWindowGoesAndWhileItWaitsForOne) {
    VirtualProgram program(startTime());
    ScriptedTray tray;
    MainWindowPlacement placement;
    TMainForm& form = program.main();
    form.window.visible = true;
    // Only ask() raises the count; available() reads the same flag without being counted.
    placement.decide(form, &tray);
    placement.decide(form, &tray);
    EXPECT_EQ(tray.questions, 0);  // shown: the last answer holds
    form.window.visible = false;
    placement.decide(form, &tray);
    EXPECT_EQ(tray.questions, 1);  // going
    placement.decide(form, &tray);
    EXPECT_EQ(tray.questions, 1);  // hidden into the tray
    tray.present = false;
    placement.decide(form, &tray);
    placement.decide(form, &tray);
    EXPECT_EQ(tray.questions, 3);  // minimised, waiting for a tray: at every event
    // A tray that comes takes the window again.
    tray.present = true;
    EXPECT_EQ(placement.decide(form, &tray).placement, Placement::Hidden);
}

TEST(TrayMenu, EntriesInOrderEachRunningItsHandler) {
    // Must hold before the loop, which uses one index for both tables.
    ASSERT_EQ(trayMenu.size(), menuCases().size());
    for (std::size_t index = 0; index < trayMenu.size(); ++index) {
        const MenuCase& expected = menuCases()[index];
        SCOPED_TRACE(expected.caption);
        EXPECT_STREQ(trayMenu[index].caption, expected.caption);
        // A new program for each entry keeps an armed countdown or a close request from reaching
        // the next one.
        VirtualProgram program(startTime());
        prepareFor(expected.effect, *program.program);
        program.press(trayMenu[index].handler);
        EXPECT_TRUE(effectSeen(expected.effect, program.main()));
    }
}

class SpinEditTable : public ::testing::TestWithParam<SpinEditCase> {};

TEST_P(SpinEditTable, EditsTheCountdownMinutes) {
    const SpinEditCase& c = GetParam();
    VirtualProgram program(startTime());
    SpinEdit& field = program.main().spCountdown;
    field.setText(c.start);
    // The edit moves this position along with the text: typing "9" at cursor 1 with "23" of "1234"
    // selected gives "194" and cursor 2.
    EditPosition position{static_cast<std::size_t>(c.cursor), static_cast<std::size_t>(c.selectionLength)};
    switch (c.operation) {
        case EditOperation::Step:
            field.step(c.steps, position);
            break;
        case EditOperation::DeleteForward:
            field.deleteForward(position);
            break;
        case EditOperation::Type:
            field.typeCharacter(c.typed, position);
            break;
    }
    EXPECT_EQ(field.text(), c.expected);
    EXPECT_EQ(position.cursor, static_cast<std::size_t>(c.expectedCursor));
}

INSTANTIATE_TEST_SUITE_P(Cases, SpinEditTable, ::testing::ValuesIn(spinEditCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SpinEditDelete, TakesAWholeCharacterAfterTheCursor) {
    // The middle character takes two bytes in UTF-8, and both must go for "12" to remain. The
    // literal is split so that the 2 is not read as part of the hex escape.
    SpinEdit field(0, 59, 4, "1\xC3\xA4" "2");
    EditPosition position{1, 0};
    field.deleteForward(position);
    EXPECT_EQ(field.text(), "12");
    EXPECT_EQ(position.cursor, 1u);
}

TEST(OpenDialogs, TheComingWarningCancelsTheOpenBoxesAndTheFileDialogOnce) {
    VirtualProgram program(startTime());
    cancelOpenDialogsAsTheWarningComes(*program.program, false);
    EXPECT_EQ(program.fake.messageBoxes.cancels, 0);  // no warning

    program.warning().window.visible = true;
    cancelOpenDialogsAsTheWarningComes(*program.program, false);
    EXPECT_EQ(program.fake.messageBoxes.cancels, 1);
    EXPECT_EQ(program.fake.fileDialog.cancels, 1);

    // The warning is still visible here, so the flag alone keeps both counts at 1.
    cancelOpenDialogsAsTheWarningComes(*program.program, true);  // already on screen
    EXPECT_EQ(program.fake.messageBoxes.cancels, 1);
    EXPECT_EQ(program.fake.fileDialog.cancels, 1);
}

}  // namespace
}  // namespace nachtwerk
