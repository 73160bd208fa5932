/*
 * Tests where the program's folders go: below a base folder set for tests, or below the places
 * named by the XDG variables and HOME. Each folder exists once it has been asked for. TearDown
 * clears the test base, and RestoredVariable puts each changed environment variable back.
 */
#include "platform/os/folders.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Puts an environment variable back as it was, set or not.
struct RestoredVariable {
    // It records whether the variable was set as well as its value, because a set but empty
    // variable is not the same as an unset one.
    explicit RestoredVariable(const char* n) : name(n), wasSet(qEnvironmentVariableIsSet(n)), value(qgetenv(n)) {}
    ~RestoredVariable() { wasSet ? qputenv(name, value) : qunsetenv(name); }
    const char* name;
    bool wasSet;
    QByteArray value;
};

class Folders : public ::testing::Test {
protected:
    // An empty base folder drops the test base, so later tests get the real places.
    void TearDown() override { folders::SetBaseFolder({}); }
    QTemporaryDir base;
};

TEST_F(Folders, ProductFoldersAreCreatedBelowTheTestBase)
{
    // With the trailing slash on the base, the expected paths below show it is not doubled.
    folders::SetBaseFolder(base.path() + "/");
    const QString appData = folders::AppDataFolder();
    const QString localData = folders::LocalDataFolder();
    const QString documents = folders::DocumentsFolder();

    EXPECT_EQ(appData, base.path() + "/config/velkora");
    EXPECT_EQ(localData, base.path() + "/data/velkora");
    EXPECT_EQ(documents, base.path() + "/Documents");
    for (const QString& folder : {appData, localData, documents})
        EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
}

TEST_F(Folders, XdgVariablesChooseTheRealBaseFolders)
{
    const RestoredVariable config("XDG_CONFIG_HOME"), data("XDG_DATA_HOME");
    // The trailing slash here also leaves a single slash before "velkora".
    qputenv("XDG_CONFIG_HOME", (base.path() + "/cfg/").toUtf8());
    qputenv("XDG_DATA_HOME", (base.path() + "/share").toUtf8());

    EXPECT_EQ(folders::AppDataFolder(), base.path() + "/cfg/velkora");
    EXPECT_TRUE(QFileInfo(base.path() + "/cfg/velkora").isDir());
    EXPECT_EQ(folders::LocalDataFolder(), base.path() + "/share/velkora");

    // The documents folder of a fresh home is made when first asked for.
    const RestoredVariable home("HOME");
    qputenv("HOME", (base.path() + "/home").toUtf8());
    QDir().mkpath(base.path() + "/home");
    EXPECT_EQ(folders::DocumentsFolder(), base.path() + "/home/Documents");
    EXPECT_TRUE(QFileInfo(base.path() + "/home/Documents").isDir());

    // A relative value is not a base folder: the home folder's default applies.
    qputenv("XDG_CONFIG_HOME", "relative/cfg");
    // A relative XDG_CONFIG_HOME is ignored; on Unix QDir::homePath reads HOME, which now points
    // at the test's "home" folder.
    EXPECT_EQ(folders::platform::RoamingConfigBase(), QDir::homePath() + "/.config");
}

} // namespace
