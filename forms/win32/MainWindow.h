#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "ControlColours.h"
#include "ControlProjection.h"
#include "CoreEvents.h"
#include "GdiObjects.h"
#include "MainWindowPlacement.h"
#include "Nachtwerk.h"
#include "Panel.h"
#include "SpinEditControl.h"
#include "Tooltips.h"
#include "WindowBase.h"

namespace nachtwerk {

// The main window, a fixed tool window: shows the core's TMainForm and
// passes each input to it.
class MainWindow : public WindowBase {
public:
    // How the uninstaller finds the running program.
    static constexpr const wchar_t* windowClass = L"NachtwerkMainForm";
    // How the uninstaller asks the running program to end, as "Beenden" ends it.
    static UINT quitMessage();

    MainWindow(Nachtwerk& program, CoreEvents& events);
    ~MainWindow() override;

    // Copies the core's state into the controls; input is not fed back meanwhile.
    void sync();
    // Whether there is a notification area to hide into; without one the
    // window minimises to the task bar instead and tells the schedule in its title.
    void followTray(TrayPresence& tray);

protected:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct Placed {
        HWND control;
        LayoutRect rect;
        int font;  // index into fontLooks_
        bool fitsText;
    };

    void createControls();
    HWND addControl(HWND parent, const wchar_t* windowClass, const wchar_t* text, DWORD style, LayoutRect rect,
                    int font = 0, bool fitsText = false, int id = 0);
    Panel& addPanel(Panel::Frame frame, const wchar_t* caption, HBRUSH background, LayoutRect rect);
    HWND addRadioButton(Panel& panel, RadioGroup& group, RadioButton& button, LayoutRect rect, bool first);
    void layOut(UINT dpi);
    void run(const std::function<void()>& event);
    LRESULT onNotify(const NMHDR& header);
    void onActivate(WPARAM state);
    void showPlacement();

    TMainForm& form_;
    CoreEvents& events_;
    ControlColours colours_;
    OwnedBrush actionBackground_;
    OwnedBrush modeBackground_;
    std::vector<FontLook> fontLooks_;
    std::vector<OwnedFont> fonts_;
    std::vector<OwnedIcon> icons_;
    std::vector<std::unique_ptr<Panel>> panels_;
    std::vector<Placed> placed_;
    std::map<HWND, std::function<void(WORD)>> commands_;
    std::unique_ptr<Tooltips> tooltips_;

    HWND Label1_ = nullptr;
    HWND Label2_ = nullptr;
    Panel* grZeit_ = nullptr;
    Panel* grCountdown_ = nullptr;
    HWND dtKalender_ = nullptr;
    std::unique_ptr<SpinEditControl> spStunde_;
    std::unique_ptr<SpinEditControl> spMinute_;
    std::unique_ptr<SpinEditControl> spCountdown_;
    struct SpinPlace {
        SpinEditControl* control;
        LayoutRect rect;
        int font;
    };
    std::vector<SpinPlace> spinPlaces_;
    std::map<HWND, RadioButton*> actionButtons_;
    std::map<HWND, RadioButton*> modeButtons_;
    HWND Image1_ = nullptr;
    HWND btOK_ = nullptr;
    HWND btStop_ = nullptr;
    HWND btInfo_ = nullptr;
    HWND btBeenden_ = nullptr;
    HWND prCountdown_ = nullptr;
    HWND lastFocus_ = nullptr;
    bool syncing_ = false;
    std::uint64_t shownActivations_ = 0;
    TrayPresence* tray_ = nullptr;
    MainWindowPlacement placement_;
    bool shownIntoTray_ = true;
};

}  // namespace nachtwerk
