#include "OpenedDialog.h"

#include <iterator>
#include <vector>

namespace nachtwerk {

namespace {

// Where the calls open on this thread keep their dialog, the innermost last:
// a box that a timer opens while the file dialog is open is the innermost
// call's. The first top-level dialog box created is the call's own.
thread_local std::vector<HWND*> unknownDialogs;

bool isTopLevelDialogBox(HWND window, const CREATESTRUCTW& creation) {
    if ((creation.style & WS_CHILD) != 0) return false;
    wchar_t className[16] = {};
    GetClassNameW(window, className, static_cast<int>(std::size(className)));
    // "#32770" is the class of every dialog box: message boxes and the file dialog.
    return lstrcmpW(className, L"#32770") == 0;
}

}  // namespace

OpenedDialog::OpenedDialog() {
    unknownDialogs.push_back(&dialog_);
    hook_ = SetWindowsHookExW(WH_CBT, &OpenedDialog::watch, nullptr, GetCurrentThreadId());
}

OpenedDialog::~OpenedDialog() {
    if (hook_ != nullptr) UnhookWindowsHookEx(hook_);
    for (auto entry = unknownDialogs.begin(); entry != unknownDialogs.end(); ++entry) {
        if (*entry == &dialog_) {
            unknownDialogs.erase(entry);
            break;
        }
    }
}

void OpenedDialog::cancel() const {
    if (dialog_ != nullptr && IsWindow(dialog_)) {
        SendMessageW(dialog_, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    }
}

LRESULT CALLBACK OpenedDialog::watch(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND && !unknownDialogs.empty() && *unknownDialogs.back() == nullptr) {
        const auto window = reinterpret_cast<HWND>(wParam);
        const CREATESTRUCTW& creation = *reinterpret_cast<const CBT_CREATEWNDW*>(lParam)->lpcs;
        if (isTopLevelDialogBox(window, creation)) *unknownDialogs.back() = window;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace nachtwerk
