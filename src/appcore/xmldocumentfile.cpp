#include "appcore/xmldocumentfile.h"

#include <QFile>
#include <QHash>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace nolt {

namespace {

// Windows-1251 tables built once from the platform's converter: the decoder
// for reading, and the reverse map of the upper half for writing.
struct Win1251 {
    QHash<char16_t, char> upper;
    Win1251()
    {
        QStringDecoder decoder("windows-1251");
        for (int b = 0x80; b <= 0xFF; ++b) {
            const char byte = char(b);
            const QString ch = decoder.decode(QByteArray(&byte, 1));
            if (ch.size() == 1 && ch.at(0) != QChar::ReplacementCharacter)
                upper.insert(ch.at(0).unicode(), byte);
        }
    }
};

const Win1251& Table()
{
    static const Win1251 table;
    return table;
}

QByteArray EncodeWin1251(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    const auto& upper = Table().upper;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < 0x80) {
            out.append(char(c));
            continue;
        }
        const auto it = upper.constFind(c);
        if (it != upper.constEnd()) {
            out.append(it.value());
            continue;
        }
        char32_t code = c;
        if (QChar::isHighSurrogate(c) && i + 1 < text.size()
            && text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(c, text.at(i + 1).unicode());
            ++i;
        }
        out.append("&#" + QByteArray::number(uint(code)) + ';');
    }
    return out;
}

QString Escape(const char* raw, bool attribute)
{
    QString text = QString::fromUtf8(raw);
    text.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    text.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    text.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    // A reader turns a carriage return into a line feed, and line breaks and
    // tabs in attributes into blanks; as references they read back as written.
    text.replace(QLatin1Char('\r'), QLatin1String("&#13;"));
    if (attribute) {
        text.replace(QLatin1Char('"'), QLatin1String("&quot;"));
        text.replace(QLatin1Char('\n'), QLatin1String("&#10;"));
        text.replace(QLatin1Char('\t'), QLatin1String("&#9;"));
    }
    return text;
}

bool IsText(pugi::xml_node node)
{
    return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

void WriteNode(QString& out, pugi::xml_node node, int depth, TXmlDocumentFile::Layout layout)
{
    const QString indent(depth * 2, QLatin1Char(' '));
    switch (node.type()) {
    case pugi::node_element: {
        out += indent + QLatin1Char('<') + QString::fromUtf8(node.name());
        for (pugi::xml_attribute a : node.attributes())
            out += QLatin1Char(' ') + QString::fromUtf8(a.name()) + QLatin1String("=\"")
                + Escape(a.value(), true) + QLatin1Char('"');
        QString text;
        bool hasElements = false;
        for (pugi::xml_node child : node.children()) {
            if (IsText(child))
                text += QString::fromUtf8(child.value());
            else
                hasElements = true;
        }
        // Inline values keep their blanks; values on their own line are trimmed
        // by every reader anyway.
        if (hasElements || layout == TXmlDocumentFile::Layout::ValueOnOwnLine)
            text = text.trimmed();
        if (text.isEmpty() && !hasElements) {
            out += QLatin1String("/>\n");
            return;
        }
        const QString escaped = Escape(text.toUtf8().constData(), false);
        if (!hasElements && layout == TXmlDocumentFile::Layout::ValueInline) {
            out += QLatin1Char('>') + escaped + QLatin1String("</")
                + QString::fromUtf8(node.name()) + QLatin1String(">\n");
            return;
        }
        out += QLatin1String(">\n");
        if (!text.isEmpty())
            out += QString((depth + 1) * 2, QLatin1Char(' ')) + escaped + QLatin1Char('\n');
        for (pugi::xml_node child : node.children()) {
            if (!IsText(child))
                WriteNode(out, child, depth + 1, layout);
        }
        out += indent + QLatin1String("</") + QString::fromUtf8(node.name()) + QLatin1String(">\n");
        return;
    }
    case pugi::node_comment:
        out += indent + QLatin1String("<!--") + QString::fromUtf8(node.value())
            + QLatin1String("-->\n");
        return;
    default:
        // Declarations, processing instructions and doctypes are not kept.
        return;
    }
}

// Configuration files nest a few levels; far deeper nesting is refused on
// reading, so that writing the document back (which follows the nesting)
// stays within the stack.
constexpr int kMaxDepth = 256;

struct DepthWalker : pugi::xml_tree_walker {
    bool for_each(pugi::xml_node&) override { return depth() < kMaxDepth; }
};

// True when every element and attribute name and every comment can be written
// in Windows-1251: character references stand in for other characters only
// in values, so a file read as UTF-8 (with its byte-order mark) whose markup
// holds other characters is written back as UTF-8 to stay readable.
struct Win1251MarkupWalker : pugi::xml_tree_walker {
    bool fits = true;
    static bool Fits(const char* utf8)
    {
        for (const QChar c : QString::fromUtf8(utf8))
            if (c.unicode() >= 0x80 && !Table().upper.contains(c.unicode()))
                return false;
        return true;
    }
    bool for_each(pugi::xml_node& node) override
    {
        fits = Fits(node.name()) && (node.type() != pugi::node_comment || Fits(node.value()));
        for (pugi::xml_attribute a = node.first_attribute(); fits && a; a = a.next_attribute())
            fits = Fits(a.name());
        return fits;
    }
};

} // namespace

void TXmlDocumentFile::Load(pugi::xml_document& doc, const QString& path, Encoding encoding)
{
    doc.reset();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw XmlFileError(QStringLiteral("Файлът \"%1\" не може да бъде отворен: %2")
                               .arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    QByteArray utf8;
    if (encoding == Encoding::Windows1251 && !bytes.startsWith("\xEF\xBB\xBF")) {
        QStringDecoder decoder("windows-1251");
        utf8 = QString(decoder.decode(bytes)).toUtf8();
    } else {
        utf8 = bytes;
    }
    const pugi::xml_parse_result result = doc.load_buffer(
        utf8.constData(), size_t(utf8.size()),
        pugi::parse_default | pugi::parse_comments | pugi::parse_ws_pcdata_single, pugi::encoding_utf8);
    if (!result) {
        doc.reset();
        // The offset is a byte offset into the UTF-8 text; count lines for the user.
        const int line = utf8.left(qsizetype(result.offset)).count('\n') + 1;
        throw XmlFileError(QStringLiteral("Файлът \"%1\" не е правилен XML документ (ред %2): %3")
                               .arg(path)
                               .arg(line)
                               .arg(QString::fromUtf8(result.description())));
    }
    DepthWalker walker;
    if (!doc.traverse(walker)) {
        doc.reset();
        throw XmlFileError(QStringLiteral("Файлът \"%1\" не е правилен XML документ: елементите са вложени на повече от %2 нива")
                               .arg(path)
                               .arg(kMaxDepth));
    }
}

QString TXmlDocumentFile::ToText(const pugi::xml_document& doc, Layout layout)
{
    QString out;
    for (pugi::xml_node node : doc.children())
        WriteNode(out, node, 0, layout);
    return out;
}

void TXmlDocumentFile::Save(const pugi::xml_document& doc, const QString& path,
                            Encoding encoding, Layout layout)
{
    QByteArray bytes;
    Win1251MarkupWalker markup;
    pugi::xml_node root = doc;
    if (encoding == Encoding::Windows1251 && root.traverse(markup)) {
        bytes = EncodeWin1251(ToText(doc, layout));
    } else if (encoding == Encoding::Windows1251) {
        bytes = "\xEF\xBB\xBF" + ToText(doc, layout).toUtf8();
    } else {
        bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + ToText(doc, layout).toUtf8();
    }
    // An existing file keeps its mode (a data folder shared by several
    // users relies on it); a new one is readable by its owner only.
    const QFileInfo existing(path);
    const QFileDevice::Permissions mode = existing.exists()
        ? existing.permissions()
        : QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw XmlFileError(QStringLiteral("Файлът \"%1\" не може да бъде записан: %2")
                               .arg(path, file.errorString()));
    file.setPermissions(mode);
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw XmlFileError(QStringLiteral("Файлът \"%1\" не може да бъде записан: %2")
                               .arg(path, file.errorString()));
}

QString TXmlDocumentFile::ElementName(const QString& key)
{
    QString name;
    name.reserve(key.size() + 1);
    for (const QChar c : key) {
        const bool ok = c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-')
            || c == QLatin1Char('.');
        name += ok ? c : QLatin1Char('_');
    }
    if (name.isEmpty() || name.at(0).isDigit() || name.at(0) == QLatin1Char('-')
        || name.at(0) == QLatin1Char('.'))
        name.prepend(QLatin1Char('_'));
    return name;
}

} // namespace nolt
