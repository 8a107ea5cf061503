/*
 * Packs one file into a new zip archive with libarchive. The whole source is read into memory,
 * then written as a single regular entry with mode 0644 and the current time. The deleters free
 * the writer and the entry on every exit, including after fail throws.
 */
#include "demo/ziparchive.h"

#include <QDateTime>
#include <QFile>

#include <archive.h>
#include <archive_entry.h>

#include <memory>
#include <stdexcept>

namespace nolt::demo {

namespace {

struct ArchiveDeleter {
    void operator()(archive* a) const { archive_write_free(a); }
};
struct EntryDeleter {
    void operator()(archive_entry* e) const { archive_entry_free(e); }
};

[[noreturn]] void fail(const QString& path, archive* a)
{
    throw std::runtime_error(("Грешка при запис на архив " + path + ": " + QString::fromUtf8(archive_error_string(a)))
                                 .toStdString());
}

} // namespace

void WriteZip(const QString& archivePath, const QString& entryName, const QString& sourcePath)
{
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly))
        throw std::runtime_error(("Не може да се прочете файл: " + sourcePath).toStdString());
    const QByteArray data = source.readAll();

    std::unique_ptr<archive, ArchiveDeleter> a(archive_write_new());
    archive_write_set_format_zip(a.get());
    if (archive_write_open_filename(a.get(), QFile::encodeName(archivePath).constData()) != ARCHIVE_OK)
        fail(archivePath, a.get());
    std::unique_ptr<archive_entry, EntryDeleter> entry(archive_entry_new());
    archive_entry_set_pathname_utf8(entry.get(), entryName.toUtf8().constData());
    // The size must be set before the header is written, since the header carries it.
    archive_entry_set_size(entry.get(), data.size());
    archive_entry_set_filetype(entry.get(), AE_IFREG);
    archive_entry_set_perm(entry.get(), 0644);
    archive_entry_set_mtime(entry.get(), QDateTime::currentSecsSinceEpoch(), 0);
    // archive_write_close finishes the archive, so its failure also counts as an error; so does a
    // data write shorter than the file.
    if (archive_write_header(a.get(), entry.get()) != ARCHIVE_OK
        || archive_write_data(a.get(), data.constData(), size_t(data.size())) != data.size()
        || archive_write_close(a.get()) != ARCHIVE_OK)
        fail(archivePath, a.get());
}

} // namespace nolt::demo
