#include "intake/archiveextractor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <archive.h>
#include <archive_entry.h>

#include <cstdio>
#include <memory>

namespace nolt {

namespace {

struct ArchiveCloser {
    void operator()(archive* a) const { archive_read_free(a); }
};
using ArchivePtr = std::unique_ptr<archive, ArchiveCloser>;

QString LibError(archive* a)
{
    const char* text = archive_error_string(a);
    return text ? QString::fromLocal8Bit(text) : QStringLiteral("неизвестна грешка");
}

ArchivePtr OpenArchive(const QString& path)
{
    ArchivePtr a(archive_read_new());
    if (!a)
        throw TArchiveError(QStringLiteral("няма памет"));
    archive_read_support_format_zip(a.get());
    archive_read_support_filter_all(a.get());
    const QByteArray name = QFile::encodeName(path);
    if (archive_read_open_filename(a.get(), name.constData(), 64 * 1024) != ARCHIVE_OK)
        throw TArchiveError(LibError(a.get()));
    return a;
}

QString EntryPath(archive_entry* entry)
{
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
    if (archive_entry_symlink(entry) || archive_entry_hardlink(entry) || (type != AE_IFREG && type != AE_IFDIR))
        throw TArchiveError(QStringLiteral("връзка или специален файл: ") + path);
    if (archive_entry_size_is_set(entry) && archive_entry_size(entry) > limit)
        throw TArchiveError(QStringLiteral("твърде голям запис: ") + path);
}

QString BaseName(const QString& path)
{
    QString normal = path;
    normal.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return normal.section(QLatin1Char('/'), -1);
}

} // namespace

QString ExpectedWorkbookName(const QString& archiveName)
{
    return QString(archiveName).replace(QStringLiteral("zip"), QStringLiteral("xls"));
}

bool TArchiveExtractor::ExtractWorkbook(const QString& archivePath, const QString& folder,
                                        const QString& workbookName) const
{
    // First pass: every entry must be safe before anything is written.
    {
        ArchivePtr a = OpenArchive(archivePath);
        archive_entry* entry = nullptr;
        int rc;
        while ((rc = archive_read_next_header(a.get(), &entry)) == ARCHIVE_OK)
            CheckEntry(entry, EntryPath(entry), m_entryLimit);
        if (rc != ARCHIVE_EOF)
            throw TArchiveError(LibError(a.get()));
    }

    const QString target = QDir(folder).filePath(workbookName);
    if (QFileInfo(target).isSymLink())
        throw TArchiveError(QStringLiteral("на мястото на файла има връзка: ") + target);

    ArchivePtr a = OpenArchive(archivePath);
    archive_entry* entry = nullptr;
    int rc;
    while ((rc = archive_read_next_header(a.get(), &entry)) == ARCHIVE_OK) {
        const QString path = EntryPath(entry);
        if (archive_entry_filetype(entry) != AE_IFREG
            || BaseName(path).compare(workbookName, Qt::CaseInsensitive) != 0)
            continue;
        // Only a top-level entry lands beside the archive, as 7za would put it.
        if (QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')).contains(QLatin1Char('/')))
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
            if (written > m_entryLimit)
                throw TArchiveError(QStringLiteral("твърде голям запис: ") + path);
            if (out.write(buffer, n) != n)
                throw TArchiveError(out.errorString());
        }
        if (!out.flush())
            throw TArchiveError(out.errorString());
        out.close();
        if (std::rename(QFile::encodeName(out.fileName()).constData(), QFile::encodeName(target).constData()) != 0)
            throw TArchiveError(QStringLiteral("файлът не може да бъде записан: ") + target);
        out.setAutoRemove(false);
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        return true;
    }
    if (rc != ARCHIVE_EOF)
        throw TArchiveError(LibError(a.get()));
    return false;
}

} // namespace nolt
