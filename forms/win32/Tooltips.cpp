/*
 * Keeps one tooltip window for a whole window and registers controls with it as tools. The text
 * last sent for each control is remembered, which decides between adding, updating and doing
 * nothing.
 */
#include "Tooltips.h"

#include <commctrl.h>

#include "WideText.h"

namespace nachtwerk {

Tooltips::Tooltips(HWND window)
    : window_(window),
      tooltip_(CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, 0, 0,
                               0, 0, window, nullptr, GetModuleHandleW(nullptr), nullptr)) {}

Tooltips::~Tooltips() { DestroyWindow(tooltip_); }

void Tooltips::show(HWND control, const std::string& text) {
    std::wstring wide = wideFromUtf8(text);
    const auto known = texts_.find(control);
    if (known != texts_.end() && known->second == wide) return;
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    // uId holds a window handle, and the tooltip watches that control's mouse messages itself, so
    // nothing has to relay them.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = window_;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = wide.data();
    SendMessageW(tooltip_, known == texts_.end() ? TTM_ADDTOOLW : TTM_UPDATETIPTEXTW, 0,
                 reinterpret_cast<LPARAM>(&tool));
    // Stored only after the send, because lpszText points into this string until then.
    texts_[control] = std::move(wide);
}

}  // namespace nachtwerk
