#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include "DesktopOpener.h"

namespace nachtwerk {
namespace {

// Waits for a file that a started program writes, spinning the event loop.
bool waitForFile(const QString& path, int timeoutMs = 10000) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!QFile::exists(path)) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
    QThread::msleep(100);  // let the writer finish its lines
    return true;
}

QStringList linesOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// A shell script that records how it was started: its argument count, each
// argument on a line of its own, its working folder.
QByteArray recorderScript(const QString& recordPath) {
    return "#!/bin/sh\n"
           "{ echo \"$#\"; for argument in \"$@\"; do echo \"$argument\"; done; pwd; } > '" +
           recordPath.toUtf8() + "'\n";
}

bool writeExecutable(const QString& path, const QByteArray& content) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) return false;
    file.close();
    return file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

// A fake xdg-open first on PATH records what the desktop would be asked to
// open; the working folder is a fresh one, where a shell running a
// "$(touch pwned)" would leave its trace.
class DesktopOpenerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Qt looks the desktop's launcher up once per process and keeps it,
        // so the fake goes on PATH before the first test opens anything.
        fakeBin = new QTemporaryDir;
        qputenv("PATH", fakeBin->path().toUtf8() + ":" + qgetenv("PATH"));
        qunsetenv("BROWSER");
    }
    static void TearDownTestSuite() { delete fakeBin; }

    void SetUp() override {
        ASSERT_TRUE(fakeBin->isValid() && folder.isValid() && records.isValid());
        xdgOpenRecord = records.filePath(QStringLiteral("xdg-open"));
        programRecord = records.filePath(QStringLiteral("program"));
        ASSERT_TRUE(writeExecutable(fakeBin->filePath(QStringLiteral("xdg-open")), recorderScript(xdgOpenRecord)));
        previousCurrent = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(folder.path()));
        ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Ordner mit Leerzeichen")));
        awkwardFolder = folder.filePath(QStringLiteral("Ordner mit Leerzeichen"));
    }
    void TearDown() override { QDir::setCurrent(previousCurrent); }

    // Nothing in the working folder but what the test made there.
    QStringList strayFiles() const {
        QStringList entries = QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        entries.removeAll(QStringLiteral("Ordner mit Leerzeichen"));
        return entries + QDir(awkwardFolder).entryList({QStringLiteral("pwned*")}, QDir::AllEntries);
    }

    static inline QTemporaryDir* fakeBin = nullptr;
    QTemporaryDir folder;
    QTemporaryDir records;
    QString xdgOpenRecord;
    QString programRecord;
    QString awkwardFolder;
    QString previousCurrent;
    DesktopOpener opener;
};

const QString awkwardName = QStringLiteral("it's \"quoted\"; $(touch pwned) & `touch pwned2` x");

TEST_F(DesktopOpenerTest, ExecutableIsStartedWholeWithoutArgumentsAndWithoutAShell) {
    const QString program = awkwardFolder + QLatin1Char('/') + awkwardName + QStringLiteral(".sh");
    ASSERT_TRUE(writeExecutable(program, recorderScript(programRecord)));

    opener.startProgram(program.toStdString());

    ASSERT_TRUE(waitForFile(programRecord));
    EXPECT_EQ(linesOf(programRecord), (QStringList{QStringLiteral("0"), QDir::currentPath()}));
    EXPECT_FALSE(QFile::exists(xdgOpenRecord));
    EXPECT_EQ(strayFiles(), QStringList());
}

TEST_F(DesktopOpenerTest, DocumentGoesToTheDefaultHandlerAsOneFileAddress) {
    const QString document = awkwardFolder + QLatin1Char('/') + awkwardName + QStringLiteral(".txt");
    QFile file(document);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    opener.startProgram(document.toStdString());

    ASSERT_TRUE(waitForFile(xdgOpenRecord));
    const QStringList recorded = linesOf(xdgOpenRecord);
    ASSERT_EQ(recorded.size(), 3) << recorded.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(recorded[0], QStringLiteral("1"));
    EXPECT_EQ(QUrl(recorded[1]).toLocalFile(), document);
    EXPECT_EQ(strayFiles(), QStringList());
}

// Only a program is started; any other file with the executable bit is a
// document, as every file on a FAT or NTFS stick is.
TEST_F(DesktopOpenerTest, ExecutableBitAloneMakesNoProgram) {
    struct Case {
        const char* name;
        QByteArray content;
        bool program;
    };
    QFile elf(QStringLiteral("/bin/true"));
    ASSERT_TRUE(elf.open(QIODevice::ReadOnly));
    const Case cases[] = {
        {"Brief.txt", "Hallo Welt\n", false},
        {"Rechnung.pdf", "%PDF-1.4\n", false},
        {"leer", "", false},
        {"ohne Zeile.sh", "touch pwned\n", false},
        {"Programm", elf.readAll(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(xdgOpenRecord);
        const QString path = awkwardFolder + QLatin1Char('/') + QString::fromUtf8(c.name);
        ASSERT_TRUE(writeExecutable(path, c.content));
        opener.startProgram(path.toStdString());
        if (c.program) {
            EXPECT_FALSE(waitForFile(xdgOpenRecord, 1000));
        } else {
            ASSERT_TRUE(waitForFile(xdgOpenRecord));
            EXPECT_EQ(QUrl(linesOf(xdgOpenRecord).value(1)).toLocalFile(), path);
        }
    }
    EXPECT_EQ(strayFiles(), QStringList());
}

TEST_F(DesktopOpenerTest, BareNameMeansTheFileInTheCurrentFolderNotOneOnPath) {
    ASSERT_TRUE(writeExecutable(fakeBin->filePath(QStringLiteral("werkzeug")), recorderScript(xdgOpenRecord)));
    ASSERT_TRUE(writeExecutable(folder.filePath(QStringLiteral("werkzeug")), recorderScript(programRecord)));

    opener.startProgram("werkzeug");

    ASSERT_TRUE(waitForFile(programRecord));
    EXPECT_FALSE(QFile::exists(xdgOpenRecord));
    QFile::remove(fakeBin->filePath(QStringLiteral("werkzeug")));
}

// What the check at arming says is what the start at the moment finds, and
// neither opens a FIFO, which would hang the program.
TEST_F(DesktopOpenerTest, PathThatCannotServeIsToldAndStartsNothing) {
    const QString fifo = folder.filePath(QStringLiteral("Röhre"));
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0644), 0);
    const QString dangling = folder.filePath(QStringLiteral("Verweis"));
    ASSERT_TRUE(QFile::link(folder.filePath(QStringLiteral("weg")), dangling));
    struct Case {
        std::string path;
        FileFault fault;
    };
    const Case cases[] = {
        {"", FileFault::NotChosen},
        {"C:\\Windows\\NOTEPAD.EXE", FileFault::Missing},
        {"/nowhere/at all.sh", FileFault::Missing},
        {dangling.toStdString(), FileFault::Missing},
        {awkwardFolder.toStdString(), FileFault::Folder},
        {fifo.toStdString(), FileFault::NotRegularFile},
        {"/dev/null", FileFault::NotRegularFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(opener.checkProgram(c.path).fault, c.fault);
        EXPECT_EQ(opener.startProgram(c.path).fault, c.fault);
    }
    EXPECT_FALSE(waitForFile(xdgOpenRecord, 500));
}

TEST_F(DesktopOpenerTest, ProgramOrDocumentThatIsThereIsUsable) {
    const QString program = folder.filePath(QStringLiteral("läuft.sh"));
    ASSERT_TRUE(writeExecutable(program, recorderScript(programRecord)));
    const QString document = folder.filePath(QStringLiteral("Brief.txt"));
    QFile file(document);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    for (const QString& path : {program, document}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_TRUE(opener.checkProgram(path.toStdString()).usable());
    }
    EXPECT_TRUE(opener.startProgram(program.toStdString()).usable());
    ASSERT_TRUE(waitForFile(programRecord));
    EXPECT_FALSE(QFile::exists(xdgOpenRecord));
}

TEST_F(DesktopOpenerTest, AddressesGoToTheDefaultHandlerUnchanged) {
    for (const char* address : {"file:///usr/share/doc/nachtwerk/README.md", "https://www.debian.org/"}) {
        SCOPED_TRACE(address);
        QFile::remove(xdgOpenRecord);
        opener.openAddress(address);
        ASSERT_TRUE(waitForFile(xdgOpenRecord));
        EXPECT_EQ(linesOf(xdgOpenRecord), (QStringList{QStringLiteral("1"), QString::fromLatin1(address), QDir::currentPath()}));
    }
}

}  // namespace
}  // namespace nachtwerk
