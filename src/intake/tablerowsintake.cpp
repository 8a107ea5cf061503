/*
 * Copies the qualifying rows of each ticked user-defined table from the open workbook into its
 * TBL_<n> table. For each table it reads the column layout from tbl_struct, selects the table's
 * sheet and prepares one insert that every row reuses. For each row, every parameter is first
 * reset to its type's default and then overwritten with the converted cell text. Progress is
 * reported after each table, ticked or not.
 */
#include "intake/tablerowsintake.h"

#include "appcore/runfeedback.h"
#include "db/numeric.h"
#include "db/query.h"
#include "db/transaction.h"
#include "intake/intakelists.h"
#include "intake/intakemessages.h"
#include "intake/regexmatch.h"
#include "spreadsheet/spreadsheet.h"
#include "usertables/usertablenames.h"

#include <QDate>
#include <QRegularExpression>
#include <QVariant>
#include <QVector>

#include <algorithm>
#include <exception>
#include <limits>

namespace nolt {

namespace {

// TS_TYPE texts other than the four known keys become Other; Convert always fails for Other, so
// each non-empty cell of such a column gives an information line.
enum class ValueType { Varchar, Integer, Numeric, Date, Other };

struct IntakeColumn {
    int cell = 0;
    ValueType type = ValueType::Other;
    int size = 0;
    QString param;   // TBL_<c>
};

// Day 0 of the date system: what an empty or unreadable DATE cell stores.
const QDate kDayZero(1899, 12, 30);

ValueType TypeOf(const QString& key)
{
    if (key == QLatin1String("VARCHAR"))
        return ValueType::Varchar;
    if (key == QLatin1String("INTEGER"))
        return ValueType::Integer;
    if (key == QLatin1String("NUMERIC"))
        return ValueType::Numeric;
    if (key == QLatin1String("DATE"))
        return ValueType::Date;
    return ValueType::Other;
}

// Bound before each cell is read, so an empty or failed cell stores this default rather than the
// previous row's value. Other binds a null QVariant.
QVariant ResetValue(ValueType type)
{
    switch (type) {
    case ValueType::Varchar: return QStringLiteral("");
    case ValueType::Integer: return 0;
    case ValueType::Numeric: return QVariant::fromValue(db::Numeric(0, 4));
    case ValueType::Date: return kDayZero;
    case ValueType::Other: break;
    }
    return QVariant();
}

class ConversionError : public std::exception {};

// A decimal number as a fixed-point value with four decimals; nullopt when
// the text is no number (a fixed-point value's range included).
std::optional<db::Numeric> ReadDecimal(const QString& text)
{
    // plain accepts an optional sign with "12", "12.", "12.5" or ".5"; exponent accepts the same
    // followed by e and a signed power, such as "1.5e3". Only the exponent form goes through a
    // double. A leading '+' is cut before fromString.
    static const QRegularExpression plain(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    static const QRegularExpression exponent(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)[eE][+-]?\\d+$"));
    try {
        if (plain.match(text).hasMatch())
            return db::Numeric::fromString(text.startsWith(QLatin1Char('+')) ? text.mid(1) : text, 4);
        if (exponent.match(text).hasMatch()) {
            bool ok = false;
            const double value = text.toDouble(&ok);
            if (ok)
                return db::Numeric::fromDouble(value, 4);
        }
    } catch (const std::exception&) {
        // Beyond eighteen digits: no readable number.
    }
    return std::nullopt;
}

// Converts one non-empty cell text; sets hasData where the type counts.
QVariant Convert(const IntakeColumn& column, const QString& text, bool& hasData)
{
    switch (column.type) {
    case ValueType::Varchar:
        // Keeps size-1 characters: with size 10 at most 9 are stored, and size 0 or 1 stores the
        // empty text. Text never sets hasData, so a row with only text columns filled is not
        // stored.
        return text.left(std::max(0, column.size - 1));
    case ValueType::Numeric: {
        // hasData is set before parsing, so unreadable text such as "abc" still stores 0 and makes
        // the row count.
        hasData = true;
        // "1,5" becomes "1.5"; "1,234.5" becomes "1.234.5", which fails to parse and stores 0.
        const std::optional<db::Numeric> value = ReadDecimal(CommaToPoint(text));
        return QVariant::fromValue(value ? *value : db::Numeric(0, 4));
    }
    case ValueType::Integer: {
        bool ok = false;
        // toInt refuses text such as "1.5" or a value past the int range; the ConversionError is
        // caught in LoadTableRows, and the parameter keeps its reset 0.
        const int value = text.toInt(&ok);
        if (!ok)
            throw ConversionError();
        hasData = true;
        return value;
    }
    case ValueType::Date: {
        // The format takes day, month and a four-digit year separated by points, with or without
        // leading zeros.
        const QDate date = QDate::fromString(text, QStringLiteral("d.M.yyyy"));
        if (!date.isValid())
            throw ConversionError();
        hasData = true;
        return date;
    }
    case ValueType::Other: break;
    }
    throw ConversionError();
}

QVector<IntakeColumn> ReadColumns(db::Transaction& transaction, qint64 tblId)
{
    db::Query q(transaction);
    // The ts_id order is the order in which InsertSql lists both the columns and the parameters.
    q.execute(QStringLiteral("select * from tbl_struct where tbl_id=:tbl_id order by ts_id"),
              {{QStringLiteral("tbl_id"), tblId}});
    QVector<IntakeColumn> columns;
    while (q.next()) {
        IntakeColumn c;
        c.cell = q.value(QStringLiteral("TS_CELL")).toInt();
        c.type = TypeOf(q.value(QStringLiteral("TS_TYPE")).toString());
        c.size = q.value(QStringLiteral("TS_SIZE")).toInt();
        c.param = UserTableNames::Column(c.cell);
        columns.append(c);
    }
    return columns;
}

// For table 7, file 3 and columns at cells 2 and 5, the joined text is "insert into
// TBL_7(tbl_id,file_id", ",TBL_2", ",TBL_5", ") values (null,", "3 ", ",:TBL_2", ",:TBL_5", " )",
// one piece per line. tbl_id is given as null.
QString InsertSql(qint64 tblId, qint64 fileId, const QVector<IntakeColumn>& columns)
{
    QStringList lines;
    lines << QStringLiteral("insert into TBL_") + QString::number(tblId) + QStringLiteral("(tbl_id,file_id ");
    for (const IntakeColumn& c : columns)
        lines << QStringLiteral(",TBL_") + QString::number(c.cell);
    lines << QStringLiteral(") values (null,") << QString::number(fileId) + QLatin1Char(' ');
    for (const IntakeColumn& c : columns)
        lines << QStringLiteral(",:TBL_") + QString::number(c.cell);
    lines << QStringLiteral(" )");
    return lines.join(QLatin1Char('\n'));
}

// The last row worth reading: TBL_END, or the sheet's last filled row when
// that comes first (an empty row can give no data, and an empty criterion
// cell either ends the list or gives a row without data).
qint64 LastRow(TSpreadsheet& reader, qint64 tblEnd)
{
    // Capped at the int range because CellText casts the row to int.
    qint64 last = std::min<qint64>(tblEnd, std::numeric_limits<int>::max());
    try {
        const CellArea area = reader.ContentArea();
        // An empty sheet gives 0, so no row is read. With TBL_END 500 and last filled row 120,
        // reading ends at 120.
        last = area.isEmpty() ? 0 : std::min<qint64>(last, area.lastRow);
    } catch (const std::exception&) {
        // Without the extent every row up to TBL_END is read.
    }
    return last;
}

QString CellText(TSpreadsheet& reader, qint64 row, int column)
{
    // Trimmed, so a cell holding only blanks counts as empty.
    return reader.CellValue(static_cast<int>(row), column).toText().trimmed();
}

} // namespace

QString CommaToPoint(const QString& text)
{
    QString result = text;
    return result.replace(QLatin1Char(','), QLatin1Char('.'));
}

QString TTableRowsIntake::CellErrorLine(const QString& fileName, const QString& sheet, qint64 row, int column)
{
    return QStringLiteral("Възникна грешка файл:") + fileName + QStringLiteral(" sheet: ") + sheet
        + QStringLiteral(" ред: ") + QString::number(row) + QStringLiteral(" колона: ") + QString::number(column);
}

void TTableRowsIntake::LoadTableRows(const TTableRowsContext& context)
{
    // Counts every table, unticked ones too, so the bar ends at the list's size.
    int done = 0;
    for (const TTableRow& table : context.tables) {
        if (table.active) {
            const QVector<IntakeColumn> columns = ReadColumns(context.transaction, table.tblId);
            bool sheetFound = true;
            try {
                // A missing sheet produces an information line and skips this table only; the
                // following tables are still read.
                context.reader.SelectSheet(table.sheetName);
            } catch (const std::exception&) {
                context.feedback.InfoLine(IntakeMessages::MissingSheetLine(table.sheetName));
                sheetFound = false;
            }
            if (sheetFound) {
                db::Query insert(context.transaction);
                insert.prepare(InsertSql(table.tblId, context.fileId, columns));
                // Only the exact text "*" skips the criterion; any other text is used as an
                // expression.
                const bool everyRow = table.critExp == QLatin1String("*");
                const qint64 last = LastRow(context.reader, table.tblEnd);
                // A TBL_BEGIN below 1, such as 0, starts at row 1.
                for (qint64 r = std::max<qint64>(table.tblBegin, 1); r <= last; ++r) {
                    if (!everyRow) {
                        QString criterion;
                        try {
                            criterion = CellText(context.reader, r, table.critCell);
                        } catch (const std::exception&) {
                            // An unreadable criterion cell counts as empty.
                        }
                        // break, not continue: the first row that does not match ends the table.
                        // The empty text from an empty or unreadable cell is matched like any
                        // other text.
                        if (!MatchesExpression(criterion, table.critExp))
                            break;
                    }
                    bool hasData = false;
                    for (const IntakeColumn& column : columns) {
                        // Reset on every cell, so a value never carries over from the row above.
                        insert.setParam(column.param, ResetValue(column.type));
                        try {
                            const QString text = CellText(context.reader, r, column.cell);
                            if (!text.isEmpty())
                                insert.setParam(column.param, Convert(column, text, hasData));
                        } catch (const std::exception&) {
                            context.feedback.InfoLine(CellErrorLine(context.fileName, table.sheetName, r, column.cell));
                        }
                    }
                    // A row whose only filled cells are text columns or failed cells is skipped.
                    if (hasData)
                        insert.execute();
                }
            }
        }
        context.feedback.ProgressPosition(IntakeMessages::BarTables(), ++done);
        context.feedback.ProcessEvents();
    }
}

} // namespace nolt
