/*
 * Configures the divisions editor over DIVISIONS in a read-committed transaction. Its select,
 * insert, update and refresh statements are generated from one column list, new keys come from a
 * generator, and two look-ups turn TOWN_ID and REGION_ID into the TOWN_NAME and REGION_NAME fields
 * the grid shows. OpenData reads both look-ups before the dataset and then rebuilds the filter
 * editors. The ellipsis buttons of the two name columns lead to pick(), which runs the towns or
 * regions editor, rereads the look-up after OK and writes the chosen key into the current row.
 */
#include "reference/uformdivisions.h"

#include "reference/tformregion.h"
#include "reference/tformtown.h"
#include "ui/appcontext.h"
#include "ui/datagrid.h"
#include "ui/dataset.h"
#include "ui/errorbox.h"
#include "ui/formstorage.h"
#include "ui/gridheader.h"
#include "ui/lookuplist.h"

#include <exception>

namespace nolt {

namespace {

// The thirteen columns the window reads and writes; FROM_INPUT_VALUES is
// never written here, so divisions entered in this window keep it NULL.
const QStringList kColumns{
    QStringLiteral("DIV_DESC"), QStringLiteral("DIV_ID"), QStringLiteral("DIV_LONG_NAME"),
    QStringLiteral("DIV_MAIL"), QStringLiteral("DIV_NAME"), QStringLiteral("DIV_PHONE1"),
    QStringLiteral("DIV_PHONE2"), QStringLiteral("DIV_RESPONSIBLE1"), QStringLiteral("DIV_RESPONSIBLE2"),
    QStringLiteral("DIV_SHIF"), QStringLiteral("REGION_ID"), QStringLiteral("TOWN_ID"),
    QStringLiteral("TRANSP_SPR_POS"),
};

// Formats each column through format and adds a comma to all but the last, so the lines drop
// straight into a column list or a SET clause: "  %1 = :%1" gives "  DIV_DESC = :DIV_DESC,"
// through "  TRANSP_SPR_POS = :TRANSP_SPR_POS".
QStringList columnLines(const QString& format)
{
    QStringList lines;
    for (int i = 0; i < kColumns.size(); ++i)
        lines << format.arg(kColumns[i]) + (i + 1 < kColumns.size() ? QStringLiteral(",") : QString());
    return lines;
}

} // namespace

TuFormDivisions::TuFormDivisions(TAppContext& context, QWidget* parent)
    : TuDefaultDBForm(context, db::TransactionKind::ReadCommitted, parent)
{
    setObjectName(QStringLiteral("uFormDivisions"));
    setWindowTitle(QStringLiteral("Поделения"));

    // Each look-up gets its select as lines and this window as its Qt parent, so it is freed with
    // the window.
    m_towns = new TLookupList({QStringLiteral("select "), QStringLiteral("town_id,"),
                               QStringLiteral("town_name"), QStringLiteral("from town"),
                               QStringLiteral("order by town_name")},
                              this);
    m_regions = new TLookupList({QStringLiteral("select "), QStringLiteral("region_id,"),
                                 QStringLiteral("region_name"), QStringLiteral("from region"),
                                 QStringLiteral("order by region_name")},
                                this);

    // The trailing 1=1 completes the "and" after the FROM_INPUT_VALUES test, so the where clause
    // is valid as written.
    ibdsData->SetSelectSQL(QStringList{QStringLiteral("select ")} + columnLines(QStringLiteral("  %1"))
                           + QStringList{QStringLiteral(" from DIVISIONS     "), QStringLiteral("where"),
                                         QStringLiteral("FROM_INPUT_VALUES is null and"),
                                         QStringLiteral("/*Filter*/ 1=1"),
                                         QStringLiteral("order by div_shif")});
    ibdsData->SetInsertSQL(QStringList{QStringLiteral("insert into DIVISIONS"), QStringLiteral("  (")}
                           + columnLines(QStringLiteral("   %1"))
                           + QStringList{QStringLiteral("  )"), QStringLiteral("values"), QStringLiteral("  (")}
                           + columnLines(QStringLiteral("   :%1")) + QStringList{QStringLiteral("  )")});
    // The update also writes DIV_ID and finds the row by :OLD_DIV_ID, so an edited key still
    // matches the stored row.
    ibdsData->SetModifySQL(QStringList{QStringLiteral("update DIVISIONS"), QStringLiteral("set")}
                           + columnLines(QStringLiteral("  %1 = :%1"))
                           + QStringList{QStringLiteral("where"), QStringLiteral("  DIV_ID = :OLD_DIV_ID")});
    ibdsData->SetDeleteSQL({QStringLiteral("delete from DIVISIONS"), QStringLiteral("where"),
                            QStringLiteral("  DIV_ID = :OLD_DIV_ID")});
    // Refresh reads one division back by its current DIV_ID, over the same thirteen columns as the
    // select.
    ibdsData->SetRefreshSQL(QStringList{QStringLiteral("Select ")} + columnLines(QStringLiteral("  %1"))
                            + QStringList{QStringLiteral("from DIVISIONS "), QStringLiteral("where"),
                                          QStringLiteral("  DIV_ID = :DIV_ID")});
    // New rows take DIV_ID from the generator GEN_DIV_ID.
    ibdsData->SetGenerator(QStringLiteral("DIV_ID"), QStringLiteral("GEN_DIV_ID"));
    // TOWN_NAME and REGION_NAME are not columns of DIVISIONS; they are resolved from the key
    // fields through the look-ups, and the grid columns below show these names.
    ibdsData->AddLookupField(QStringLiteral("TOWN_NAME"), QStringLiteral("TOWN_ID"), m_towns);
    ibdsData->AddLookupField(QStringLiteral("REGION_NAME"), QStringLiteral("REGION_ID"), m_regions);

    TGridColumn shif = TGridColumn::make(QStringLiteral("DIV_SHIF"), QStringLiteral("Шифър"), 70);
    // The footer under the code column shows the row count, aligned right.
    shif.footer = TGridColumn::Footer::Count;
    shif.footerRightAligned = true;
    TGridColumn town = TGridColumn::make(QStringLiteral("TOWN_NAME"), QStringLiteral("Град"), 110);
    town.editButton = true;
    TGridColumn region = TGridColumn::make(QStringLiteral("REGION_NAME"), QStringLiteral("Регион"), 110);
    region.editButton = true;
    TGridColumn shortName = TGridColumn::make(QStringLiteral("DIV_NAME"), QStringLiteral("Наименование(съкратено)"), 150);
    // The short name is read and written but its column starts hidden.
    shortName.visible = false;
    grid->SetColumns({
        shif,
        TGridColumn::make(QStringLiteral("DIV_LONG_NAME"), QStringLiteral("Наименование"), 220),
        town,
        region,
        shortName,
        TGridColumn::make(QStringLiteral("DIV_MAIL"), QStringLiteral("e-mail"), 140),
        TGridColumn::make(QStringLiteral("DIV_RESPONSIBLE1"), QStringLiteral("Лице за контакт 1"), 130),
        TGridColumn::make(QStringLiteral("DIV_PHONE1"), QStringLiteral("тел. 1"), 80),
        TGridColumn::make(QStringLiteral("DIV_RESPONSIBLE2"), QStringLiteral("Лице за контакт 2"), 130),
        TGridColumn::make(QStringLiteral("DIV_PHONE2"), QStringLiteral("тел. 2"), 80),
        TGridColumn::make(QStringLiteral("DIV_DESC"), QStringLiteral("Описание"), 150),
        TGridColumn::make(QStringLiteral("TRANSP_SPR_POS"), QStringLiteral("Позиция при транспониране"), 90),
    });
    grid->SetMultiSelect(true);
    grid->SetEnterMovesToNextCell(true);
    grid->SetFilterRowVisible(true);
    grid->SetFooterVisible(true);
    // The signal gives only a column index, so it is matched against the columns of the two name
    // fields; edit buttons of other columns do nothing.
    connect(grid, &TDataGrid::editButtonClicked, this, [this](int column) {
        if (column == grid->ColumnOfField(QStringLiteral("TOWN_NAME")))
            PickTown();
        else if (column == grid->ColumnOfField(QStringLiteral("REGION_NAME")))
            PickRegion();
    });
    resize(1000, 520);
    TFormStorage::Attach(this, context.storage, TFormStorage::FormPath(this));
}

void TuFormDivisions::OpenData()
{
    // Both look-ups are read on this window's transaction before the dataset opens, so the name
    // fields have their lists when the rows are read.
    m_towns->Open(*m_transaction);
    m_regions->Open(*m_transaction);
    ibdsData->Open();
    // The filter row's drop-downs list the towns and regions just read.
    grid->Header()->RebuildFilterEditors();
}

void TuFormDivisions::PickTown()
{
    // The picker is modal with its own snapshot transaction, separate from this window's, and is
    // destroyed when the method returns.
    TFormTown window(m_context, this);
    pick(window, QStringLiteral("TOWN_ID"), m_towns);
}

void TuFormDivisions::PickRegion()
{
    TFormRegion window(m_context, this);
    pick(window, QStringLiteral("REGION_ID"), m_regions);
}

void TuFormDivisions::pick(TuFormNameList& window, const QString& keyField, TLookupList* lookup)
{
    // Cancel or a plain close leaves the current row untouched.
    if (window.exec() != QDialog::Accepted)
        return;
    try {
        // The picker commits its changes, and this window's read-committed transaction can see
        // them, so rereading lets a town or region just added there show a name for the key set
        // below.
        lookup->Reopen();
        // Edit is called only when no edit is under way, so values already typed stay in the row
        // and are posted with the new key.
        if (!ibdsData->IsEditing())
            ibdsData->Edit();
        ibdsData->SetValue(keyField, window.CurrentKey());
        ibdsData->Post();
    } catch (const std::exception& e) {
        ShowErrorBox(this, e);
    }
}

} // namespace nolt
