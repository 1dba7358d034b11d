/*
 * Stores the tooltip and picture index and raises a revision number when a change is taken over,
 * which lets a reader compare numbers instead of contents.
 */
#include "TrayIcon.h"

namespace nachtwerk {

namespace {

// The first characters of a UTF-8 text, never splitting one.
std::string firstCharacters(const std::string& text, std::size_t count) {
    std::size_t end = 0;
    for (std::size_t taken = 0; end < text.size() && taken < count; ++taken) {
        // The first byte and its 10xxxxxx followers count as one character: "é" is C3 A9.
        ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    }
    return text.substr(0, end);
}

}  // namespace

void TrayIcon::setHint(const std::string& hint) {
    if (hint == hint_) return;
    hint_ = firstCharacters(hint, maxHintLength);
    ++hintRevision_;
}

void TrayIcon::setImageIndex(int index) {
    imageIndex_ = index;
    ++imageRevision_;
}

}  // namespace nachtwerk
