#include "connection/datafolder.h"

#include "connection/databaselist.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace nolt {

namespace {

QString WithSeparator(QString folder)
{
    // Paths typed for Windows carry backslashes; here they become "/".
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString StoredFolder(QSettings::Scope scope)
{
    QSettings settings(QSettings::NativeFormat, scope, QStringLiteral("Kavrinex"),
                       QStringLiteral("Nolt2005"));
    // A system-scope QSettings also falls back to nothing else; a user-scope one
    // would fall back to the system file, which is the next step anyway.
    settings.setFallbacksEnabled(false);
    const QVariant value = settings.value(QStringLiteral("DataFolder"));
    // The INI format reads an unquoted value holding commas back as a list.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    if (value.typeId() != QMetaType::QString)
        return {};
    return value.toString();
}

// "<XDG base>/nolt2005/", created so that the first save finds it. Empty when
// the user has no such base folder (then the current directory, as before).
QString XdgFolder(QStandardPaths::StandardLocation base)
{
    const QString root = QStandardPaths::writableLocation(base);
    if (root.isEmpty())
        return {};
    const QString folder = root + QStringLiteral("/nolt2005/");
    QDir().mkpath(folder);
    return folder;
}

} // namespace

bool IsInstalledProgramFolder(const QString& programFolder)
{
    return !programFolder.isEmpty()
           && QFileInfo(QDir(programFolder).filePath(QStringLiteral(NOLT_INSTALLED_MARKER))).isFile();
}

TDataFolders GetDataFolders(const QString& programFolder)
{
    for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope}) {
        const QString folder = StoredFolder(scope);
        if (!folder.isEmpty())
            return {WithSeparator(folder), WithSeparator(folder)};
    }
    const QString folder = WithSeparator(programFolder);
    if (!programFolder.isEmpty() && QFileInfo(DatabaseListFileName(folder)).isFile())
        return {folder, folder};
    if (IsInstalledProgramFolder(programFolder))
        return {XdgFolder(QStandardPaths::GenericDataLocation),
                XdgFolder(QStandardPaths::GenericConfigLocation)};
    return {};
}

TDataFolders GetDataFolders()
{
    return GetDataFolders(QCoreApplication::applicationDirPath());
}

QString GetDataFolder(const QString& programFolder)
{
    return GetDataFolders(programFolder).data;
}

QString GetDataFolder()
{
    return GetDataFolders().data;
}

} // namespace nolt
