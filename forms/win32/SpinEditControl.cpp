#include "SpinEditControl.h"

#include <algorithm>
#include <vector>

#include "Dpi.h"
#include "WideText.h"

namespace nachtwerk {

namespace {

// Together with the procedure's address this identifies the subclass, so removal must use the same
// pair as installation.
constexpr UINT_PTR subclassId = 1;

// The extra element holds the terminating null; an empty field gives a buffer of one and an empty
// string.
std::wstring editText(HWND edit) {
    std::vector<wchar_t> text(static_cast<std::size_t>(GetWindowTextLengthW(edit)) + 1, L'\0');
    GetWindowTextW(edit, text.data(), static_cast<int>(text.size()));
    return std::wstring(text.data());
}

// Offsets in the SpinEdit are bytes of UTF-8; the edit field counts UTF-16 units.
std::size_t byteOffset(const std::wstring& text, DWORD units) {
    // For the text "ä5", one unit gives 2 bytes and two units give 3. An offset past the end
    // counts as the end.
    return utf8FromWide(text.substr(0, std::min<std::size_t>(units, text.size()))).size();
}

// The way back: in "ä5", byte 2 becomes unit 1.
DWORD unitOffset(const std::string& text, std::size_t bytes) {
    return static_cast<DWORD>(wideFromUtf8(text.substr(0, std::min(bytes, text.size()))).size());
}

}  // namespace

SpinEditControl::SpinEditControl(HWND parent, SpinEdit& model, EventRunner runEvent)
    : model_(model),
      runEvent_(std::move(runEvent)),
      edit_(createControl(parent, L"EDIT", L"", WS_VISIBLE | WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL, 0,
                          WS_EX_CLIENTEDGE)),
      upDown_(createControl(parent, UPDOWN_CLASSW, L"", WS_VISIBLE | UDS_HOTTRACK)) {
    // The arrows only report clicks; the SpinEdit keeps the value and its limits.
    SendMessageW(upDown_, UDM_SETRANGE32, 0, 100);
    // This position is never read back here; a click counts only through its iDelta.
    SendMessageW(upDown_, UDM_SETPOS32, 0, 50);
    // This bounds what the user enters in the field, not what SetWindowTextW puts there.
    SendMessageW(edit_, EM_SETLIMITTEXT, model_.maxLength(), 0);
    // The field now holds a raw pointer to this object, so the object must stay at its address
    // until the destructor removes the subclass.
    SetWindowSubclass(edit_, &SpinEditControl::editProcedure, subclassId, reinterpret_cast<DWORD_PTR>(this));
    showModelText();
}

SpinEditControl::~SpinEditControl() { RemoveWindowSubclass(edit_, &SpinEditControl::editProcedure, subclassId); }

void SpinEditControl::place(const LayoutRect& rect, UINT dpi) {
    // The arrows never take more than half the width. Unscaled, a width of 60 gives 16 to the
    // arrows and 44 to the field; a width of 20 gives 10 to each.
    const int arrowsWidth = std::min(scaled(16, dpi), scaled(rect.width, dpi) / 2);
    const int left = scaled(rect.left, dpi);
    const int top = scaled(rect.top, dpi);
    const int width = scaled(rect.width, dpi);
    const int height = scaled(rect.height, dpi);
    SetWindowPos(edit_, nullptr, left, top, width - arrowsWidth, height, SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(upDown_, nullptr, left + width - arrowsWidth, top, arrowsWidth, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Equal text is not written again, which keeps the user's selection. Otherwise the selection
// collapses to its start, cut to the new length: a cursor at 3 lands at 2 when the text becomes
// "59".
void SpinEditControl::showModelText() {
    const std::wstring text = wideFromUtf8(model_.text());
    if (editText(edit_) == text) return;
    DWORD start = 0;
    SendMessageW(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
    // SetWindowTextW makes the field report EN_CHANGE before it returns; the flag lets
    // onTextChanged tell this write from an edit.
    showing_ = true;
    SetWindowTextW(edit_, text.c_str());
    showing_ = false;
    const DWORD cursor = std::min<DWORD>(start, static_cast<DWORD>(text.size()));
    SendMessageW(edit_, EM_SETSEL, cursor, cursor);
}

void SpinEditControl::onArrows(const NMUPDOWN& change) {
    // The up arrow gives a positive step with the range set above.
    step(change.iDelta);
}

void SpinEditControl::onTextChanged() {
    if (showing_) return;
    takeEditedText();
}

LRESULT CALLBACK SpinEditControl::editProcedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                                DWORD_PTR self) {
    auto* control = reinterpret_cast<SpinEditControl*>(self);
    if (control == nullptr) return DefSubclassProc(edit, message, wParam, lParam);
    return control->onEditMessage(message, wParam, lParam);
}

LRESULT SpinEditControl::onEditMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CHAR: {
            const wchar_t character = static_cast<wchar_t>(wParam);
            // Ctrl+V, Ctrl+C, Ctrl+X and Ctrl+A: the field turns them into
            // WM_PASTE, WM_COPY and WM_CUT below, or selects all.
            if (character == 0x16 || character == 0x03 || character == 0x18 || character == 0x01) break;
            // Enter, Esc and Tab belong to the window's buttons and focus order.
            if (character < 0x20 && character != L'\b') return 0;
            typeCharacter(utf8FromWide(std::wstring(1, character)));
            return 0;
        }
        case WM_KEYDOWN:
            if (wParam == VK_UP || wParam == VK_DOWN) {
                step(wParam == VK_UP ? 1 : -1);
                return 0;
            }
            if (wParam == VK_DELETE && GetKeyState(VK_SHIFT) >= 0) {
                deleteSelectionOrNext(false);
                return 0;
            }
            break;
        case WM_PASTE:
            pasteClipboard();
            return 0;
        case WM_CUT:
            deleteSelectionOrNext(true);
            return 0;
        case WM_CLEAR:
            deleteSelectionOrNext(false);
            return 0;
        case WM_UNDO:
        case EM_UNDO:
            // The field's undo history would bypass the SpinEdit.
            return 0;
        case WM_KILLFOCUS: {
            const LRESULT result = DefSubclassProc(edit_, message, wParam, lParam);
            runEvent_([this] { model_.focusLost(); });
            showModelText();
            return result;
        }
        default:
            break;
    }
    return DefSubclassProc(edit_, message, wParam, lParam);
}

// Gives the selection as a start and a length in bytes: with "12" fully selected, cursor 0 and
// length 2.
EditPosition SpinEditControl::editPosition() const {
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const std::wstring text = editText(edit_);
    EditPosition position;
    position.cursor = byteOffset(text, start);
    position.selectionLength = byteOffset(text, end) - position.cursor;
    return position;
}

// The offset is measured in the SpinEdit's text, so the field must already show that text when
// this is called.
void SpinEditControl::placeCursor(const EditPosition& position) {
    const DWORD cursor = unitOffset(model_.text(), position.cursor);
    SendMessageW(edit_, EM_SETSEL, cursor, cursor);
}

void SpinEditControl::step(int steps) {
    if (steps == 0) return;
    EditPosition position;
    runEvent_([&] { model_.step(steps, position); });
    showModelText();
    placeCursor(position);
}

void SpinEditControl::typeCharacter(const std::string& character) {
    EditPosition position = editPosition();
    KeyVerdict verdict = KeyVerdict::Accepted;
    runEvent_([&] { verdict = model_.typeCharacter(character, position); });
    showModelText();
    // A refused or dropped character leaves the cursor and the selection alone.
    if (verdict == KeyVerdict::Accepted) placeCursor(position);
    if (verdict == KeyVerdict::Beep) MessageBeep(MB_OK);
}

void SpinEditControl::pasteClipboard() {
    std::wstring pasted;
    if (OpenClipboard(edit_)) {
        if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
            if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
                // The memory belongs to the clipboard, so the text is copied before unlocking, and
                // the clipboard is closed before the event runs.
                pasted = text;
                GlobalUnlock(data);
            }
        }
        CloseClipboard();
    }
    // Without Unicode text, or when the clipboard can't be opened, the field and its selection
    // stay as they are.
    if (pasted.empty()) return;
    EditPosition position = editPosition();
    runEvent_([&] { model_.paste(utf8FromWide(pasted), position); });
    showModelText();
    placeCursor(position);
}

void SpinEditControl::deleteSelectionOrNext(bool cutToClipboard) {
    EditPosition position = editPosition();
    if (cutToClipboard) {
        if (position.selectionLength == 0) return;
        DefSubclassProc(edit_, WM_COPY, 0, 0);
    }
    runEvent_([&] { model_.deleteForward(position); });
    showModelText();
    placeCursor(position);
}

void SpinEditControl::takeEditedText() {
    const std::string text = utf8FromWide(editText(edit_));
    // A change notice for text the SpinEdit already holds starts no event.
    if (text == model_.text()) return;
    // Read before the event, since showing the model's text can move the cursor.
    DWORD start = 0;
    SendMessageW(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
    runEvent_([&] { model_.setText(text); });
    showModelText();
    SendMessageW(edit_, EM_SETSEL, start, start);
}

}  // namespace nachtwerk
