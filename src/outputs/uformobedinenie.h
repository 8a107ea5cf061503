// TuFormObedinenie: the window "Обединение на отчети" — choose a report, a
// period and a template, tick the sheets and tables, and fill the template
// with the period's sums in a visible spreadsheet window. The work itself is
// TConsolidation's; the window binds controls and shows progress.
#pragma once

#include "appcore/lookups.h"
#include "outputs/consolidation.h"
#include "ui/ticklistmodel.h"

#include <QDialog>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace nolt {

struct TAppContext;
class TDialogFeedback;
class TTickListView;
class TSpreadsheet;
namespace db {
class Transaction;
}

class TuFormObedinenie : public QDialog {
    Q_OBJECT
public:
    using SpreadsheetFactory = std::function<std::unique_ptr<TSpreadsheet>()>;

    explicit TuFormObedinenie(TAppContext& context, QWidget* parent = nullptr);
    ~TuFormObedinenie() override;

    // Tests give an in-memory spreadsheet; the program uses LibreOffice.
    void SetSpreadsheetFactory(SpreadsheetFactory factory) { m_factory = std::move(factory); }
    // The spreadsheet of the last run (kept so its workbook stays with the user).
    TSpreadsheet* LastSpreadsheet() const { return m_office.get(); }

    // Validates and runs, as the button "Обработка" does. Window tests find
    // the controls by their object names.
    void Process();
    // Stores a chosen template file as the report's default, as the button
    // beside the path does after its file dialog.
    void ChooseTemplate(const QString& fileName);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void buildLayout();
    void reportChanged(int index);
    void periodChanged();
    void browseTemplate();
    QString expandedTemplatePath() const;
    // One run over the template: its error text, empty when it went through.
    QString Fill(const QString& templatePath);
    // Locks the choices a run reads while it goes on.
    void SetRunning(bool running);

    TAppContext& m_context;
    std::unique_ptr<db::Transaction> m_transaction;
    std::unique_ptr<TConsolidation> m_logic;
    QVector<TReportInfo> m_reports;
    QList<TSheetRow> m_sheets;
    QList<TTableRow> m_tables;
    qint64 m_reportId = 0;
    qint64 m_periodId = 0;
    bool m_restored = false;
    SpreadsheetFactory m_factory;
    std::unique_ptr<TSpreadsheet> m_office;
    std::unique_ptr<TDialogFeedback> m_feedback;
    TTickList<TSheetRow>* m_sheetList = nullptr;
    TTickList<TTableRow>* m_tableList = nullptr;

    QComboBox* cbReport = nullptr;
    QComboBox* cbPeriod = nullptr;
    QLineEdit* eFileName = nullptr;
    QPushButton* btnFileName = nullptr;
    QCheckBox* cbOverrideFormules = nullptr;
    QProgressBar* pbCells = nullptr;
    QProgressBar* pbSheets = nullptr;
    QProgressBar* pbTables = nullptr;
    TTickListView* gridSheets = nullptr;
    TTickListView* gridTables = nullptr;
    QPushButton* btnProcess = nullptr;
};

} // namespace nolt
