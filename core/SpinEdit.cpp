/*
 * Keeps a number as editable text and applies typing, pasting, deleting and stepping to it. Edits
 * are made on a copy and handed to setText(), the one place after construction where the text
 * changes and onChange runs. The limits bind only what setValue() writes, so typed text may lie
 * outside them until focusLost() or a step writes it anew. Cursor and selection belong to the
 * caller and count bytes, while the length limit counts characters.
 */
#include "SpinEdit.h"

#include <algorithm>
#include <cctype>
#include <climits>

namespace nachtwerk {

namespace {

constexpr char backspace = 8;
constexpr char enter = 13;

// In UTF-8 the second and later bytes of a character have the bits 10 on top, so counting the
// other bytes counts characters.
bool isContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

std::size_t characterCount(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char byte) { return !isContinuationByte(byte); }));
}

// The first characters of a UTF-8 text, never splitting one.
std::string firstCharacters(const std::string& text, std::size_t count) {
    std::size_t end = 0;
    for (std::size_t taken = 0; end < text.size() && taken < count; ++taken) {
        ++end;
        while (end < text.size() && isContinuationByte(text[end])) ++end;
    }
    return text.substr(0, end);
}

// The field's own typing rule: what a numeric field lets through at all.
bool acceptedByField(char character) {
    // isdigit needs a value in the unsigned char range; a plain char above ASCII could be
    // negative.
    const auto code = static_cast<unsigned char>(character);
    if (std::isdigit(code) || character == '+' || character == '-' || character == ',') return true;
    return (code < 32 || code == 127) && character != enter;
}

}  // namespace

SpinEdit::SpinEdit(int minimum, int maximum, std::size_t maxLength, std::string text)
    : minimum_(minimum), maximum_(maximum), maxLength_(maxLength), text_(std::move(text)) {}

void SpinEdit::setText(const std::string& text) {
    // Also ends the recursion when an onChange handler sets the same text again.
    if (text == text_) return;
    text_ = text;
    if (onChange) onChange();
}

int SpinEdit::value() const {
    int result = 0;
    return parseWholeNumber(text_, result) ? result : minimum_;
}

int SpinEdit::clampedValue() const { return std::clamp(value(), minimum_, maximum_); }

void SpinEdit::setValue(int value) { setText(std::to_string(std::clamp(value, minimum_, maximum_))); }

void SpinEdit::focusLost() {
    const int read = value();
    // A value within the limits keeps its spelling: with limits 0 to 59, "007" stays, while "75"
    // becomes "59".
    if (read < minimum_ || read > maximum_) setValue(read);
}

// Read in a wider type so that a text at the int limits cannot overflow.
void SpinEdit::stepUp() { setValue(static_cast<int>(std::min<long long>(static_cast<long long>(value()) + 1, maximum_))); }

// Starting from a typed 75 with a maximum of 59, one step down computes 74 and setValue() writes
// 59.
void SpinEdit::stepDown() { setValue(static_cast<int>(std::max<long long>(static_cast<long long>(value()) - 1, minimum_))); }

void SpinEdit::step(int steps, EditPosition& position) {
    // The sign of steps lets only one of the two loops run. Steps beyond a limit write the same
    // text again and so raise no notification.
    for (int i = 0; i < steps; ++i) stepUp();
    for (int i = 0; i > steps; --i) stepDown();
    position = {text_.size(), 0};
}

KeyVerdict SpinEdit::typeCharacter(const std::string& typed, EditPosition& position) {
    return typeCharacter(typed.empty() ? '\0' : typed.front(), position);
}

void SpinEdit::deleteForward(EditPosition& position) {
    // The cursor is limited first, since the subtraction in the next line would wrap around if it
    // lay past the end.
    position.cursor = std::min(position.cursor, text_.size());
    position.selectionLength = std::min(position.selectionLength, text_.size() - position.cursor);
    if (position.cursor == text_.size()) return;
    std::size_t length = position.selectionLength;
    if (length == 0) {
        // One whole character.
        do {
            ++length;
        } while (position.cursor + length < text_.size() && isContinuationByte(text_[position.cursor + length]));
    }
    std::string edited = text_;
    edited.erase(position.cursor, length);
    position.selectionLength = 0;
    setText(edited);
    // An onChange handler may have put in a shorter text, so the cursor is checked again.
    position.cursor = std::min(position.cursor, text_.size());
}

KeyVerdict SpinEdit::typeCharacter(char character, EditPosition& position) {
    if (!acceptedByField(character)) return KeyVerdict::Beep;
    if (onKeyPress) onKeyPress(character);
    // Tested after the handler, which refuses a character by setting it to '\0'.
    if (character == '\0') return KeyVerdict::Discarded;

    position.cursor = std::min(position.cursor, text_.size());
    position.selectionLength = std::min(position.selectionLength, text_.size() - position.cursor);
    if (character == backspace) {
        std::size_t start = position.cursor;
        std::size_t length = position.selectionLength;
        // Without a selection, start walks back to the character's first byte: in "aé" with the
        // cursor at 3 it stops at 1, and two bytes go.
        if (length == 0 && start > 0) {
            // Back over one whole character.
            do {
                --start;
            } while (start > 0 && isContinuationByte(text_[start]));
            length = position.cursor - start;
        }
        if (length > 0) {
            std::string edited = text_;
            edited.erase(start, length);
            position = {start, 0};
            setText(edited);
            position.cursor = std::min(position.cursor, text_.size());
        }
        return KeyVerdict::Accepted;
    }
    if (static_cast<unsigned char>(character) < 32 || character == 127) {
        // Tab and the other control characters move focus or act on the
        // selection in the widget; they leave the text as it is.
        return KeyVerdict::Accepted;
    }
    return insert(std::string(1, character), position) ? KeyVerdict::Accepted : KeyVerdict::Discarded;
}

void SpinEdit::paste(const std::string& pasted, EditPosition& position) {
    position.cursor = std::min(position.cursor, text_.size());
    position.selectionLength = std::min(position.selectionLength, text_.size() - position.cursor);
    insert(pasted, position);
}

bool SpinEdit::insert(const std::string& piece, EditPosition& position) {
    // Counts the characters that remain once the selection is gone. With a maximum of 2 and the
    // text "59", typing over the full selection has room for 2, but without a selection there is
    // room for none.
    const std::size_t kept = characterCount(text_) - characterCount(text_.substr(position.cursor, position.selectionLength));
    // setText() does not check the length, so the text may already exceed the maximum; the
    // comparison keeps the unsigned subtraction from wrapping.
    const std::size_t room = maxLength_ > kept ? maxLength_ - kept : 0;
    const std::string fitting = firstCharacters(piece, room);
    // When nothing fits, the selected text stays too.
    if (fitting.empty()) return false;
    std::string edited = text_;
    edited.replace(position.cursor, position.selectionLength, fitting);
    position = {position.cursor + fitting.size(), 0};
    setText(edited);
    position.cursor = std::min(position.cursor, text_.size());
    return true;
}

bool parseWholeNumber(const std::string& text, int& result) {
    std::size_t index = 0;
    bool negative = false;
    if (index < text.size() && (text[index] == '+' || text[index] == '-')) {
        negative = text[index] == '-';
        ++index;
    }
    if (index == text.size()) return false;
    long long magnitude = 0;
    for (; index < text.size(); ++index) {
        const char digit = text[index];
        if (digit < '0' || digit > '9') return false;
        magnitude = magnitude * 10 + (digit - '0');
        // Checked at each digit, so a long text cannot overflow the wider type. One above INT_MAX
        // passes here because "-2147483648" is valid; the check after the loop refuses it without
        // the minus sign.
        if (magnitude > static_cast<long long>(INT_MAX) + 1) return false;
    }
    const long long signedValue = negative ? -magnitude : magnitude;
    if (signedValue > INT_MAX || signedValue < INT_MIN) return false;
    result = static_cast<int>(signedValue);
    return true;
}

}  // namespace nachtwerk
