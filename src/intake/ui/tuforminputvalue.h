// TuFormInputValue: the intake window "Добавяне на нов отчет на поделение".
// The user picks a report, a period and a folder of division workbooks (or
// one workbook and its division), unticks files, sheets and tables, may run
// the report's checks, and starts "Обработка". The window binds its controls
// to the intake logic (file list, run, checks) and answers its questions
// with dialogs; it owns its transaction, rolled back if no run commits.
#pragma once

#include "intake/intakelists.h"
#include "ui/ticklistmodel.h"

#include <QDialog>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace nolt {

namespace db { class Transaction; }
struct TAppContext;
class TDialogFeedback;
class TSpreadsheet;
class TTickListModel;
class TTickListView;
class TIntakeRun;
class TIntakeSettings;

class TuFormInputValue : public QDialog {
    Q_OBJECT
public:
    explicit TuFormInputValue(TAppContext& context, QWidget* parent = nullptr);
    ~TuFormInputValue() override;

    // Operations the buttons run (public for window tests, which find the
    // controls by their object names).
    void BuildFileList();
    void Process();
    void RunChecks();
    void ChooseFolder();
    void FindDivision();
    bool IsRunning() const { return m_running; }
    // The spreadsheet a run reads with (the one the settings name, unless a
    // test gives another).
    using SpreadsheetFactory = std::function<std::unique_ptr<TSpreadsheet>()>;
    void SetSpreadsheetFactory(SpreadsheetFactory factory) { m_factory = std::move(factory); }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void BuildControls();
    TTickListView* MakeGrid(TTickListModel* model, const QString& name);
    // Locks what a run reads (pickers, pages, lists, "Обработка",
    // "Настройки") while it goes on; closing the window stays: it stops the run.
    void SetRunning(bool running);
    void ReportChanged();
    void PeriodTyped();
    void OpenPeriods();
    void OpenChecksEditor();
    void EditFile(const QModelIndex& index);
    void LoadPickers();
    void SavePickers();
    qint64 ReportId() const;
    qint64 PeriodId() const;
    void UpdateFooters();

    TAppContext& m_context;
    std::unique_ptr<TIntakeSettings> m_defaultSettings;   // when the program has none
    const TIntakeSettings* m_settings = nullptr;
    std::unique_ptr<db::Transaction> m_transaction;
    TIntakeLists m_lists;
    TTickList<TFileRow>* m_files = nullptr;
    TTickList<TSheetRow>* m_sheets = nullptr;
    TTickList<TTableRow>* m_tables = nullptr;
    SpreadsheetFactory m_factory;

    QComboBox* cbReport = nullptr;
    QComboBox* cbPeriod = nullptr;
    QCheckBox* cbNoPeriod = nullptr;
    QTabWidget* pages = nullptr;
    QLineEdit* eDir = nullptr;
    QLineEdit* eFileName = nullptr;
    QComboBox* cbDivision = nullptr;
    TTickListView* gridFiles = nullptr;
    TTickListView* gridSheets = nullptr;
    TTickListView* gridTables = nullptr;
    QPushButton* btnProcess = nullptr;
    QAction* m_settingsAction = nullptr;
    QWidget* m_mainBox = nullptr;
    QLabel* m_filesFooter = nullptr;
    QLabel* m_sheetsFooter = nullptr;
    QLabel* m_tablesFooter = nullptr;
    QProgressBar* m_barFiles = nullptr;
    QProgressBar* m_barSheets = nullptr;
    QProgressBar* m_barTables = nullptr;
    std::unique_ptr<TDialogFeedback> m_feedback;
    bool m_created = false;
    bool m_shown = false;
    bool m_running = false;
};

} // namespace nolt
