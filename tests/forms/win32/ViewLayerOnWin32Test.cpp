/*
 * Holds the Win32 windows to the same case tables as the Qt ones, reading visibility, captions,
 * text and selection back through the Windows API. Two parameterised fixtures turn table rows into
 * separate tests, while the tray test loops over its entries with a new program for each. Window
 * and tray events pass through CoreEvents, whose callback syncs the view; the spin field
 * dispatches to the core directly. Messages are sent straight to the windows, so the tests need no
 * message loop of their own.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "CoreEvents.h"
#include "MainWindow.h"
#include "SpinEditControl.h"
#include "TrayIconView.h"
#include "ViewLayerCases.h"
#include "VirtualProgram.h"
#include "WideText.h"

namespace nachtwerk {

namespace {

using namespace viewcases;
using testing::VirtualProgram;

// The view layer's tables against the Win32 windows, on an X display of the
// test's own: each window must show what the layer decides, no placement,
// title, menu entry or edit of its own.
class ViewLayerOnWin32 : public ::testing::Test {
protected:
    // Registers the common control classes before a test creates a window; creating a control of
    // an unregistered class fails.
    static void SetUpTestSuite() {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_DATE_CLASSES | ICC_UPDOWN_CLASS |
                                                           ICC_PROGRESS_CLASS | ICC_BAR_CLASSES};
        InitCommonControlsEx(&controls);
    }

    // GoogleTest builds the fixture object anew for each test, so no state of the core carries
    // over.
    VirtualProgram program{VirtualTime(2025, 6, 10, 20, 30)};
};

// Returns a window's text as UTF-8. The length call leaves out the terminating null, hence the
// extra element; an empty text still gets a buffer of one.
std::string windowText(HWND window) {
    std::vector<wchar_t> text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
    return utf8FromWide(text.data());
}

class PlacementOnWin32 : public ViewLayerOnWin32, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(PlacementOnWin32, TheMainWindowShowsTheLayersPlacementAndTitle) {
    const PlacementCase& c = GetParam();
    std::unique_ptr<MainWindow> window;
    // Events and window need each other: the callback refers to the still empty pointer, which the
    // next line fills, so no event may arrive before that.
    CoreEvents events(*program.program, [&window] { window->sync(); });
    window = std::make_unique<MainWindow>(*program.program, events);
    ScriptedTray tray;
    tray.present = c.tray != Tray::Missing;
    if (c.tray != Tray::NotFollowed) window->followTray(tray);
    bringTo(c, *program.program, tray, [&window] { window->sync(); });
    // Stops here if the case's starting state was not reached, since the placement would then mean
    // nothing.
    ASSERT_EQ(program.main().armed(), c.armed);

    const HWND shown = window->hwnd();
    // A minimised window still counts as visible to IsWindowVisible, so IsIconic has to tell it
    // from a shown one. Hidden comes first because a hidden window can be iconic too.
    const Placement placement = !IsWindowVisible(shown) ? Placement::Hidden
                                : IsIconic(shown)       ? Placement::Minimised
                                                        : Placement::Shown;
    EXPECT_EQ(placement, c.placement);
    EXPECT_EQ(windowText(shown), expectedTitle(c, program.main()));
}

// The case names become test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, PlacementOnWin32, ::testing::ValuesIn(placementCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewLayerOnWin32, TheTrayMenuHasTheLayersEntriesAndHandlers) {
    for (std::size_t index = 0; index < menuCases().size(); ++index) {
        const MenuCase& expected = menuCases()[index];
        SCOPED_TRACE(expected.caption);
        // Used in place of the fixture's program, so that each entry starts without the effects of
        // the one before.
        VirtualProgram fresh(VirtualTime(2025, 6, 10, 20, 30));
        std::unique_ptr<TrayIconView> view;
        CoreEvents events(*fresh.program, [&view] { view->sync(); });
        view = std::make_unique<TrayIconView>(*fresh.program, events);

        HMENU menu = TrayIconView::createMenu();
        ASSERT_EQ(GetMenuItemCount(menu), static_cast<int>(menuCases().size()));
        // Room for 63 characters and the null; a longer caption would be cut and fail the
        // comparison.
        wchar_t caption[64] = {};
        GetMenuStringW(menu, static_cast<UINT>(index), caption, 64, MF_BYPOSITION);
        EXPECT_EQ(utf8FromWide(caption), expected.caption);
        // The view is told a command identifier and not a position, so it is read while the menu
        // still exists.
        const UINT item = GetMenuItemID(menu, static_cast<int>(index));
        DestroyMenu(menu);

        prepareFor(expected.effect, *fresh.program);
        view->choose(item);
        EXPECT_TRUE(effectSeen(expected.effect, fresh.main()));
        view->remove();
    }
}

class SpinEditOnWin32 : public ViewLayerOnWin32, public ::testing::WithParamInterface<SpinEditCase> {};

TEST_P(SpinEditOnWin32, TheFieldEditsAsTheLayerSays) {
    const SpinEditCase& c = GetParam();
    // A parent for the field, created without WS_VISIBLE, so it does not appear on the display.
    HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 200, 50, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(parent, nullptr) << "no window: wine needs an X display";
    SpinEdit& model = program.main().spCountdown;
    {
        // Lives in a block of its own, so that the field is gone before DestroyWindow takes the
        // parent and its child windows.
        SpinEditControl field(parent, model,
                              [this](const std::function<void()>& event) { program.program->dispatch(event); });
        model.setText(c.start);
        field.showModelText();
        // EM_SETSEL takes a start and an end, not a length: cursor 1 with length 2 becomes 1 to 3,
        // and length 0 just places the caret.
        SendMessageW(field.edit(), EM_SETSEL, static_cast<WPARAM>(c.cursor),
                     static_cast<LPARAM>(c.cursor + c.selectionLength));
        switch (c.operation) {
            case EditOperation::Step: {
                NMUPDOWN arrows{};
                // Hands the step count over as an up-down control reports a change, without a real
                // click on the arrows.
                arrows.iDelta = c.steps;
                field.onArrows(arrows);
                break;
            }
            case EditOperation::DeleteForward:
                SendMessageW(field.edit(), WM_KEYDOWN, VK_DELETE, 0);
                break;
            case EditOperation::Type:
                // WM_CHAR carries one UTF-16 unit, so the text arrives one unit at a time, where
                // the Qt test sends it in one key press.
                for (const wchar_t character : wideFromUtf8(c.typed)) {
                    SendMessageW(field.edit(), WM_CHAR, character, 0);
                }
                break;
        }
        EXPECT_EQ(model.text(), c.expected);
        EXPECT_EQ(windowText(field.edit()), c.expected);
        DWORD start = 0;
        DWORD end = 0;
        // Fills in both ends of the selection; with nothing selected they are equal, and the start
        // is the caret position.
        SendMessageW(field.edit(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(static_cast<int>(start), c.expectedCursor);
    }
    DestroyWindow(parent);
}

INSTANTIATE_TEST_SUITE_P(Cases, SpinEditOnWin32, ::testing::ValuesIn(spinEditCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nachtwerk
