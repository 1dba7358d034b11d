#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "FakeServices.h"
#include "Nachtwerk.h"
#include "TemporaryFolder.h"

namespace nachtwerk::testing {

// Spans of virtual time, in milliseconds.
constexpr std::int64_t second = 1000;
constexpr std::int64_t minute = 60 * second;
constexpr std::int64_t hour = 60 * minute;

// The whole program on in-memory services in virtual time. Its settings file
// lives in a fresh folder, so arming saves there and nothing else is touched.
class VirtualProgram {
public:
    explicit VirtualProgram(VirtualTime start) : fake(start) {
        fake.programLocation.path = folder / "Nachtwerk";
        program = std::make_unique<Nachtwerk>(fake.services());
    }

    TMainForm& main() { return program->MainForm; }
    TEndeForm& warning() { return program->EndeForm; }
    VirtualTime& time() { return fake.time; }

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

    TemporaryFolder folder;
    FakeServices fake;
    std::unique_ptr<Nachtwerk> program;
};

}  // namespace nachtwerk::testing
