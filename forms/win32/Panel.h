#pragma once

#include "WindowBase.h"

namespace nachtwerk {

// A container for controls: a group box with a caption, or a coloured panel
// with a bevel. Hiding it hides what it holds. The controls' notifications
// and colour questions go on to the top-level window, which handles them.
class Panel : public WindowBase {
public:
    enum class Frame { GroupBox, RaisedPanel, EtchedPanel };

    // background: not owned; null for the button-face colour.
    Panel(HWND parent, Frame frame, const wchar_t* caption, HBRUSH background);

    // The group box's own frame control, placed over the whole panel.
    HWND groupBox() const { return groupBox_; }
    HBRUSH background() const;
    void resize(int width, int height);

protected:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    Frame frame_;
    HBRUSH background_;
    HWND groupBox_ = nullptr;
};

}  // namespace nachtwerk
