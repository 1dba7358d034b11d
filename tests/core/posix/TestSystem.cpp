/*
 * Changes the surroundings of a test on POSIX systems: environment, time zone, file permissions,
 * size limits and a second process. ChildTest starts the test program again with a filter for the
 * running test and hands over its argument in an environment variable. The same test body thus
 * runs on both sides and tells them apart by childArgument(), which is null where the variable is
 * not set. Environment, signal handling and limits belong to the whole process.
 */
#include "TestSystem.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "OrdinaryUser.h"

namespace nachtwerk::testing {

namespace {
const char* const childVariable = "NACHTWERK_TEST_CHILD";
}

void setEnvironmentVariable(const std::string& name, const char* value) {
    if (value == nullptr) {
        ::unsetenv(name.c_str());
    } else {
        ::setenv(name.c_str(), value, 1);
    }
}

const char* const userSettingsVariable = "XDG_CONFIG_HOME";

std::string settingsFileInUserFolder(const std::string& base) { return base + "/nachtwerk/Nachtwerk.ini"; }

LocalTimeZone::LocalTimeZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) {
        old_ = old;
        hadOld_ = true;
    }
    ::setenv("TZ", zone, 1);
    ::tzset();
}

// A TZ that was unset before is removed again, not left empty; tzset() then makes the C library
// read the variable anew.
LocalTimeZone::~LocalTimeZone() {
    setEnvironmentVariable("TZ", hadOld_ ? old_.c_str() : nullptr);
    ::tzset();
}

struct ChildTest::Process {
    pid_t id = -1;
};

ChildTest::ChildTest(const std::string& argument) : process_(std::make_unique<Process>()) {
    // Null outside a running test, so a ChildTest may be made only within one.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    process_->id = ::fork();
    if (process_->id == 0) {
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, STDOUT_FILENO);
        ::dup2(quiet, STDERR_FILENO);
        ::setenv(childVariable, argument.c_str(), 1);
        ::execl(self.c_str(), self.c_str(), filter.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
}

ChildTest::~ChildTest() { kill(); }

// True only if SIGKILL ended the child. One that had already exited is still collected by waitpid,
// but gives false.
bool ChildTest::kill() {
    // After a failed fork the id is -1, and a signal sent to -1 would go to every process this
    // user may signal.
    if (process_->id <= 0) return false;
    ::kill(process_->id, SIGKILL);
    int status = 0;
    const bool waited = ::waitpid(process_->id, &status, 0) == process_->id;
    // Makes the destructor's call do nothing after an explicit kill().
    process_->id = -1;
    return waited && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

const char* childArgument() { return std::getenv(childVariable); }

void whileUnreadable(const std::string& path, const std::function<void()>& body) {
    ::chmod(path.c_str(), 0);
    // Root reads every file whatever its permissions: the body runs as an
    // ordinary user, in a folder that user may write.
    if (::geteuid() == 0) ::chmod(std::filesystem::path(path).parent_path().c_str(), 0777);
    asOrdinaryUser(body);
}

bool createPipe(const std::string& path) { return ::mkfifo(path.c_str(), 0600) == 0; }

bool withFileSizeLimit(long limit, const std::function<void()>& body) {
    // By default this signal ends the process; ignored, a write past the limit fails with EFBIG,
    // which the body can observe.
    const sighandler_t oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    rlimit oldLimit{};
    ::getrlimit(RLIMIT_FSIZE, &oldLimit);
    rlimit small = oldLimit;
    // Only the soft limit is lowered, since raising a hard limit again would need privileges.
    small.rlim_cur = static_cast<rlim_t>(limit);
    ::setrlimit(RLIMIT_FSIZE, &small);
    body();
    ::setrlimit(RLIMIT_FSIZE, &oldLimit);
    ::signal(SIGXFSZ, oldHandler);
    return true;
}

}  // namespace nachtwerk::testing
