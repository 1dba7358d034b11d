#include "Commands.h"

#include "Errors.h"
#include "EventDispatcher.h"
#include "FileMessages.h"
#include "MainForm.h"

namespace nachtwerk {

namespace {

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

void carryOut(TMainForm& form, const CommandRequest& request, const CommandDone& done) {
    // A past moment is refused before anything changes: a running schedule
    // keeps its values, and nothing is saved.
    if (request.start && !request.toldInWindow && form.momentPast(request.values)) {
        CommandOutcome refused{commandNotArmed, request.status ? form.abfTrayIcon.hint() : "",
                               "Die Zeit liegt in der Vergangenheit."};
        done(withLineEnds(refused));
        return;
    }
    // So is a sound or program the action cannot use.
    if (request.start && !request.toldInWindow) {
        if (const std::optional<ActionFile> file = form.unusableActionFile(request.values)) {
            CommandOutcome refused{commandNotArmed, request.status ? form.abfTrayIcon.hint() : "",
                                   unusableFileText(*file)};
            done(withLineEnds(refused));
            return;
        }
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
