/*
 * Builds the report-definition XML lines from a marked-up template and encodes them as
 * Windows-1251. For each sheet of the report, ReportDefinitionLines finds the template sheet of
 * the same name and walks its cells row by row, up to the report sheet's bounds. Every cell whose
 * trimmed text is one bracketed element is emitted after resolve has replaced its references with
 * addresses and neighbouring labels. ReportDefinitionDocument then joins the lines with CR LF and
 * passes them to EncodeWin1251, which throws on any character it cannot map.
 */
#include "demo/demoxml.h"

#include "spreadsheet/celladdress.h"

#include <QRegularExpression>
#include <stdexcept>

namespace nolt::demo {

namespace {

// A formula cell yields its cached value rather than the formula, so a label computed by a formula
// resolves to what the sheet shows; a missing cell gives empty text.
QString cellText(const FodsSheet& sheet, int row, int column)
{
    const FodsCell* cell = sheet.cell(row, column);
    if (!cell)
        return {};
    return cell->kind == FodsCell::Kind::Formula ? cell->cached : cell->text;
}

// Resolves the references the demo's markup uses: @this, @[column offset,
// row offset] and @[col=X]. Anything else left behind is a fault of the
// template builder, not of the data.
QString resolve(const FodsSheet& sheet, int row, int column, QString text)
{
    const QRegularExpression::PatternOptions ci = QRegularExpression::CaseInsensitiveOption;
    // @this becomes the absolute address of the markup's own cell, matched in any letter case.
    text.replace(QRegularExpression(QStringLiteral("@this"), ci), AbsoluteAddress(row, column));
    static const QRegularExpression relative(QStringLiteral("@\\[(-?\\d+),(-?\\d+)\\]"));
    // Each pass matches from the start again because a replacement shifts later positions. The
    // first number is the column offset and the second the row offset: at row 5, column 3,
    // "@[-1,0]" reads row 5, column 2.
    for (QRegularExpressionMatch m = relative.match(text); m.hasMatch(); m = relative.match(text)) {
        QString value = cellText(sheet, row + m.captured(2).toInt(), column + m.captured(1).toInt()).trimmed();
        // Double quotes and ampersands in a label would break the XML attribute it lands in, so
        // they become apostrophes and dollar signs.
        value.replace(QLatin1Char('"'), QLatin1Char('\'')).replace(QLatin1Char('&'), QLatin1Char('$'));
        text.replace(m.capturedStart(), m.capturedLength(), value);
    }
    static const QRegularExpression byColumn(QStringLiteral("@\\[ *col *= *([A-Za-z]{1,3}) *\\]"),
                                             QRegularExpression::CaseInsensitiveOption);
    // "@[col=B]" takes the text of the named column on the markup's own row.
    for (QRegularExpressionMatch m = byColumn.match(text); m.hasMatch(); m = byColumn.match(text))
        text.replace(m.capturedStart(), m.capturedLength(), cellText(sheet, row, ColumnNumber(m.captured(1))));
    // Any "@" still left after both passes, including one that came in with a substituted label,
    // makes the template refused.
    if (text.contains(QLatin1Char('@')))
        throw std::logic_error("unresolved markup in the demo template: " + text.toStdString());
    return text;
}

const FodsSheet& sheetNamed(const FodsDocument& document, const QString& name)
{
    for (const FodsSheet& s : document.sheets())
        if (s.name() == name)
            return s;
    throw std::logic_error("the demo template lacks a sheet");
}

} // namespace

QStringList ReportDefinitionLines(const DemoReport& report, const FodsDocument& markedUpTemplate)
{
    QStringList lines;
    // The declared encoding must agree with EncodeWin1251, which ReportDefinitionDocument applies
    // to these lines.
    lines << QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>") << QStringLiteral("<reports>")
          << QStringLiteral("<report type=\"Excel\" name=\"%1\" description=\"%2\" shif=\"KO\"> ")
                 .arg(report.name, report.description)
          << QStringLiteral("<sheets>");
    for (const DemoSheet& sheet : report.sheets) {
        QString line = QStringLiteral("<sheet name=\"%1\" xlsname=\"%1\" description=\"%1\" shif=\"%1\" DinFrom=\"%2\" "
                                      "DinTo=\"%3\" DinStep=\"0\" DinColumn=\"0\"")
                           .arg(sheet.name)
                           .arg(sheet.dinFrom())
                           .arg(sheet.dinTo());
        // Rows of the dynamic area are recognised by the row kind's code.
        if (sheet.dynamic)
            line += QStringLiteral(" DinKey=\"Shif\"");
        lines << line + QStringLiteral(" >");
        const FodsSheet& source = sheetNamed(markedUpTemplate, sheet.name);
        // Rows and columns run from 1 to the sheet's maxima, so markup outside those bounds is
        // never read. Emission order is row-major: all of row 1 from left to right comes first.
        for (int row = 1; row <= sheet.maxRow(); ++row) {
            for (int column = 1; column <= sheet.maxColumn(); ++column) {
                const QString text = cellText(source, row, column).trimmed();
                // Only cells whose whole trimmed text starts with "<" and ends with ">" count as
                // markup; labels and numbers are skipped.
                if (text.startsWith(QLatin1Char('<')) && text.endsWith(QLatin1Char('>')))
                    lines << resolve(source, row, column, text);
            }
        }
        lines << QStringLiteral("</sheet>");
    }
    lines << QStringLiteral("</sheets>") << QStringLiteral("</report>") << QStringLiteral("</reports>");
    return lines;
}

QByteArray ReportDefinitionDocument(const QStringList& lines)
{
    // A final CR LF follows the last line as well.
    return EncodeWin1251(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

QByteArray EncodeWin1251(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x80)
            out += char(u);
        else if (u >= 0x0410 && u <= 0x044F)
            out += char(0xC0 + (u - 0x0410));
        else if (u == 0x0401)
            out += char(0xA8);   // Ё
        else if (u == 0x0451)
            out += char(0xB8);   // ё
        else if (u == 0x2116)
            out += char(0xB9);   // №
        else if (u == 0x00AB)
            out += char(0xAB);
        else if (u == 0x00BB)
            out += char(0xBB);
        else
            throw std::invalid_argument("character outside Windows-1251 in the demo text");
    }
    return out;
}

} // namespace nolt::demo
