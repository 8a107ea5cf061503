/*
 * Sets up the editor of reporting periods over PERIODS in a snapshot transaction. Its statements
 * cover the five period columns, new PERIOD_IDs come from a generator, and the grid shows name,
 * start, end and note. Save and Discard are the base class's, so "Запис" closes the dataset and
 * commits, and "Отказ" rolls back.
 */
#include "reference/uformperiodi.h"

#include "ui/appcontext.h"
#include "ui/datagrid.h"
#include "ui/dataset.h"
#include "ui/formstorage.h"

namespace nolt {

TuFormPeriodi::TuFormPeriodi(TAppContext& context, QWidget* parent)
    : TuDefaultDBForm(context, db::TransactionKind::Snapshot, parent)
{
    setObjectName(QStringLiteral("uFormPeriodi"));
    setWindowTitle(QStringLiteral("Отчетни периоди"));

    // Unlike the other editors, this select has no where clause, so it reads every period, ordered
    // by name.
    ibdsData->SetSelectSQL({
        QStringLiteral("select "),
        QStringLiteral("  PERIOD_BEGIN, "),
        QStringLiteral("  PERIOD_DESC, "),
        QStringLiteral("  PERIOD_END, "),
        QStringLiteral("  PERIOD_ID, "),
        QStringLiteral("  PERIOD_NAME "),
        QStringLiteral("from PERIODS"),
        QStringLiteral("order by period_name"),
    });
    ibdsData->SetInsertSQL({
        QStringLiteral("insert into PERIODS"),
        QStringLiteral("  (PERIOD_BEGIN, PERIOD_DESC, PERIOD_END, PERIOD_ID, PERIOD_NAME)"),
        QStringLiteral("values"),
        QStringLiteral("  (:PERIOD_BEGIN, :PERIOD_DESC, :PERIOD_END, :PERIOD_ID, :PERIOD_NAME)"),
    });
    // The update also writes PERIOD_ID and finds the row by :OLD_PERIOD_ID, so a changed key still
    // matches the stored period.
    ibdsData->SetModifySQL({
        QStringLiteral("update PERIODS"),
        QStringLiteral("set"),
        QStringLiteral("  PERIOD_BEGIN = :PERIOD_BEGIN,"),
        QStringLiteral("  PERIOD_DESC = :PERIOD_DESC,"),
        QStringLiteral("  PERIOD_END = :PERIOD_END,"),
        QStringLiteral("  PERIOD_ID = :PERIOD_ID,"),
        QStringLiteral("  PERIOD_NAME = :PERIOD_NAME"),
        QStringLiteral("where"),
        QStringLiteral("  PERIOD_ID = :OLD_PERIOD_ID"),
    });
    ibdsData->SetDeleteSQL({
        QStringLiteral("delete from PERIODS"),
        QStringLiteral("where"),
        QStringLiteral("  PERIOD_ID = :OLD_PERIOD_ID"),
    });
    // Refresh reads one period back by its current PERIOD_ID.
    ibdsData->SetRefreshSQL({
        QStringLiteral("Select "),
        QStringLiteral("  PERIOD_ID,"),
        QStringLiteral("  PERIOD_NAME,"),
        QStringLiteral("  PERIOD_DESC,"),
        QStringLiteral("  PERIOD_BEGIN,"),
        QStringLiteral("  PERIOD_END"),
        QStringLiteral("from PERIODS "),
        QStringLiteral("where"),
        QStringLiteral("  PERIOD_ID = :PERIOD_ID"),
    });
    // New periods take PERIOD_ID from the generator GEN_PERIOD_ID.
    ibdsData->SetGenerator(QStringLiteral("PERIOD_ID"), QStringLiteral("GEN_PERIOD_ID"));

    // PERIOD_ID is read but has no grid column, so the key stays out of sight.
    grid->SetColumns({
        TGridColumn::make(QStringLiteral("PERIOD_NAME"), QStringLiteral("Отчетен период"), 200),
        TGridColumn::make(QStringLiteral("PERIOD_BEGIN"), QStringLiteral("Дата начало"), 100),
        TGridColumn::make(QStringLiteral("PERIOD_END"), QStringLiteral("Дата край"), 100),
        TGridColumn::make(QStringLiteral("PERIOD_DESC"), QStringLiteral("Забележка"), 250),
    });
    resize(720, 420);
    TFormStorage::Attach(this, context.storage, TFormStorage::FormPath(this));
}

} // namespace nolt
