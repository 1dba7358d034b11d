#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "FakeServices.h"
#include "Nachtwerk.h"
#include "TemporaryFolder.h"

namespace nachtwerk::testing {

// The whole program on in-memory services in virtual time, its executable
// in a fresh folder so that the settings file is the test's own.
class ProgramFixture : public ::testing::Test {
protected:
    ProgramFixture() { fakes.programLocation.path = folder / "Nachtwerk"; }

    // Start-up as the program does it: create the windows, then show the main window.
    Nachtwerk& startProgram() {
        program = std::make_unique<Nachtwerk>(fakes.services());
        program->start();
        return *program;
    }

    std::string settingsFile() const { return folder / "Nachtwerk.ini"; }
    void writeSettings(const std::string& bytes) const { writeFileBytes(settingsFile(), bytes); }
    std::string savedSettings() const { return fileBytes(settingsFile()); }

    TMainForm& mainForm() { return program->MainForm; }
    TEndeForm& endeForm() { return program->EndeForm; }
    // Runs one event as the event loop does: an error shows in a box and the program goes on.
    void dispatch(const std::function<void()>& event) { program->dispatch(event); }
    std::vector<std::string> errorTexts() const {
        std::vector<std::string> texts;
        for (const auto& box : fakes.messageBoxes.boxes) {
            if (box.error) texts.push_back(box.title + ": " + box.text);
        }
        return texts;
    }

    TemporaryFolder folder;
    // Keeps the user's own configuration folder out of every test.
    EnvironmentVariable configHome{userSettingsVariable, (folder / "config").c_str()};
    FakeServices fakes{VirtualTime(2025, 6, 10, 20, 30)};
    std::unique_ptr<Nachtwerk> program;
};

}  // namespace nachtwerk::testing
