/*
 * Sets up a grid editor over the PARALLELCOL table. The dataset gets select, insert, update,
 * delete and refresh statements and an ID generator. The grid shows every column, with an ellipsis
 * button on FILE_NAME. Choosing a file there stores its path with the program or data folder
 * turned into a macro and posts the row at once.
 */
#include "outputs/tformparallelcol.h"

#include "connection/datafolder.h"
#include "outputs/pathmacros.h"
#include "ui/appcontext.h"
#include "ui/datagrid.h"
#include "ui/dataset.h"
#include "ui/errorbox.h"
#include "ui/formstorage.h"

#include <QFileDialog>

namespace nolt {

TFormParallelCol::TFormParallelCol(TAppContext& context, QWidget* parent)
    : TuDefaultDBForm(context, db::TransactionKind::Snapshot, parent)
{
    setObjectName(QStringLiteral("FormParallelCol"));
    setWindowTitle(QStringLiteral("Справка за колона"));

    // columns is used only by the insert column list and the refresh select; the select, update
    // and parameter lists spell the fields out separately, so a new field must be added in each.
    const QString columns = QStringLiteral("COPY_COL, DIV_ROW, FILE_NAME, ID, SHEET_NAME,SHEET_SPR, SPR_NAME, "
                                           "START_COL,DIV_SHIF_ROW");
    ibdsData->SetSelectSQL({
        QStringLiteral("select"),
        QStringLiteral("COPY_COL, DIV_ROW, FILE_NAME, ID, SHEET_NAME,SHEET_SPR, SPR_NAME, START_COL,DIV_SHIF_ROW"),
        QStringLiteral("from PARALLELCOL"),
        QStringLiteral("where"),
        QStringLiteral("/*FILTER*/ 1=1"),
        QStringLiteral("order by SPR_NAME"),
    });
    ibdsData->SetInsertSQL({
        QStringLiteral("insert into PARALLELCOL"),
        QStringLiteral("  (") + columns + QStringLiteral(")"),
        QStringLiteral("values"),
        QStringLiteral("  (:COPY_COL, :DIV_ROW, :FILE_NAME, :ID, :SHEET_NAME, :SHEET_SPR, :SPR_NAME, :START_COL, "
                       ":DIV_SHIF_ROW)"),
    });
    // The row to change is found by :OLD_ID, not :ID, because the update itself also sets ID.
    ibdsData->SetModifySQL({
        QStringLiteral("update PARALLELCOL"),
        QStringLiteral("set"),
        QStringLiteral("  COPY_COL = :COPY_COL,"),
        QStringLiteral("  DIV_ROW = :DIV_ROW,"),
        QStringLiteral("  FILE_NAME = :FILE_NAME,"),
        QStringLiteral("  ID = :ID,"),
        QStringLiteral("  SHEET_NAME = :SHEET_NAME,"),
        QStringLiteral("  SHEET_SPR = :SHEET_SPR,"),
        QStringLiteral("  SPR_NAME = :SPR_NAME,"),
        QStringLiteral("  START_COL = :START_COL,"),
        QStringLiteral("  DIV_SHIF_ROW = :DIV_SHIF_ROW"),
        QStringLiteral("where"),
        QStringLiteral("  ID = :OLD_ID"),
    });
    ibdsData->SetDeleteSQL({
        QStringLiteral("delete from PARALLELCOL"),
        QStringLiteral("where"),
        QStringLiteral("ID = :OLD_ID"),
    });
    ibdsData->SetRefreshSQL({
        QStringLiteral("select"),
        columns,
        QStringLiteral("from PARALLELCOL"),
        QStringLiteral("where"),
        QStringLiteral("  ID = :ID"),
    });
    // New rows take their ID from GEN_PARALLELCOL_ID.
    ibdsData->SetGenerator(QStringLiteral("ID"), QStringLiteral("GEN_PARALLELCOL_ID"));

    // Only the file column gets an edit button; its click reaches ChooseTemplate through the
    // editButtonClicked connection below.
    TGridColumn file = TGridColumn::make(QStringLiteral("FILE_NAME"), QStringLiteral("Файл"), 260);
    file.editButton = true;
    grid->SetColumns({
        TGridColumn::make(QStringLiteral("SPR_NAME"), QStringLiteral("Име на справката"), 180),
        TGridColumn::make(QStringLiteral("SHEET_NAME"), QStringLiteral("Sheet|Данни"), 110),
        TGridColumn::make(QStringLiteral("SHEET_SPR"), QStringLiteral("Sheet|Попълване"), 110),
        TGridColumn::make(QStringLiteral("COPY_COL"), QStringLiteral("Колона за копиране"), 80),
        TGridColumn::make(QStringLiteral("START_COL"), QStringLiteral("Начална колона"), 80),
        TGridColumn::make(QStringLiteral("DIV_ROW"), QStringLiteral("Ред за поделение| Наименование"), 90),
        TGridColumn::make(QStringLiteral("DIV_SHIF_ROW"), QStringLiteral("Ред за поделение| Шифър"), 90),
        file,
    });
    grid->SetMultiSelect(true);
    grid->SetFilterRowVisible(true);
    // The signal carries a column index, so on each click it is compared with FILE_NAME's current
    // position instead of a fixed number.
    connect(grid, &TDataGrid::editButtonClicked, this, [this](int column) {
        if (column == grid->ColumnOfField(QStringLiteral("FILE_NAME")))
            ChooseTemplate();
    });
    resize(1080, 460);
    TFormStorage::Attach(this, context.storage, TFormStorage::FormPath(this));
}

void TFormParallelCol::ChooseTemplate()
{
    const QString path = QFileDialog::getOpenFileName(
        this, QString(), QString(),
        QStringLiteral("MS Excel Templates (*.xlt);;MS Excel files (*.xls);;All Files (*)"));
    // An empty path means the dialog was cancelled; the row is then left as it was.
    if (path.isEmpty())
        return;
    try {
        // A row already being edited is reused; otherwise the current row is put into editing, so
        // the path goes into the selected record.
        if (!ibdsData->IsEditing())
            ibdsData->Edit();
        // With the program folder /opt/nolt, the choice /opt/nolt/t/a.xlt is stored as
        // %app_path%/t/a.xlt; a file under neither folder is stored unchanged.
        ibdsData->SetValue(QStringLiteral("FILE_NAME"),
                           CollapsePathMacros(path, PathMacroFolders::current(GetDataFolder())));
        // Posting at once writes the choice without waiting for the user to leave the row; if
        // Edit, SetValue or Post throws, the error is shown and the row stays as the dataset left
        // it.
        ibdsData->Post();
    } catch (const std::exception& e) {
        ShowErrorBox(this, e);
    }
}

} // namespace nolt
