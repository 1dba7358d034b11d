#pragma once

#include "FixedEnvironment.h"
#include "RecordingActions.h"
#include "RecordingMessageBoxes.h"
#include "RecordingWake.h"
#include "ScriptedFileDialog.h"
#include "Services.h"
#include "VirtualTime.h"

namespace nachtwerk {

// Every service in memory, in virtual time, for the core's tests.
struct FakeServices {
    explicit FakeServices(VirtualTime startTime) : time(startTime) {}

    VirtualTime time;
    RecordingMessageBoxes messageBoxes;
    ScriptedFileDialog fileDialog;
    FixedScreen screen;
    FixedProgramLocation programLocation;
    RecordingActions actions;
    RecordingWake wake;

    // Real message boxes or a real file dialog may stand in for the recording ones.
    Services services(MessageBoxes* realBoxes = nullptr, FileDialog* realFileDialog = nullptr) {
        return Services{time,
                        time,
                        realBoxes != nullptr ? *realBoxes : messageBoxes,
                        realFileDialog != nullptr ? *realFileDialog : fileDialog,
                        screen,
                        programLocation,
                        actions,
                        actions,
                        actions,
                        wake};
    }
};

}  // namespace nachtwerk
