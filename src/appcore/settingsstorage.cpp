/*
 * Holds the settings as a pugixml document under one root element and reads or writes values
 * addressed by "\"-separated paths. Segments turns each path piece into a legal element name. Find
 * walks existing elements only, while Create adds missing ones for writes. SetFileName must come
 * first: it loads the file, and until a name is set Save does nothing.
 */
#include "appcore/settingsstorage.h"

#include "appcore/xmldocumentfile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace nolt {

namespace {

const char* const kRoot = "uMain";

// Empty pieces are skipped, so "A\\B\" and "A\B" name the same element. Keys that differ only in
// characters ElementName replaces map to one element.
QList<QByteArray> Segments(const QString& path)
{
    QList<QByteArray> names;
    for (const QString& segment : path.split(QLatin1Char('\\'), Qt::SkipEmptyParts))
        names << TXmlDocumentFile::ElementName(segment).toUtf8();
    return names;
}

} // namespace

TSettingsStorage::TSettingsStorage()
{
    m_doc.append_child(kRoot);
}

// Puts the root back when it is missing, for example when a loaded file's top element has another
// name.
pugi::xml_node TSettingsStorage::Root()
{
    pugi::xml_node root = m_doc.child(kRoot);
    if (!root)
        root = m_doc.append_child(kRoot);
    return root;
}

void TSettingsStorage::SetFileName(const QString& path)
{
    m_fileName = path;
    m_keepBrokenFile = false;
    m_doc.reset();
    // A missing file is not an error: the storage starts with only the root.
    if (QFileInfo::exists(path)) {
        try {
            TXmlDocumentFile::Load(m_doc, path, TXmlDocumentFile::Encoding::Utf8);
        } catch (const XmlFileError&) {
            // The broken file is marked for backup before rethrowing, so the next Save copies it
            // aside instead of silently overwriting it.
            m_keepBrokenFile = true;
            m_doc.reset();
            m_doc.append_child(kRoot);
            throw;
        }
    }
    Root();
}

void TSettingsStorage::Save()
{
    if (m_fileName.isEmpty())
        return;
    if (m_keepBrokenFile) {
        const QString backup = m_fileName + QStringLiteral(".bak");
        // The old copy is removed first because QFile::copy does not replace an existing file. The
        // flag is cleared only after a successful copy, so a failed copy is retried on the next
        // Save.
        QFile::remove(backup);
        if (!QFile::copy(m_fileName, backup))
            throw XmlFileError(QStringLiteral("Файлът \"%1\" не може да бъде записан: %2")
                                   .arg(backup, QStringLiteral("копието не е създадено")));
        m_keepBrokenFile = false;
    }
    TXmlDocumentFile::Save(m_doc, m_fileName, TXmlDocumentFile::Encoding::Utf8,
                           TXmlDocumentFile::Layout::ValueInline);
}

// A missing segment ends the walk with a null node; an empty path returns the root itself.
pugi::xml_node TSettingsStorage::Find(const QString& path) const
{
    pugi::xml_node node = m_doc.child(kRoot);
    for (const QByteArray& name : Segments(path)) {
        if (!node)
            break;
        node = node.child(name.constData());
    }
    return node;
}

pugi::xml_node TSettingsStorage::Create(const QString& path)
{
    pugi::xml_node node = Root();
    for (const QByteArray& name : Segments(path)) {
        pugi::xml_node child = node.child(name.constData());
        node = child ? child : node.append_child(name.constData());
    }
    return node;
}

bool TSettingsStorage::Contains(const QString& path) const
{
    // An empty path is refused here even though Find would return the root.
    return !Segments(path).isEmpty() && Find(path);
}

QString TSettingsStorage::ReadString(const QString& path, const QString& defaultValue) const
{
    if (!Contains(path))
        return defaultValue;
    const pugi::xml_node node = Find(path);
    QString text;
    // Joins all text and CDATA children and ignores child elements. An element with no text gives
    // an empty string, not the default.
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            text += QString::fromUtf8(child.value());
    }
    return text;
}

void TSettingsStorage::WriteString(const QString& path, const QString& value)
{
    if (Segments(path).isEmpty())
        return;
    pugi::xml_node node = Create(path);
    // Only text children are removed and child elements stay. With an empty value the element
    // remains, so Contains stays true and ReadString returns an empty string.
    for (pugi::xml_node child = node.first_child(); child;) {
        pugi::xml_node next = child.next_sibling();
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            node.remove_child(child);
        child = next;
    }
    if (!value.isEmpty())
        node.prepend_child(pugi::node_pcdata).set_value(value.toUtf8().constData());
}

bool TSettingsStorage::ReadBool(const QString& path, bool defaultValue) const
{
    const QString text = ReadString(path).trimmed().toUpper();
    if (text == QLatin1String("TRUE") || text == QLatin1String("YES") || text == QLatin1String("Y"))
        return true;
    if (text == QLatin1String("FALSE") || text == QLatin1String("NO") || text == QLatin1String("N"))
        return false;
    return defaultValue;
}

void TSettingsStorage::WriteBool(const QString& path, bool value)
{
    WriteString(path, value ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
}

int TSettingsStorage::ReadInteger(const QString& path, int defaultValue) const
{
    bool ok = false;
    // " 42 " reads as 42 after trimming, while "4x" or a missing value gives the default.
    const int value = ReadString(path).trimmed().toInt(&ok);
    return ok ? value : defaultValue;
}

void TSettingsStorage::WriteInteger(const QString& path, int value)
{
    WriteString(path, QString::number(value));
}

void TSettingsStorage::DeleteValue(const QString& path)
{
    pugi::xml_node node = Find(path);
    // The root is never removed, so DeleteValue on an empty path does nothing.
    if (node && node != m_doc.child(kRoot))
        node.parent().remove_child(node);
}

QString StoragePath(const QString& windowPath, const QString& key)
{
    QString path = windowPath;
    // "FormMain" with key "Width" gives "FormMain\Width", and an empty window path gives the key
    // alone.
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('\\')))
        path += QLatin1Char('\\');
    return path + key;
}

} // namespace nolt
