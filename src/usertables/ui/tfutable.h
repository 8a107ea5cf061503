// TFuTable: the user-defined tables window "Таблици". Binds the report,
// table and column grids, the "Настройки" and "Данни" pages and the buttons
// to TUserTablesEditor, which does the work in the window's own transaction
// (read committed, no wait): "Създаване" commits retaining, "Запис" commits
// and closes, "Отказ" rolls back and closes; closing the window otherwise
// commits (the transaction's default action).
#pragma once

#include <QDialog>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QTabWidget;

namespace nolt {

namespace db {
class Connection;
class Transaction;
}
struct TAppContext;
class TDataGrid;
class TRunFeedback;
class TSettingsStorage;
class TUserTablesEditor;

class TFuTable : public QDialog {
    Q_OBJECT
public:
    TFuTable(db::Connection& connection, TSettingsStorage* storage, QWidget* parent = nullptr);
    explicit TFuTable(TAppContext& context, QWidget* parent = nullptr);
    ~TFuTable() override;

    TUserTablesEditor& Editor() const { return *m_editor; }

    QGroupBox* gbReports = nullptr;
    QGroupBox* gbTables = nullptr;
    TDataGrid* gridReports = nullptr;
    TDataGrid* gridTables = nullptr;
    TDataGrid* gridStruct = nullptr;
    TDataGrid* gridData = nullptr;
    QTabWidget* pcPages = nullptr;   // "Настройки", "Данни"
    QPushButton* btnCreate = nullptr;
    QPushButton* btnErase = nullptr;
    QPushButton* btnEraseAll = nullptr;
    QComboBox* cbDivision = nullptr;
    QComboBox* cbPeriod = nullptr;
    QPushButton* btnProcess = nullptr;
    QCheckBox* cbAllRecords = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    // The data page's pickers filled again for the selected table.
    void LoadDivisionsForTable();
    // "Обработка".
    void ShowRows();

protected:
    void showEvent(QShowEvent* event) override;
    // The standard error box; tests replace it.
    virtual void ShowError(const QString& text);

private:
    class DialogFeedback;

    void buildControls();
    QWidget* buildSettingsPage();
    QWidget* buildDataPage();
    void setTableColumns();
    void setStructColumns();
    void SetupDataColumns();
    void divisionChosen(int index);
    void run(const std::function<void()>& action);
    void focusChanged(QWidget* old, QWidget* now);
    void save();
    void discard();

    TSettingsStorage* m_storage = nullptr;
    std::unique_ptr<db::Transaction> m_transaction;
    std::unique_ptr<TRunFeedback> m_feedback;
    std::unique_ptr<TUserTablesEditor> m_editor;
    QStringList m_shownSheetNames;
    bool m_opened = false;
};

} // namespace nolt
