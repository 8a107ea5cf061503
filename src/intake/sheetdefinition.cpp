/*
 * Reads one sheet's definition with three queries on a single transaction, then answers address
 * lookups from memory. Load fills three things: the cell list joined to row kinds, an address
 * index over all data cells, and the row kinds that have a key cell. CellsAt normalises the asked
 * address the same way the index keys were built.
 */
#include "intake/sheetdefinition.h"

#include "db/query.h"

namespace nolt {

namespace {

// Drops trailing blanks only, so "B5  " and "B5" share one key, while leading blanks and letter
// case still tell keys apart.
QString AddressKey(const QString& address)
{
    qsizetype n = address.size();
    while (n > 0 && address.at(n - 1) == QLatin1Char(' '))
        --n;
    return address.left(n);
}

} // namespace

TSheetDefinition TSheetDefinition::Load(db::Transaction& transaction, qint64 sheetId)
{
    TSheetDefinition d;
    const QVariantMap params{{QStringLiteral("sheet_id"), sheetId}};
    db::Query query(transaction);
    // The inner join drops data cells whose VID row is missing. Such cells still reach the address
    // index below.
    query.execute(QStringLiteral("select d.cell_id, d.cell_address, v.vid_id, v.vid_shif, v.vid_name, "
                                 "v.din_address from data_cells d join vid v on d.vid_id=v.vid_id "
                                 "where d.sheet_id=:sheet_id order by v.vid_id, d.cell_address"),
                  params);
    // Columns are taken by position: 0 cell_id, 1 cell_address, 2 vid_id, 5 din_address. dynamic
    // is true only for non-empty key text, and a NULL din_address reads as "", so it gives false.
    while (query.next())
        d.m_cells.append({query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toLongLong(),
                          !query.value(5).toString().isEmpty()});

    // Every data cell of the sheet, also one whose row kind is gone: the
    // address lookup has always looked at the data cells alone.
    query.execute(QStringLiteral("select cell_id, cell_address from data_cells where sheet_id=:sheet_id "
                                 "and cell_address is not null"),
                  params);
    // Several cells may share one address; each id is appended, so CellsAt can return more than
    // one, in the order the query returned them.
    while (query.next())
        d.m_byAddress[AddressKey(query.value(1).toString())].append(query.value(0).toLongLong());

    // Only row kinds with a key-cell address are kept.
    query.execute(QStringLiteral("select vid_id, vid_shif, vid_name, din_address from vid "
                                 "where sheet_id=:sheet_id and din_address is not null"),
                  params);
    while (query.next())
        d.m_rowKinds.append({query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toString(),
                             query.value(3).toString()});
    return d;
}

// An address with no data cell gives an empty vector.
QVector<qint64> TSheetDefinition::CellsAt(const QString& address) const
{
    return m_byAddress.value(AddressKey(address));
}

} // namespace nolt
