/*
 * Checks what the user sees after a power request was answered: one error box for a refusal,
 * nothing for a success, and in both cases an idle program. The fixture starts the program, arms a
 * one-minute countdown for the chosen action and runs the virtual clock until the fake system has
 * recorded the request. The fake then answers at once with a preset outcome, or later when the
 * test says so. Requests and boxes pile up in the shared fakes, so a test that goes round more
 * than once has to clear them in between.
 */
#include <gtest/gtest.h>

#include "ProgramFixture.h"

namespace nachtwerk {
namespace {

// What the user sees after the system answered a power request.
class PowerOutcomeTest : public testing::ProgramFixture {
protected:
    void SetUp() override { startProgram(); }

    // Arms a one-minute countdown and runs time until the request is made.
    void armAndRequest(RadioButton& action) {
        // The order matters: action, mode and minutes must be set before OK, which arms with what
        // it finds in the form.
        dispatch([&] { mainForm().actionGroup.choose(action); });
        dispatch([&] { mainForm().modeGroup.choose(mainForm().rbCountdown); });
        mainForm().spCountdown.setValue(1);
        dispatch([&] { mainForm().btOKClick(); });
        // A failed ASSERT leaves just this helper, and the calling test goes on with its own
        // checks.
        ASSERT_TRUE(mainForm().armed());
        // Needs an empty request list on entry: a leftover from an earlier round would end the
        // wait at once. Two minutes leave room for the countdown of one.
        ASSERT_TRUE(fakes.time.advanceUntil([&] { return !fakes.actions.requests.empty(); }, 2 * 60 * 1000));
    }

    // Hidden window, nothing armed, idle icon and idle hint must hold together; any one alone
    // could be right while the others lag behind.
    bool idle() {
        return !endeForm().window.visible && !mainForm().armed() && mainForm().abfTrayIcon.imageIndex() == 0 &&
               mainForm().abfTrayIcon.hint() == "Nachtwerk nicht aktiv";
    }
    const std::vector<RecordingMessageBoxes::Box>& boxes() const { return fakes.messageBoxes.boxes; }
};

// Builds the failing counterpart of a default PowerOutcome, which the tests use for success.
// Blockers are named just where a program stands in the way.
PowerOutcome failed(PowerFailure failure, std::string reason, std::vector<PowerBlocker> blockers = {}) {
    return PowerOutcome{true, failure, std::move(reason), std::move(blockers)};
}

TEST_F(PowerOutcomeTest, ARefusalIsToldOnceTheWindowIsHiddenAndTheTrayIdle) {
    struct Case {
        // A pointer to member, so the table names a button without needing the form; it is applied
        // to the running form in the loop.
        RadioButton TMainForm::*action;
        PowerOutcome outcome;
        const char* text;
    };
    // The text has up to three parts: what failed, chosen by the action; why, chosen by the
    // failure; and the system's own words, left out when the reason is empty. One blocker gives
    // "Dieses Programm verhindert", two give "Diese Programme verhindern", and a blocker without a
    // reason appears by name alone.
    const Case cases[] = {
        {&TMainForm::aus, failed(PowerFailure::NotPermitted, "Access denied"),
         "Der Computer konnte nicht ausgeschaltet werden.\n\nDas System erlaubt es diesem Benutzer nicht.\n\n"
         "Meldung des Systems: Access denied"},
        {&TMainForm::aus,
         failed(PowerFailure::Blocked, "Interactive authentication required.",
                {{"APT", "APT is installing or removing packages"}}),
         "Der Computer konnte nicht ausgeschaltet werden.\n\nDieses Programm verhindert es zurzeit:\n"
         "APT: APT is installing or removing packages\n\n"
         "Meldung des Systems: Interactive authentication required."},
        {&TMainForm::stby,
         failed(PowerFailure::Blocked, "", {{"Brenner", "Eine DVD wird gebrannt"}, {"Sicherung", ""}}),
         "Der Computer konnte nicht in den Standby-Modus versetzt werden.\n\nDiese Programme verhindern es "
         "zurzeit:\nBrenner: Eine DVD wird gebrannt\nSicherung"},
        {&TMainForm::stby, failed(PowerFailure::NeedsAuthorization, "Interactive authentication required."),
         "Der Computer konnte nicht in den Standby-Modus versetzt werden.\n\nDas System verlangt daf\xC3\xBCr ein "
         "Passwort, zum Beispiel weil noch ein anderer Benutzer angemeldet ist.\n\n"
         "Meldung des Systems: Interactive authentication required."},
        {&TMainForm::ruhe, failed(PowerFailure::NotAvailable, "Not enough swap space for hibernation"),
         "Der Computer konnte nicht in den Ruhezustand versetzt werden.\n\nDer Ruhezustand ist auf diesem "
         "Computer nicht verf\xC3\xBCgbar.\n\nMeldung des Systems: Not enough swap space for hibernation"},
        {&TMainForm::ruhe, failed(PowerFailure::NoAnswer, ""),
         "Der Computer konnte nicht in den Ruhezustand versetzt werden.\n\nDas System hat nicht rechtzeitig "
         "geantwortet."},
        {&TMainForm::aus, failed(PowerFailure::NoService, "Connection refused"),
         "Der Computer konnte nicht ausgeschaltet werden.\n\nDer Energiedienst des Systems ist nicht erreichbar."
         "\n\nMeldung des Systems: Connection refused"},
        {&TMainForm::aus, failed(PowerFailure::Refused, "There's already a shutdown or sleep operation in progress"),
         "Der Computer konnte nicht ausgeschaltet werden.\n\nDas System hat die Anforderung abgelehnt.\n\n"
         "Meldung des Systems: There's already a shutdown or sleep operation in progress"},
    };
    // The same texts must appear whether the answer comes inside the request or afterwards.
    for (const bool later : {false, true}) {
        for (const Case& refusal : cases) {
            SCOPED_TRACE(std::string(later ? "later: " : "at once: ") + refusal.text);
            // One program serves all the rounds, so boxes and requests of the round before have to
            // go, or the counts of 1 below would be wrong.
            fakes.messageBoxes.boxes.clear();
            fakes.actions.requests.clear();
            fakes.actions.answerRequestsLater = later;
            fakes.actions.outcome = refusal.outcome;
            // Starts false, so the check below also fails if the callback never runs.
            bool idleWhileOpen = false;
            // Looks at the program while the box is open, which proves the order: window hidden
            // and tray idle first, then the message.
            fakes.messageBoxes.whileOpen = [&](const auto&) { idleWhileOpen = idle(); };
            armAndRequest(mainForm().*refusal.action);
            if (later) {
                // The program does not wait for the answer in a busy state: it is already idle
                // while the request is still open, and no box has come up.
                EXPECT_TRUE(idle());
                EXPECT_TRUE(boxes().empty());
                dispatch([&] { fakes.actions.answerRequest(refusal.outcome); });
            }
            // Asserted before boxes()[0] is read, and it rules out a second box for the same
            // refusal.
            ASSERT_EQ(boxes().size(), 1u);
            EXPECT_TRUE(boxes()[0].error);
            EXPECT_EQ(boxes()[0].title, "Nachtwerk");
            EXPECT_EQ(boxes()[0].text, refusal.text);
            EXPECT_TRUE(idleWhileOpen);
            EXPECT_TRUE(idle());
            // A refused request is not repeated.
            EXPECT_EQ(fakes.actions.requests.size(), 1u);
        }
    }
}

TEST_F(PowerOutcomeTest, ARequestThatWorkedShowsNothing) {
    fakes.actions.answerRequestsLater = true;
    for (RadioButton* action : {&mainForm().aus, &mainForm().stby, &mainForm().ruhe}) {
        armAndRequest(*action);
        // Standby and hibernation answer when the machine is awake again.
        fakes.time.advance(60 * 60 * 1000);
        // A default outcome means success. It arrives an hour after the request and must still be
        // taken quietly.
        dispatch([&] { fakes.actions.answerRequest(PowerOutcome{}); });
        EXPECT_TRUE(idle());
        // Lets the next armAndRequest wait for its own request.
        fakes.actions.requests.clear();
    }
    EXPECT_TRUE(boxes().empty());
}

TEST_F(PowerOutcomeTest, AnOutcomeAfterTheProgramEndedIsDropped) {
    fakes.actions.answerRequestsLater = true;
    armAndRequest(mainForm().aus);
    // Ends the program while its request is still open. The fakes live on, so the late answer can
    // still be delivered and the boxes still be counted; the form can no longer be asked, which is
    // why idle() is not used here.
    program.reset();
    fakes.actions.answerRequest(failed(PowerFailure::NoAnswer, ""));
    EXPECT_TRUE(boxes().empty());
}

}  // namespace
}  // namespace nachtwerk
