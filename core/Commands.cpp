#include "Commands.h"

#include "Errors.h"
#include "EventDispatcher.h"
#include "FileMessages.h"
#include "MainForm.h"
#include "SpinEdit.h"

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

const char* const armedValuesRefused =
    "Ein Zeitpunkt l\xC3\xA4uft; Angaben ohne --start \xC3\xA4ndern ihn nicht. Zum \xC3\x84ndern: "
    "nachtwerk --stop, oder die Angaben mit --start.";

// The action as the status during the warning names it.
const char* actionName(ExpiryAction action) {
    switch (action) {
        case ExpiryAction::Ausschalten: return "Ausschalten";
        case ExpiryAction::Standby: return "Standby";
        case ExpiryAction::Ruhezustand: return "Ruhezustand";
        case ExpiryAction::Wecker: return "Wecker";
        case ExpiryAction::Programm: return "Programmstart";
    }
    return "";
}

std::string statusText(const TMainForm& form) {
    if (!form.warningCounting()) return form.abfTrayIcon.hint();
    const int seconds = form.warningSecondsLeft();
    return std::string(actionName(form.expiryAction())) + " in " + std::to_string(seconds) +
           (seconds == 1 ? " Sekunde" : " Sekunden");
}

bool pendingAction(const TMainForm& form) { return form.armed() || form.warningCounting(); }

// The steps after arming: what the window shows, the status, the texts' last lines.
void finishCommand(TMainForm& form, const CommandRequest& request, CommandOutcome outcome, const CommandDone& done) {
    const bool command = request.stop || request.postponeMinutes || request.start || request.status;
    // From the command line, values alone or a start that armed nothing: the window shows them.
    const bool commandLine = request.source == CommandSource::CommandLine || request.source == CommandSource::HandedOver;
    if (commandLine && ((!command && !request.values.empty()) || (request.start && !form.armed()))) {
        form.ffnen1Click();
    }
    if (request.show) {
        if (form.warningCounting()) {
            form.showWarning();
        } else {
            form.ffnen1Click();
        }
    }
    if (request.status) {
        outcome.standardOutput = statusText(form);
        if (!pendingAction(form) && outcome.status == commandDone) outcome.status = commandNotArmed;
    }
    if (done) done(withLineEnds(outcome));
}

// A refusal: told in a box or to the caller; nothing changed.
void refuse(TMainForm& form, const CommandRequest& request, const std::string& message, const CommandDone& done) {
    CommandOutcome refused{commandNotArmed, "", ""};
    if (request.toldInBoxes()) {
        form.tellInBox(message);
    } else {
        refused.standardError = withFullStop(message);
    }
    if (request.status) refused.standardOutput = statusText(form);
    // The program's own start that armed nothing shows the window, as a start from the window would.
    if (request.start && request.source == CommandSource::CommandLine) form.ffnen1Click();
    if (done) done(withLineEnds(refused));
}

CommandRequest fromSource(CommandSource source) {
    CommandRequest request;
    request.source = source;
    return request;
}

}  // namespace

CommandRequest CommandRequest::arm(CommandSource source) {
    CommandRequest request = fromSource(source);
    request.start = true;
    return request;
}

CommandRequest CommandRequest::stopping(CommandSource source) {
    CommandRequest request = fromSource(source);
    request.stop = true;
    return request;
}

CommandRequest CommandRequest::postponing(int minutes, CommandSource source) {
    CommandRequest request = fromSource(source);
    request.postponeMinutes = minutes;
    return request;
}

CommandRequest CommandRequest::showing(CommandSource source) {
    CommandRequest request = fromSource(source);
    request.show = true;
    return request;
}

ProgramState programState(const TMainForm& form) {
    if (form.inStartupLoad) return ProgramState::StartupBox;
    if (form.warningCounting()) return ProgramState::Warning;
    return form.armed() ? ProgramState::Armed : ProgramState::Idle;
}

void carryOut(TMainForm& form, const CommandRequest& request, const CommandDone& done) {
    const bool fromCommandLine =
        request.source == CommandSource::CommandLine || request.source == CommandSource::HandedOver;
    // Values without a start leave a running schedule, and the warning, as they are.
    if (!request.values.empty() && !request.start && !request.stop && pendingAction(form)) {
        refuse(form, request, armedValuesRefused, done);
        return;
    }
    // A sound or program the action cannot use is refused from the command line before anything changes.
    if (request.start && fromCommandLine) {
        if (const std::optional<ActionFile> file = form.unusableActionFile(request.values)) {
            refuse(form, request, unusableFileText(*file), done);
            return;
        }
    }
    CommandOutcome outcome;
    const auto failed = [&](const std::exception& error) {
        // Told in boxes, the error goes on to the dispatcher.
        if (request.toldInBoxes()) throw;
        outcome.status = commandNotArmed;
        outcome.standardError += withFullStop(error.what());
    };
    const bool warning = form.warningCounting();
    if (warning && (request.start || request.stop || request.postponeMinutes)) {
        try {
            form.cancelWarning();
        } catch (const std::exception& error) {
            failed(error);
        }
        if (request.postponeMinutes && !request.start) {
            if (!request.stillWanted || request.stillWanted()) form.armIn(*request.postponeMinutes);
            finishCommand(form, request, outcome, done);
            return;
        }
    }
    // A past moment from the command line is refused before anything changes:
    // a running schedule keeps its values, and nothing is saved.
    if (request.start && fromCommandLine && form.momentPast(request.values)) {
        if (request.stop) form.btStopClick();
        refuse(form, request, "Die Zeit liegt in der Vergangenheit", done);
        return;
    }
    try {
        if (request.stop) form.btStopClick();
        form.applyRequest(request.values);
        if (request.postponeMinutes && !warning && !form.postpone(*request.postponeMinutes)) {
            outcome.status = commandNotArmed;
            if (request.toldInBoxes()) {
                form.tellInBox(nothingToPostpone);
            } else {
                outcome.standardError = nothingToPostpone;
            }
        }
    } catch (const std::exception& error) {
        failed(error);
        finishCommand(form, request, outcome, done);
        return;
    }
    if (!request.start) {
        finishCommand(form, request, outcome, done);
        return;
    }
    // Finished once the arming is decided, which for a power action waits for the system.
    // Told in boxes, an error of arming goes on to the dispatcher after that.
    form.armForCommand(request.toldInBoxes(), request.stillWanted,
                       [&form, request, outcome, done](bool armed, const std::string& messages) {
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
