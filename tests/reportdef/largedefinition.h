// A realistic report-definition document of any size for tests and
// benchmarks: three sheets, row kinds nested three deep, ten columns per
// sheet, the first sheet with a dynamic area, plus info and check cells.
#pragma once

#include <QString>
#include <QStringList>

namespace nolt {

// Builds, one line per element, a report-definition document with dataCells data cells spread over
// three sheets of ten columns each, ready for LoadXml. Each sheet gets enough rows for its share,
// a chain of nested row kinds, its columns, data cells filled row by row and column by column
// until the count runs out, then one info and one check cell. Row and cell codes repeat on every
// sheet, so a reader must resolve a cell's row kind within its own sheet.
inline QStringList LargeDefinition(int dataCells, const QString& reportName = QStringLiteral("Голям отчет"))
{
    constexpr int kSheets = 3;
    constexpr int kColumns = 10;
    // One row across the three sheets holds 30 cells, so this is the ceiling of dataCells / 30:
    // 2000 gives (2000 + 29) / 30 = 67 rows per sheet and 201 row kinds in all; 0 gives no rows,
    // no row kinds and no data cells.
    const int rowsPerSheet = (dataCells + kSheets * kColumns - 1) / (kSheets * kColumns);
    QStringList lines = {QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>"), QStringLiteral("<reports>"),
                         QStringLiteral("<report type=\"Excel\" name=\"%1\" description=\"Тест\" shif=\"KO\">").arg(reportName),
                         QStringLiteral("<sheets>")};
    // Cells still to place, shared by all sheets, so earlier sheets fill completely and the last
    // takes the rest; dataCells - left is also the running number in each cell code.
    int left = dataCells;
    for (int s = 1; s <= kSheets; ++s) {
        // Only the first sheet is dynamic; its area runs from row 5 to the last data row, e.g.
        // DinTo 4 + 67 = 71.
        const QString dynamic = s == 1 ? QStringLiteral(" DinFrom=\"5\" DinTo=\"%1\" DinKey=\"Shif\"").arg(4 + rowsPerSheet)
                                       : QString();
        lines << QStringLiteral("<sheet name=\"Лист %1\" xlsname=\"Лист %1\" description=\"Лист %1\" shif=\"L%1\"%2>")
                     .arg(s)
                     .arg(dynamic);
        for (int c = 0; c < kColumns; ++c)
            lines << QStringLiteral("<column name=\"Колона %1\" shif=\"K%1\"/>").arg(c + 1);
        // Row kinds in groups of three: a top one, its child, its grandchild.
        for (int r = 0; r < rowsPerSheet; r += 3) {
            QString tree;
            // The last group may be short: with 67 rows the group at r = 66 has depth 1, so 22 of
            // the 23 groups have a grandchild.
            const int depth = std::min(3, rowsPerSheet - r);
            for (int d = 0; d < depth; ++d) {
                const int row = 5 + r + d;
                // Each tag stays open so the next one nests inside it; the DinAddress row equals
                // the row of every cell that names R<row>.
                tree += QStringLiteral("<vid name=\"Ред %1\" shif=\"R%1\" DinAddress=\"$A$%1\">").arg(row);
            }
            for (int d = 0; d < depth; ++d)
                tree += QStringLiteral("</vid>");
            lines << tree;
        }
        for (int r = 0; r < rowsPerSheet && left > 0; ++r)
            for (int c = 0; c < kColumns && left > 0; ++c, --left) {
                const int row = 5 + r;
                // Columns 0 to 9 map to the single letters C to L, so addresses run from $C$5.
                const QString letter(QChar(u'C' + c));
                lines << QStringLiteral("<datacell name=\"Клетка %1%2\" shif=\"D%3\" address=\"$%1$%2\" vid=\"R%2\" "
                                        "column=\"K%4\"/>")
                             .arg(letter)
                             .arg(row)
                             .arg(dataCells - left)
                             .arg(c + 1);
            }
        lines << QStringLiteral("<infcell name=\"Бележка\" address=\"$A$1\"/>")
              << QStringLiteral("<checkcell name=\"Проверка\" address=\"$B$2\" vid=\"R5\" column=\"K1\" checkvalue=\"0\"/>")
              << QStringLiteral("</sheet>");
    }
    lines << QStringLiteral("</sheets>") << QStringLiteral("</report>") << QStringLiteral("</reports>");
    return lines;
}

} // namespace nolt
