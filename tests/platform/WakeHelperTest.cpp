#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "HelperWakeService.h"

extern char** environ;

namespace nachtwerk {
namespace {

using Clock = std::chrono::steady_clock;
constexpr long long daySeconds = 24 * 60 * 60;

// "key: value" lines of a /proc file.
std::map<std::string, std::string> procFields(const std::string& path) {
    std::map<std::string, std::string> fields;
    std::ifstream file(path);
    // A line such as "CapEff:", a tab and "0000000800000000" gives the key CapEff and the bare
    // digits. Only the first colon splits, so later ones stay in the value. A file that cannot be
    // opened gives an empty map.
    for (std::string line; std::getline(file, line);) {
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string value = line.substr(colon + 1);
        value.erase(0, value.find_first_not_of(" \t"));
        fields[line.substr(0, colon)] = value;
    }
    return fields;
}

// The helper's open descriptors: number and what it points at.
std::map<int, std::string> openFiles(pid_t pid) {
    std::map<int, std::string> files;
    const std::string folder = "/proc/" + std::to_string(pid) + "/fd";
    std::error_code error;
    // With the error code, a folder that cannot be opened, as when the process is gone, gives an
    // empty map instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        files[std::stoi(entry.path().filename().string())] = std::filesystem::read_symlink(entry.path(), error).string();
    }
    return files;
}

// The helper started as the program starts it: its full path, one argument,
// a pipe as standard input; its error output is kept.
class Helper {
public:
    explicit Helper(const std::vector<std::string>& arguments) {
        int input[2];
        // Close-on-exec keeps the write end out of the helper. If it inherited a copy, its own
        // input would never reach end of file and closeInput would have no effect. The copy made
        // by dup2 for standard input does not carry the flag.
        EXPECT_EQ(pipe2(input, O_CLOEXEC), 0);
        errorFile_ = std::tmpfile();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, fileno(errorFile_), STDERR_FILENO);
        std::vector<char*> argv{const_cast<char*>(NACHTWERK_WAKE_HELPER)};
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        // posix_spawn finds the end of the arguments by this null pointer.
        argv.push_back(nullptr);
        EXPECT_EQ(posix_spawn(&pid_, NACHTWERK_WAKE_HELPER, &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        // From here the helper alone holds the read end; this process keeps just the write end.
        close(input[0]);
        input_ = input[1];
    }
    ~Helper() {
        closeInput();
        // Once a status is stored the child has been reaped and its number may belong to another
        // process, so it must not be signalled. Otherwise it is killed and waited for, so that no
        // zombie remains.
        if (!status_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        std::fclose(errorFile_);
    }

    pid_t pid() const { return pid_; }
    void closeInput() {
        // The exchange makes a second call harmless: the destructor calls this again after a test
        // did, and by then the old number may stand for another descriptor.
        if (input_ >= 0) close(std::exchange(input_, -1));
    }
    // The exit status once it has ended within the time, else none.
    std::optional<int> exitWithin(std::chrono::milliseconds limit) {
        const auto deadline = Clock::now() + limit;
        // The status is kept because a child can be reaped only once; a later call returns it
        // without waiting.
        while (!status_) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                // An end by signal becomes 128 plus its number, as in a shell: SIGKILL, 9, gives
                // 137, which cannot pass for the 0 or 2 that the tests expect.
                status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            } else if (Clock::now() > deadline) {
                return std::nullopt;
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        }
        return status_;
    }
    std::string errorOutput() const {
        // The helper's error descriptor shares its offset with this file, which therefore stands
        // after the last byte written. Reading has to begin from the start again.
        std::rewind(errorFile_);
        std::string text;
        for (int c; (c = std::fgetc(errorFile_)) != EOF;) text += static_cast<char>(c);
        return text;
    }
    // The helper's timer, once it is set: the fdinfo of its one descriptor beyond the standard three.
    std::map<std::string, std::string> timerInfo() {
        // The helper needs a moment to start, so its descriptors are polled. The timer is known by
        // its link target rather than by its number. After ten seconds the result is an empty map,
        // which the callers check first.
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (Clock::now() < deadline) {
            for (const auto& [fd, target] : openFiles(pid_)) {
                if (target == "anon_inode:[timerfd]") {
                    return procFields("/proc/" + std::to_string(pid_) + "/fdinfo/" + std::to_string(fd));
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return {};
    }

private:
    pid_t pid_ = 0;
    int input_ = -1;
    std::FILE* errorFile_ = nullptr;
    std::optional<int> status_;
};

class WakeHelper : public ::testing::Test {
protected:
    // A skip in SetUp also keeps the test's body from running, so the bodies need no check of
    // their own.
    void SetUp() override {
        // Root holds CAP_WAKE_ALARM, as the installed helper does by its file capability.
        if (geteuid() != 0) GTEST_SKIP() << "needs root for CAP_WAKE_ALARM";
    }
    static long long now() { return static_cast<long long>(std::time(nullptr)); }
};

TEST_F(WakeHelper, HoldsAnAbsoluteAlarmTimerAndOnlyTheRightToWake) {
    // A descriptor the starting program forgot to close must not reach the helper.
    const int leaked = open("/dev/null", O_RDONLY);
    // Two seconds leave time to inspect the timer and still let the test wait for the end.
    const long long moment = now() + 2;
    Helper helper({std::to_string(moment)});
    // Closed only after the start: opened without close-on-exec, it was there to be inherited.
    close(leaked);
    const auto timer = helper.timerInfo();
    ASSERT_FALSE(timer.empty()) << helper.errorOutput();
    EXPECT_EQ(timer.at("clockid"), "8");  // CLOCK_REALTIME_ALARM
    EXPECT_EQ(timer.at("settime flags"), "01");  // TFD_TIMER_ABSTIME
    // The kernel shows the time left: it ends at the moment asked for.
    long long seconds = 0, nanoseconds = 0;
    ASSERT_EQ(std::sscanf(timer.at("it_value").c_str(), "(%lld, %lld)", &seconds, &nanoseconds), 2);
    const auto wall = std::chrono::system_clock::now().time_since_epoch();
    // Time left plus the present gives the expiry: at 1000.3 with (1, 700000000) left, the sum is
    // 1002.0. The tolerance of 0.1 covers the time between reading the two.
    const double expiry = std::chrono::duration<double>(wall).count() + seconds + nanoseconds / 1e9;
    EXPECT_NEAR(expiry, static_cast<double>(moment), 0.1);

    const auto status = procFields("/proc/" + std::to_string(helper.pid()) + "/status");
    // Bit 35, CAP_WAKE_ALARM, is the only one set. The empty inheritable and ambient sets leave
    // nothing to pass on to another program, and NoNewPrivs keeps an exec from gaining rights.
    EXPECT_EQ(status.at("CapEff"), "0000000800000000");
    EXPECT_EQ(status.at("CapPrm"), "0000000800000000");
    EXPECT_EQ(status.at("CapInh"), "0000000000000000");
    EXPECT_EQ(status.at("CapAmb"), "0000000000000000");
    EXPECT_EQ(status.at("NoNewPrivs"), "1");
    std::vector<int> descriptors;
    for (const auto& file : openFiles(helper.pid())) descriptors.push_back(file.first);
    // The map is sorted by number, so the order is fixed. Descriptor 3 is the timer; a leaked one
    // would show up as a further number.
    EXPECT_EQ(descriptors, (std::vector<int>{0, 1, 2, 3}));

    // At the moment it ends by itself.
    EXPECT_EQ(helper.exitWithin(std::chrono::seconds(30)), 0);
}

TEST_F(WakeHelper, EndsAtOnceWhenItsInputCloses) {
    Helper helper({std::to_string(now() + 600)});
    // Waiting for the timer first makes sure that the closed input meets a running helper, not one
    // still starting up. The moment lies 600 seconds off, so an end within 20 cannot come from the
    // timer.
    ASSERT_FALSE(helper.timerInfo().empty()) << helper.errorOutput();
    const auto closed = Clock::now();
    helper.closeInput();
    // Long before the moment; the time it took is a figure, not a limit that fails on a busy machine.
    EXPECT_EQ(helper.exitWithin(std::chrono::seconds(20)), 0);
    std::printf("ended %lld ms after its input closed\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - closed).count()));
}

TEST_F(WakeHelper, RefusesAnythingButOneMomentWithinAYear) {
    const long long t = now();
    // The limit is tested from both sides with a margin, 367 days refused and 365 taken. The row
    // with too many digits holds a valid moment behind seven zeros, so its length alone is the
    // reason for refusal.
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        const char* told;
    } cases[] = {
        {"a past moment", {std::to_string(t - 10)}, "Vergangenheit"},
        {"over a year ahead", {std::to_string(t + 367 * daySeconds)}, "mehr als ein Jahr"},
        {"no argument", {}, "Aufruf"},
        {"two arguments", {std::to_string(t + 60), std::to_string(t + 60)}, "Aufruf"},
        {"empty", {""}, "Aufruf"},
        {"not a number", {"morgen"}, "Aufruf"},
        {"a sign", {"+" + std::to_string(t + 60)}, "Aufruf"},
        {"a space", {std::to_string(t + 60) + " "}, "Aufruf"},
        {"a fraction", {std::to_string(t + 60) + ".5"}, "Aufruf"},
        {"too many digits", {"0000000" + std::to_string(t + 60)}, "Aufruf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Helper helper(c.arguments);
        // The input is still open here, so the status 2 comes from the refused arguments; a closed
        // input ends the helper with 0.
        EXPECT_EQ(helper.exitWithin(std::chrono::seconds(20)), 2);
        EXPECT_NE(helper.errorOutput().find(c.told), std::string::npos) << helper.errorOutput();
    }
    // Just within a year is taken.
    Helper withinAYear({std::to_string(t + 365 * daySeconds)});
    EXPECT_FALSE(withinAYear.timerInfo().empty()) << withinAYear.errorOutput();
}

// --- The program's side: the service that starts and stops the helper ---

// The helpers this process started that still run, with their arguments.
std::vector<std::string> runningHelpers() {
    std::vector<std::string> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string pid = entry.path().filename().string();
        // Only folders named by digits alone are processes.
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        const auto status = procFields(entry.path().string() + "/status");
        // A process may end between the listing and this read; its fields are then missing, which
        // the count catches before at() could throw.
        if (status.count("PPid") == 0 || status.at("PPid") != std::to_string(getpid())) continue;
        // A zombie has ended but is not yet reaped, so it no longer counts as running.
        if (status.at("State").rfind("Z", 0) == 0) continue;
        std::ifstream commandLine(entry.path().string() + "/cmdline");
        std::string all((std::istreambuf_iterator<char>(commandLine)), std::istreambuf_iterator<char>());
        // Each argument in cmdline ends with a zero byte, the last one too, so the text ends in a
        // space. The expected command line below has that space as well.
        std::replace(all.begin(), all.end(), '\0', ' ');
        found.push_back(all);
    }
    return found;
}

// The condition is tested before the deadline, so one that comes true in the last round still
// counts. The short sleep keeps the loop from spinning at full load when no events are waiting.
bool spinUntil(const std::function<bool()>& condition) {
    const QDeadlineTimer deadline(20000);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    return true;
}

// A stand-in helper in the folder, a shell script with these lines.
QString helperScript(const QTemporaryDir& folder, const char* lines) {
    // The script bears the name that findHelper looks for, so the same file also serves the search
    // test.
    const QString path = folder.filePath(QStringLiteral("nachtwerk-wake"));
    QFile script(path);
    EXPECT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QByteArray("#!/bin/sh\n") + lines);
    // Linux refuses to execute a file that is still open for writing, so it is closed before
    // anyone starts it.
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

TEST(HelperWakeService, StartsOneHelperForTheMomentAndStopsItWhenCancelled) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root for CAP_WAKE_ALARM";
    HelperWakeService service(QStringLiteral(NACHTWERK_WAKE_HELPER));
    int refusals = 0;
    const long long moment = static_cast<long long>(std::time(nullptr)) + 3600;
    service.wakeAt(moment * 1000, [&] { ++refusals; });
    ASSERT_TRUE(spinUntil([] { return runningHelpers().size() == 1; }));
    EXPECT_EQ(runningHelpers(), std::vector<std::string>{std::string(NACHTWERK_WAKE_HELPER) + " " +
                                                          std::to_string(moment) + " "});
    // A moved moment: the one helper is replaced.
    service.wakeAt((moment + 300) * 1000 - 500, [&] { ++refusals; });
    // The helper takes whole seconds, and the service rounds up: half a second before moment + 300
    // still gives moment + 300, so the wake never comes early. The old helper may still be ending,
    // hence the wait until one is left.
    ASSERT_TRUE(spinUntil([&] {
        const auto helpers = runningHelpers();
        return helpers.size() == 1 && helpers[0].find(std::to_string(moment + 300)) != std::string::npos;
    }));
    service.cancel();
    EXPECT_TRUE(spinUntil([] { return runningHelpers().empty(); }));
    // Neither replacing a helper nor cancelling it may reach the refusal callback.
    EXPECT_EQ(refusals, 0);
}

TEST(HelperWakeService, RefusesWhenTheHelperIsMissingOrFails) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // A helper without the right ends with its error status at once.
    const QString failing = helperScript(folder, "exit 3\n");

    // Three ways to fail: no path at all, a path with no file, and a helper that starts but ends
    // with status 3.
    for (const QString& helper : {QString(), folder.filePath(QStringLiteral("gone")), failing}) {
        SCOPED_TRACE(helper.toStdString());
        HelperWakeService service(helper);
        int refusals = 0;
        int runs = 0;
        service.setAnswerRunner([&](const std::function<void()>& answer) {
            ++runs;
            answer();
        });
        service.wakeAt((static_cast<long long>(std::time(nullptr)) + 3600) * 1000, [&] { ++refusals; });
        EXPECT_TRUE(spinUntil([&] { return refusals == 1; }));
        // Later answers come through the event runner.
        if (!helper.isEmpty()) {
            // One answer means one run of the runner. For the empty path the test leaves open how
            // the refusal arrives.
            EXPECT_EQ(runs, 1);
        }
    }
    // The helper beside the executable is found first; else the installed one, libexec/nachtwerk/ beside bin/.
    EXPECT_EQ(HelperWakeService::findHelper(folder.path().toStdString()), failing);
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("bin")));
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("libexec/nachtwerk")));
    const QString installed = folder.filePath(QStringLiteral("libexec/nachtwerk/nachtwerk-wake"));
    // QFile::copy takes the permissions along, so the copy is executable. The bin folder holds no
    // helper, which sends the search on to libexec.
    ASSERT_TRUE(QFile::copy(failing, installed));
    EXPECT_EQ(HelperWakeService::findHelper(folder.filePath(QStringLiteral("bin")).toStdString()), installed);
    // Without its execute bit the file no longer counts as a helper, and the search gives an empty
    // path.
    ASSERT_TRUE(QFile::setPermissions(installed, QFile::ReadOwner));
    EXPECT_EQ(HelperWakeService::findHelper(folder.filePath(QStringLiteral("bin")).toStdString()), QString());
}

TEST(HelperWakeService, ACancelledHelperIsNoRefusal) {
    QTemporaryDir folder;
    // Ends with an error only once its input has closed.
    const QString slow = helperScript(folder, "cat >/dev/null\nexit 3\n");
    HelperWakeService service(slow);
    int refusals = 0;
    service.wakeAt((static_cast<long long>(std::time(nullptr)) + 3600) * 1000, [&] { ++refusals; });
    ASSERT_TRUE(spinUntil([] { return runningHelpers().size() == 1; }));
    service.cancel();
    EXPECT_TRUE(spinUntil([] { return runningHelpers().empty(); }));
    // The process can be gone before its end has been handled here; one more round delivers a late
    // answer before the count is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(refusals, 0);
}

}  // namespace
}  // namespace nachtwerk
