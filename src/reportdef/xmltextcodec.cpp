/*
 * Converts report-definition documents between bytes and text. Decoding takes the encoding from a
 * byte-order mark first, then from the XML declaration, and otherwise uses Windows-1251.
 * ReadXmlDocumentLines decodes a whole file and splits it into lines, whatever line ends it uses.
 * WriteXmlDocumentLines encodes lines back to Windows-1251 with CR LF ends and replaces the file
 * through a save file. Both functions report failure with TReportDefError.
 */
#include "reportdef/xmltextcodec.h"

#include "reportdef/reportdeferror.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace nolt {

namespace {

const char* const kDefaultEncoding = "windows-1251";

// The encoding named by "<?xml ... encoding="..."?>" at the very start of
// the bytes (ASCII-compatible encodings only), or an empty text.
QByteArray declaredEncoding(const QByteArray& bytes)
{
    if (!bytes.startsWith("<?xml"))
        return {};
    // Only the text before the first "?>" is searched, so an encoding attribute later in the
    // document is ignored.
    const qsizetype end = bytes.indexOf("?>");
    if (end < 0)
        return {};
    // Latin-1 maps each byte to one character, so the ASCII declaration reads correctly whatever
    // the rest of the bytes hold.
    const QString decl = QString::fromLatin1(bytes.left(end));
    static const QRegularExpression re(QStringLiteral("encoding\\s*=\\s*[\"']([A-Za-z0-9._:-]+)[\"']"));
    const QRegularExpressionMatch m = re.match(decl);
    return m.hasMatch() ? m.captured(1).toLatin1() : QByteArray();
}

} // namespace

QString DecodeXmlDocument(const QByteArray& bytes)
{
    // A byte-order mark names the encoding beyond doubt.
    if (const auto bom = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*bom);
        return decoder.decode(bytes);
    }
    QByteArray encoding = declaredEncoding(bytes);
    if (encoding.isEmpty())
        encoding = kDefaultEncoding;
    QStringDecoder decoder(encoding.constData());
    // An encoding name the converter does not know leaves the decoder invalid, and it is refused
    // here instead of producing wrong text.
    if (!decoder.isValid())
        throw TReportDefError(QStringLiteral("Неподдържано кодиране на XML документа: ")
                              + QString::fromLatin1(encoding));
    return decoder.decode(bytes);
}

QStringList ReadXmlDocumentLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TReportDefError(QStringLiteral("Файлът не може да бъде прочетен: ") + path);
    QString text = DecodeXmlDocument(file.readAll());
    // CR LF is replaced before a lone CR, so "a\r\nb" gives two lines, not three.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // A trailing line end would leave an empty last element: "a\nb\n" gives ["a","b"], and an
    // empty file gives no lines at all.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void WriteXmlDocumentLines(const QString& path, const QStringList& lines)
{
    QStringEncoder encoder(kDefaultEncoding);
    QByteArray bytes;
    for (const QString& line : lines) {
        // Map what Windows-1251 cannot hold to "?" rather than a control byte.
        QString safe = line;
        for (QChar& c : safe) {
            if (c.unicode() < 0x80)
                continue;
            // A fresh encoder for each non-ASCII character makes hasError describe that character
            // alone, not an earlier one.
            QStringEncoder probe(kDefaultEncoding);
            const QByteArray one = probe.encode(QString(c));
            if (probe.hasError() || one.isEmpty())
                c = QLatin1Char('?');
        }
        bytes += encoder.encode(safe);
        bytes += "\r\n";
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any old file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw TReportDefError(QStringLiteral("Файлът не може да бъде записан: ") + path);
}

} // namespace nolt
