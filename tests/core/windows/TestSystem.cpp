#include "TestSystem.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace nachtwerk::testing {

namespace {

const char* const childVariable = "NACHTWERK_TEST_CHILD";

std::wstring wide(const std::string& utf8) { return std::filesystem::u8path(utf8).wstring(); }

// wine hands the host's TZ (such as "Europe/Berlin") to the program, and the C
// library would read it as a fixed offset. Without it, the C library follows
// the system's zone, which wine takes from the host.
const bool timeZoneOfTheSystem = [] {
    _wputenv_s(L"TZ", L"");
    SetEnvironmentVariableW(L"TZ", nullptr);
    _tzset();
    return true;
}();

// A zone by its rules, since Windows has several names for the same ones.
struct KnownZone {
    const char* zone;
    LONG bias;          // minutes west of UTC
    WORD summerMonth;   // summer time from the last Sunday of this month
    WORD winterMonth;   // to the last Sunday of this one
};
const KnownZone knownZones[] = {{"Europe/Berlin", -60, 3, 10}};

bool follows(const DYNAMIC_TIME_ZONE_INFORMATION& system, const KnownZone& known) {
    const WORD lastWeek = 5, sunday = 0;
    return system.Bias == known.bias && system.DaylightBias == -60 && system.DaylightDate.wMonth == known.summerMonth &&
           system.DaylightDate.wDay == lastWeek && system.DaylightDate.wDayOfWeek == sunday &&
           system.StandardDate.wMonth == known.winterMonth && system.StandardDate.wDay == lastWeek &&
           system.StandardDate.wDayOfWeek == sunday;
}

}  // namespace

void setEnvironmentVariable(const std::string& name, const char* value) {
    // Both the C library's copy and the system's, which child processes inherit.
    _wputenv_s(wide(name).c_str(), value == nullptr ? L"" : wide(value).c_str());
    SetEnvironmentVariableW(wide(name).c_str(), value == nullptr ? nullptr : wide(value).c_str());
}

const char* const userSettingsVariable = "APPDATA";

std::string settingsFileInUserFolder(const std::string& base) { return base + "\\Nachtwerk\\Nachtwerk.ini"; }

LocalTimeZone::LocalTimeZone(const char* zone) {
    DYNAMIC_TIME_ZONE_INFORMATION system{};
    GetDynamicTimeZoneInformation(&system);
    for (const KnownZone& known : knownZones) {
        if (std::string(known.zone) == zone && follows(system, known)) return;
    }
    unavailable_ = "a Windows program cannot change its time zone, and the system's (" +
                   std::filesystem::path(system.TimeZoneKeyName).u8string() + ") is not " + zone +
                   " (under wine: start the tests with TZ=" + zone + ")";
}

LocalTimeZone::~LocalTimeZone() = default;

struct ChildTest::Process {
    PROCESS_INFORMATION info{};
};

ChildTest::ChildTest(const std::string& argument) : process_(std::make_unique<Process>()) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    wchar_t self[MAX_PATH * 4] = {};
    GetModuleFileNameW(nullptr, self, static_cast<DWORD>(std::size(self)));
    std::wstring commandLine = L"\"" + std::wstring(self) + L"\" --gtest_filter=" +
                               wide(std::string(test->test_suite_name()) + "." + test->name());

    // The child's output goes nowhere; it inherits only that handle.
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const HANDLE quiet = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                                     OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = quiet;
    startup.hStdError = quiet;
    startup.hStdInput = nullptr;

    setEnvironmentVariable(childVariable, argument.c_str());
    const BOOL started = CreateProcessW(self, commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                                        nullptr, &startup, &process_->info);
    setEnvironmentVariable(childVariable, nullptr);
    CloseHandle(quiet);
    if (!started) ADD_FAILURE() << "the child process did not start: " << GetLastError();
}

ChildTest::~ChildTest() { kill(); }

bool ChildTest::kill() {
    if (process_->info.hProcess == nullptr) return false;
    const bool running = WaitForSingleObject(process_->info.hProcess, 0) == WAIT_TIMEOUT;
    TerminateProcess(process_->info.hProcess, 9);
    WaitForSingleObject(process_->info.hProcess, INFINITE);
    CloseHandle(process_->info.hThread);
    CloseHandle(process_->info.hProcess);
    process_->info = PROCESS_INFORMATION{};
    return running;
}

const char* childArgument() { return std::getenv(childVariable); }

void whileUnreadable(const std::string& path, const std::function<void()>& body) {
    // Opened with no sharing: until it is closed, nobody else can open it.
    const HANDLE held = CreateFileW(wide(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE) << "cannot hold " << path << " open";
    body();
    CloseHandle(held);
}

bool createPipe(const std::string&) { return false; }

bool withFileSizeLimit(long, const std::function<void()>&) { return false; }

}  // namespace nachtwerk::testing
