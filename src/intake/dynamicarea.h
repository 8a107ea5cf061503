// TDynamicArea: the shift list of one sheet of one workbook (mdDin). In a
// dynamic area the divisions may reorder rows; each row kind's key cell shows
// which row kind the workbook really holds in that template row, and values
// read there are moved to that row kind's cells.
#pragma once

#include <QHash>
#include <QString>
#include <QtGlobal>

namespace nolt {

class TRunFeedback;
class TSheetDefinition;
class TSpreadsheet;

class TDynamicArea {
public:
    // Empties the shift list (a sheet without a dynamic area).
    void Clear() { m_change.clear(); }

    // PrepareDynamicArea: reads the key cell of every row kind of the sheet
    // that has one (the selected sheet of reader) and finds the row kind whose
    // code (dinKey other than "Name") or name ("Name") the cell shows, letter
    // case ignored. A key that names no row kind adds the two information
    // lines; that row keeps its own cells.
    // The row kinds come from the sheet's definition, read once per run.
    void Prepare(const TSheetDefinition& sheet, TSpreadsheet& reader, const QString& dinKey,
                 const QString& fileName, TRunFeedback& feedback);

    // TranslateAddress: the address of the same column in the template row of
    // the row kind the workbook shows, as "$" + letters + "$" + row; the
    // address unchanged when the row kind is not in the shift list.
    QString TranslateAddress(const QString& address, qint64 vidId) const;

    // Rows to subtract for a row kind, when it is in the shift list.
    bool Contains(qint64 vidId) const { return m_change.contains(vidId); }
    int Change(qint64 vidId) const { return m_change.value(vidId); }

private:
    QHash<qint64, int> m_change;   // VID_ID -> Change
};

} // namespace nolt
