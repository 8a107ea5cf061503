// libFuzzer entry for the path macros of stored template paths: for a
// program folder, a data folder and a path from the input, collapsing then
// expanding gives back the path whenever the path lies in one of the folders
// (the stored form survives), and a path in neither folder is stored as it
// is.
#include "fuzzcheck.h"

#include "outputs/pathmacros.h"

using namespace nolt;
using nolt::fuzz::Check;

namespace {

// Absolute folder without trailing separator, as the program hands them on.
QString Folder(QString text)
{
    text.remove(QChar(0));  // no path holds a NUL
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (text.contains(QStringLiteral("//")))
        text.replace(QStringLiteral("//"), QStringLiteral("/"));
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    while (text.startsWith(QLatin1Char('/')))
        text.remove(0, 1);
    return QLatin1Char('/') + text;
}

bool Under(const QString& path, const QString& folder)
{
    return path.startsWith(folder + QLatin1Char('/'));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QStringList parts = nolt::fuzz::SplitInput(data, size, 3);
    PathMacroFolders folders;
    folders.appFolder = Folder(parts[0]);
    folders.dataFolder = Folder(parts[1]);
    // A path as a user picks it in a file dialog: absolute, "/" separated,
    // no empty segments, no macro text of its own.
    QString path = Folder(parts[2]);
    if (path.contains(QLatin1Char('%')) || folders.appFolder.contains(QLatin1Char('%'))
        || folders.dataFolder.contains(QLatin1Char('%')))
        return 0;

    const QString stored = CollapsePathMacros(path, folders);
    const QString back = ExpandPathMacros(stored, folders);
    // A stored template path names a file, never a macro folder itself.
    if (path == folders.appFolder || path == folders.dataFolder)
        return 0;
    if (Under(path, folders.appFolder) || Under(path, folders.dataFolder))
        Check(back == path, QStringLiteral("%1 stored as %2 comes back as %3 (program %4, data %5)")
                                .arg(path, stored, back, folders.appFolder, folders.dataFolder));
    else if (!path.contains(folders.appFolder) && !path.contains(folders.dataFolder))
        Check(stored == path, QStringLiteral("%1 stored as %2").arg(path, stored));
    return 0;
}
