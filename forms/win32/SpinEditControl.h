#pragma once

#include <windows.h>

#include <commctrl.h>

#include <functional>

#include "ControlProjection.h"
#include "SpinEdit.h"

namespace nachtwerk {

// An edit field with an up-down control whose text is the core's SpinEdit
// text. Typing, pasting, the arrows and leaving the field each become one
// call into the SpinEdit, which holds the rules; the field only shows the
// text that results.
class SpinEditControl {
public:
    // Runs one event through the error dispatcher and shows the state afterwards.
    using EventRunner = std::function<void(const std::function<void()>&)>;

    SpinEditControl(HWND parent, SpinEdit& model, EventRunner runEvent);
    ~SpinEditControl();
    SpinEditControl(const SpinEditControl&) = delete;
    SpinEditControl& operator=(const SpinEditControl&) = delete;

    HWND edit() const { return edit_; }
    HWND upDown() const { return upDown_; }
    // The edit field and its arrows together fill the rectangle.
    void place(const LayoutRect& rect, UINT dpi);
    // Copies the SpinEdit's text into the field; the cursor stays where it can.
    void showModelText();
    // From the parent window: the arrows were clicked (UDN_DELTAPOS), or the
    // text changed in some way the keys did not see (EN_CHANGE).
    void onArrows(const NMUPDOWN& change);
    void onTextChanged();

private:
    static LRESULT CALLBACK editProcedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                          DWORD_PTR self);
    LRESULT onEditMessage(UINT message, WPARAM wParam, LPARAM lParam);
    EditPosition editPosition() const;
    void placeCursor(const EditPosition& position);
    void step(int steps);
    // One character in UTF-8, as the keyboard typed it.
    void typeCharacter(const std::string& character);
    void pasteClipboard();
    void deleteSelectionOrNext(bool cutToClipboard);
    void takeEditedText();

    SpinEdit& model_;
    EventRunner runEvent_;
    HWND edit_;
    HWND upDown_;
    bool showing_ = false;
};

}  // namespace nachtwerk
