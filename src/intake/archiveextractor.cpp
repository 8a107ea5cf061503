/*
 * Extracts one workbook from a zip archive in two passes with libarchive. The first pass walks
 * every entry, refuses the whole archive through CheckEntry if any entry is unsafe, and picks the
 * top-level regular file matching the earliest wanted name. The second pass reopens the archive,
 * skips to that entry by its index, and streams it into a temporary file in the target folder,
 * which is then renamed to the target. Entry names come from ZipEntryNames, matched to entries by
 * position, when it succeeds, and from libarchive otherwise.
 */
#include "intake/archiveextractor.h"

#include "intake/zipentrynames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <archive.h>
#include <archive_entry.h>

#include <cstdio>
#include <memory>
#include <optional>

namespace nolt {

namespace {

struct ArchiveCloser {
    void operator()(archive* a) const { archive_read_free(a); }
};
using ArchivePtr = std::unique_ptr<archive, ArchiveCloser>;

QString LibError(archive* a)
{
    const char* text = archive_error_string(a);
    // Used when libarchive gives no message.
    return text ? QString::fromLocal8Bit(text) : QStringLiteral("неизвестна грешка");
}

ArchivePtr OpenArchive(const QString& path)
{
    ArchivePtr a(archive_read_new());
    if (!a)
        throw TArchiveError(QStringLiteral("няма памет"));
    archive_read_support_format_zip(a.get());
    // All filters are enabled alongside the zip format; 64 KiB is the read block size.
    archive_read_support_filter_all(a.get());
    const QByteArray name = QFile::encodeName(path);
    if (archive_read_open_filename(a.get(), name.constData(), 64 * 1024) != ARCHIVE_OK)
        throw TArchiveError(LibError(a.get()));
    return a;
}

QString EntryPath(archive_entry* entry)
{
    // The UTF-8 name is preferred; the raw name is read in the local 8-bit encoding only when
    // libarchive cannot give UTF-8.
    if (const char* utf8 = archive_entry_pathname_utf8(entry))
        return QString::fromUtf8(utf8);
    if (const char* raw = archive_entry_pathname(entry))
        return QString::fromLocal8Bit(raw);
    return QString();
}

// Refuses what could write outside the folder or fill the disk.
void CheckEntry(archive_entry* entry, const QString& path, qint64 limit)
{
    QString normal = path;
    // Backslashes count as separators, so "..\x" is caught like "../x". A ':' as second character
    // catches drive-letter paths such as "C:/x".
    normal.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (normal.isEmpty())
        throw TArchiveError(QStringLiteral("запис без име"));
    if (normal.startsWith(QLatin1Char('/')) || (normal.size() > 1 && normal.at(1) == QLatin1Char(':')))
        throw TArchiveError(QStringLiteral("абсолютен път: ") + path);
    for (const QString& part : normal.split(QLatin1Char('/'))) {
        if (part == QLatin1String(".."))
            throw TArchiveError(QStringLiteral("път извън папката: ") + path);
    }
    const mode_t type = archive_entry_filetype(entry);
    // Any link is refused whatever its target; only regular files and directories pass.
    if (archive_entry_symlink(entry) || archive_entry_hardlink(entry) || (type != AE_IFREG && type != AE_IFDIR))
        throw TArchiveError(QStringLiteral("връзка или специален файл: ") + path);
    // Only the declared size is checked here; the second pass counts the bytes actually read, for
    // entries that declare no size or a smaller one.
    if (archive_entry_size_is_set(entry) && archive_entry_size(entry) > limit)
        throw TArchiveError(QStringLiteral("твърде голям запис: ") + path);
}


} // namespace

QString ExpectedWorkbookName(const QString& archiveName)
{
    return QString(archiveName).replace(QStringLiteral("zip"), QStringLiteral("xls"));
}

QStringList ExpectedWorkbookNames(const QString& archiveName)
{
    const QString name = ExpectedWorkbookName(archiveName);
    if (!name.endsWith(QLatin1String(".xls")))
        return {name};
    // chopped(4) drops ".xls" before ".ods" is appended.
    return {name, name + QLatin1Char('x'), name.chopped(4) + QLatin1String(".ods")};
}

bool TArchiveExtractor::ExtractWorkbook(const QString& archivePath, const QString& folder,
                                        const QString& workbookName) const
{
    return !ExtractWorkbook(archivePath, folder, QStringList{workbookName}).isEmpty();
}

QString TArchiveExtractor::ExtractWorkbook(const QString& archivePath, const QString& folder,
                                           const QStringList& names) const
{
    // The names as the archiver meant them; libarchive's own decoding
    // depends on the locale and knows nothing of the OEM code page.
    const std::optional<QStringList> decoded = ZipEntryNames(archivePath);
    const auto nameOf = [&](archive_entry* entry, int index) {
        // Falls back to libarchive's name for an entry when decoding failed or the directory
        // listed fewer names; a count mismatch is refused after the first pass anyway.
        return decoded && index < decoded->size() ? decoded->at(index) : EntryPath(entry);
    };

    // First pass: every entry must be safe before anything is written; the
    // wanted workbook is the top-level file matching the earliest name.
    int chosen = -1, chosenRank = int(names.size());
    QString workbookName;
    {
        ArchivePtr a = OpenArchive(archivePath);
        archive_entry* entry = nullptr;
        int rc, index = 0;
        // A name the locale cannot show is only a warning: the decoded one counts.
        while ((rc = archive_read_next_header(a.get(), &entry)) == ARCHIVE_OK || rc == ARCHIVE_WARN) {
            const QString path = nameOf(entry, index);
            CheckEntry(entry, path, m_entryLimit);
            const bool topLevel = !QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')).contains(QLatin1Char('/'));
            if (archive_entry_filetype(entry) == AE_IFREG && topLevel) {
                // Only ranks below the current choice are tried, so a later entry replaces the
                // choice only with an earlier name, and of two entries with the same name the
                // first stays. Example: names a.xls, a.xlsx, a.ods and entries a.ods then A.XLS:
                // a.ods takes rank 2, then A.XLS takes rank 0.
                for (int rank = 0; rank < chosenRank; ++rank) {
                    if (path.compare(names[rank], Qt::CaseInsensitive) == 0) {
                        chosen = index;
                        chosenRank = rank;
                        // The wanted name, not the entry's spelling, becomes the file name, so
                        // A.XLS is written as a.xls.
                        workbookName = names[rank];
                        break;
                    }
                }
            }
            ++index;
        }
        // Anything but a clean end means a read error, thrown before any file is written.
        if (rc != ARCHIVE_EOF)
            throw TArchiveError(LibError(a.get()));
        // The directory and the entries walked must agree one to one.
        if (decoded && decoded->size() != index)
            throw TArchiveError(QStringLiteral("повреден архив"));
    }
    if (chosen < 0)
        return QString();

    const QString target = QDir(folder).filePath(workbookName);
    // A symbolic link at the target stops extraction before anything is written.
    if (QFileInfo(target).isSymLink())
        throw TArchiveError(QStringLiteral("на мястото на файла има връзка: ") + target);

    ArchivePtr a = OpenArchive(archivePath);
    archive_entry* entry = nullptr;
    int rc, index = 0;
    while ((rc = archive_read_next_header(a.get(), &entry)) == ARCHIVE_OK || rc == ARCHIVE_WARN) {
        const QString path = nameOf(entry, index);
        // The index rises for every header, as in the first pass, so the same position is reached
        // when the archive is read the same way twice.
        if (index++ != chosen)
            continue;

        // Written to a temporary file in the folder and renamed into place, so
        // a failure leaves no half workbook and a link at the target is
        // replaced, never followed.
        QTemporaryFile out(QDir(folder).filePath(QStringLiteral(".nolt-unzip-XXXXXX")));
        if (!out.open())
            throw TArchiveError(out.errorString());
        qint64 written = 0;
        char buffer[64 * 1024];
        for (;;) {
            const la_ssize_t n = archive_read_data(a.get(), buffer, sizeof buffer);
            if (n < 0)
                throw TArchiveError(LibError(a.get()));
            if (n == 0)
                break;
            written += n;
            // This running count bounds the real data even when the header declared no size or a
            // smaller one.
            if (written > m_entryLimit)
                throw TArchiveError(QStringLiteral("твърде голям запис: ") + path);
            if (out.write(buffer, n) != n)
                throw TArchiveError(out.errorString());
        }
        if (!out.flush())
            throw TArchiveError(out.errorString());
        out.close();
        // The temporary file sits in the target folder, so the rename stays on one filesystem.
        if (std::rename(QFile::encodeName(out.fileName()).constData(), QFile::encodeName(target).constData()) != 0)
            throw TArchiveError(QStringLiteral("файлът не може да бъде записан: ") + target);
        // Auto-removal is turned off only after a successful rename; on any throw before it,
        // QTemporaryFile deletes the partial file.
        out.setAutoRemove(false);
        // Permissions become owner read-write and read for group and others, whatever the
        // temporary file had.
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        return workbookName;
    }
    if (rc != ARCHIVE_EOF)
        throw TArchiveError(LibError(a.get()));
    // Reached when the archive ends before the chosen index, as when it changed between the
    // passes.
    return QString();
}

} // namespace nolt
