// The data folder: user setting, then system setting, then the program folder
// when the list file lies there, then the XDG folders for an installed
// program, else empty (the current directory).
#include "connection/datafolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QtGlobal>

using namespace nolt;

namespace {

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, user.path());
        QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, system.path());
    }
    static void Store(QSettings::Scope scope, const QString& value)
    {
        QSettings settings(QSettings::NativeFormat, scope, QStringLiteral("Kavrinex"),
                           QStringLiteral("Nolt2005"));
        settings.setValue(QStringLiteral("DataFolder"), value);
    }
    QTemporaryDir user, system, program;
};

} // namespace

TEST_F(DataFolderTest, LookupOrder)
{
    EXPECT_EQ(GetDataFolder(program.path()), QString());

    QFile list(program.filePath(QStringLiteral("nolt2005.xml")));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.close();
    EXPECT_EQ(GetDataFolder(program.path()), program.path() + QLatin1Char('/'));

    Store(QSettings::SystemScope, QStringLiteral("/srv/nolt"));
    EXPECT_EQ(GetDataFolder(program.path()), QStringLiteral("/srv/nolt/"));

    Store(QSettings::UserScope, QStringLiteral("/home/u/nolt/"));
    EXPECT_EQ(GetDataFolder(program.path()), QStringLiteral("/home/u/nolt/"));
}

TEST_F(DataFolderTest, TrailingSeparatorOnceWithOrWithoutBackslash)
{
    for (const char* value : {"C:\\Data\\Nolt", "C:\\Data\\Nolt\\"}) {
        Store(QSettings::UserScope, QString::fromUtf8(value));
        EXPECT_EQ(GetDataFolder(program.path()), QStringLiteral("C:/Data/Nolt/"));
    }
}

namespace {

void Touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

} // namespace

// An installed tree: <prefix>/bin beside <prefix>/share/applications holding
// the desktop entry. The list goes to the XDG data folder and the settings to
// the XDG config folder, both created; a setting or a list beside the program
// still wins, and a bin folder without the entry stays the current directory.
TEST_F(DataFolderTest, InstalledProgramUsesXdgFolders)
{
    QTemporaryDir prefix, home;
    const QString bin = prefix.filePath(QStringLiteral("bin"));
    QDir().mkpath(bin);
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());

    EXPECT_FALSE(IsInstalledProgramFolder(bin));
    EXPECT_EQ(GetDataFolders(bin).settings, QString());

    Touch(prefix.filePath(QStringLiteral("share/applications/" NOLT_APP_ID ".desktop")));
    EXPECT_TRUE(IsInstalledProgramFolder(bin));
    const TDataFolders folders = GetDataFolders(bin);
    EXPECT_EQ(folders.data, home.filePath(QStringLiteral("data/nolt2005/")));
    EXPECT_EQ(folders.settings, home.filePath(QStringLiteral("config/nolt2005/")));
    EXPECT_TRUE(QFileInfo(folders.data).isDir());
    EXPECT_TRUE(QFileInfo(folders.settings).isDir());

    Touch(bin + QStringLiteral("/nolt2005.xml"));
    EXPECT_EQ(GetDataFolders(bin).settings, bin + QLatin1Char('/'));

    Store(QSettings::UserScope, QStringLiteral("/srv/nolt"));
    const TDataFolders stored = GetDataFolders(bin);
    EXPECT_EQ(stored.data, QStringLiteral("/srv/nolt/"));
    EXPECT_EQ(stored.settings, QStringLiteral("/srv/nolt/"));

    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_CONFIG_HOME");
}
