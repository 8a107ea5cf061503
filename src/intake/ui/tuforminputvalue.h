// TuFormInputValue: the intake window "Добавяне на нов отчет на поделение".
// The user picks a report, a period and a folder of division workbooks (or
// one workbook and its division), unticks files, sheets and tables, may run
// the report's checks, and starts "Обработка". The window binds its controls
// to the intake logic (file list, run, checks) and answers its questions
// with dialogs; it owns its transaction, rolled back if no run commits.
#pragma once

#include "intake/intakelists.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableView;

namespace nolt {

namespace db { class Transaction; }
struct TAppContext;
class TDialogFeedback;
class TIntakeListModel;
class TIntakeRun;
class TIntakeSettings;

class TuFormInputValue : public QDialog {
    Q_OBJECT
public:
    explicit TuFormInputValue(TAppContext& context, QWidget* parent = nullptr);
    ~TuFormInputValue() override;

    // Operations the buttons run (public for window tests).
    void BuildFileList();
    void Process();
    void RunChecks();
    void ChooseFolder();
    void FindDivision();
    bool IsRunning() const { return m_running; }

    QComboBox* cbReport = nullptr;
    QComboBox* cbPeriod = nullptr;
    QCheckBox* cbNoPeriod = nullptr;
    QTabWidget* pages = nullptr;
    QLineEdit* eDir = nullptr;
    QLineEdit* eFileName = nullptr;
    QComboBox* cbDivision = nullptr;
    QTableView* gridFiles = nullptr;
    QTableView* gridSheets = nullptr;
    QTableView* gridTables = nullptr;
    QPushButton* btnProcess = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void BuildControls();
    QTableView* MakeGrid(TIntakeListModel* model);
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
    TIntakeListModel* m_files = nullptr;
    TIntakeListModel* m_sheets = nullptr;
    TIntakeListModel* m_tables = nullptr;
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
