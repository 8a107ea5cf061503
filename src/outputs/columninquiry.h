// TColumnInquiry: lays one column of a report sheet side by side for every
// file a period holds. A PARALLELCOL setting names the template, the sheet to
// fill and the template column that carries the inquired column's layout;
// the run repeats that column once per stored file, heads each copy with the
// division's name and code, fills it with that file's values and fills the
// template column itself with the totals.
#pragma once

#include <QString>
#include <QVector>
#include <QtGlobal>

#include <optional>

namespace nolt {

namespace db { class Transaction; }
class TRunFeedback;
class TSpreadsheet;
struct PathMacroFolders;

// One PARALLELCOL row.
struct TColumnInquirySetting {
    qint64 id = 0;
    QString name;        // SPR_NAME
    QString sheetName;   // SHEET_NAME: the report sheet whose values are read
    QString sheetSpr;    // SHEET_SPR: the template sheet to fill (empty: SHEET_NAME)
    QString copyCol;     // COPY_COL: the inquired column's letters
    QString startCol;    // START_COL: the first division column's letters
    std::optional<int> divRow;      // DIV_ROW: row of the division names
    std::optional<int> divShifRow;  // DIV_SHIF_ROW: row of the division codes
    QString fileName;    // FILE_NAME, with its path macros

    QString TargetSheet() const { return sheetSpr.isEmpty() ? sheetName : sheetSpr; }
};

// One stored file of the period with a value in the inquired column.
struct TColumnInquiryFile {
    QString divLongName;
    QString divShif;
    QString fileName;
    qint64 fileId = 0;
};

class TColumnInquiry {
public:
    explicit TColumnInquiry(db::Transaction& transaction);

    // The settings of a data sheet (SHEET_NAME), in the database's order.
    QVector<TColumnInquirySetting> Settings(const QString& sheetXlsName) const;
    // The setting named so; throws TLookupError when there is none.
    TColumnInquirySetting SettingByName(const QString& name) const;

    // The address pattern of the inquired column's stored cells: exactly
    // that column ("$C$%"), never the columns whose letters begin with it.
    static QString ColumnPattern(const QString& copyCol);

    // The files that have a value in the inquired column, ordered by
    // division code: one output column each.
    QVector<TColumnInquiryFile> Files(const TColumnInquirySetting& setting, qint64 reportId, qint64 periodId,
                                      qint64 sheetId) const;

    // Runs the inquiry into the started writer. False (and nothing opened)
    // when the period holds no value of the inquired column. The column
    // letters are checked before the template is opened ("Internal error").
    bool Run(TSpreadsheet& writer, const TColumnInquirySetting& setting, qint64 reportId, qint64 periodId,
             qint64 sheetId, const PathMacroFolders& folders, TRunFeedback& feedback) const;

private:
    db::Transaction& m_transaction;
};

} // namespace nolt
