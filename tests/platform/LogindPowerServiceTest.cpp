/*
 * Drives the logind-backed power service against a mock login daemon on a private message bus and
 * checks what its callbacks deliver. Each test gets its own bus, mock and service, built in that
 * order because the mock lives on the bus and the service is handed its address. A test sets how
 * the mock behaves, calls check or request, then spins the Qt event loop until the callback has
 * filled an optional. The mock's recorded calls show what went over the bus. Where a part is
 * frozen, elapsed time or timer ticks also show that the caller was not held up.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "LogindPowerService.h"
#include "MockLogind.h"
#include "PrivateSystemBus.h"

namespace nachtwerk {
namespace {

using testing::MockLogind;
using testing::PrivateSystemBus;

// Ties an action to the texts the mock records for it. The request text carries the argument too,
// so comparing with "PowerOff(false)" checks the flag as well as the method name.
struct ActionCase {
    PowerAction action;
    const char* checkCall;
    const char* requestCall;
    const char* availabilityParameter;
};

const ActionCase actionCases[] = {
    {PowerAction::PowerOff, "CanPowerOff()", "PowerOff(false)", "CanPowerOff"},
    {PowerAction::Suspend, "CanSuspend()", "Suspend(false)", "CanSuspend"},
    {PowerAction::Hibernate, "CanHibernate()", "Hibernate(false)", "CanHibernate"},
};

class LogindPowerServiceTest : public ::testing::Test {
protected:
    // A failed ASSERT here returns before the mock and the service exist, and GoogleTest then
    // skips the test body.
    void SetUp() override {
        bus = std::make_unique<PrivateSystemBus>();
        // Nothing below may run unless every request goes to our own bus.
        ASSERT_TRUE(bus->isTheSystemBus()) << "DBUS_SYSTEM_BUS_ADDRESS is not the private bus";
        startLogind();
        service = std::make_unique<LogindPowerService>(bus->address());
    }
    // Takes things down in reverse order of dependence. Resetting an empty pointer does nothing,
    // so this also works after a test has dropped a part itself or SetUp stopped early.
    void TearDown() override {
        service.reset();
        logind.reset();
        bus.reset();
    }

    void startLogind(const QVariantMap& parameters = {}) {
        // Assigning alone would build the new mock while the old one still lived. Dropping it
        // first keeps two from being on the bus at once.
        logind.reset();
        logind = std::make_unique<MockLogind>(*bus, parameters);
    }

    // Runs the event loop until the value arrived or the time is up; the
    // loop must stay free meanwhile, so every answer comes through it.
    template <typename Value>
    static bool waitFor(const std::optional<Value>& value, int timeoutMs = 15000) {
        // processEvents does not wait for new events here, so this polls until the callback has
        // stored a value or the deadline passes.
        const QDeadlineTimer deadline(timeoutMs);
        while (!value && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Looks at the value and not at the clock, so an answer that came in the last round still
        // counts.
        return value.has_value();
    }

    // Turns the callback into a return value. The result is empty if no answer came in time, and
    // an empty optional equals no availability, so comparing it directly with an expected value
    // fails as it should.
    std::optional<PowerAvailability> check(PowerAction action) {
        std::optional<PowerAvailability> answer;
        service->check(action, [&answer](PowerAvailability availability) { answer = availability; });
        waitFor(answer);
        return answer;
    }

    // Works as check does, but callers read members of the outcome, so they must assert that it
    // holds a value before dereferencing it.
    std::optional<PowerOutcome> request(PowerAction action) {
        std::optional<PowerOutcome> outcome;
        service->request(action, [&outcome](const PowerOutcome& result) { outcome = result; });
        waitFor(outcome);
        return outcome;
    }

    // Runs the event loop for a while and counts how often a 10 ms timer got
    // through, to show that a call left the loop free.
    static int timerTicksWhileSpinning(int milliseconds) {
        // Over 300 ms a 10 ms timer can fire about 30 times. Qt does not make up for missed
        // timeouts, so a callback that blocks the loop lowers the count; the tests ask for far
        // less than the maximum to allow for a busy machine.
        int ticks = 0;
        QTimer timer;
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
        timer.start();
        QElapsedTimer spinning;
        spinning.start();
        while (spinning.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return ticks;
    }

    // Members are destroyed in reverse order, so the bus outlives the mock and the service even
    // without TearDown.
    std::unique_ptr<PrivateSystemBus> bus;
    std::unique_ptr<MockLogind> logind;
    std::unique_ptr<LogindPowerService> service;
};

TEST_F(LogindPowerServiceTest, CheckTellsWhatLogindSaysOfEachAction) {
    struct AnswerCase {
        const char* logindSays;
        PowerAvailability expected;
    };
    const AnswerCase answers[] = {
        {"yes", PowerAvailability::Yes},
        {"no", PowerAvailability::NotPermitted},
        {"na", PowerAvailability::NotAvailable},
        {"challenge", PowerAvailability::NeedsAuthorization},
        {"something new", PowerAvailability::Unknown},
    };
    // Each round gives the same answer for the three actions and starts a new mock, so the
    // recorded calls begin afresh. The service is kept, so it also has to reach the new mock on
    // the same bus.
    for (const AnswerCase& answer : answers) {
        QVariantMap parameters;
        for (const ActionCase& action : actionCases)
            parameters.insert(QString::fromLatin1(action.availabilityParameter), QString::fromLatin1(answer.logindSays));
        startLogind(parameters);
        QStringList expectedCalls;
        for (const ActionCase& action : actionCases) {
            SCOPED_TRACE(std::string(action.checkCall) + " says " + answer.logindSays);
            EXPECT_EQ(check(action.action), answer.expected);
            expectedCalls << QString::fromLatin1(action.checkCall);
        }
        // Compares the whole list in order, so a check that also sent a request, or asked twice,
        // would fail here.
        EXPECT_EQ(logind->calls(), expectedCalls);
    }
}

TEST_F(LogindPowerServiceTest, CheckWithoutAnAnswerIsUnknownInTimeAndLeavesTheLoopFree) {
    for (const ActionCase& action : actionCases) {
        SCOPED_TRACE(action.checkCall);
        // The mock of the previous round is still frozen, so each action needs a new one.
        startLogind();
        logind->freeze();
        std::optional<PowerAvailability> answer;
        QElapsedTimer checking;
        checking.start();
        service->check(action.action, [&answer](PowerAvailability availability) { answer = availability; });
        // Measures just the call itself, which must return long before the answer is due. The same
        // clock runs on to the last line of the loop, where it bounds the whole wait.
        EXPECT_LT(checking.elapsed(), 1000);
        EXPECT_GT(timerTicksWhileSpinning(300), 5);
        ASSERT_TRUE(waitFor(answer));
        EXPECT_EQ(*answer, PowerAvailability::Unknown);
        EXPECT_LT(checking.elapsed(), LogindPowerService::checkTimeoutMs + 3000);
    }
}

TEST_F(LogindPowerServiceTest, CheckWithoutLogindOrBusIsUnknown) {
    // The service stays alive while first the mock and then the bus under it disappear. Both must
    // still end in a callback, not in silence.
    logind.reset();
    EXPECT_EQ(check(PowerAction::Hibernate), PowerAvailability::Unknown);
    bus.reset();
    EXPECT_EQ(check(PowerAction::PowerOff), PowerAvailability::Unknown);
}

TEST_F(LogindPowerServiceTest, EachRequestIsOneNonInteractiveLogindCallThatReportsSuccess) {
    QStringList expected;
    for (const ActionCase& action : actionCases) {
        SCOPED_TRACE(action.requestCall);
        const std::optional<PowerOutcome> outcome = request(action.action);
        ASSERT_TRUE(outcome);
        EXPECT_FALSE(outcome->failed);
        // The list grows with the rounds: after Suspend it holds "PowerOff(false)" and
        // "Suspend(false)". An additional recorded call, such as an availability check before the
        // request, would break the equality.
        expected << QString::fromLatin1(action.requestCall);
        EXPECT_EQ(logind->calls(), expected);
    }
}

TEST_F(LogindPowerServiceTest, RefusalIsReportedWithLogindsWords) {
    struct RefusalCase {
        const char* errorName;
        const char* message;
        PowerFailure expected;
    };
    // Three of the errors map to a failure kind of their own, while an operation already in
    // progress comes out as the general Refused.
    const RefusalCase refusals[] = {
        {"org.freedesktop.DBus.Error.AccessDenied", "Access denied", PowerFailure::NotPermitted},
        {"org.freedesktop.DBus.Error.InteractiveAuthorizationRequired", "Interactive authentication required.",
         PowerFailure::NeedsAuthorization},
        {"org.freedesktop.login1.SleepVerbNotSupported", "Not enough swap space for hibernation",
         PowerFailure::NotAvailable},
        {"org.freedesktop.login1.OperationInProgress", "There's already a shutdown or sleep operation in progress",
         PowerFailure::Refused},
    };
    for (const RefusalCase& refusal : refusals) {
        for (const ActionCase& action : actionCases) {
            SCOPED_TRACE(std::string(action.requestCall) + " fails with " + refusal.errorName);
            // Keeps the part before the bracket, so "PowerOff(false)" becomes "PowerOff". The mock
            // is not restarted between rounds, so each new failure has to take the place of the
            // one before.
            logind->failWith(QString::fromLatin1(action.requestCall).section(QLatin1Char('('), 0, 0),
                             QString::fromLatin1(refusal.errorName), QString::fromLatin1(refusal.message));
            const std::optional<PowerOutcome> outcome = request(action.action);
            ASSERT_TRUE(outcome);
            EXPECT_TRUE(outcome->failed);
            EXPECT_EQ(outcome->failure, refusal.expected);
            EXPECT_EQ(outcome->reason, refusal.message);
            // No inhibitor list is set up here, so the authorization error keeps its own kind. In
            // the next test the same error turns into Blocked because matching locks exist.
            EXPECT_TRUE(outcome->blockers.empty());
        }
    }
}

TEST_F(LogindPowerServiceTest, RefusalNamesTheProgramsHoldingABlockOnTheAction) {
    // what, who, why, mode, uid, pid: only block locks on the action itself count.
    logind->replaceMethod(QStringLiteral("ListInhibitors"), QString(), QStringLiteral("a(ssssuu)"),
                          QStringLiteral("ret = ["
                                         "('shutdown:sleep', 'APT', 'APT is installing or removing packages', 'block', 0, 812),"
                                         "('sleep', 'Brenner', 'Eine DVD wird gebrannt', 'block', 1000, 901),"
                                         "('shutdown', 'Backup', 'Saving the last changes', 'delay', 1000, 902),"
                                         "('idle', 'Player', 'Playing a film', 'block', 1000, 903)]"));
    for (const char* member : {"PowerOff", "Suspend"})
        logind->failWith(QString::fromLatin1(member), QStringLiteral("org.freedesktop.DBus.Error.InteractiveAuthorizationRequired"),
                         QStringLiteral("Interactive authentication required."));

    const std::optional<PowerOutcome> powerOff = request(PowerAction::PowerOff);
    ASSERT_TRUE(powerOff);
    EXPECT_EQ(powerOff->failure, PowerFailure::Blocked);
    // Of the four locks only APT's counts: its "shutdown:sleep" includes shutdown. Brenner blocks
    // sleep alone, Backup merely delays, and Player blocks idle.
    ASSERT_EQ(powerOff->blockers.size(), 1u);
    EXPECT_EQ(powerOff->blockers[0].who, "APT");
    EXPECT_EQ(powerOff->blockers[0].why, "APT is installing or removing packages");
    EXPECT_EQ(powerOff->reason, "Interactive authentication required.");

    const std::optional<PowerOutcome> suspend = request(PowerAction::Suspend);
    ASSERT_TRUE(suspend);
    EXPECT_EQ(suspend->failure, PowerFailure::Blocked);
    // For sleep both APT and Brenner match, and they keep the order of the list, so Brenner is at
    // index 1.
    ASSERT_EQ(suspend->blockers.size(), 2u);
    EXPECT_EQ(suspend->blockers[1].who, "Brenner");
}

TEST_F(LogindPowerServiceTest, LogindThatNeverAnswersIsReportedInTimeWithoutHoldingUpTheCaller) {
    logind->freeze();

    std::optional<PowerOutcome> outcome;
    QElapsedTimer requesting;
    requesting.start();
    service->request(PowerAction::Suspend, [&outcome](const PowerOutcome& result) { outcome = result; });
    EXPECT_LT(requesting.elapsed(), 1000);
    // About 50 ticks are possible in 500 ms, so more than 10 shows that the loop kept running
    // while the request was pending.
    EXPECT_GT(timerTicksWhileSpinning(500), 10);
    ASSERT_TRUE(waitFor(outcome));
    EXPECT_TRUE(outcome->failed);
    EXPECT_EQ(outcome->failure, PowerFailure::NoAnswer);
    EXPECT_LT(requesting.elapsed(), LogindPowerService::requestTimeoutMs + 3000);
}

TEST_F(LogindPowerServiceTest, HungBusDaemonIsReportedInTimeWithoutHoldingUpTheCaller) {
    // Gets one answer first, so that the hang hits a connection already in use and not the first
    // attempt to connect.
    ASSERT_EQ(check(PowerAction::Suspend), PowerAvailability::Yes);
    bus->freeze();

    std::optional<PowerAvailability> answer;
    std::optional<PowerOutcome> outcome;
    QElapsedTimer calling;
    calling.start();
    service->check(PowerAction::Suspend, [&answer](PowerAvailability availability) { answer = availability; });
    // Sent while the check is still pending, so both calls run into the hang together and each
    // must get its own result.
    service->request(PowerAction::Suspend, [&outcome](const PowerOutcome& result) { outcome = result; });
    EXPECT_LT(calling.elapsed(), 1000);
    EXPECT_GT(timerTicksWhileSpinning(300), 5);
    ASSERT_TRUE(waitFor(answer));
    EXPECT_EQ(*answer, PowerAvailability::Unknown);
    ASSERT_TRUE(waitFor(outcome));
    EXPECT_EQ(outcome->failure, PowerFailure::NoAnswer);
    bus->thaw();
}

TEST_F(LogindPowerServiceTest, DestroyedWithRepliesPendingNothingIsLeftToAnswer) {
    logind->freeze();
    // Both callbacks set this one flag, so it shows whether either of them ran after the service
    // was gone.
    bool answered = false;
    service->check(PowerAction::Hibernate, [&answered](PowerAvailability) { answered = true; });
    service->request(PowerAction::Hibernate, [&answered](const PowerOutcome&) { answered = true; });
    service.reset();
    // The loop has to run after the destruction, since a leftover reply or timeout could reach a
    // callback only through it.
    EXPECT_GT(timerTicksWhileSpinning(300), 5);
    EXPECT_FALSE(answered);
}

TEST_F(LogindPowerServiceTest, MissingLogindOrBusAtRequestTimeIsReported) {
    logind.reset();
    const std::optional<PowerOutcome> withoutLogind = request(PowerAction::PowerOff);
    ASSERT_TRUE(withoutLogind);
    EXPECT_TRUE(withoutLogind->failed);
    EXPECT_EQ(withoutLogind->failure, PowerFailure::NoService);

    bus.reset();
    const std::optional<PowerOutcome> withoutBus = request(PowerAction::PowerOff);
    ASSERT_TRUE(withoutBus);
    EXPECT_TRUE(withoutBus->failed);
    EXPECT_EQ(withoutBus->failure, PowerFailure::NoService);
}

TEST_F(LogindPowerServiceTest, RestartedBusGetsExactlyOneRequest) {
    // Makes the service use the first bus daemon, so the restart below breaks a connection it
    // already had.
    EXPECT_EQ(check(PowerAction::PowerOff), PowerAvailability::Yes);

    logind.reset();
    bus->restart();
    startLogind();

    const std::optional<PowerOutcome> outcome = request(PowerAction::PowerOff);
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome->failed);
    EXPECT_GT(timerTicksWhileSpinning(300), 5);
    // The spin before this gives a repeated request time to arrive. The check went to the earlier
    // mock, so this list holds the request alone.
    EXPECT_EQ(logind->calls(), QStringList{QStringLiteral("PowerOff(false)")});
}

}  // namespace
}  // namespace nachtwerk
