#pragma once

#include <memory>
#include <string>

#include "Controls.h"
#include "PowerService.h"
#include "Services.h"
#include "WindowTimer.h"

namespace nachtwerk {

class TMainForm;

// The warning window: names the pending action and counts down five seconds
// before it runs, unless cancelled.
class TEndeForm {
public:
    static constexpr int width = 382;
    static constexpr int height = 240;

    TEndeForm(const Services& services, TMainForm& mainForm);
    TEndeForm(const TEndeForm&) = delete;
    TEndeForm& operator=(const TEndeForm&) = delete;

    WindowState window;
    int left = 369;
    int top = 148;

    Label Label1{"Der Computer wird heruntergefahren"};  // the action text
    Label Label2{"Nachtwerk Version  3.0"};
    Label sekunden{"5"};
    WindowTimer Timer1;  // 5000 ms: end of the grace period
    WindowTimer tmZeit;  // 1000 ms: the seconds shown

    // Makes the window visible and brings it to the front (the firing tick).
    void Show();

    void FormPaint();
    void tmZeitTimer();
    void Timer1Timer();
    void BitBtn1Click();

    // Stop pressed while the warning counts: the warning ends, no action runs.
    // Called by the main window's btStopClick; harmless when not counting.
    void stopWarning();
    // The grace period runs: shown and not yet ended.
    bool counting() const { return window.visible && Timer1.enabled(); }

private:
    // A failed power request is told; one that worked shows nothing.
    void reportOutcome(PowerAction action, const PowerOutcome& outcome);

    const Services& services_;
    TMainForm& mainForm_;
    // Outcomes that come after the window is gone find this expired.
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

}  // namespace nachtwerk
