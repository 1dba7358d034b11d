#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace nachtwerk {

// Where typing and pasting go in the field's text (byte offsets into the
// UTF-8 text; the maximum length counts characters).
struct EditPosition {
    std::size_t cursor = 0;
    std::size_t selectionLength = 0;  // the selection starts at cursor
};

enum class KeyVerdict { Accepted, Discarded, Beep };

// A numeric field whose value is held as its text. Reading a text that is no
// whole number gives the minimum; writing clamps into the limits.
class SpinEdit {
public:
    SpinEdit(int minimum, int maximum, std::size_t maxLength, std::string text);

    const std::string& text() const { return text_; }
    // Sets the text as it stands and raises the change notification when it differs.
    void setText(const std::string& text);

    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }
    std::size_t maxLength() const { return maxLength_; }

    // The text as a decimal whole number, unclamped; the minimum when it is none.
    int value() const;
    // The value read as above, brought within the limits: what a schedule counts with.
    int clampedValue() const;
    // Clamps into the limits and writes the decimal text without leading zeros.
    void setValue(int value);

    // Focus loss: a value outside the limits is written again, so clamped.
    void focusLost();
    void stepUp();
    void stepDown();
    // Up (positive) or down (negative) by single steps, as often as asked: an
    // arrow key, an arrow button, a wheel's turn of several. The cursor goes
    // to the text's end.
    void step(int steps, EditPosition& position);
    // One typed character at the position: the field's own typing rule, then
    // the key filter; an accepted character replaces the selection.
    KeyVerdict typeCharacter(char character, EditPosition& position);
    // One character as the keyboard typed it, in UTF-8. A character beyond
    // ASCII goes in as its first byte: never a digit, sign or separator, so
    // the typing rule refuses it.
    KeyVerdict typeCharacter(const std::string& typed, EditPosition& position);
    // The Delete key: the selection goes, else the character after the
    // cursor; nothing at the text's end. The cursor stays where the deleted
    // text began.
    void deleteForward(EditPosition& position);
    // Pasted text at the position, cut so that the text keeps its maximum length.
    void paste(const std::string& pasted, EditPosition& position);

    // Runs after the field's own typing rule accepted a character; may set it to '\0'.
    std::function<void(char&)> onKeyPress;
    std::function<void()> onChange;

private:
    // Replaces the selection by what fits of the piece; false when nothing fits.
    bool insert(const std::string& piece, EditPosition& position);

    int minimum_;
    int maximum_;
    std::size_t maxLength_;
    std::string text_;
};

// Plain decimal text to integer: optional sign, digits, within int range.
// Returns false for anything else (empty, a lone sign, a separator, overflow).
bool parseWholeNumber(const std::string& text, int& result);

}  // namespace nachtwerk
