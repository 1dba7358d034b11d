/*
 * Runs the program's core from arming to the power request and checks which calls a mock logind on
 * a private bus receives. Two clocks are in play: virtual time, moved by advance(), drives the
 * countdown, while D-Bus traffic needs the real event loop, which waitUntil and spin turn. A test
 * therefore arms, advances virtual time and then lets real time pass before it compares the mock's
 * list of calls.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <memory>

#include "FakeServices.h"
#include "LogindPowerService.h"
#include "MockLogind.h"
#include "Nachtwerk.h"
#include "PrivateSystemBus.h"

namespace nachtwerk {
namespace {

using testing::MockLogind;
using testing::PrivateSystemBus;

// The program's core in virtual time, with every service in memory except
// power, which goes through the real logind service on the default system
// bus, as in the program. That bus is the test's own: the process keeps its
// system bus connection for good, so one private bus serves the whole suite.
class PowerActionsThroughCoreTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { bus = new PrivateSystemBus; }
    static void TearDownTestSuite() {
        delete bus;
        bus = nullptr;
    }

    void SetUp() override {
        // Refuse to go on unless the default system bus is provably ours.
        ASSERT_NE(bus, nullptr) << "the private bus did not start";
        // Without these checks a PowerOff sent below could reach the logind of the machine that
        // runs the tests.
        ASSERT_TRUE(bus->isTheSystemBus()) << "DBUS_SYSTEM_BUS_ADDRESS is not the private bus";
        ASSERT_TRUE(bus->defaultSystemBusIsThisBus()) << "QDBusConnection::systemBus() is not the private bus";
        logind = std::make_unique<MockLogind>(*bus);
        power = std::make_unique<LogindPowerService>();
    }
    void TearDown() override {
        // The program holds a reference to the power service, so it has to go first.
        program.reset();
        power.reset();
        logind.reset();
    }

    // Builds a new core on new fakes, but keeps the power service and the mock. A test that calls
    // this more than once therefore sees the mock's call list grow across the starts.
    void startProgram() {
        program.reset();  // its timers live in the fakes replaced below
        folder = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(folder->isValid());
        fakes = std::make_unique<FakeServices>(VirtualTime(2025, 6, 10, 20, 30));
        fakes->programLocation.path = folder->filePath(QStringLiteral("Nachtwerk")).toStdString();
        // The time and actions fakes each fill two places here; power is the one service that is
        // not a fake.
        const Services services{fakes->time,   fakes->time,   fakes->messageBoxes, fakes->fileDialog, fakes->screen,
                                fakes->programLocation, *power, fakes->actions, fakes->actions, fakes->wake};
        program = std::make_unique<Nachtwerk>(services);
        // As start-up does: each answer is an event of its own.
        power->setAnswerRunner([this](const std::function<void()>& answer) { program->dispatch(answer); });
    }

    // A one-minute countdown with the given action, armed as the user would.
    void armOneMinute(RadioButton& action) {
        TMainForm& main = program->MainForm;
        program->dispatch([&] { main.actionGroup.choose(action); });
        program->dispatch([&] { main.modeGroup.choose(main.rbCountdown); });
        main.spCountdown.setText("1");
        // The click alone does not arm: it sends the check over D-Bus, and the answer can arrive
        // only while the event loop runs. Virtual time stands still meanwhile, so the full minute
        // is still ahead afterwards.
        program->dispatch([&] { main.btOKClick(); });
        // Armed once logind has answered the check.
        ASSERT_TRUE(waitUntil([&main] { return main.armed(); }));
    }

    static bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 15000) {
        const QDeadlineTimer deadline(timeoutMs);
        while (!condition() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Asked once more after the loop, so a condition met just as the time ran out still
        // counts.
        return condition();
    }

    // Lets D-Bus traffic through for a while without waiting for anything.
    static void spin(int milliseconds) {
        QElapsedTimer spinning;
        spinning.start();
        while (spinning.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    static inline PrivateSystemBus* bus = nullptr;
    // Members are destroyed from the bottom up, so the program must stay below the services it
    // uses.
    std::unique_ptr<MockLogind> logind;
    std::unique_ptr<LogindPowerService> power;
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<FakeServices> fakes;
    std::unique_ptr<Nachtwerk> program;
};

TEST_F(PowerActionsThroughCoreTest, EndOfTheCountdownMakesExactlyOneRequestOfTheChosenKind) {
    struct Case {
        // A pointer to member rather than a button, since each case starts a new program whose
        // form has buttons of its own.
        RadioButton TMainForm::*action;
        const char* expectedCheck;
        const char* expectedCall;
    };
    const Case cases[] = {
        {&TMainForm::aus, "CanPowerOff()", "PowerOff(false)"},
        {&TMainForm::stby, "CanSuspend()", "Suspend(false)"},
        {&TMainForm::ruhe, "CanHibernate()", "Hibernate(false)"},
    };
    // Grows with the mock's list, which is not cleared between cases: two entries after the first
    // case, four after the second, six after the third.
    QStringList expected;
    for (const Case& actionCase : cases) {
        SCOPED_TRACE(actionCase.expectedCall);
        startProgram();
        armOneMinute(program->MainForm.*actionCase.action);
        expected << QString::fromLatin1(actionCase.expectedCheck);
        EXPECT_EQ(logind->calls(), expected);

        // Covers the minute of the countdown and the warning after it, which is still open at 62 s
        // in the test of the cancelled warning.
        fakes->time.advance(65 * 1000);
        expected << QString::fromLatin1(actionCase.expectedCall);
        ASSERT_TRUE(logind->waitForCalls(expected.size()));
        // Real time in which a surplus request would still arrive; waitForCalls alone could return
        // before it.
        spin(300);
        EXPECT_EQ(logind->calls(), expected);
        // Disarmed afterwards: no second request, however long it waits.
        fakes->time.advance(5 * 60 * 1000);
        spin(300);
        EXPECT_EQ(logind->calls(), expected);
        EXPECT_TRUE(fakes->messageBoxes.boxes.empty());
    }
}

TEST_F(PowerActionsThroughCoreTest, CancelledWarningMakesNoRequest) {
    startProgram();
    armOneMinute(program->MainForm.aus);

    // Two seconds past the countdown: the warning is showing and the request has not been made
    // yet.
    fakes->time.advance(62 * 1000);
    ASSERT_TRUE(program->EndeForm.window.visible);
    program->dispatch([this] { program->EndeForm.BitBtn1Click(); });
    fakes->time.advance(5 * 60 * 1000);
    spin(500);

    // The check made at arming remains the only call.
    EXPECT_EQ(logind->calls(), QStringList{QStringLiteral("CanPowerOff()")});
}

TEST_F(PowerActionsThroughCoreTest, RefusedPowerOffIsToldWithTheProgramIdle) {
    // Only PowerOff fails; CanPowerOff still answers, so that arming works and the refusal comes
    // at the very end.
    logind->failWith(QStringLiteral("PowerOff"));
    startProgram();
    armOneMinute(program->MainForm.aus);

    fakes->time.advance(65 * 1000);
    // Advancing virtual time sends the request, but the refusal comes back over the bus and needs
    // the real event loop.
    ASSERT_TRUE(waitUntil([this] { return !fakes->messageBoxes.boxes.empty(); }));

    EXPECT_FALSE(program->EndeForm.window.visible);
    EXPECT_FALSE(program->MainForm.armed());
    EXPECT_EQ(program->MainForm.abfTrayIcon.imageIndex(), 0);
    ASSERT_EQ(fakes->messageBoxes.boxes.size(), 1u);
    EXPECT_EQ(fakes->messageBoxes.boxes[0].title, "Nachtwerk");
    EXPECT_EQ(fakes->messageBoxes.boxes[0].text,
              "Der Computer konnte nicht ausgeschaltet werden.\n\n"
              "Das System erlaubt es diesem Benutzer nicht.\n\n"
              "Meldung des Systems: not allowed");
}

TEST_F(PowerActionsThroughCoreTest, UnavailableHibernationArmsNothing) {
    // Dropped before the new one is made, because the assignment alone would construct the second
    // mock while the first still lives on the same bus.
    logind.reset();
    logind = std::make_unique<MockLogind>(*bus, QVariantMap{{QStringLiteral("CanHibernate"), QStringLiteral("na")}});
    startProgram();
    TMainForm& main = program->MainForm;
    program->dispatch([&] { main.actionGroup.choose(main.ruhe); });
    // armOneMinute would not do here, as it fails the test unless the program ends up armed.
    program->dispatch([&] { main.btOKClick(); });
    ASSERT_TRUE(waitUntil([this] { return !fakes->messageBoxes.boxes.empty(); }));

    EXPECT_EQ(fakes->messageBoxes.boxes[0].text, "Der Ruhezustand ist auf diesem Computer nicht verf\xC3\xBCgbar.");
    EXPECT_FALSE(main.armed());
    EXPECT_EQ(main.abfTrayIcon.imageIndex(), 0);
    // A whole virtual day passes, so a countdown or clock time armed by mistake would have come
    // due.
    fakes->time.advance(24 * 60 * 60 * 1000);
    spin(300);
    EXPECT_EQ(logind->calls(), QStringList{QStringLiteral("CanHibernate()")});
}

TEST_F(PowerActionsThroughCoreTest, BusRestartedWhileArmedStillGetsExactlyOneRequest) {
    startProgram();
    armOneMinute(program->MainForm.aus);

    logind.reset();
    bus->restart();
    // The new mock starts with an empty list, which is why the check made at arming is missing
    // from the calls expected below.
    logind = std::make_unique<MockLogind>(*bus);

    // The bus that answered the check is gone, so the request has to find its way to the restarted
    // one.
    fakes->time.advance(65 * 1000);
    ASSERT_TRUE(logind->waitForCalls(1));
    spin(500);
    EXPECT_EQ(logind->calls(), QStringList{QStringLiteral("PowerOff(false)")});
    EXPECT_TRUE(fakes->messageBoxes.boxes.empty());
}

}  // namespace
}  // namespace nachtwerk
