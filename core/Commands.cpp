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

const char* const nothingToPostpone = "Es ist kein Zeitpunkt gestartet, der sich verschieben lie\xC3\x9F" "e.";
const char* const idleHint = "Nachtwerk nicht aktiv";

// Each text the caller prints ends its last line.
CommandOutcome withLineEnds(CommandOutcome outcome) {
    for (std::string* text : {&outcome.standardOutput, &outcome.standardError}) {
        if (!text->empty() && text->back() != '\n') *text += '\n';
    }
    return outcome;
}

// The steps after arming: what the window shows, the status, the texts' last lines.
void finishCommand(TMainForm& form, const CommandRequest& request, CommandOutcome outcome, const CommandDone& done) {
    const bool command = request.stop || request.postponeMinutes || request.start || request.status;
    // Values alone, or a start that armed nothing: the window shows them.
    if ((!command && !request.values.empty()) || (request.start && !form.armed())) {
        form.window.visible = true;
        ++form.window.activationRequests;
    }
    if (request.status) {
        outcome.standardOutput = form.abfTrayIcon.hint();
        if (!form.armed() && outcome.status == commandDone) outcome.status = commandNotArmed;
    }
    done(withLineEnds(outcome));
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

void carryOut(TMainForm& form, const CommandRequest& request, const CommandDone& done) {
    // A past moment is refused before anything changes: a running schedule
    // keeps its values, and nothing is saved.
    if (request.start && !request.toldInWindow && form.momentPast(request.values)) {
        CommandOutcome refused{commandNotArmed, request.status ? form.abfTrayIcon.hint() : "",
                               "Die Zeit liegt in der Vergangenheit."};
        done(withLineEnds(refused));
        return;
    }
    CommandOutcome outcome;
    try {
        form.applyRequest(request.values);
        if (request.stop) form.btStopClick();
        if (request.postponeMinutes && !form.postpone(*request.postponeMinutes)) {
            outcome.status = commandNotArmed;
            outcome.standardError = nothingToPostpone;
        }
    } catch (const std::exception& error) {
        outcome.status = commandNotArmed;
        outcome.standardError = withFullStop(error.what());
        finishCommand(form, request, outcome, done);
        return;
    }
    if (!request.start) {
        finishCommand(form, request, outcome, done);
        return;
    }
    // Finished once the arming is decided, which for a power action waits for the system.
    // Told in the window, an error of arming goes on to the dispatcher after that.
    form.armForCommand(request.toldInWindow, [&form, request, outcome, done](bool armed, const std::string& messages) {
        CommandOutcome decided = outcome;
        decided.standardError += messages;
        if (!armed && decided.status == commandDone) decided.status = commandNotArmed;
        finishCommand(form, request, decided, done);
    });
}

CommandOutcome carryOutWithNothingRunning(const CommandRequest& request) {
    CommandOutcome outcome;
    if (request.postponeMinutes) {
        outcome.status = commandNotArmed;
        outcome.standardError = nothingToPostpone;
    }
    if (request.status) {
        outcome.status = commandNotArmed;
        outcome.standardOutput = idleHint;
    }
    return withLineEnds(outcome);
}

}  // namespace nachtwerk
