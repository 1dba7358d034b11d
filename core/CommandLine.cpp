/*
 * Turns the words of a command line into a CommandLine and answers help, version and errors by
 * itself. The words are first split into options with raw values by one table, which also produces
 * the help text. Then the combinations are checked and the values converted into the request. Each
 * step reports a problem by throwing a NachtwerkError, which readCommandLine turns into the error
 * text, so a caller sees either a fully read request or an error.
 */
#include "CommandLine.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "Errors.h"
#include "EventDispatcher.h"
#include "FileSystem.h"
#include "ProfileFile.h"
#include "Utf8.h"

namespace nachtwerk {

namespace {

// How an option takes its value.
enum class Value {
    None,
    Required,     // the next word, whatever it is
    Optional,     // the next word unless it is an option: --wecker [DATEI]
    DateAndTime,  // one word, or a day and a time as two: --zeit [TT.MM.JJJJ] HH:MM
};

// valueName appears in the help and in the message for a missing value; an empty one adds nothing
// to the help line.
struct Option {
    const char* name;
    const char* shortName;  // or empty
    Value value;
    const char* valueName;
    const char* description;
};

// The order here is the order of the help. readValues looks options up by the same long names, so
// a new option needs a row here and its reading there.
const Option options[] = {
    {"aus", "", Value::None, "", "Den Computer ausschalten"},
    {"standby", "", Value::None, "", "Den Computer in den Standby-Modus versetzen"},
    {"ruhezustand", "", Value::None, "", "Den Computer in den Ruhezustand versetzen"},
    {"wecker", "", Value::Optional, "[DATEI]", "Den Wecker klingeln lassen, mit DATEI als Sound (sonst dem gew\xC3\xA4hlten)"},
    {"programm", "", Value::Required, "DATEI", "Das Programm DATEI starten"},
    {"countdown", "", Value::Required, "MINUTEN", "In MINUTEN Minuten (1 bis 1439)"},
    {"zeit", "", Value::DateAndTime, "[TT.MM.JJJJ] HH:MM", "Am Tag TT.MM.JJJJ (sonst heute) um HH:MM Uhr"},
    {"taeglich", "", Value::Required, "HH:MM", "T\xC3\xA4glich, wenn die Uhr HH:MM zeigt"},
    {"start", "", Value::None, "", "Starten, was eingestellt ist (die Angaben, sonst die gespeicherten)"},
    {"stop", "", Value::None, "", "Den laufenden Zeitpunkt anhalten"},
    {"spaeter", "", Value::Required, "MINUTEN", "Den laufenden Zeitpunkt um MINUTEN Minuten verschieben (1 bis 1439)"},
    {"status", "", Value::None, "", "Den Stand ausgeben; Status 0, wenn ein Zeitpunkt l\xC3\xA4uft, sonst 1"},
    {"help", "h", Value::None, "", "Diese Hilfe zeigen"},
    {"version", "v", Value::None, "", "Die Version zeigen"},
};

const char* const openQuote = "\xE2\x80\x9E";   // „
const char* const closeQuote = "\xE2\x80\x9C";  // “

std::string quoted(const std::string& text) { return openQuote + text + closeQuote; }

// A name as the user would write it: one dash for one letter, else two.
std::string dashed(const std::string& name) { return (name.size() == 1 ? "-" : "--") + name; }

// Ignores how many dashes were written, so --h finds help as -h does. The test for an empty
// shortName matters: without it, a word such as --=5, whose name is empty, would match the first
// row.
const Option* findOption(const std::string& name) {
    for (const Option& option : options) {
        if (name == option.name || (*option.shortName && name == option.shortName)) return &option;
    }
    return nullptr;
}

bool startsWith(const std::string& text, const std::string& start) { return text.compare(0, start.size(), start) == 0; }
// A file whose name begins with a dash is therefore not picked up as the next word of --wecker; it
// has to be written as --wecker=-ton.wav.
bool looksLikeValue(const std::string& word) { return !startsWith(word, "-"); }
// Only decides whether a word is taken as the day of --zeit; dateValue judges later whether it is
// a real date.
bool looksLikeDate(const std::string& word) { return std::count(word.begin(), word.end(), '.') == 2; }

// Digits only, one to maxDigits of them, as a number.
bool digits(const std::string& text, std::size_t maxDigits, int& value) {
    // The length limit also keeps the sum within an int: callers allow at most 4 digits, so 9999
    // is the largest result. When a later character is no digit, value keeps what was read so far.
    if (text.empty() || text.size() > maxDigits) return false;
    value = 0;
    for (const char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

bool isUtf8(const std::string& text) { return validUtf8(text) == text; }

// The options given, each with the values it was given, in order.
using GivenOptions = std::map<std::string, std::vector<std::string>>;

// Splits the words into options and their values; throws for an unknown
// option, a value missing or given where none is taken, and a word that is
// no option.
GivenOptions splitWords(const std::vector<std::string>& words) {
    GivenOptions given;
    // Kept until all words are read, so that an unknown option or a missing value further on is
    // reported in preference to the stray word. Only the first stray word is remembered.
    std::optional<std::string> unexpected;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word == "--") {
            // No option takes words after "--", so a word there is unexpected, while a "--" at the
            // very end is harmless.
            if (i + 1 < words.size() && !unexpected) unexpected = words[i + 1];
            break;
        }
        if (!startsWith(word, "-") || word == "-") {
            if (!unexpected) unexpected = word;
            continue;
        }
        const std::string body = word.substr(startsWith(word, "--") ? 2 : 1);
        const std::size_t equals = body.find('=');
        const std::string name = body.substr(0, equals);
        const Option* option = findOption(name);
        if (!option) throw NachtwerkError("Unbekannte Option " + quoted(validUtf8(dashed(name))));
        std::optional<std::string> value;
        // An empty text after "=" still counts as a given value: --countdown= does not take the
        // next word and fails later in minutesValue.
        if (equals != std::string::npos) value = body.substr(equals + 1);
        const bool hasNext = i + 1 < words.size();
        switch (option->value) {
            case Value::None:
                if (value) throw NachtwerkError("Die Option " + quoted(dashed(name)) + " nimmt keinen Wert");
                break;
            case Value::Optional:
                // For --wecker --start the next word is an option, so an empty value is stored and
                // --start is read in the next round.
                if (!value) value = hasNext && looksLikeValue(words[i + 1]) ? words[++i] : std::string();
                break;
            case Value::DateAndTime:
                // Joins two words into one value: --zeit 24.12.2026 23:30 becomes "24.12.2026
                // 23:30" and both words are skipped. Anything else falls through to the one-word
                // case, so --zeit 23:30 takes just the time. After --zeit=24.12.2026 a separate
                // 23:30 is not joined and ends as an unexpected word.
                if (!value && i + 2 < words.size() && looksLikeDate(words[i + 1]) &&
                    words[i + 2].find(':') != std::string::npos && looksLikeValue(words[i + 2])) {
                    value = words[i + 1] + ' ' + words[i + 2];
                    i += 2;
                }
                [[fallthrough]];
            case Value::Required:
                if (!value && !hasNext) {
                    throw NachtwerkError("Der Option " + quoted(dashed(name)) + " fehlt ihr Wert " + option->valueName);
                }
                // Takes the next word even if it starts with a dash: --countdown --start reads
                // "--start" as the minutes, which minutesValue then refuses.
                if (!value) value = words[++i];
                break;
        }
        // Stored under the long name, so -h and --help share one entry. Repeated options append,
        // which lets readValues notice a second --zeit.
        given[option->name].push_back(value.value_or(""));
    }
    if (unexpected) throw NachtwerkError("Unerwartete Angabe " + quoted(validUtf8(*unexpected)));
    return given;
}

// A file given for the alarm or the program: the full path of a regular file that is there.
std::string existingFile(const std::string& name, const std::string& workingDirectory) {
    const std::string path = pathIn(workingDirectory, name);
    const std::string fullPath = lexicallyNormalPath(path);
    // The settings keep paths as text: a name of other bytes would read back as another file.
    if (!isUtf8(fullPath)) {
        throw NachtwerkError("Der Pfad " + quoted(validUtf8(fullPath)) +
                             " ist kein UTF-8 und l\xC3\xA4sst sich nicht in den Einstellungen speichern");
    }
    if (!ProfileFile::holdsValue(fullPath)) throw unsavablePath(fullPath);
    const PathKind kind = pathKind(path);
    // A name that ends in a separator names a folder, even where the system would open the file.
    if (fileNameOfPath(path).empty() || kind == PathKind::Missing) {
        throw NachtwerkError("Die Datei " + quoted(name) + " gibt es nicht");
    }
    if (kind == PathKind::Folder) throw NachtwerkError(quoted(name) + " ist ein Ordner, keine Datei");
    // What is left here is neither missing nor a folder, such as a device or a pipe.
    if (kind != PathKind::RegularFile) {
        throw NachtwerkError(quoted(name) + " ist keine gew\xC3\xB6hnliche Datei");
    }
    return fullPath;
}

// Checks run before the request's flags are set, and the first one that fails throws. The line may
// then be half filled; readCommandLine throws that part away.
void readValues(const GivenOptions& given, const std::string& workingDirectory, CommandLine& line) {
    const auto isSet = [&given](const char* name) { return given.count(name) > 0; };
    // The last value wins when an option is repeated. The option must be present, as at() throws
    // otherwise, so callers ask isSet first.
    const auto value = [&given](const char* name) { return given.at(name).back(); };
    ScheduleRequest& values = line.request.values;

    const std::pair<const char*, ExpiryAction> actionOptions[] = {{"aus", ExpiryAction::Ausschalten},
                                                                  {"standby", ExpiryAction::Standby},
                                                                  {"ruhezustand", ExpiryAction::Ruhezustand},
                                                                  {"wecker", ExpiryAction::Wecker},
                                                                  {"programm", ExpiryAction::Programm}};
    // Counts different actions, not words: --aus --aus is one action, --aus --standby is two and
    // is refused.
    int actions = 0;
    for (const auto& [name, action] : actionOptions) {
        if (!isSet(name)) continue;
        ++actions;
        values.action = action;
    }
    if (actions > 1) {
        throw NachtwerkError("Nur eine Aktion ist m\xC3\xB6glich: --aus, --standby, --ruhezustand, --wecker oder --programm");
    }
    // A --wecker without a file sets the action alone and leaves values.file untouched.
    if (isSet("wecker") && !value("wecker").empty()) values.file = existingFile(value("wecker"), workingDirectory);
    if (isSet("programm")) values.file = existingFile(value("programm"), workingDirectory);

    if (int(isSet("countdown")) + int(isSet("zeit")) + int(isSet("taeglich")) > 1) {
        throw NachtwerkError("Nur eine Art des Zeitpunkts ist m\xC3\xB6glich: --countdown, --zeit oder --taeglich");
    }
    // These four carry a moment or a shift, where two values would contradict each other.
    // Repeating a flag such as --start changes nothing, and of several files for one action the
    // last counts.
    for (const char* name : {"countdown", "zeit", "taeglich", "spaeter"}) {
        if (isSet(name) && given.at(name).size() > 1) {
            throw NachtwerkError("Die Option " + quoted(dashed(name)) + " ist mehrmals angegeben");
        }
    }
    if (isSet("start") && isSet("stop")) {
        throw NachtwerkError("--start und --stop schlie\xC3\x9F" "en einander aus: --stop h\xC3\xA4lt an, --start startet");
    }
    if (isSet("countdown")) {
        values.mode = ScheduleMode::Countdown;
        values.countdownMinutes = minutesValue(value("countdown"));
    }
    if (isSet("taeglich") || isSet("zeit")) {
        const bool daily = isSet("taeglich");
        std::string moment = value(daily ? "taeglich" : "zeit");
        values.mode = daily ? ScheduleMode::Taeglich : ScheduleMode::Zeit;
        const std::size_t space = moment.find(' ');
        // Splits "24.12.2026 23:30" into the day and "23:30"; without a space values.day stays as
        // it was. A leading space is not split off, so " 23:30" reaches clockTimeValue whole and
        // is refused. For --taeglich nothing is split, so a date there is refused too.
        if (!daily && space != std::string::npos && space > 0) {
            values.day = dateValue(moment.substr(0, space));
            moment = moment.substr(space + 1);
        }
        int hour = 0, minute = 0;
        clockTimeValue(moment, hour, minute);
        values.hour = hour;
        values.minute = minute;
    }
    if (isSet("spaeter")) line.request.postponeMinutes = minutesValue(value("spaeter"));
    line.request.start = isSet("start");
    line.request.stop = isSet("stop");
    line.request.status = isSet("status");
    line.help = isSet("help");
    line.version = isSet("version");
}

}  // namespace

// postponeMinutes counts as soon as it is set. Help and version are no commands;
// answerWithoutProgram deals with them.
bool CommandLine::hasCommand() const {
    return !request.values.empty() || request.start || request.stop || request.status || request.postponeMinutes;
}

// Stopping, postponing and asking for the status are left out: with nothing running,
// carryOutWithNothingRunning can answer them.
bool CommandLine::startsProgram() const { return !request.values.empty() || request.start; }

CommandLine readCommandLine(const std::vector<std::string>& arguments, const std::string& workingDirectory) {
    CommandLine line;
    try {
        readValues(splitWords(arguments), workingDirectory, line);
    } catch (const NachtwerkError& error) {
        // Starts again from an empty line, so that values read before the error cannot be carried
        // out: hasCommand is false for a bad line.
        line = CommandLine{};
        line.error = error.what();
    }
    return line;
}

std::optional<CommandOutcome> answerWithoutProgram(const CommandLine& line) {
    CommandOutcome outcome;
    // The error comes first, so --help beside a bad option reports the error and prints no help.
    // Between help and version, help wins.
    if (!line.error.empty()) {
        outcome.status = commandBadArguments;
        outcome.standardError = "nachtwerk: " + withFullStop(line.error) + "\nMehr mit: nachtwerk --help\n";
    } else if (line.help) {
        outcome.standardOutput = commandLineHelp();
    } else if (line.version) {
        outcome.standardOutput = versionText();
    } else {
        return std::nullopt;
    }
    return outcome;
}

std::string commandLineHelp() {
    std::string help =
        "Aufruf: nachtwerk [Optionen]\n"
        "Schaltet den Computer zu einem gew\xC3\xA4hlten Zeitpunkt aus, versetzt ihn in den Standby-Modus\n"
        "oder den Ruhezustand, l\xC3\xA4sst den Wecker klingeln oder startet ein Programm. Ohne Optionen\n"
        "\xC3\xB6" "ffnet sich das Fenster; l\xC3\xA4uft Nachtwerk schon, geht ein Befehl an das laufende Programm.\n"
        "Angaben ohne --start \xC3\xA4ndern einen laufenden Zeitpunkt nicht; w\xC3\xA4hrend der Warnung\n"
        "bricht --start, --stop oder --spaeter sie zuerst ab.\n\n"
        "Optionen:\n";
    // Shorter left parts are padded to this width. The longest now is --zeit with its value, 25
    // characters; one over 28 would not be cut but would push its description to the right. The
    // padding counts bytes, which fits while names and value names are ASCII.
    constexpr std::size_t leftWidth = 28;
    for (const Option& option : options) {
        std::string left = *option.shortName ? dashed(option.shortName) + ", " + dashed(option.name) : dashed(option.name);
        if (*option.valueName) left += std::string(" ") + option.valueName;
        if (left.size() < leftWidth) left.resize(leftWidth, ' ');
        help += "  " + left + "  " + option.description + "\n";
    }
    help +=
        "\nBeispiele:\n"
        "  nachtwerk --countdown 30 --aus --start\n"
        "  nachtwerk --zeit 24.12.2026 23:30 --standby --start\n"
        "  nachtwerk --status\n\n"
        "Exit-Status: 0 erledigt, 1 kein Zeitpunkt l\xC3\xA4uft, er lie\xC3\x9F sich nicht starten oder der\n"
        "Befehl wurde nicht ausgef\xC3\xBChrt, 2 ung\xC3\xBCltige Befehlszeile (dann wird nichts ge\xC3\xA4ndert),\n"
        "3 Nachtwerk l\xC3\xA4uft, antwortet aber nicht.\n";
    return help;
}

// The literals are joined by the compiler, so NACHTWERK_VERSION has to be a macro that expands to
// a string literal.
std::string versionText() { return "Nachtwerk " NACHTWERK_VERSION "\n"; }

int minutesValue(const std::string& text) {
    int value = 0;
    // 1439 is one minute less than a day (24 * 60 - 1). Signs and spaces are refused as
    // non-digits, while leading zeros pass: "0030" gives 30.
    if (!digits(text, 4, value) || value < 1 || value > 1439) {
        throw NachtwerkError("Ung\xC3\xBCltige Minutenzahl " + quoted(validUtf8(text)) +
                             ": erlaubt sind ganze Minuten von 1 bis 1439");
    }
    return value;
}

void clockTimeValue(const std::string& text, int& hour, int& minute) {
    const std::size_t colon = text.find(':');
    // The hour may have one or two digits, but the minute needs exactly two: "7:05" gives 7 and 5,
    // "7:5" is refused. The ranges are checked after reading, so hour and minute may already be
    // overwritten when this throws.
    const bool read = colon != std::string::npos && digits(text.substr(0, colon), 2, hour) &&
                      colon + 3 == text.size() && digits(text.substr(colon + 1), 2, minute);
    if (!read || hour > 23 || minute > 59) {
        throw NachtwerkError("Ung\xC3\xBCltige Uhrzeit " + quoted(validUtf8(text)) + ": erwartet wird HH:MM, etwa 23:30");
    }
}

CalendarDay dateValue(const std::string& text) {
    CalendarDay day;
    // The fixed length and dot positions demand leading zeros: "1.2.2026" is refused, "01.02.2026"
    // is read. The month is checked before the calendar is asked, and the round trip through the
    // day number must give back exactly the same text.
    const bool read = text.size() == 10 && text[2] == '.' && text[5] == '.' && digits(text.substr(0, 2), 2, day.day) &&
                      digits(text.substr(3, 2), 2, day.month) && digits(text.substr(6, 4), 4, day.year);
    // A day that does not exist (31.02.) comes back from the calendar as another one.
    const bool exists = read && day.month >= 1 && day.month <= 12 && day.day >= 1 && day.year >= 1 &&
                        shortDateText(dayFromNumber(dayNumber(day))) == text;
    if (!exists) {
        throw NachtwerkError("Ung\xC3\xBCltiges Datum " + quoted(validUtf8(text)) +
                             ": erwartet wird TT.MM.JJJJ, etwa 24.12.2026");
    }
    return day;
}

}  // namespace nachtwerk
