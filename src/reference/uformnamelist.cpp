/*
 * Builds a one-column editor over any table with a key and a name, in a snapshot transaction. Its
 * select, insert, update, delete and refresh statements are composed from the names given. Save
 * replaces the base's: it posts and commits retaining instead of closing the dataset, so after the
 * window is accepted CurrentKey still reads the row the user stood on.
 */
#include "reference/uformnamelist.h"

#include "ui/datagrid.h"
#include "ui/dataset.h"
#include "ui/errorbox.h"

#include <QHeaderView>
#include <QTableView>

#include <exception>

namespace nolt {

TuFormNameList::TuFormNameList(TAppContext& context, const QString& table, const QString& keyField,
                               const QString& nameField, const QString& generator,
                               const QString& title, QWidget* parent)
    : TuDefaultDBForm(context, db::TransactionKind::Snapshot, parent), m_keyField(keyField)
{
    const QString lowerTable = table.toLower();
    // The select uses lower-cased names; the other statements use the names as given.
    ibdsData->SetSelectSQL({
        QStringLiteral("select ") + keyField.toLower() + QLatin1Char(',') + nameField.toLower(),
        QStringLiteral("from ") + lowerTable,
        QStringLiteral("where"),
        QStringLiteral("/*Filter*/ 1=1"),
        QStringLiteral("order by ") + nameField.toLower(),
    });
    ibdsData->SetInsertSQL({
        QStringLiteral("insert into ") + lowerTable,
        QStringLiteral("  (%1, %2)").arg(keyField, nameField),
        QStringLiteral("values"),
        QStringLiteral("  (:%1, :%2)").arg(keyField, nameField),
    });
    // The key is also written, and the row is found by its old key: for TOWN the last line reads "
    // TOWN_ID = :OLD_TOWN_ID".
    ibdsData->SetModifySQL({
        QStringLiteral("update ") + lowerTable,
        QStringLiteral("set"),
        QStringLiteral("  %1 = :%1,").arg(keyField),
        QStringLiteral("  %1 = :%1").arg(nameField),
        QStringLiteral("where"),
        QStringLiteral("  %1 = :OLD_%1").arg(keyField),
    });
    ibdsData->SetDeleteSQL({
        QStringLiteral("delete from ") + lowerTable,
        QStringLiteral("where"),
        QStringLiteral("  %1 = :OLD_%1").arg(keyField),
    });
    ibdsData->SetRefreshSQL({
        QStringLiteral("Select "),
        QStringLiteral("  %1,").arg(keyField),
        QStringLiteral("  %1").arg(nameField),
        QStringLiteral("from ") + lowerTable + QLatin1Char(' '),
        QStringLiteral("where"),
        QStringLiteral("  %1 = :%1").arg(keyField),
    });
    // New rows take their key from the generator given by the subclass.
    ibdsData->SetGenerator(keyField, generator);

    TGridColumn name = TGridColumn::make(nameField, title, 260);
    name.footer = TGridColumn::Footer::Count;
    name.footerRightAligned = true;
    grid->SetColumns({name});
    grid->SetFilterRowVisible(true);
    grid->SetFooterVisible(true);
    // The single name column stretches to fill the window's width.
    grid->View()->horizontalHeader()->setStretchLastSection(true);
    resize(340, 420);
}

QVariant TuFormNameList::CurrentKey() const
{
    return ibdsData->Value(m_keyField);
}

void TuFormNameList::Save()
{
    try {
        if (ibdsData->IsEditing())
            ibdsData->Post();
        // Commit retaining, instead of the base's close and commit, keeps the dataset open on the
        // chosen row for CurrentKey.
        m_transaction->commitRetaining();
    } catch (const std::exception& e) {
        ShowErrorBox(this, e);
        // On failure the window stays open and is not accepted, so the caller's exec does not
        // return OK.
        return;
    }
    accept();
}

} // namespace nolt
