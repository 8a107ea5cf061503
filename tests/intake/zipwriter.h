// WriteZip: builds .zip archives for the tests with libarchive — ordinary
// entries, hostile ones (absolute paths, "..", links) and large ones.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QVector>

#include <archive.h>
#include <archive_entry.h>

#include <stdexcept>

namespace nolt {

// An entry carries a name and one payload: data bytes, a symbolic-link target, or a count of zero
// bytes. Link and Zeros start from empty data and set the other field.
struct TZipEntry {
    TZipEntry(const char* n, const QByteArray& d) : name(QString::fromUtf8(n)), data(d) {}
    TZipEntry(const QString& n, const QByteArray& d) : name(n), data(d) {}
    static TZipEntry Link(const QString& n, const QString& target)
    {
        TZipEntry e(n, {});
        e.symlinkTarget = target;
        return e;
    }
    // Zeros lets a test describe a large entry without holding its bytes; WriteZip streams them.
    static TZipEntry Zeros(const QString& n, qint64 bytes)
    {
        TZipEntry e(n, {});
        e.zeroBytes = bytes;
        return e;
    }

    QString name;
    QByteArray data;
    QString symlinkTarget;   // non-empty: a symbolic link
    qint64 zeroBytes = 0;    // > 0: data is that many zero bytes
};

// Entries are written in the given order. A file that cannot be opened throws std::runtime_error
// carrying libarchive's message.
inline void WriteZip(const QString& path, const QVector<TZipEntry>& entries)
{
    archive* a = archive_write_new();
    archive_write_set_format_zip(a);
    if (archive_write_open_filename(a, QFile::encodeName(path).constData()) != ARCHIVE_OK)
        throw std::runtime_error(archive_error_string(a));
    for (const TZipEntry& e : entries) {
        archive_entry* entry = archive_entry_new();
        // The name is written as UTF-8 exactly as given, so absolute paths and ".." parts reach
        // the archive unchanged.
        archive_entry_set_pathname_utf8(entry, e.name.toUtf8().constData());
        // A non-empty link target makes the entry a link, and its data and zero count are ignored.
        if (!e.symlinkTarget.isEmpty()) {
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_set_symlink(entry, e.symlinkTarget.toUtf8().constData());
            archive_entry_set_perm(entry, 0777);
            archive_entry_set_size(entry, 0);
            archive_write_header(a, entry);
        } else {
            // Example: zeroBytes 0 with 5 data bytes gives size 5. The header size must equal the
            // bytes written after it.
            const qint64 size = e.zeroBytes > 0 ? e.zeroBytes : e.data.size();
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_perm(entry, 0644);
            archive_entry_set_size(entry, size);
            archive_write_header(a, entry);
            if (e.zeroBytes > 0) {
                const QByteArray block(1 << 20, '\0');
                // A 1 MiB block is reused: 2.5 MiB of zeros goes out as 1 MiB, 1 MiB, then 0.5
                // MiB, with the min cutting the last chunk.
                for (qint64 left = size; left > 0; left -= block.size())
                    archive_write_data(a, block.constData(), std::min<qint64>(left, block.size()));
            } else {
                archive_write_data(a, e.data.constData(), e.data.size());
            }
        }
        // The entry is freed after its header and data are written, once per loop turn.
        archive_entry_free(entry);
    }
    // Closing finishes the archive before the handle is freed.
    archive_write_close(a);
    archive_write_free(a);
}

} // namespace nolt
