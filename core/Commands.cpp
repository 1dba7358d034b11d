#include "Commands.h"

#include <cctype>

#include "Errors.h"
#include "EventDispatcher.h"
#include "MainForm.h"

namespace nachtwerk {

namespace {

const char* const openQuote = "\xE2\x80\x9E";   // „
const char* const closeQuote = "\xE2\x80\x9C";  // “

std::string quoted(const std::string& text) { return openQuote + text + closeQuote; }

// Digits only, one to maxDigits of them, as a number.
bool digits(const std::string& text, std::size_t maxDigits, int& value) {
    if (text.empty() || text.size() > maxDigits) return false;
    value = 0;
    for (const char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

void finishLine(std::string& text) {
    if (!text.empty() && text.back() != '\n') text += '\n';
}

}  // namespace

int minutesValue(const std::string& text) {
    int value = 0;
    if (!digits(text, 4, value) || value < 1 || value > 1439) {
        throw NachtwerkError("Ung\xC3\xBCltige Minutenzahl " + quoted(text) +
                             ": erlaubt sind ganze Minuten von 1 bis 1439");
    }
    return value;
}

void clockTimeValue(const std::string& text, int& hour, int& minute) {
    const std::size_t colon = text.find(':');
    const bool read = colon != std::string::npos && digits(text.substr(0, colon), 2, hour) &&
                      colon + 3 == text.size() && digits(text.substr(colon + 1), 2, minute);
    if (!read || hour > 23 || minute > 59) {
        throw NachtwerkError("Ung\xC3\xBCltige Uhrzeit " + quoted(text) + ": erwartet wird SS:MM, etwa 23:30");
    }
}

CalendarDay dateValue(const std::string& text) {
    CalendarDay day;
    const bool read = text.size() == 10 && text[2] == '.' && text[5] == '.' && digits(text.substr(0, 2), 2, day.day) &&
                      digits(text.substr(3, 2), 2, day.month) && digits(text.substr(6, 4), 4, day.year);
    // A day that does not exist (31.02.) comes back from the calendar as another one.
    const bool exists = read && day.month >= 1 && day.month <= 12 && day.day >= 1 && day.year >= 1 &&
                        shortDateText(dayFromNumber(dayNumber(day))) == text;
    if (!exists) {
        throw NachtwerkError("Ung\xC3\xBCltiges Datum " + quoted(text) + ": erwartet wird TT.MM.JJJJ, etwa 24.12.2026");
    }
    return day;
}

CommandOutcome carryOut(TMainForm& form, const CommandRequest& request) {
    CommandOutcome outcome;
    try {
        form.applyRequest(request.values);
        if (request.stop) form.btStopClick();
        if (request.postponeMinutes && !form.postpone(*request.postponeMinutes)) {
            outcome.status = commandNotArmed;
            outcome.standardError = "Es ist kein Zeitpunkt gestartet, der sich verschieben lie\xC3\x9F" "e.";
        }
        if (request.start) {
            if (form.momentPast()) {
                // The check of OK, told to the caller: nothing is armed or saved.
                outcome.status = commandNotArmed;
                outcome.standardError = "Die Zeit liegt in der Vergangenheit.";
            } else {
                form.btOKClick();
                if (!form.armed()) outcome.status = commandNotArmed;
            }
        }
        const bool command = request.stop || request.postponeMinutes || request.start || request.status;
        // Values alone, or a start that armed nothing: the window shows them for a correction.
        if ((!command && !request.values.empty()) || (request.start && !form.armed())) {
            form.window.visible = true;
            ++form.window.activationRequests;
        }
    } catch (const std::exception& error) {
        outcome.status = commandNotArmed;
        outcome.standardError = withFullStop(error.what());
    }
    if (request.status) {
        outcome.standardOutput = form.abfTrayIcon.hint();
        if (!form.armed() && outcome.status == commandDone) outcome.status = commandNotArmed;
    }
    finishLine(outcome.standardOutput);
    finishLine(outcome.standardError);
    return outcome;
}

}  // namespace nachtwerk
