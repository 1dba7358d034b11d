#pragma once

#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "FakeServices.h"
#include "Nachtwerk.h"
#include "ProgramWindows.h"

namespace nachtwerk::testing {

// The real windows over the core on in-memory services in virtual time, with
// the settings file in a fresh folder; the message boxes and the file dialog
// may be real ones. Every event a window passes to the core is followed by a
// sync of all windows, as in the program.
class WindowsFixture {
public:
    explicit WindowsFixture(VirtualTime start = VirtualTime(2025, 6, 10, 20, 0, 0), MessageBoxes* boxes = nullptr,
                            FileDialog* fileDialog = nullptr)
        : fake(start) {
        qputenv("XDG_CONFIG_HOME", folder.filePath(QStringLiteral("config")).toLocal8Bit());
        fake.programLocation.path = folder.filePath(QStringLiteral("Nachtwerk")).toStdString();
        program = std::make_unique<Nachtwerk>(fake.services(boxes, fileDialog));
        windows = std::make_unique<ProgramWindows>(*program, [this] { windows->sync(); });
        program->start();
        windows->sync();
    }

    TMainForm& main() { return program->MainForm; }
    MainWindow& mainWindow() { return windows->mainWindow; }
    WarningWindow& warningWindow() { return windows->warningWindow(); }
    AboutWindow& aboutWindow() { return windows->aboutWindow(); }

    // Runs a core handler as an event from outside the windows (the tray icon, a timer).
    void run(const std::function<void()>& event) {
        program->dispatch(event);
        windows->sync();
    }

    QTemporaryDir folder;
    FakeServices fake;
    std::unique_ptr<Nachtwerk> program;
    std::unique_ptr<ProgramWindows> windows;
};

}  // namespace nachtwerk::testing
