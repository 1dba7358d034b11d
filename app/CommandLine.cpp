/*
 * Turns the words after the program's name into a CommandLine, or into a German error text.
 * readCommandLine() joins the values the parser cannot take, parses, and lets readValues() check
 * and convert the rest; a NachtwerkError thrown there ends up in the error field.
 * answerWithoutProgram() has to be asked next, because a request with an error may be half filled.
 * main() takes these steps for its own arguments, and the running program takes them again for
 * those a later start hands over.
 */
#include "CommandLine.h"

#include <QCommandLineOption>
#include <algorithm>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <vector>

#include "Errors.h"
#include "EventDispatcher.h"

namespace nachtwerk {

namespace {

// Parser, error texts and help all draw on these declarations. A value name is what makes an
// option take a value: parseError() goes by it to tell a missing value from an unwanted one, and
// the help prints it after the option's name.
struct Options {
    QCommandLineOption aus{QStringLiteral("aus"), QStringLiteral("Den Computer ausschalten")};
    QCommandLineOption standby{QStringLiteral("standby"), QStringLiteral("Den Computer in den Standby-Modus versetzen")};
    QCommandLineOption ruhezustand{QStringLiteral("ruhezustand"),
                                   QStringLiteral("Den Computer in den Ruhezustand versetzen")};
    QCommandLineOption wecker{QStringLiteral("wecker"),
                              QStringLiteral("Den Wecker klingeln lassen, mit DATEI als Sound (sonst dem gewählten)"),
                              QStringLiteral("DATEI")};
    QCommandLineOption programm{QStringLiteral("programm"), QStringLiteral("Das Programm DATEI starten"),
                                QStringLiteral("DATEI")};
    QCommandLineOption countdown{QStringLiteral("countdown"), QStringLiteral("In MINUTEN Minuten (1 bis 1439)"),
                                 QStringLiteral("MINUTEN")};
    QCommandLineOption zeit{QStringLiteral("zeit"), QStringLiteral("Am Tag TT.MM.JJJJ (sonst heute) um HH:MM Uhr"),
                            QStringLiteral("[TT.MM.JJJJ] HH:MM")};
    QCommandLineOption taeglich{QStringLiteral("taeglich"), QStringLiteral("Täglich, wenn die Uhr HH:MM zeigt"),
                                QStringLiteral("HH:MM")};
    QCommandLineOption start{QStringLiteral("start"),
                             QStringLiteral("Starten, was eingestellt ist (die Angaben, sonst die gespeicherten)")};
    QCommandLineOption stop{QStringLiteral("stop"), QStringLiteral("Den laufenden Zeitpunkt anhalten")};
    QCommandLineOption spaeter{QStringLiteral("spaeter"),
                               QStringLiteral("Den laufenden Zeitpunkt um MINUTEN Minuten verschieben (1 bis 1439)"),
                               QStringLiteral("MINUTEN")};
    QCommandLineOption status{QStringLiteral("status"),
                              QStringLiteral("Den Stand ausgeben; Status 0, wenn ein Zeitpunkt läuft, sonst 1")};
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Diese Hilfe zeigen")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Die Version zeigen")};

    // The order here is the order in the help. An option left out of this list is not added to the
    // parser, which then refuses it as unknown. The pointers lead into this object and must not
    // outlive it.
    std::vector<const QCommandLineOption*> all() const {
        return {&aus, &standby, &ruhezustand, &wecker, &programm, &countdown, &zeit,
                &taeglich, &start, &stop, &spaeter, &status, &help, &version};
    }
};

// Two dots tell a date from a clock time: "24.12.2026" has two, "23:30" has none. Whether the day
// exists is not checked here.
bool looksLikeDate(const QString& text) { return text.count(QLatin1Char('.')) == 2; }
// A leading dash marks the next option, so a sound file whose name begins with one has to be given
// as "--wecker=-x.wav".
bool looksLikeValue(const QString& text) { return !text.startsWith(QLatin1Char('-')); }

// Two options take a value that QCommandLineParser cannot express: "--wecker"
// with or without a file, "--zeit" with a date and a time as two words. They
// are joined into one "--name=value" word before parsing.
QStringList joinOptionalValues(const QStringList& arguments) {
    QStringList joined;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& word = arguments[i];
        const bool hasNext = i + 1 < arguments.size();
        // After "--" the parser reads no more options, so the rest is passed on unchanged, the
        // "--" included.
        if (word == QLatin1String("--")) {
            joined += arguments.mid(i);
            break;
        }
        // The parser would take whatever word follows as the value, so "--wecker --start" would
        // make "--start" the file. Here it becomes "--wecker=" and "--start", while "--wecker
        // a.wav" becomes "--wecker=a.wav" and ++i skips the word used up.
        if (word == QLatin1String("--wecker")) {
            const bool withFile = hasNext && looksLikeValue(arguments[i + 1]);
            joined += QStringLiteral("--wecker=") + (withFile ? arguments[++i] : QString());
        } else if (word == QLatin1String("--zeit") && hasNext && looksLikeDate(arguments[i + 1]) && i + 2 < arguments.size() &&
                   arguments[i + 2].contains(QLatin1Char(':')) && looksLikeValue(arguments[i + 2])) {
            // "--zeit 24.12.2026 23:30" becomes the single word "--zeit=24.12.2026 23:30". With a
            // time alone, as in "--zeit 23:30", the words go on as they are and the parser pairs
            // them itself.
            joined += QStringLiteral("--zeit=") + arguments[i + 1] + QLatin1Char(' ') + arguments[i + 2];
            i += 2;
        } else {
            joined += word;
        }
    }
    return joined;
}

QString quoted(const QString& text) { return QStringLiteral("„") + text + QStringLiteral("“"); }

// German words for what QCommandLineParser refuses, which it says in English.
QString parseError(const QCommandLineParser& parser, const Options& options, const QStringList& words) {
    if (!parser.unknownOptionNames().isEmpty()) {
        const QString name = parser.unknownOptionNames().first();
        return QStringLiteral("Unbekannte Option %1").arg(quoted((name.size() == 1 ? "-" : "--") + name));
    }
    // For other failures the parser offers no option name, only a text, so the joined words are
    // searched again. "--stop=1" is found as an option with a value it does not take,
    // "--countdown" at the end as one without the value it needs.
    for (const QCommandLineOption* option : options.all()) {
        for (const QString& name : option->names()) {
            const QString dashed = (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
            const bool withValue = std::any_of(words.begin(), words.end(), [&dashed](const QString& word) {
                return word.startsWith(dashed + QLatin1Char('='));
            });
            if (option->valueName().isEmpty() && withValue) {
                return QStringLiteral("Die Option %1 nimmt keinen Wert").arg(quoted(dashed));
            }
            // Only the last word can lack its value: anywhere else the parser takes the following
            // word for it, even if that is another option.
            if (!option->valueName().isEmpty() && !words.isEmpty() && words.last() == dashed) {
                return QStringLiteral("Der Option %1 fehlt ihr Wert %2").arg(quoted(dashed), option->valueName());
            }
        }
    }
    return QStringLiteral("Ungültige Befehlszeile: %1").arg(parser.errorText());
}

std::string text(const QString& value) { return value.toStdString(); }

// A file given for the alarm or the program: a full path to a file that is there.
std::string existingFile(const QString& name, const QString& workingDirectory) {
    // The directory is passed in rather than taken from the process, because a handed-over command
    // names files relative to the folder of the later start. An absolute name overrides it.
    const QFileInfo file(QDir(workingDirectory), name);
    if (name.isEmpty() || !file.isFile()) {
        throw NachtwerkError(text(QStringLiteral("Die Datei %1 gibt es nicht").arg(quoted(name))));
    }
    return text(file.absoluteFilePath());
}

// Fills line.request and throws a NachtwerkError at the first conflict or missing file; whatever
// was set before that stays set.
void readValues(const QCommandLineParser& parser, const Options& options, const QString& workingDirectory,
                CommandLine& line) {
    ScheduleRequest& values = line.request.values;
    int actions = 0;
    const std::pair<const QCommandLineOption*, ExpiryAction> actionOptions[] = {
        {&options.aus, ExpiryAction::Ausschalten},     {&options.standby, ExpiryAction::Standby},
        {&options.ruhezustand, ExpiryAction::Ruhezustand}, {&options.wecker, ExpiryAction::Wecker},
        {&options.programm, ExpiryAction::Programm}};
    // isSet() tells whether an option occurs, not how often: "--aus --aus" counts as one action,
    // "--aus --standby" as two, which is refused after the loop.
    for (const auto& [option, action] : actionOptions) {
        if (!parser.isSet(*option)) continue;
        ++actions;
        values.action = action;
    }
    if (actions > 1) throw NachtwerkError("Nur eine Aktion ist m\xC3\xB6glich: --aus, --standby, --ruhezustand, --wecker oder --programm");
    // An empty value stands for "--wecker" without a file: the action is set and the file left
    // alone. "--programm" has no such case, so there an empty name is refused by existingFile().
    if (parser.isSet(options.wecker) && !parser.value(options.wecker).isEmpty()) {
        values.file = existingFile(parser.value(options.wecker), workingDirectory);
    }
    if (parser.isSet(options.programm)) values.file = existingFile(parser.value(options.programm), workingDirectory);

    // Each of the three would set the mode, so "--countdown 30 --zeit 23:30" counts 2 and is
    // refused. None at all is fine, as with "--stop", and leaves the mode untouched.
    const int modes = int(parser.isSet(options.countdown)) + int(parser.isSet(options.zeit)) +
                      int(parser.isSet(options.taeglich));
    if (modes > 1) throw NachtwerkError("Nur eine Art des Zeitpunkts ist m\xC3\xB6glich: --countdown, --zeit oder --taeglich");
    // value() returns just the last of several, so "--countdown 5 --countdown 30" would silently
    // mean 30 minutes. "--spaeter" sets no mode but has the same problem, so it is checked along
    // with them.
    for (const QCommandLineOption* option : {&options.countdown, &options.zeit, &options.taeglich, &options.spaeter}) {
        if (parser.values(*option).size() > 1) {
            throw NachtwerkError(text(QStringLiteral("Die Option %1 ist mehrmals angegeben").arg(quoted("--" + option->names().first()))));
        }
    }
    if (parser.isSet(options.countdown)) {
        values.mode = ScheduleMode::Countdown;
        values.countdownMinutes = minutesValue(text(parser.value(options.countdown)));
    }
    if (parser.isSet(options.taeglich) || parser.isSet(options.zeit)) {
        const bool daily = parser.isSet(options.taeglich);
        QString value = parser.value(daily ? options.taeglich : options.zeit);
        values.mode = daily ? ScheduleMode::Taeglich : ScheduleMode::Zeit;
        // In "24.12.2026 23:30" the space is at index 10: left(10) is the day and mid(11) the
        // time. Without a space the whole text is the time and no day is set. For "--taeglich"
        // nothing is split off, so a date in front reaches clockTimeValue() as part of the time.
        const int space = value.indexOf(QLatin1Char(' '));
        if (!daily && space > 0) {
            values.day = dateValue(text(value.left(space)));
            value = value.mid(space + 1);
        }
        // Read into locals first, so an exception from clockTimeValue() leaves the request's hour
        // and minute as they were.
        int hour = 0, minute = 0;
        clockTimeValue(text(value), hour, minute);
        values.hour = hour;
        values.minute = minute;
    }
    if (parser.isSet(options.spaeter)) line.request.postponeMinutes = minutesValue(text(parser.value(options.spaeter)));
    line.request.start = parser.isSet(options.start);
    line.request.stop = parser.isSet(options.stop);
    line.request.status = parser.isSet(options.status);
}

}  // namespace

// "--stop", "--status" and "--spaeter" count here but not in startsProgram(); when no program
// runs, main() answers them and ends without opening a window.
bool CommandLine::hasCommand() const {
    return !request.values.empty() || request.start || request.stop || request.status || request.postponeMinutes;
}

bool CommandLine::startsProgram() const { return !request.values.empty() || request.start; }

CommandLine readCommandLine(const QStringList& arguments, const QString& workingDirectory) {
    CommandLine line;
    const Options options;
    QCommandLineParser parser;
    // Makes "-aus" mean "--aus" instead of the three short options a, u and s.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const QCommandLineOption* option : options.all()) parser.addOption(*option);
    const QStringList words = joinOptionalValues(arguments);
    // parse() skips its first word as the program's name, which the arguments do not contain, so
    // one is put in front. It reports failure by returning false, whereas process() would end the
    // process, and with it the running program that reads a later start's command line.
    if (!parser.parse(QStringList{QStringLiteral("nachtwerk")} + words)) {
        line.error = parseError(parser, options, words);
        return line;
    }
    // No option leaves words over, so the "30" in "--start 30" is an error rather than being
    // ignored.
    if (!parser.positionalArguments().isEmpty()) {
        line.error = QStringLiteral("Unerwartete Angabe %1").arg(quoted(parser.positionalArguments().first()));
        return line;
    }
    // Both flags are set before readValues() can throw, yet an error still wins over them: "--help
    // --aus --standby" reports the two actions, not the help.
    line.help = parser.isSet(options.help);
    line.version = parser.isSet(options.version);
    try {
        readValues(parser, options, workingDirectory, line);
    } catch (const NachtwerkError& error) {
        line.error = QString::fromStdString(error.what());
    }
    return line;
}

// The first case that applies decides: error, help, version. main() asks before it creates the
// QApplication, so nothing in here may depend on one.
std::optional<CommandOutcome> answerWithoutProgram(const CommandLine& line) {
    CommandOutcome outcome;
    if (!line.error.isEmpty()) {
        outcome.status = commandBadArguments;
        outcome.standardError =
            "nachtwerk: " + withFullStop(line.error.toStdString()) + "\nMehr mit: nachtwerk --help\n";
    } else if (line.help) {
        outcome.standardOutput = commandLineHelp().toStdString();
    } else if (line.version) {
        outcome.standardOutput = versionText().toStdString();
    } else {
        return std::nullopt;
    }
    return outcome;
}

QString commandLineHelp() {
    const Options options;
    QString help = QStringLiteral(
        "Aufruf: nachtwerk [Optionen]\n"
        "Schaltet den Computer zu einem gewählten Zeitpunkt aus, versetzt ihn in den Standby-Modus\n"
        "oder den Ruhezustand, lässt den Wecker klingeln oder startet ein Programm. Ohne Optionen\n"
        "öffnet sich das Fenster; läuft Nachtwerk schon, geht ein Befehl an das laufende Programm.\n\n"
        "Optionen:\n");
    for (const QCommandLineOption* option : options.all()) {
        QStringList names;
        for (const QString& name : option->names()) names += (name.size() == 1 ? "-" : "--") + name;
        QString left = names.join(QStringLiteral(", "));
        if (!option->valueName().isEmpty()) left += QLatin1Char(' ') + option->valueName();
        // A negative width pads on the right: "-h, --help" has 10 characters and gets 18 spaces to
        // reach 28. A longer entry is not cut but pushes its description to the right.
        help += QStringLiteral("  %1  %2\n").arg(left, -28).arg(option->description());
    }
    help += QStringLiteral(
        "\nBeispiele:\n"
        "  nachtwerk --countdown 30 --aus --start\n"
        "  nachtwerk --zeit 24.12.2026 23:30 --standby --start\n"
        "  nachtwerk --status\n\n"
        "Exit-Status: 0 erledigt, 1 kein Zeitpunkt läuft oder er ließ sich nicht starten,\n"
        "2 ungültige Befehlszeile (dann wird nichts geändert).\n");
    return help;
}

// NACHTWERK_VERSION has to expand to a string literal, since it is joined with its neighbours at
// compile time.
QString versionText() { return QStringLiteral("Nachtwerk " NACHTWERK_VERSION "\n"); }

}  // namespace nachtwerk
