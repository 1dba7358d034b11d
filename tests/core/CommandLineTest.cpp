/*
 * Checks how the words of a command line become a request, an error text or an answer that needs
 * no running program. The fixture reads them against a temporary working folder holding a few
 * empty files, so that file arguments can be resolved and checked for existence. Good lines are
 * compared field by field, bad ones by their exact German message and exit status. The parsers for
 * minutes, clock times and dates are also tried directly at the edges of their ranges.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Calendar.h"
#include "CommandLine.h"
#include "Errors.h"
#include "TemporaryFolder.h"

namespace nachtwerk {
namespace {

using Words = std::vector<std::string>;

std::string joined(const Words& words) {
    std::string text;
    for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
    return text;
}

class CommandLineReading : public ::testing::Test {
protected:
    // The member initialisers have run by now, so dir exists and folder holds its path; only the
    // folder itself is still to be made.
    CommandLineReading() {
        // A folder with a Cyrillic name, and a sound and a program in it.
        std::filesystem::create_directory(std::filesystem::u8path(folder));
        // "-leise.wav" looks like an option on purpose, and empty files are enough because only
        // their names and kind matter here.
        for (const char* name : {"wecker.wav", "-leise.wav", "skript.sh"}) testing::writeFileBytes(inFolder(name), "");
    }
    CommandLine read(const Words& words) { return readCommandLine(words, folder); }
    // Goes through u8path because the name is UTF-8, which plain narrow paths are not on every
    // system. The result has the form that the requests hold.
    std::string inFolder(const std::string& name) const {
        return (std::filesystem::u8path(folder) / std::filesystem::u8path(name)).u8string();
    }

    // Must be declared before folder, whose initialiser uses it.
    testing::TemporaryFolder dir;
    const std::string folder = dir / "\xD0\x9D\xD0\xBE\xD1\x87\xD1\x8C";  // Ночь
};

TEST_F(CommandLineReading, TakesTheSchedulesValuesAndCommands) {
    CommandLine line = read({"--zeit", "24.12.2026", "23:30", "--standby", "--start", "--status"});
    // Stops the test on an error, since the optionals read below would then be empty.
    ASSERT_EQ(line.error, "");
    EXPECT_EQ(line.request.values.mode, ScheduleMode::Zeit);
    EXPECT_EQ(shortDateText(*line.request.values.day), "24.12.2026");
    EXPECT_EQ(*line.request.values.hour, 23);
    EXPECT_EQ(*line.request.values.minute, 30);
    EXPECT_EQ(line.request.values.action, ExpiryAction::Standby);
    EXPECT_TRUE(line.request.start && line.request.status && !line.request.stop);
    EXPECT_TRUE(line.startsProgram());

    // Date and time may also come as one value after the equals sign, parted by a blank, and the
    // hour may have one digit.
    line = read({"--zeit=24.12.2026 7:05"});
    EXPECT_EQ(line.error, "");
    EXPECT_EQ(*line.request.values.hour, 7);

    // Without a date the day stays empty instead of being filled with today's.
    line = read({"--zeit", "7:05", "--ruhezustand"});
    EXPECT_EQ(line.error, "");
    EXPECT_FALSE(line.request.values.day.has_value());

    // Long options are taken with a single dash as well.
    line = read({"-countdown", "5", "-stop"});
    EXPECT_EQ(line.error, "");
    EXPECT_EQ(line.request.values.countdownMinutes, 5);
    EXPECT_TRUE(line.request.stop);

    line = read({"--spaeter", "15"});
    EXPECT_EQ(line.request.postponeMinutes, 15);
    EXPECT_TRUE(line.hasCommand());
    // Postponing needs a schedule that is already armed, so it counts as a command but gives no
    // reason to start the program.
    EXPECT_FALSE(line.startsProgram());

    EXPECT_FALSE(read({}).hasCommand());
    EXPECT_TRUE(read({"--help"}).help);
    EXPECT_TRUE(read({"-v"}).version);
}

TEST_F(CommandLineReading, TakesTheAlarmWithOrWithoutItsSoundAndFilesFromTheWorkingFolder) {
    // The sound is optional: the next word is an option, so it is not taken as the file and
    // --countdown still gets its 5.
    CommandLine line = read({"--wecker", "--countdown", "5"});
    EXPECT_EQ(line.error, "");
    EXPECT_EQ(line.request.values.action, ExpiryAction::Wecker);
    EXPECT_FALSE(line.request.values.file.has_value());
    EXPECT_EQ(line.request.values.countdownMinutes, 5);

    line = read({"--wecker", "wecker.wav", "--start"});
    EXPECT_EQ(line.error, "");
    EXPECT_EQ(line.request.values.file, inFolder("wecker.wav"));

    // A file name beginning with a dash can be given behind the equals sign, where it cannot be
    // mistaken for an option.
    line = read({"--wecker=-leise.wav"});
    EXPECT_EQ(line.request.values.file, inFolder("-leise.wav"));

    // The "./" disappears: the request holds the full path, so it no longer depends on the working
    // folder of the caller.
    line = read({"--programm", "./skript.sh"});
    EXPECT_EQ(line.request.values.action, ExpiryAction::Programm);
    EXPECT_EQ(line.request.values.file, inFolder("skript.sh"));

    line = read({"--programm", inFolder("skript.sh")});
    EXPECT_EQ(line.request.values.file, inFolder("skript.sh"));
}

struct BadCase {
    Words words;
    const char* message;
};

// Every refusal must give the same three things: its message, no command, and the status for bad
// arguments.
TEST_F(CommandLineReading, RefusesBadCommandLinesInGerman) {
    // Some cases turn on how words are assigned. --spaeter takes "-5" as its value and then
    // refuses it, instead of calling it an unknown option. A lone date after --zeit is read as the
    // time. After "--" a word is no longer an option, so "--start" is unexpected there. 1440
    // minutes are a full day, one more than allowed, and 2027 is no leap year.
    const BadCase cases[] = {
        {{"--countdown", "1440"}, "Ungültige Minutenzahl „1440“: erlaubt sind ganze Minuten von 1 bis 1439"},
        {{"--spaeter", "-5"}, "Ungültige Minutenzahl „-5“: erlaubt sind ganze Minuten von 1 bis 1439"},
        {{"--taeglich", "24:00"}, "Ungültige Uhrzeit „24:00“: erwartet wird HH:MM, etwa 23:30"},
        {{"--zeit", "29.02.2027", "10:00"}, "Ungültiges Datum „29.02.2027“: erwartet wird TT.MM.JJJJ, etwa 24.12.2026"},
        {{"--zeit", "24.12.2026"}, "Ungültige Uhrzeit „24.12.2026“: erwartet wird HH:MM, etwa 23:30"},
        {{"--poweroff"}, "Unbekannte Option „--poweroff“"},
        {{"-x"}, "Unbekannte Option „-x“"},
        {{"--countdown"}, "Der Option „--countdown“ fehlt ihr Wert MINUTEN"},
        {{"--start=jetzt"}, "Die Option „--start“ nimmt keinen Wert"},
        {{"--countdown", "5", "--taeglich", "7:00"},
         "Nur eine Art des Zeitpunkts ist möglich: --countdown, --zeit oder --taeglich"},
        {{"--aus", "--wecker"}, "Nur eine Aktion ist möglich: --aus, --standby, --ruhezustand, --wecker oder --programm"},
        {{"--countdown", "5", "--countdown", "6"}, "Die Option „--countdown“ ist mehrmals angegeben"},
        {{"--start", "--stop"}, "--start und --stop schließen einander aus: --stop hält an, --start startet"},
        {{"--stop", "--countdown", "5", "--start"},
         "--start und --stop schließen einander aus: --stop hält an, --start startet"},
        {{"--wecker", "weg.wav"}, "Die Datei „weg.wav“ gibt es nicht"},
        {{"--programm", "."}, "„.“ ist ein Ordner, keine Datei"},
        {{"--programm", "wecker.wav/"}, "Die Datei „wecker.wav/“ gibt es nicht"},
        {{"30m"}, "Unerwartete Angabe „30m“"},
        {{"--aus", "--", "--start"}, "Unerwartete Angabe „--start“"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(joined(c.words));
        const CommandLine line = read(c.words);
        EXPECT_EQ(line.error, c.message);
        // Parts read before the error must not be carried out: "--start --stop" yields no command
        // at all.
        EXPECT_FALSE(line.hasCommand());
        const auto answer = answerWithoutProgram(line);
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(answer->status, commandBadArguments);
        EXPECT_EQ(answer->standardError, "nachtwerk: " + std::string(c.message) + ".\nMehr mit: nachtwerk --help\n");
    }
}

#ifndef _WIN32
// The settings keep paths as text; bytes that are no UTF-8 would read back as another file.
TEST_F(CommandLineReading, RefusesAFileNameTheSettingsCannotHoldAsUnsavableNotAsMissing) {
    const std::string latin1Name = "\xE9t\xE9.wav";  // "été.wav" in Latin-1
    // The file really exists, so the refusal can only be about its name.
    testing::writeFileBytes(folder + "/" + latin1Name, "");
    const CommandLine line = read({"--wecker", latin1Name, "--start"});
    // Each byte that is no UTF-8 is shown as a question mark, which keeps the message itself valid
    // UTF-8.
    EXPECT_EQ(line.error, "Der Pfad „" + folder + "/?t?.wav“ ist kein UTF-8 und lässt sich nicht in den Einstellungen speichern");

    // Nor one that would read back as another: a line break, a blank at the end.
    for (const std::string name : {"zwei\nZeilen.wav", "leise.wav "}) {
        testing::writeFileBytes(folder + "/" + name, "");
        // rfind from position 0 can match only at the very start, so this compares the beginning
        // of the message and leaves its end open.
        EXPECT_EQ(read({"--wecker", name}).error.rfind("Der Pfad „" + folder + "/" + name + "“ lässt sich nicht", 0), 0u)
            << read({"--wecker", name}).error;
    }
}
#endif

struct ValueCase {
    const char* text;
    bool good;
};

TEST(CommandValues, ReadOnlyWhatTheyMean) {
    // Only plain digits count: a sign, a unit or a leading blank is refused, not skipped.
    const ValueCase minutes[] = {{"1", true}, {"1439", true}, {"0", false},     {"1440", false},
                                 {"-5", false}, {"5m", false},  {"", false},     {" 5", false}};
    for (const ValueCase& c : minutes) {
        SCOPED_TRACE(c.text);
        if (c.good) {
            EXPECT_EQ(minutesValue(c.text), std::stoi(c.text));
        } else {
            EXPECT_THROW(minutesValue(c.text), NachtwerkError);
        }
    }
    struct TimeCase {
        const char* text;
        int minuteOfDay;  // -1: refused
    };
    // The hour may have one digit but the minute needs two: "0:05" is 5 minutes after midnight,
    // while "12:5" is refused. 24:00 is refused too; midnight is 00:00.
    const TimeCase times[] = {{"23:30", 23 * 60 + 30}, {"0:05", 5}, {"00:00", 0}, {"24:00", -1},
                              {"25:00", -1},           {"12:60", -1}, {"12:5", -1}, {"1230", -1},
                              {"12:30:00", -1},        {"", -1}};
    for (const TimeCase& c : times) {
        SCOPED_TRACE(c.text);
        // Starting at -1 makes a value that was not written show up: both untouched would give
        // -61, which no case expects.
        int hour = -1, minute = -1;
        if (c.minuteOfDay >= 0) {
            clockTimeValue(c.text, hour, minute);
            EXPECT_EQ(hour * 60 + minute, c.minuteOfDay);
        } else {
            EXPECT_THROW(clockTimeValue(c.text, hour, minute), NachtwerkError);
        }
    }
    const ValueCase dates[] = {{"24.12.2026", true}, {"29.02.2028", true}, {"29.02.2027", false},
                               {"31.04.2027", false}, {"00.01.2027", false}, {"01.13.2027", false},
                               {"1.1.2027", false},  {"2027-01-01", false}};
    for (const ValueCase& c : dates) {
        SCOPED_TRACE(c.text);
        if (c.good) {
            // Writing the date back must give the same text, which proves day, month and year at
            // once. It works because only two-digit days and months are accepted.
            EXPECT_EQ(shortDateText(dateValue(c.text)), c.text);
        } else {
            EXPECT_THROW(dateValue(c.text), NachtwerkError);
        }
    }
    int hour = 0, minute = 0;
    // EXPECT_THROW checks only the type, so the text is compared in a catch of its own, and
    // reaching the next statement counts as a failure.
    try {
        clockTimeValue("25:00", hour, minute);
        ADD_FAILURE() << "25:00 was read";
    } catch (const NachtwerkError& error) {
        // The literal is split after \x9E because the digits of 25:00 would otherwise be read as
        // part of the hex escape.
        EXPECT_STREQ(error.what(), "Ung\xC3\xBCltige Uhrzeit \xE2\x80\x9E" "25:00\xE2\x80\x9C: erwartet wird HH:MM, etwa 23:30");
    }
}

TEST(CommandLineHelp, NamesEveryOptionAndTheExitStatuses) {
    const std::string help = commandLineHelp();
    for (const char* text : {"--wecker [DATEI]", "--zeit [TT.MM.JJJJ] HH:MM", "--taeglich HH:MM", "-h, --help",
                             "--spaeter MINUTEN", "3 Nachtwerk läuft, antwortet aber nicht"}) {
        EXPECT_NE(help.find(text), std::string::npos) << text;
    }
    EXPECT_EQ(answerWithoutProgram(readCommandLine({"--version"}, "."))->standardOutput, "Nachtwerk 3.0\n");
    // The version is known without a program, but the status is not: an empty answer means that
    // the command must go to a running one.
    EXPECT_FALSE(answerWithoutProgram(readCommandLine({"--status"}, ".")).has_value());
}

}  // namespace
}  // namespace nachtwerk
