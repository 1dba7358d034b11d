/*
 * Answers a control's colour message from two maps keyed by window handle, and uses system colours
 * for a background that has no entry.
 */
#include "ControlColours.h"

namespace nachtwerk {

LRESULT ControlColours::answer(UINT message, HDC dc, HWND control) const {
    if (const auto text = textColours_.find(control); text != textColours_.end()) SetTextColor(dc, text->second);
    HBRUSH brush = GetSysColorBrush(message == WM_CTLCOLOREDIT ? COLOR_WINDOW : COLOR_BTNFACE);
    const auto background = backgrounds_.find(control);
    if (background != backgrounds_.end()) brush = background->second;
    if (message == WM_CTLCOLOREDIT) {
        LOGBRUSH colour{};
        GetObjectW(brush, sizeof colour, &colour);
        // An edit control fills the cells behind its letters with this colour, so it must match
        // the brush.
        SetBkColor(dc, colour.lbColor);
    } else {
        SetBkMode(dc, TRANSPARENT);
    }
    return reinterpret_cast<LRESULT>(brush);
}

}  // namespace nachtwerk
