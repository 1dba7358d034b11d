#pragma once

#include <functional>
#include <memory>
#include <string>

namespace nachtwerk::testing {

// What the tests need of the system where the systems differ, one
// implementation per system (posix/TestSystem.cpp, windows/TestSystem.cpp).

// Sets an environment variable of this process; nullptr removes it.
void setEnvironmentVariable(const std::string& name, const char* value);

// The variable that names the user's own settings folder, and the settings
// file that the program keeps there when that variable holds base.
extern const char* const userSettingsVariable;
std::string settingsFileInUserFolder(const std::string& base);

// Puts the C library's local time into the zone (such as "Europe/Berlin").
// Where a running program cannot change its zone (Windows), it only checks
// that the system's zone is that one; unavailable() then tells why not.
class LocalTimeZone {
public:
    explicit LocalTimeZone(const char* zone);
    ~LocalTimeZone();
    LocalTimeZone(const LocalTimeZone&) = delete;
    LocalTimeZone& operator=(const LocalTimeZone&) = delete;
    // Empty when the zone is in force, else the reason.
    const std::string& unavailable() const { return unavailable_; }

private:
    std::string old_;
    bool hadOld_ = false;
    std::string unavailable_;
};

// A second process of the same test program that runs the current test
// again, told by childArgument() that it is the child and with what. The
// test then does the child's work and never returns from it.
class ChildTest {
public:
    explicit ChildTest(const std::string& argument);
    ~ChildTest();
    ChildTest(const ChildTest&) = delete;
    ChildTest& operator=(const ChildTest&) = delete;
    // Ends the child at once; true when it was still running until then.
    bool kill();

private:
    struct Process;
    std::unique_ptr<Process> process_;
};
// The argument in a child, nullptr in the test that started it.
const char* childArgument();

// Runs body while the file is there but cannot be read: without read
// permission (as an ordinary user also when the tests run as root) or,
// on Windows, held open by another with no sharing.
void whileUnreadable(const std::string& path, const std::function<void()>& body);

// A pipe in place of the file; false where the system has none (Windows).
bool createPipe(const std::string& path);

// Makes every write past limit bytes fail while body runs, as on a full
// disk; false (and body not run) where the system has no such limit.
bool withFileSizeLimit(long limit, const std::function<void()>& body);

}  // namespace nachtwerk::testing
