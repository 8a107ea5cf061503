#include "spreadsheet/celladdress.h"

#include "spreadsheet/spreadsheet.h"

#include <QRegularExpression>

#include <limits>

namespace nolt {

namespace {

const QString kAlphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");

[[noreturn]] void internalError()
{
    throw SpreadsheetError(QStringLiteral("Internal error"));
}

// Address letters and digits are Latin letters of either case and ASCII
// digits, spelt out: a case-insensitive Unicode match of [A-Z] would also
// take the long s and the Kelvin sign, and \d other scripts' digits, none of
// which a column or row number can be made of.
constexpr auto kClassifyOptions =
    QRegularExpression::DotMatchesEverythingOption | QRegularExpression::MultilineOption;

// First match of a pattern searched from the start of the text.
QString firstMatch(const QRegularExpression& re, const QString& text)
{
    const QRegularExpressionMatch m = re.match(text);
    return m.hasMatch() ? m.captured(0) : QString();
}

} // namespace

QString ColumnLetters(int column)
{
    if (column < 1)
        internalError();
    QString letters;
    while (column > 0) {
        const int digit = (column - 1) % 26;
        letters.prepend(kAlphabet.at(digit));
        column = (column - 1) / 26;
    }
    return letters;
}

int ColumnNumber(const QString& letters)
{
    if (letters.isEmpty())
        internalError();
    qint64 value = 0;
    for (const QChar c : letters) {
        const int pos = kAlphabet.indexOf(c); // case-sensitive: "a" is not "A"
        if (pos < 0)
            internalError();
        value = value * 26 + pos + 1;
        if (value > std::numeric_limits<int>::max())
            internalError();
    }
    return static_cast<int>(value);
}

QString AbsoluteAddress(int row, int column)
{
    return AbsoluteAddress(ColumnLetters(column), row);
}

QString AbsoluteAddress(const QString& letters, int row)
{
    return QLatin1Char('$') + letters + QLatin1Char('$') + QString::number(row);
}

AddressParts DecomposeAddress(const QString& address)
{
    static const QRegularExpression lettersRe(QStringLiteral("[A-Za-z]+"));
    // Digits are matched as ASCII digits: a Unicode \d would accept digits
    // that do not convert to a row number.
    static const QRegularExpression rowRe(QStringLiteral("[0-9]+"));
    AddressParts parts;
    parts.letters = firstMatch(lettersRe, address);
    bool ok = false;
    parts.row = firstMatch(rowRe, address).toInt(&ok);
    if (parts.letters.isEmpty() || !ok)
        throw SpreadsheetError(QStringLiteral("Невалиден адрес на клетка: ") + address);
    return parts;
}

QString ShiftAddress(const QString& address, int shift)
{
    const AddressParts parts = DecomposeAddress(address);
    return AbsoluteAddress(parts.letters, parts.row - shift);
}

AddressClass ClassifyAddress(const QString& address)
{
    static const QRegularExpression columnsRe(
        QStringLiteral("\\x24([A-Za-z]+)\\x3A\\x24([A-Za-z]+)"), kClassifyOptions);
    static const QRegularExpression rowsRe(QStringLiteral("\\x24[0-9]+\\x3A\\x24[0-9]+"), kClassifyOptions);
    static const QRegularExpression rectangleRe(
        QStringLiteral("\\x24[A-Za-z]+\\x24[0-9]+\\x3A\\x24[A-Za-z]+\\x24[0-9]+"), kClassifyOptions);
    static const QRegularExpression cellRe(QStringLiteral("\\A(\\x24[A-Za-z]+\\x24[0-9]+)\\Z"),
                                           kClassifyOptions);

    AddressClass result;
    const QRegularExpressionMatch columns = columnsRe.match(address);
    if (columns.hasMatch()) {
        // The letters come from the match itself, so text around the
        // columns (a sheet prefix) cannot leak into them.
        result.kind = AddressKind::Columns;
        result.firstColumn = columns.captured(1);
        result.lastColumn = columns.captured(2);
    } else if (rowsRe.match(address).hasMatch()) {
        result.kind = AddressKind::Rows;
    } else if (rectangleRe.match(address).hasMatch()) {
        result.kind = AddressKind::Rectangle;
    } else if (cellRe.match(address).hasMatch()) {
        result.kind = AddressKind::SingleCell;
    }
    return result;
}

bool ParseCellAddress(const QString& address, int* row, int* column)
{
    static const QRegularExpression re(QStringLiteral("\\A\\$?([A-Za-z]{1,3})\\$?([0-9]{1,7})\\z"));
    const QRegularExpressionMatch m = re.match(address.trimmed());
    if (!m.hasMatch())
        return false;
    const int r = m.captured(2).toInt();
    const int c = ColumnNumber(m.captured(1).toUpper());
    if (r < 1)
        return false;
    *row = r;
    *column = c;
    return true;
}

QString StripDollars(const QString& address)
{
    QString s = address;
    return s.remove(QLatin1Char('$'));
}

} // namespace nolt
