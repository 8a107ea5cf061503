// TSheetDefinition: what the intake needs to know of one report sheet, read
// once per run instead of once per file: its data cells with their row kinds
// (in reading order), the data cells by address (where a dynamic area moves
// a value), and the key cells of its dynamic area.
#pragma once

#include <QHash>
#include <QString>
#include <QVector>
#include <QtGlobal>

namespace nolt {

namespace db { class Transaction; }

class TSheetDefinition {
public:
    struct DataCell {
        qint64 cellId = 0;
        QString address;
        qint64 vidId = 0;
        bool dynamic = false;    // its row kind has a key cell (DIN_ADDRESS)
    };
    // A row kind with a key cell: its key cell is read in every workbook
    // (list A), and its code and name are what a key may name (list B).
    struct RowKind {
        qint64 vidId = 0;
        QString shif;
        QString name;
        QString dinAddress;
    };

    static TSheetDefinition Load(db::Transaction& transaction, qint64 sheetId);

    // The sheet's data cells joined to their row kinds, ordered by row kind,
    // then address.
    const QVector<DataCell>& Cells() const { return m_cells; }
    const QVector<RowKind>& RowKinds() const { return m_rowKinds; }
    // The CELL_IDs of the sheet's data cells at this address, compared as
    // the database compares text (trailing blanks do not count).
    QVector<qint64> CellsAt(const QString& address) const;

private:
    QVector<DataCell> m_cells;
    QVector<RowKind> m_rowKinds;
    QHash<QString, QVector<qint64>> m_byAddress;
};

} // namespace nolt
