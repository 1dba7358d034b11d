/*
 * Builds the German messages for power actions that cannot be done, need a password or have
 * failed. powerActionOf sorts out which expiry actions are power requests at all; the text
 * functions take the wording for an action from wordsFor and put it into fixed sentences.
 * failureText joins up to three parts: what failed, why, and the system's own message.
 */
#include "PowerMessages.h"

namespace nachtwerk {

namespace {

// German needs the noun in two cases: subject opens a sentence, so its article is capitalized;
// object is the accusative, as in "den Standby-Modus", and stands inside one.
struct ActionWords {
    const char* subject;  // "Der Ruhezustand ist ..."
    const char* object;   // "... für den Ruhezustand ..."
    const char* failed;   // the first line of a failure
};

ActionWords wordsFor(PowerAction action) {
    switch (action) {
        case PowerAction::PowerOff:
            return {"Das Ausschalten", "das Ausschalten", "Der Computer konnte nicht ausgeschaltet werden."};
        case PowerAction::Suspend:
            return {"Der Standby-Modus", "den Standby-Modus",
                    "Der Computer konnte nicht in den Standby-Modus versetzt werden."};
        case PowerAction::Hibernate:
            return {"Der Ruhezustand", "den Ruhezustand",
                    "Der Computer konnte nicht in den Ruhezustand versetzt werden."};
    }
    // Reached only by a value outside the enumeration; empty texts rather than null keep the
    // callers' std::string conversions valid.
    return {"", "", ""};
}

// One line per program follows the heading, with a reason only if there is one: who "Editor" and
// why "Speichert" become "Editor: Speichert".
std::string blockersText(const PowerOutcome& outcome) {
    std::string text = outcome.blockers.size() == 1 ? "Dieses Programm verhindert es zurzeit:"
                                                    : "Diese Programme verhindern es zurzeit:";
    for (const PowerBlocker& blocker : outcome.blockers) {
        text += "\n" + blocker.who;
        if (!blocker.why.empty()) text += ": " + blocker.why;
    }
    return text;
}

std::string whyText(PowerAction action, const PowerOutcome& outcome) {
    switch (outcome.failure) {
        case PowerFailure::Refused: return "Das System hat die Anforderung abgelehnt.";
        case PowerFailure::NotPermitted: return "Das System erlaubt es diesem Benutzer nicht.";
        case PowerFailure::NeedsAuthorization:
            return "Das System verlangt daf\xC3\xBCr ein Passwort, zum Beispiel weil noch ein anderer Benutzer "
                   "angemeldet ist.";
        case PowerFailure::Blocked: return blockersText(outcome);
        case PowerFailure::NotAvailable:
            return std::string(wordsFor(action).subject) + " ist auf diesem Computer nicht verf\xC3\xBCgbar.";
        case PowerFailure::NoAnswer: return "Das System hat nicht rechtzeitig geantwortet.";
        case PowerFailure::NoService: return "Der Energiedienst des Systems ist nicht erreichbar.";
    }
    return {};
}

}  // namespace

// The alarm and the program make no power request, so they give no value; check the result before
// using it.
std::optional<PowerAction> powerActionOf(ExpiryAction action) {
    switch (action) {
        case ExpiryAction::Ausschalten: return PowerAction::PowerOff;
        case ExpiryAction::Standby: return PowerAction::Suspend;
        case ExpiryAction::Ruhezustand: return PowerAction::Hibernate;
        case ExpiryAction::Wecker:
        case ExpiryAction::Programm: break;
    }
    return std::nullopt;
}

// Anything but NotPermitted reads as not available, so call this only for an availability that
// rules the action out.
std::string unavailableText(PowerAction action, PowerAvailability availability) {
    const std::string subject = wordsFor(action).subject;
    if (availability == PowerAvailability::NotPermitted) return subject + " ist f\xC3\xBCr diesen Benutzer nicht erlaubt.";
    return subject + " ist auf diesem Computer nicht verf\xC3\xBCgbar.";
}

std::string authorizationWarningText(PowerAction action) {
    const std::string object = wordsFor(action).object;
    return "Der Zeitplan l\xC3\xA4uft, aber das System verlangt f\xC3\xBCr " + object +
           " zurzeit ein Passwort, zum Beispiel weil noch ein anderer Benutzer angemeldet ist. "
           "\xC3\x84ndert sich daran bis zum Zeitpunkt nichts, lehnt das System " + object + " ab.";
}

// Hibernate with Refused and the reason "busy" gives the failed line, a blank line, the refusal
// and, after another blank line, "Meldung des Systems: busy".
std::string failureText(PowerAction action, const PowerOutcome& outcome) {
    // Unanswered is not refused: the system may still carry the request out.
    std::string text = outcome.failure == PowerFailure::NoAnswer
                           ? "Das System hat auf die Anforderung noch nicht geantwortet.\n\n" +
                                 std::string(wordsFor(action).subject) + " kann also noch geschehen."
                           : std::string(wordsFor(action).failed) + "\n\n" + whyText(action, outcome);
    if (!outcome.reason.empty()) text += "\n\nMeldung des Systems: " + outcome.reason;
    return text;
}

}  // namespace nachtwerk
