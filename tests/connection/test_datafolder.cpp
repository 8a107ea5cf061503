// The data folder: user setting, then system setting, then the program folder
// when the list file lies there, else empty (the current directory).
#include "connection/datafolder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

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
