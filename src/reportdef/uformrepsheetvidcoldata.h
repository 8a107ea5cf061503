// TuForm_Rep_sheet_vid_col_data: the report settings editor "Настройки на
// отчетите". Binds the grids, the row-kind tree and the buttons to
// TReportSettings, which does the work in the window's own transaction:
// "Запис" commits and closes, "Отказ" rolls back and closes; closing the
// window otherwise commits (the transaction's default action).
#pragma once

#include "db/transaction.h"

#include <QDialog>

#include <memory>

class QAction;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSplitter;
class QTabWidget;
class QToolBar;
class QTreeWidget;

namespace nolt {

struct TAppContext;
class TDataGrid;
class TRecordToolbar;
class TReportSettings;
class TRunFeedback;
class TSettingsStorage;

class TuForm_Rep_sheet_vid_col_data : public QDialog {
    Q_OBJECT
public:
    TuForm_Rep_sheet_vid_col_data(db::Connection& connection, TSettingsStorage* storage,
                                  QWidget* parent = nullptr);
    explicit TuForm_Rep_sheet_vid_col_data(TAppContext& context, QWidget* parent = nullptr);
    ~TuForm_Rep_sheet_vid_col_data() override;

    TReportSettings& Settings() const { return *m_settings; }

    // The pages, in order: tree, table of row kinds, columns, data cells.
    QTabWidget* pcPages = nullptr;
    QGroupBox* gbReports = nullptr;
    TDataGrid* gridReports = nullptr;
    TDataGrid* gridSheets = nullptr;
    TDataGrid* gridVids = nullptr;
    TDataGrid* gridColumns = nullptr;
    TDataGrid* gridDataCells = nullptr;
    QTreeWidget* tvVid = nullptr;
    QLineEdit* eVidShif = nullptr;
    QLineEdit* eVidName = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnAddChild = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnVidPost = nullptr;
    QPushButton* btnVidCancel = nullptr;
    QPushButton* btnEdit = nullptr;
    QAction* acDeleteData = nullptr;
    QAction* acDeleteReport = nullptr;
    QAction* acConvert = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    // Builds the row-kind tree again and selects the current row kind.
    void RebuildTree();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    // The standard error box; tests replace it.
    virtual void ShowError(const QString& text);

private:
    class DialogFeedback;

    void buildControls();
    QWidget* buildTreePage();
    void run(const std::function<void()>& action);
    void treeSelectionChanged();
    void showVidFields();
    void setVidEditMode(bool on);
    void focusChanged(QWidget* old, QWidget* now);
    void save();
    void discard();
    void saveLayout();

    TSettingsStorage* m_storage;
    std::unique_ptr<db::Transaction> m_transaction;
    std::unique_ptr<TRunFeedback> m_feedback;
    std::unique_ptr<TReportSettings> m_settings;
    QSplitter* m_sheetSplitter = nullptr;
    QSplitter* m_treeSplitter = nullptr;
    bool m_opened = false;
    bool m_buildingTree = false;
};

} // namespace nolt
