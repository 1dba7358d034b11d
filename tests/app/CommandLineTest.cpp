/*
 * Checks how readCommandLine turns arguments into a request for the schedule, its action and the
 * commands, or into a German error text. The fixture makes a temporary working folder with a few
 * empty files, and read() passes its path along so that relative file names can be resolved
 * against it. Accepted lines are checked by the values they fill in, refused ones by their
 * complete message. No program is started; the tests look at the returned CommandLine alone.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "Calendar.h"
#include "CommandLine.h"

namespace nachtwerk {
namespace {

// Decodes as UTF-8, so arguments with umlauts or Cyrillic letters don't depend on the system's
// code page.
QStringList words(std::initializer_list<const char*> texts) {
    QStringList list;
    for (const char* text : texts) list += QString::fromUtf8(text);
    return list;
}

class CommandLineReading : public ::testing::Test {
protected:
    CommandLineReading() {
        // A folder with a Cyrillic name, and a sound and a program in it.
        folder = dir.filePath(QStringLiteral("Ночь"));
        QDir().mkpath(folder);
        for (const char* name : {"wecker.wav", "-leise.wav", "skript.sh"}) {
            QFile file(folder + QLatin1Char('/') + QString::fromUtf8(name));
            // Opening for writing creates the file and the destructor closes it; it stays empty,
            // as just its existence matters here.
            file.open(QIODevice::WriteOnly);
        }
    }
    CommandLine read(std::initializer_list<const char*> texts) { return readCommandLine(words(texts), folder); }
    std::string inFolder(const char* name) { return (folder + QLatin1Char('/') + QString::fromUtf8(name)).toStdString(); }

    // Deletes the folder and the files in it when the fixture is destroyed, so no test finds the
    // files of another.
    QTemporaryDir dir;
    QString folder;
};

TEST_F(CommandLineReading, TakesTheSchedulesValuesAndCommands) {
    CommandLine line = read({"--zeit", "24.12.2026", "23:30", "--standby", "--start", "--status"});
    ASSERT_EQ(line.error, QString());
    EXPECT_EQ(line.request.values.mode, ScheduleMode::Zeit);
    EXPECT_EQ(shortDateText(*line.request.values.day), "24.12.2026");
    EXPECT_EQ(*line.request.values.hour, 23);
    EXPECT_EQ(*line.request.values.minute, 30);
    EXPECT_EQ(line.request.values.action, ExpiryAction::Standby);
    EXPECT_TRUE(line.request.start && line.request.status && !line.request.stop);
    EXPECT_TRUE(line.startsProgram());

    // With the equals sign, date and time arrive as one argument split by a blank, and an hour of
    // one digit is accepted.
    line = read({"--zeit=24.12.2026 7:05"});
    EXPECT_EQ(line.error, QString());
    EXPECT_EQ(*line.request.values.hour, 7);

    // Without a date the day stays unset instead of being filled with today.
    line = read({"--zeit", "7:05", "--ruhezustand"});
    EXPECT_EQ(line.error, QString());
    EXPECT_FALSE(line.request.values.day.has_value());

    // Postponing is a command but, unlike --start above, doesn't call for the program to be
    // started.
    line = read({"--spaeter", "15"});
    EXPECT_EQ(line.request.postponeMinutes, 15);
    EXPECT_TRUE(line.hasCommand());
    EXPECT_FALSE(line.startsProgram());

    EXPECT_FALSE(read({}).hasCommand());
    EXPECT_TRUE(read({"--help"}).help);
    EXPECT_TRUE(read({"-v"}).version);
}

TEST_F(CommandLineReading, TakesTheAlarmWithOrWithoutItsSoundAndFilesFromTheWorkingFolder) {
    // The option after --wecker must not be swallowed as its sound file, so the file stays unset
    // and the countdown is still read.
    CommandLine line = read({"--wecker", "--countdown", "5"});
    EXPECT_EQ(line.error, QString());
    EXPECT_EQ(line.request.values.action, ExpiryAction::Wecker);
    EXPECT_FALSE(line.request.values.file.has_value());
    EXPECT_EQ(line.request.values.countdownMinutes, 5);

    line = read({"--wecker", "wecker.wav", "--start"});
    EXPECT_EQ(line.error, QString());
    EXPECT_EQ(line.request.values.file, inFolder("wecker.wav"));

    // The name begins with a dash and would look like an option as a separate argument; the equals
    // sign ties it to --wecker.
    line = read({"--wecker=-leise.wav"});
    EXPECT_EQ(line.request.values.file, inFolder("-leise.wav"));

    line = read({"--programm", "skript.sh"});
    EXPECT_EQ(line.request.values.action, ExpiryAction::Programm);
    EXPECT_EQ(line.request.values.file, inFolder("skript.sh"));
}

// The initializer_list merely refers to its words. They live as long as the array the test
// initialises in place; a BadCase assigned from a temporary list would be left dangling.
struct BadCase {
    std::initializer_list<const char*> words;
    const char* message;
};

TEST_F(CommandLineReading, RefusesBadCommandLinesInGerman) {
    // Several cases sit right at a limit: 1440 is one minute more than the allowed 1439, and 2027
    // is no leap year. A lone date after --zeit is judged as a time, and "." exists but is a
    // folder, so it is refused like a missing file.
    const BadCase cases[] = {
        {{"--countdown", "1440"}, "Ungültige Minutenzahl „1440“: erlaubt sind ganze Minuten von 1 bis 1439"},
        {{"--taeglich", "24:00"}, "Ungültige Uhrzeit „24:00“: erwartet wird SS:MM, etwa 23:30"},
        {{"--zeit", "29.02.2027", "10:00"}, "Ungültiges Datum „29.02.2027“: erwartet wird TT.MM.JJJJ, etwa 24.12.2026"},
        {{"--zeit", "24.12.2026"}, "Ungültige Uhrzeit „24.12.2026“: erwartet wird SS:MM, etwa 23:30"},
        {{"--poweroff"}, "Unbekannte Option „--poweroff“"},
        {{"-x"}, "Unbekannte Option „-x“"},
        {{"--countdown"}, "Der Option „--countdown“ fehlt ihr Wert MINUTEN"},
        {{"--start=jetzt"}, "Die Option „--start“ nimmt keinen Wert"},
        {{"--countdown", "5", "--taeglich", "7:00"},
         "Nur eine Art des Zeitpunkts ist möglich: --countdown, --zeit oder --taeglich"},
        {{"--countdown", "5", "--countdown", "6"}, "Die Option „--countdown“ ist mehrmals angegeben"},
        {{"--wecker", "weg.wav"}, "Die Datei „weg.wav“ gibt es nicht"},
        {{"--programm", "."}, "Die Datei „.“ gibt es nicht"},
        {{"30m"}, "Unerwartete Angabe „30m“"},
    };
    for (const BadCase& c : cases) {
        const CommandLine line = read(c.words);
        SCOPED_TRACE(words(c.words).join(' ').toStdString());
        EXPECT_EQ(line.error.toStdString(), c.message);
    }
}

}  // namespace
}  // namespace nachtwerk
