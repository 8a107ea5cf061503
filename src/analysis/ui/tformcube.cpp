/*
 * Fills the shared OLAP inquiry window with a table-based session and offers the tables of a
 * report as the owner list. The tables are cached so the chosen combo entry maps back to its full
 * record.
 */
#include "analysis/ui/tformcube.h"

#include <QComboBox>

namespace nolt {

TFormCube::TFormCube(TAppContext& context, QWidget* parent)
    : TCubeWindow(context,
                  {QStringLiteral("FormCube"), QStringLiteral("OLAP Справки по таблици"), QStringLiteral("Таблица"),
                   QStringLiteral("cbTable"), true},
                  parent)
{
    Start(std::make_unique<TTableCubeSession>(Transaction()));
}

QVector<TPickItem> TFormCube::LoadOwners(qint64 reportId)
{
    // The cache keeps the same order as the returned items, so a combo index is also an index into
    // m_tables.
    m_tables = CubeTables(Transaction(), reportId);
    QVector<TPickItem> items;
    for (const TCubeTable& table : m_tables)
        items.append({table.id, table.name});
    return items;
}

TCubeTable TFormCube::CurrentTable() const
{
    const int index = cbOwner->currentIndex();
    // The index is -1 when the combo is empty, and a reload can leave it past the new list; both
    // cases give an empty TCubeTable.
    return index >= 0 && index < m_tables.size() ? m_tables[index] : TCubeTable();
}

} // namespace nolt
