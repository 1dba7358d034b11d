#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FakeServices.h"
#include "Nachtwerk.h"
#include "TemporaryFolder.h"

namespace nachtwerk::testing {

// Spans of virtual time, in milliseconds.
constexpr std::int64_t second = 1000;
constexpr std::int64_t minute = 60 * second;
constexpr std::int64_t hour = 60 * minute;

// The whole program on in-memory services in virtual time. Its executable
// lives in a fresh folder, so the settings file is the test's own and arming
// saves there; the user's own configuration folder is kept out as well.
class VirtualProgram {
public:
    // Created at once, or by the test's startProgram() once it has written the settings.
    enum class Creation { AtOnce, ByTheTest };

    explicit VirtualProgram(VirtualTime start, Creation creation = Creation::AtOnce) : fake(start) {
        fake.programLocation.path = folder / "Nachtwerk";
        if (creation == Creation::AtOnce) program = std::make_unique<Nachtwerk>(fake.services());
    }

    // Start-up as the program does it: create the windows (which loads the
    // settings), then show the main window.
    Nachtwerk& startProgram() {
        program = std::make_unique<Nachtwerk>(fake.services());
        program->start();
        return *program;
    }

    TMainForm& main() { return program->MainForm; }
    TEndeForm& warning() { return program->EndeForm; }
    VirtualTime& time() { return fake.time; }

    // Runs one event as the event loop does: an error shows in a box and the program goes on.
    void dispatch(const std::function<void()>& event) { program->dispatch(event); }
    // User input goes through the dispatcher, as the views send it.
    void press(void (TMainForm::*handler)()) {
        program->dispatch([this, handler] { (main().*handler)(); });
    }
    void armCountdown(const std::string& minutes) {
        main().modeGroup.choose(main().rbCountdown);
        main().spCountdown.setText(minutes);
        press(&TMainForm::btOKClick);
    }
    void armAt(RadioButton& mode, int hour, int minute) {
        main().modeGroup.choose(mode);
        main().spStunde.setValue(hour);
        main().spMinute.setValue(minute);
        press(&TMainForm::btOKClick);
    }
    bool fired() { return warning().window.visible; }
    // Milliseconds of the wall clock's day.
    int clockOfDay() { return fake.time.now().millisecondOfDay; }

    std::string settingsFile() const { return folder / "Nachtwerk.ini"; }
    void writeSettings(const std::string& bytes) const { writeFileBytes(settingsFile(), bytes); }
    std::string savedSettings() const { return fileBytes(settingsFile()); }
    std::vector<std::string> errorTexts() const {
        std::vector<std::string> texts;
        for (const auto& box : fake.messageBoxes.boxes) {
            if (box.error) texts.push_back(box.title + ": " + box.text);
        }
        return texts;
    }

    TemporaryFolder folder;
    EnvironmentVariable configHome{userSettingsVariable, (folder / "config").c_str()};
    FakeServices fake;
    std::unique_ptr<Nachtwerk> program;
};

// The same program as a GoogleTest fixture, on 10 June 2025 at 20:30; the
// test starts it with startProgram().
class ProgramFixture : public ::testing::Test, public VirtualProgram {
protected:
    ProgramFixture() : VirtualProgram(VirtualTime(2025, 6, 10, 20, 30), Creation::ByTheTest) {}
};

}  // namespace nachtwerk::testing
