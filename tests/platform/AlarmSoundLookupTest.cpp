/*
 * Checks how a sound name becomes a path, using empty files in temporary folders. Each test gets a
 * fresh root holding bin, data and current, with the process moved into current, so a bare name
 * can be searched for in all three. Tests place files first and then resolve through a newly built
 * lookup.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "AlarmSoundLookup.h"

namespace nachtwerk {
namespace {

// Three folders (beside the executable, installed data, current folder),
// each holding notify.wav or not.
class AlarmSoundLookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        for (const char* folder : {"bin", "data", "current"}) ASSERT_TRUE(QDir(root.path()).mkdir(folder));
        // The current folder belongs to the whole process, so it is saved before the switch;
        // TearDown goes back to it before root's destructor deletes the folders.
        previousCurrent = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(path("current"))));
    }
    void TearDown() override { QDir::setCurrent(previousCurrent); }

    std::string path(const char* folder) const { return root.filePath(QString::fromLatin1(folder)).toStdString(); }
    // A failed assertion here leaves only this helper; the calling test carries on.
    void place(const char* folder, const char* name) const {
        QFile file(QString::fromStdString(path(folder)) + QLatin1Char('/') + QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    AlarmSoundLookup lookup() const { return AlarmSoundLookup(path("bin"), path("data")); }

    QTemporaryDir root;
    QString previousCurrent;
};

TEST_F(AlarmSoundLookupTest, BareNameIsFoundBesideTheProgramThenInTheDataThenInTheCurrentFolder) {
    struct Case {
        std::vector<const char*> foldersWithFile;
        const char* expectedFolder;  // nullptr: found nowhere
    };
    const Case cases[] = {
        {{"bin", "data", "current"}, "bin"},
        {{"data", "current"}, "data"},
        {{"current"}, "current"},
        {{}, nullptr},
    };
    for (const Case& lookupCase : cases) {
        // All rows share one root: without this removal, the first row's file in bin would still
        // win in the row that expects data.
        for (const char* folder : {"bin", "data", "current"})
            QFile::remove(QString::fromStdString(path(folder)) + QStringLiteral("/notify.wav"));
        for (const char* folder : lookupCase.foldersWithFile) place(folder, "notify.wav");

        const std::string found = lookup().resolve("notify.wav");
        if (!lookupCase.expectedFolder) {
            EXPECT_EQ(found, "");
        } else if (std::string(lookupCase.expectedFolder) == "current") {
            // A hit in the current folder comes back as the bare name, not as a full path like the
            // other two.
            EXPECT_EQ(found, "notify.wav");
        } else {
            EXPECT_EQ(found, path(lookupCase.expectedFolder) + "/notify.wav") << lookupCase.expectedFolder;
        }
    }
}

TEST_F(AlarmSoundLookupTest, NameWithAFolderIsUsedExactlyAsGiven) {
    place("bin", "notify.wav");
    // The only file is in bin, so neither this name nor the next one exists, yet both come back
    // unchanged instead of empty.
    EXPECT_EQ(lookup().resolve("./notify.wav"), "./notify.wav");
    EXPECT_EQ(lookup().resolve("/nowhere/notify.wav"), "/nowhere/notify.wav");
    EXPECT_EQ(lookup().resolve(path("data") + "/notify.wav"), path("data") + "/notify.wav");
}

TEST_F(AlarmSoundLookupTest, EmptyNameAndFolderOfTheSameNameAreNotSounds) {
    place("bin", "notify.wav");
    EXPECT_EQ(lookup().resolve(""), "");
    // A folder called like the sound beside the program is no sound file.
    ASSERT_TRUE(QDir(QString::fromStdString(path("bin"))).mkdir(QStringLiteral("alarm.wav")));
    place("data", "alarm.wav");
    EXPECT_EQ(lookup().resolve("alarm.wav"), path("data") + "/alarm.wav");
}

}  // namespace
}  // namespace nachtwerk
