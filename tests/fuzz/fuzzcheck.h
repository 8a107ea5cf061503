// Shared by the fuzz targets: a property that does not hold stops the run
// with a message and abort(), which libFuzzer records as a crash with the
// input that caused it.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

namespace nolt::fuzz {

[[noreturn]] inline void Fail(const QString& what)
{
    std::fprintf(stderr, "property violated: %s\n", what.toUtf8().constData());
    std::abort();
}

inline void Check(bool holds, const QString& what)
{
    if (!holds)
        Fail(what);
}

// The input cut into at most maxParts texts at the byte 0x01, each decoded as
// UTF-8 (invalid sequences become U+FFFD, as a file or a cell would give).
inline QStringList SplitInput(const uint8_t* data, size_t size, int maxParts)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QStringList parts;
    for (const QByteArray& part : bytes.split('\x01')) {
        if (parts.size() == maxParts)
            break;
        parts << QString::fromUtf8(part);
    }
    while (parts.size() < maxParts)
        parts << QString();
    return parts;
}

} // namespace nolt::fuzz

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>

namespace nolt::fuzz {

// A folder of this process for the files a target writes, emptied on request.
class PrivateFolder {
public:
    PrivateFolder() { Check(m_dir.isValid(), QStringLiteral("no temporary folder")); }
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }
    // Every file and folder below, as paths relative to the folder, sorted.
    QStringList Entries() const
    {
        QStringList entries;
        QDirIterator it(m_dir.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            entries << QDir(m_dir.path()).relativeFilePath(it.next());
        entries.sort();
        return entries;
    }
    void Clear()
    {
        for (const QString& entry : Entries()) {
            const QString path = m_dir.filePath(entry);
            if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
                QDir(path).removeRecursively();
            else
                QFile::remove(path);
        }
    }

private:
    QTemporaryDir m_dir;
};

inline void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    Check(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size(),
          QStringLiteral("cannot write ") + path);
}

inline QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace nolt::fuzz
