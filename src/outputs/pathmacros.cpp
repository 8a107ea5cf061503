#include "outputs/pathmacros.h"

#include <QCoreApplication>
#include <QDir>

namespace nolt {

namespace {

const QString kAppMacro = QStringLiteral("%app_path%");
const QString kDbMacro = QStringLiteral("%db_path%");

QString withoutTrailingSeparator(QString folder)
{
    while (folder.size() > 1 && (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))))
        folder.chop(1);
    return folder;
}

QString withTrailingSeparator(const QString& folder)
{
    if (folder.isEmpty())
        return folder;
    return withoutTrailingSeparator(folder) + QLatin1Char('/');
}

bool isSeparator(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

// Replaces the folder where the path begins with it as whole path segments:
// "/home/u/nolt" in "/home/u/nolt-templates/a.xlt" is part of another
// folder's name, and the folders are absolute, so the same text further on
// ("/a/b" under the program folder "/a" when the data folder is "/b") is a
// folder inside the path, not the folder itself; collapsing it there would
// lose the file.
QString replaceLeadingFolder(const QString& text, const QString& folder, const QString& by)
{
    if (folder.isEmpty() || !text.startsWith(folder, Qt::CaseSensitive))
        return text;
    const qsizetype end = folder.size();
    if (end == text.size() || isSeparator(text.at(end)) || isSeparator(folder.back()))
        return by + text.mid(end);
    return text;
}

QString replaceFirst(const QString& text, const QString& what, const QString& by)
{
    if (what.isEmpty())
        return text;
    const qsizetype at = text.indexOf(what, 0, Qt::CaseSensitive);
    if (at < 0)
        return text;
    QString out = text;
    out.replace(at, what.size(), by);
    return out;
}

// Stored paths may come from the Windows program with backslashes; after
// expansion they use the platform's separator.
QString toPlatformSeparators(QString path)
{
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (path.contains(QStringLiteral("//")))
        path.replace(QStringLiteral("//"), QStringLiteral("/"));
    return path;
}

} // namespace

PathMacroFolders PathMacroFolders::current(const QString& dataFolder)
{
    PathMacroFolders f;
    f.appFolder = withoutTrailingSeparator(QCoreApplication::applicationDirPath());
    f.dataFolder = withoutTrailingSeparator(dataFolder);
    return f;
}

QString ExpandPathMacros(const QString& path, const PathMacroFolders& folders)
{
    QString out = replaceFirst(path, kAppMacro, withTrailingSeparator(folders.appFolder));
    out = replaceFirst(out, kDbMacro, withTrailingSeparator(folders.dataFolder));
    if (out == path)
        return path;
    return toPlatformSeparators(out);
}

QString CollapsePathMacros(const QString& path, const PathMacroFolders& folders)
{
    QString out = replaceLeadingFolder(path, withoutTrailingSeparator(folders.appFolder), kAppMacro);
    return replaceLeadingFolder(out, withoutTrailingSeparator(folders.dataFolder), kDbMacro);
}

} // namespace nolt
