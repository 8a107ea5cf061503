// FodsDocument: a small workbook written as a flat OpenDocument spreadsheet
// (.fods text), the form in which the demo hands its workbooks to LibreOffice
// to be saved as .xls. Cells are texts, numbers or formulas; a few fixed
// styles (bold, money, column widths) make the samples look like real forms.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QMap>
#include <QString>

namespace nolt::demo {

enum class CellStyle { Plain, Bold, Money, BoldMoney, Date };

struct FodsCell {
    enum class Kind { Text, Number, Formula, Date };
    Kind kind = Kind::Text;
    QString text;      // the text, the number as decimal text, the formula, or the date as yyyy-MM-dd
    QString cached;    // a formula's value as decimal text
    CellStyle style = CellStyle::Plain;
};

class FodsSheet {
public:
    explicit FodsSheet(const QString& name) : m_name(name) {}

    QString name() const { return m_name; }
    // Rows and columns count from 1.
    void setText(int row, int column, const QString& text, CellStyle style = CellStyle::Plain);
    // value is decimal text with "." ("1234.50", "-3").
    void setNumber(int row, int column, const QString& value, CellStyle style = CellStyle::Plain);
    // formula in OpenFormula syntax without the "of:" prefix ("=SUM([.C6:.C7])").
    void setFormula(int row, int column, const QString& formula, const QString& cached,
                    CellStyle style = CellStyle::Plain);
    // A date cell shown as dd.MM.yyyy.
    void setDate(int row, int column, const QDate& date);
    // Column width in centimetres.
    void setColumnWidth(int column, double cm) { m_widths[column] = cm; }
    const QMap<int, double>& columnWidths() const { return m_widths; }
    const FodsCell* cell(int row, int column) const;

    QByteArray toXml() const;

private:
    QString m_name;
    QMap<int, QMap<int, FodsCell>> m_rows;   // row -> column -> cell
    QMap<int, double> m_widths;
};

class FodsDocument {
public:
    FodsSheet& addSheet(const QString& name);
    // The sheet of that name (added when missing).
    FodsSheet& sheet(const QString& name);
    const QList<FodsSheet>& sheets() const { return m_sheets; }
    // The whole document as UTF-8 .fods text.
    QByteArray toXml() const;

private:
    QList<FodsSheet> m_sheets;
};

// "[.C6]": a cell reference inside an OpenFormula expression.
QString OdfCell(int row, int column);
// "[.C6:.C9]": a range on one column.
QString OdfColumnRange(int column, int firstRow, int lastRow);

} // namespace nolt::demo
