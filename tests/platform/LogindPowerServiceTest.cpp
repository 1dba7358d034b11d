#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <memory>

#include "LogindPowerService.h"
#include "MockLogind.h"
#include "PrivateSystemBus.h"

namespace nachtwerk {
namespace {

using testing::MockLogind;
using testing::PrivateSystemBus;

class LogindPowerServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        bus = std::make_unique<PrivateSystemBus>();
        // Nothing below may run unless every request goes to our own bus.
        ASSERT_TRUE(bus->isTheSystemBus()) << "DBUS_SYSTEM_BUS_ADDRESS is not the private bus";
        logind = std::make_unique<MockLogind>(*bus);
        service = std::make_unique<LogindPowerService>(bus->connection());
    }
    void TearDown() override {
        service.reset();
        logind.reset();
        bus.reset();
    }

    // Runs the event loop for a while and counts how often a 10 ms timer got
    // through, to show that a request left the loop free.
    static int timerTicksWhileSpinning(int milliseconds) {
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

    std::unique_ptr<PrivateSystemBus> bus;
    std::unique_ptr<MockLogind> logind;
    std::unique_ptr<LogindPowerService> service;
};

struct RequestCase {
    const char* name;
    std::function<void(PowerService&)> request;
    const char* expectedCall;
};

TEST_F(LogindPowerServiceTest, EachRequestIsOneNonInteractiveLogindCall) {
    const RequestCase cases[] = {
        {"powerOff", [](PowerService& power) { power.powerOff(); }, "PowerOff(false)"},
        {"suspend", [](PowerService& power) { power.suspend(); }, "Suspend(false)"},
        {"hibernate", [](PowerService& power) { power.hibernate(); }, "Hibernate(false)"},
    };
    QStringList expected;
    for (const RequestCase& requestCase : cases) {
        SCOPED_TRACE(requestCase.name);
        requestCase.request(*service);
        expected << QString::fromLatin1(requestCase.expectedCall);
        ASSERT_TRUE(logind->waitForCalls(expected.size()));
        EXPECT_EQ(logind->calls(), expected);
    }
}

TEST_F(LogindPowerServiceTest, RefusedRequestLeavesTheCallerRunning) {
    logind->failWith(QStringLiteral("PowerOff"));

    QElapsedTimer requesting;
    requesting.start();
    service->powerOff();
    EXPECT_LT(requesting.elapsed(), 1000);

    ASSERT_TRUE(logind->waitForCalls(1));
    EXPECT_EQ(logind->calls(), QStringList{QStringLiteral("PowerOff(false)")});
    EXPECT_GT(timerTicksWhileSpinning(300), 5);
    // The service still makes the next request after a refused one.
    service->suspend();
    ASSERT_TRUE(logind->waitForCalls(2));
    EXPECT_EQ(logind->calls().last(), QStringLiteral("Suspend(false)"));
}

TEST_F(LogindPowerServiceTest, LogindThatNeverAnswersDoesNotHoldUpTheCaller) {
    logind->freeze();

    QElapsedTimer requesting;
    requesting.start();
    service->suspend();
    service->hibernate();
    EXPECT_LT(requesting.elapsed(), 1000);
    EXPECT_GT(timerTicksWhileSpinning(500), 10);
    // Destroyed with its replies still pending: nothing is left to answer.
    service.reset();
    EXPECT_GT(timerTicksWhileSpinning(100), 2);
}

TEST_F(LogindPowerServiceTest, BusWithoutLogindLeavesTheCallerRunning) {
    logind.reset();

    QElapsedTimer requesting;
    requesting.start();
    service->powerOff();
    EXPECT_LT(requesting.elapsed(), 1000);
    EXPECT_GT(timerTicksWhileSpinning(300), 5);
}

}  // namespace
}  // namespace nachtwerk
