#include "MainWindow.h"

#include <commctrl.h>

#include <algorithm>

#include "DatePickerColour.h"
#include "Dpi.h"
#include "ResourceIds.h"
#include "WideText.h"

namespace nachtwerk {

namespace {

constexpr DWORD windowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD windowExStyle = WS_EX_TOOLWINDOW | WS_EX_CONTROLPARENT;
constexpr int clientWidth = 172;
constexpr int clientHeight = 193;
constexpr COLORREF blue = RGB(0, 0, 255);
constexpr COLORREF navy = RGB(0, 0, 128);
constexpr COLORREF red = RGB(255, 0, 0);

// Fonts of the layout, by index.
enum Font { Normal, Small, Colon, Minutes, Heading };

CalendarDay calendarDay(const SYSTEMTIME& time) { return CalendarDay{time.wYear, time.wMonth, time.wDay}; }

// The time of day stays zero; the picker's format shows only the date.
SYSTEMTIME systemTime(const CalendarDay& day) {
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(day.year);
    time.wMonth = static_cast<WORD>(day.month);
    time.wDay = static_cast<WORD>(day.day);
    return time;
}

// The pictures of the buttons, loaded anew for each DPI.
struct ButtonPicture {
    HWND control;
    int resourceId;
    // Chooses the message that hands over the icon, since static controls and buttons take it
    // differently.
    bool isStatic;
};

}  // namespace

UINT MainWindow::quitMessage() {
    static const UINT message = RegisterWindowMessageW(L"Nachtwerk.Quit");
    return message;
}

MainWindow::MainWindow(Nachtwerk& program, CoreEvents& events)
    : form_(program.MainForm),
      events_(events),
      actionBackground_(CreateSolidBrush(RGB(192, 220, 192))),
      modeBackground_(CreateSolidBrush(RGB(166, 202, 240))),
      fontLooks_{FontLook{}, FontLook{L"MS Sans Serif", 6}, FontLook{L"MS Sans Serif", 10, 0, true},
                 FontLook{L"MS Sans Serif", 10}, FontLook{L"Arial", 7}} {
    create(windowClass, windowExStyle, windowStyle, wideFromUtf8(form_.window.caption).c_str(), nullptr, GetSysColorBrush(COLOR_BTNFACE),
           LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(NACHTWERK_ICON_PROGRAM)));
    tooltips_ = std::make_unique<Tooltips>(hwnd());
    createControls();
    const UINT dpi = windowDpi(hwnd());
    // Shown first with its outer top left corner at this place, not centred;
    // on a screen too small for that place, as near to it as the screen allows.
    const SIZE outer = outerSize(clientWidth, clientHeight, windowStyle, windowExStyle, dpi);
    RECT place{scaled(727, dpi), scaled(119, dpi), scaled(727, dpi) + outer.cx, scaled(119, dpi) + outer.cy};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoW(MonitorFromRect(&place, MONITOR_DEFAULTTONEAREST), &monitor)) {
        const RECT& work = monitor.rcWork;
        const LONG left = std::max(work.left, std::min(place.left, work.right - outer.cx));
        const LONG top = std::max(work.top, std::min(place.top, work.bottom - outer.cy));
        place = RECT{left, top, left + outer.cx, top + outer.cy};
    }
    SetWindowPos(hwnd(), nullptr, place.left, place.top, outer.cx, outer.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    layOut(dpi);
    sync();
}

MainWindow::~MainWindow() {
    // Focus and close messages of the window's end must not reach the core.
    events_.switchOff();
}

HWND MainWindow::addControl(HWND parent, const wchar_t* windowClass, const wchar_t* text, DWORD style,
                            LayoutRect rect, int font, bool fitsText, int id) {
    HWND control = createControl(parent, windowClass, text, style | WS_VISIBLE, id);
    // The control has no size until layOut walks this list. With fitsText the text decides width
    // and height, and only the corner of rect lasts.
    placed_.push_back(Placed{control, rect, font, fitsText});
    return control;
}

Panel& MainWindow::addPanel(Panel::Frame frame, const wchar_t* caption, HBRUSH background, LayoutRect rect) {
    // The panels are held by pointer, so the reference returned here stays valid while the vector
    // grows.
    panels_.push_back(std::make_unique<Panel>(hwnd(), frame, caption, background));
    Panel& panel = *panels_.back();
    placed_.push_back(Placed{panel.hwnd(), rect, Normal, false});
    // The group box is a window of its own inside the panel and fills it from corner to corner,
    // hence the origin at 0, 0.
    if (panel.groupBox() != nullptr) {
        placed_.push_back(Placed{panel.groupBox(), {0, 0, rect.width, rect.height}, Normal, false});
    }
    return panel;
}

HWND MainWindow::addRadioButton(Panel& panel, RadioGroup& group, RadioButton& button, LayoutRect rect, bool first) {
    // The automatic kind: the arrow keys choose as they move, on Windows and under wine.
    // The button's own check is overwritten by the core's choice at once.
    HWND control = addControl(panel.hwnd(), L"BUTTON", L"", BS_AUTORADIOBUTTON | (first ? WS_GROUP : 0), rect);
    colours_.setBackground(control, panel.background());
    // group and button are captured by reference; they belong to the form, which must outlive this
    // window.
    commands_[control] = [this, &group, &button](WORD code) {
        // A click, or the focus arriving by an arrow key, chooses the button.
        if (code == BN_CLICKED) run([&group, &button] { group.choose(button); });
    };
    return control;
}

void MainWindow::createControls() {
    TMainForm& form = form_;
    // The order of creation is the order of the Tab key: the date, hour and
    // minute (or the countdown minutes), OK, Info, Stop, "Minimieren", the
    // chosen action, the chosen mode.
    Panel& dateBox = addPanel(Panel::Frame::GroupBox, L"", nullptr, {2, 0, 81, 25});
    Label2_ = addControl(dateBox.hwnd(), L"STATIC", L"", SS_LEFT | SS_NOPREFIX, {8, 8, 0, 13}, Normal, true);
    colours_.setTextColour(Label2_, blue);
    Panel& timeBox = addPanel(Panel::Frame::GroupBox, L"", nullptr, {90, 0, 81, 25});
    Label1_ = addControl(timeBox.hwnd(), L"STATIC", L"", SS_LEFT | SS_NOPREFIX, {8, 8, 0, 13}, Normal, true);
    colours_.setTextColour(Label1_, blue);

    grZeit_ = &addPanel(Panel::Frame::GroupBox, L" Ausschalt-Zeit ", nullptr, {2, 26, 169, 42});
    dtKalender_ = addControl(grZeit_->hwnd(), DATETIMEPICK_CLASSW, L"", WS_TABSTOP | WS_GROUP | DTS_SHORTDATEFORMAT,
                             {3, 16, 78, 21});
    // The German short date whatever the system's settings, as the clock shows it.
    SendMessageW(dtKalender_, DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(L"dd.MM.yyyy"));
    showDateTextIn(dtKalender_, red);
    const auto runner = [this](const std::function<void()>& event) { run(event); };
    spStunde_ = std::make_unique<SpinEditControl>(grZeit_->hwnd(), form.spStunde, runner);
    spinPlaces_.push_back({spStunde_.get(), {85, 16, 36, 22}, Small});
    addControl(grZeit_->hwnd(), L"STATIC", L":", SS_LEFT, {122, 18, 0, 0}, Colon, true);
    spMinute_ = std::make_unique<SpinEditControl>(grZeit_->hwnd(), form.spMinute, runner);
    spinPlaces_.push_back({spMinute_.get(), {128, 16, 36, 22}, Small});

    grCountdown_ = &addPanel(Panel::Frame::GroupBox, L"Countdown", nullptr, {2, 26, 169, 42});
    spCountdown_ = std::make_unique<SpinEditControl>(grCountdown_->hwnd(), form.spCountdown, runner);
    spinPlaces_.push_back({spCountdown_.get(), {32, 14, 49, 22}, Normal});
    addControl(grCountdown_->hwnd(), L"STATIC", L"Minuten", SS_LEFT, {88, 17, 0, 0}, Minutes, true);
    for (SpinEditControl* spin : {spStunde_.get(), spMinute_.get(), spCountdown_.get()}) {
        commands_[spin->edit()] = [spin](WORD code) {
            if (code == EN_CHANGE) spin->onTextChanged();
        };
    }

    // OK is the default button and Stop the cancel button: Enter and Esc
    // reach them from the fields through the dialog keys.
    btOK_ = addControl(hwnd(), L"BUTTON", L" ", WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON | BS_ICON, {3, 157, 25, 25},
                       Normal, false, IDOK);
    btInfo_ = addControl(hwnd(), L"BUTTON", L"", WS_TABSTOP | BS_PUSHBUTTON | BS_ICON, {59, 157, 25, 25});
    btStop_ = addControl(hwnd(), L"BUTTON", L" ", WS_TABSTOP | BS_PUSHBUTTON | BS_ICON, {31, 157, 25, 25}, Normal,
                         false, IDCANCEL);
    btBeenden_ = addControl(hwnd(), L"BUTTON", L"Minimieren", WS_TABSTOP | BS_PUSHBUTTON, {87, 157, 84, 25});
    commands_[btInfo_] = [this](WORD) { run([this] { form_.btInfoClick(); }); };
    commands_[btBeenden_] = [this](WORD) { run([this] { form_.btBeendenClick(); }); };
    tooltips_->show(btOK_, "OK");
    tooltips_->show(btStop_, "Stop");
    tooltips_->show(btInfo_, "Info");
    tooltips_->show(btBeenden_, "In Systray...");

    Panel& actions = addPanel(Panel::Frame::RaisedPanel, L"", actionBackground_.get(), {2, 69, 169, 57});
    HWND heading = addControl(actions.hwnd(), L"STATIC", L"Ausschalt-Modus f\u00fcr PC", SS_LEFT, {5, 1, 0, 0},
                              Heading, true);
    colours_.setTextColour(heading, navy);
    colours_.setBackground(heading, actions.background());
    // Neighbouring buttons end where the next begins, so none paints over another.
    actionButtons_[addRadioButton(actions, form.actionGroup, form.aus, {3, 14, 42, 17}, true)] = &form.aus;
    actionButtons_[addRadioButton(actions, form.actionGroup, form.stby, {45, 14, 48, 17}, false)] = &form.stby;
    actionButtons_[addRadioButton(actions, form.actionGroup, form.ruhe, {93, 14, 72, 17}, false)] = &form.ruhe;
    HWND more = addControl(actions.hwnd(), L"STATIC", L"Weitere Funktionen", SS_LEFT, {5, 30, 0, 0}, Heading, true);
    colours_.setTextColour(more, navy);
    colours_.setBackground(more, actions.background());
    actionButtons_[addRadioButton(actions, form.actionGroup, form.weckerRB, {3, 39, 60, 17}, false)] = &form.weckerRB;
    Image1_ = addControl(actions.hwnd(), L"STATIC", L"", SS_ICON | SS_CENTERIMAGE | SS_NOTIFY, {70, 40, 20, 17});
    colours_.setBackground(Image1_, actions.background());
    commands_[Image1_] = [this](WORD code) {
        if (code == STN_CLICKED) run([this] { form_.Image1Click(); });
    };
    actionButtons_[addRadioButton(actions, form.actionGroup, form.programmRB, {93, 39, 74, 17}, false)] =
        &form.programmRB;

    Panel& modes = addPanel(Panel::Frame::RaisedPanel, L"", modeBackground_.get(), {2, 127, 169, 28});
    modeButtons_[addRadioButton(modes, form.modeGroup, form.rbZeit, {2, 5, 43, 17}, true)] = &form.rbZeit;
    modeButtons_[addRadioButton(modes, form.modeGroup, form.rbDayly, {45, 5, 48, 17}, false)] = &form.rbDayly;
    modeButtons_[addRadioButton(modes, form.modeGroup, form.rbCountdown, {93, 5, 74, 17}, false)] = &form.rbCountdown;

    prCountdown_ = addControl(hwnd(), PROGRESS_CLASSW, L"", PBS_SMOOTH, {2, 184, 169, 8});
}

void MainWindow::layOut(UINT dpi) {
    // The fonts and pictures of the last DPI are released only once the
    // controls hold the new ones.
    std::vector<OwnedFont> fonts;
    for (const FontLook& look : fontLooks_) fonts.push_back(createFont(look, dpi));
    // From here fonts holds the old set, which is freed when the method returns.
    fonts.swap(fonts_);
    for (const Placed& placed : placed_) {
        setControlFont(placed.control, fonts_[static_cast<std::size_t>(placed.font)].get());
        placeControl(placed.control, placed.rect, dpi);
        // Comes after setControlFont and placeControl: it measures with the new font and replaces
        // the width and height just set.
        if (placed.fitsText) fitToText(placed.control);
    }
    for (const auto& panel : panels_) {
        RECT area;
        // The panel's contents are fitted to the size it really has now, after the loop above has
        // placed it.
        GetClientRect(panel->hwnd(), &area);
        panel->resize(area.right, area.bottom);
    }
    for (const SpinPlace& spin : spinPlaces_) {
        setControlFont(spin.control->edit(), fonts_[static_cast<std::size_t>(spin.font)].get());
        spin.control->place(spin.rect, dpi);
    }
    std::vector<OwnedIcon> icons;
    // The old pictures move to the local vector and live until the end of the method, by which
    // time the controls have their new ones.
    icons.swap(icons_);
    // At 144 DPI this gives 24 pixels.
    const int size = scaled(16, dpi);
    for (const ButtonPicture& picture : {ButtonPicture{btOK_, NACHTWERK_ICON_OK, false},
                                          ButtonPicture{btStop_, NACHTWERK_ICON_NO_ENTRY, false},
                                          ButtonPicture{btInfo_, NACHTWERK_ICON_INFO, false},
                                          ButtonPicture{Image1_, NACHTWERK_ICON_OPEN_FOLDER, true}}) {
        icons_.push_back(loadIcon(picture.resourceId, size));
        const auto icon = reinterpret_cast<LPARAM>(icons_.back().get());
        if (picture.isStatic) {
            // STM_SETICON takes the icon in wParam, whereas BM_SETIMAGE takes the kind of image
            // there and the icon in lParam.
            SendMessageW(picture.control, STM_SETICON, static_cast<WPARAM>(icon), 0);
        } else {
            SendMessageW(picture.control, BM_SETIMAGE, IMAGE_ICON, icon);
        }
    }
}

// The gate between the controls and the core: handlers here call it rather than events_ directly,
// so that the test of syncing_ covers them.
void MainWindow::run(const std::function<void()>& event) {
    if (syncing_) return;
    events_.run(event);
}

void MainWindow::sync() {
    if (hwnd() == nullptr) return;
    // Must be set before the first write: changing the text of an edit field, for one, sends
    // EN_CHANGE before the call returns.
    syncing_ = true;
    TMainForm& form = form_;
    // A label is measured again only when its text changed; layOut sees to a change of font.
    if (showText(Label1_, form.Label1.caption)) fitToText(Label1_);
    if (showText(Label2_, form.Label2.caption)) fitToText(Label2_);
    showVisible(Label1_, form.Label1.visible);
    showVisible(Label2_, form.Label2.visible);

    showText(grZeit_->groupBox(), form.grZeit.caption);
    // The caption belongs to the group box but the flag to the panel around it, so hiding the
    // panel takes the fields in it along.
    showVisible(grZeit_->hwnd(), form.grZeit.visible);
    showText(grCountdown_->groupBox(), form.grCountdown.caption);
    showVisible(grCountdown_->hwnd(), form.grCountdown.visible);

    SYSTEMTIME shownDay{};
    SendMessageW(dtKalender_, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&shownDay));
    const CalendarDay day = form.dtKalender.day;
    // Only the date is compared, so a time of day held by the picker never causes a write.
    if (shownDay.wYear != day.year || shownDay.wMonth != day.month || shownDay.wDay != day.day) {
        SYSTEMTIME wanted = systemTime(day);
        SendMessageW(dtKalender_, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&wanted));
    }
    showVisible(dtKalender_, form.dtKalender.visible);
    spStunde_->showModelText();
    spMinute_->showModelText();
    spCountdown_->showModelText();

    for (const auto& [control, button] : actionButtons_) showRadioButton(control, *button, tooltips_.get());
    for (const auto& [control, button] : modeButtons_) showRadioButton(control, *button, nullptr);

    // TRUE asks for the lower limit of the range, FALSE for the upper one.
    const auto range = SendMessageW(prCountdown_, PBM_GETRANGE, TRUE, 0);
    const auto maximum = SendMessageW(prCountdown_, PBM_GETRANGE, FALSE, 0);
    if (range != form.prCountdown.minimum || maximum != form.prCountdown.maximum) {
        // The range goes before the position, because a progress bar holds a position to the range
        // in force: with the default of 0 to 100, a position of 300 would stop at 100.
        SendMessageW(prCountdown_, PBM_SETRANGE32, form.prCountdown.minimum, form.prCountdown.maximum);
    }
    if (SendMessageW(prCountdown_, PBM_GETPOS, 0, 0) != form.prCountdown.position) {
        SendMessageW(prCountdown_, PBM_SETPOS, form.prCountdown.position, 0);
    }

    // Still under syncing_, because showing, hiding and minimising send WM_SIZE and WM_ACTIVATE
    // from within the call.
    showPlacement();
    syncing_ = false;
}

void MainWindow::followTray(TrayPresence& tray) {
    tray_ = &tray;
    sync();
}

void MainWindow::showPlacement() {
    const MainWindowLook look = placement_.decide(form_, tray_);
    const bool intoTray = look.intoTray;
    if (intoTray != shownIntoTray_) {
        shownIntoTray_ = intoTray;
        // The tool window hides into the tray; the plain one has a task bar
        // entry and a minimise box. The task bar takes the change at the next showing.
        const bool wasVisible = IsWindowVisible(hwnd()) != FALSE;
        if (wasVisible) ShowWindow(hwnd(), SW_HIDE);
        const LONG_PTR exStyle = GetWindowLongPtrW(hwnd(), GWL_EXSTYLE);
        const LONG_PTR style = GetWindowLongPtrW(hwnd(), GWL_STYLE);
        SetWindowLongPtrW(hwnd(), GWL_EXSTYLE,
                          intoTray ? (exStyle | WS_EX_TOOLWINDOW) & ~WS_EX_APPWINDOW
                                   : (exStyle & ~WS_EX_TOOLWINDOW) | WS_EX_APPWINDOW);
        SetWindowLongPtrW(hwnd(), GWL_STYLE, intoTray ? style & ~WS_MINIMIZEBOX : style | WS_MINIMIZEBOX);
        SetWindowPos(hwnd(), nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        if (wasVisible) ShowWindow(hwnd(), SW_SHOWNA);
    }

    WindowState placement = form_.window;
    if (look.placement == Placement::Minimised) {
        placement.visible = true;
        if (!IsIconic(hwnd())) ShowWindow(hwnd(), SW_SHOWMINNOACTIVE);
    }
    showWindowState(hwnd(), placement, shownActivations_, [this] {
        ShowWindow(hwnd(), IsIconic(hwnd()) && form_.window.visible ? SW_RESTORE : SW_SHOW);
    });
    showText(hwnd(), look.title);
}

LRESULT MainWindow::onNotify(const NMHDR& header) {
    if (header.hwndFrom == dtKalender_) {
        SYSTEMTIME chosen{};
        // The day is read from the picker itself, so both notifications below work with the same
        // value.
        SendMessageW(dtKalender_, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&chosen));
        const CalendarDay day = calendarDay(chosen);
        if (header.code == DTN_DATETIMECHANGE) run([this, day] { form_.dtKalender.day = day; });
        // The drop-down calendar's closing is the moment the chosen day is checked.
        if (header.code == DTN_CLOSEUP) {
            run([this, day] {
                // Set again before the check, so that dtKalenderCloseUp sees this day whether or
                // not a change was reported before.
                form_.dtKalender.day = day;
                form_.dtKalenderCloseUp();
            });
        }
        return 0;
    }
    // A nonzero answer to UDN_DELTAPOS stops the arrows from moving their own position; the step
    // goes to the field that owns them.
    if (header.code == UDN_DELTAPOS) {
        for (SpinEditControl* spin : {spStunde_.get(), spMinute_.get(), spCountdown_.get()}) {
            if (header.hwndFrom == spin->upDown()) spin->onArrows(reinterpret_cast<const NMUPDOWN&>(header));
        }
        // The arrows keep no value of their own.
        return TRUE;
    }
    return 0;
}

void MainWindow::onActivate(WPARAM state) {
    // As a dialog does: the focus leaves with the window and comes back to
    // the same control, or to the first one.
    if (LOWORD(state) == WA_INACTIVE) {
        HWND focus = GetFocus();
        // IsChild also accepts the controls inside panels. A focus outside this window is not
        // remembered.
        if (focus != nullptr && IsChild(hwnd(), focus)) lastFocus_ = focus;
        return;
    }
    HWND target = lastFocus_;
    // The remembered control may be out of sight by now, for instance a field of grZeit_ after
    // grCountdown_ has taken its place. IsWindowVisible is false for it too when only its panel is
    // hidden.
    if (target == nullptr || !IsWindow(target) || !IsWindowVisible(target) || !IsWindowEnabled(target)) {
        // With no starting control this gives the first tab stop of the window.
        target = GetNextDlgTabItem(hwnd(), nullptr, FALSE);
    }
    if (target != nullptr) SetFocus(target);
}

LRESULT MainWindow::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND: {
            const WORD id = LOWORD(wParam);
            const WORD code = HIWORD(wParam);
            if (id == IDOK && code == BN_CLICKED) {
                run([this] { carryOut(form_, CommandRequest::arm(CommandSource::Window)); });
                return 0;
            }
            if (id == IDCANCEL && code == BN_CLICKED) {
                run([this] { carryOut(form_, CommandRequest::stopping(CommandSource::Window)); });
                return 0;
            }
            const auto command = commands_.find(reinterpret_cast<HWND>(lParam));
            if (command != commands_.end()) command->second(code);
            return 0;
        }
        case WM_NOTIFY:
            return onNotify(*reinterpret_cast<const NMHDR*>(lParam));
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLOREDIT:
            return colours_.answer(message, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
        case DM_GETDEFID:
            return MAKELRESULT(IDOK, DC_HASDEFID);
        case WM_ACTIVATE:
            onActivate(wParam);
            return 0;
        case WM_CLOSE:
            // Closing the main window, by whatever means, ends the program at once.
            run([this] { form_.startClick(); });
            return 0;
        case WM_QUERYENDSESSION:
            return TRUE;
        case WM_ENDSESSION:
            if (wParam) run([this] { form_.startClick(); });
            return 0;
        case WM_SIZE:
            // Brought back from the task bar by the user while the core had it
            // hidden: it is shown again, as the tray click would show it.
            if (wParam == SIZE_RESTORED && !form_.window.visible && !syncing_ && IsWindowVisible(hwnd())) {
                run([this] { form_.window.visible = true; });
            }
            return defaultProcedure(message, wParam, lParam);
        case WM_DPICHANGED:
            layOut(followDpiChange(hwnd(), wParam, lParam, calls()));
            return 0;
        default:
            if (message == quitMessage()) {
                run([this] { form_.startClick(); });
                return TRUE;
            }
            return defaultProcedure(message, wParam, lParam);
    }
}

}  // namespace nachtwerk
