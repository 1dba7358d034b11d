/*
 * Delivers a command's two texts to the standard handles, else to the parent's console, else to a
 * message box. Both entry points write through writeToConsole; its false result makes tellCaller
 * open the box, while tellCallerInConsole ignores it. An outcome without text is turned away
 * first, so it attaches no console and opens no box.
 */
#include "CallerOutput.h"

#include <windows.h>

#include "Win32MessageBoxes.h"
#include "WideText.h"

namespace nachtwerk {

namespace {

// GetFileType also returns FILE_TYPE_UNKNOWN when it fails, so an invalid handle counts as leading
// nowhere.
bool leadsSomewhere(HANDLE handle) {
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// A console takes UTF-16; a pipe or a file the UTF-8 bytes as they are.
void write(HANDLE handle, const std::string& text) {
    if (text.empty()) return;
    DWORD mode = 0;
    DWORD written = 0;
    if (GetConsoleMode(handle, &mode)) {
        const std::wstring wide = wideFromUtf8(text);
        WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    } else {
        WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    }
}

std::string withoutLastLineEnd(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

// Writes the outcome to the standard handles or the caller's console; false when there is neither.
bool writeToConsole(const CommandOutcome& outcome) {
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    if (!leadsSomewhere(output) && !leadsSomewhere(error) && AttachConsole(ATTACH_PARENT_PROCESS)) {
        // GetConsoleMode in write needs read access, hence GENERIC_READ for an output.
        output = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                             nullptr);
        error = output;
    }
    if (!leadsSomewhere(output) && !leadsSomewhere(error)) return false;
    // With only one stream usable, both texts go there, standard output first.
    write(leadsSomewhere(output) ? output : error, outcome.standardOutput);
    write(leadsSomewhere(error) ? error : output, outcome.standardError);
    return true;
}

}  // namespace

void tellCallerInConsole(const CommandOutcome& outcome) {
    if (!outcome.standardOutput.empty() || !outcome.standardError.empty()) writeToConsole(outcome);
}

int tellCaller(const CommandOutcome& outcome, const std::string& title) {
    if (outcome.standardOutput.empty() && outcome.standardError.empty()) return outcome.status;
    if (writeToConsole(outcome)) return outcome.status;
    Win32MessageBoxes boxes;
    // Only the end is trimmed: "a\n" and "b\n" become "a\nb", shown as an error because
    // standardError has text.
    const std::string text = withoutLastLineEnd(outcome.standardOutput + outcome.standardError);
    if (!outcome.standardError.empty()) {
        boxes.showError(title, text);
    } else {
        boxes.showMessage(title, text);
    }
    return outcome.status;
}

}  // namespace nachtwerk
