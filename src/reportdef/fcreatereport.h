// TfCreateReport: the new-report window "Създаване на отчет". The user picks
// a template workbook or a ready definition document and either names a new
// report or picks an existing one to add to; "Обработка" runs TCreateReport
// in the window's own transaction.
#pragma once

#include "reportdef/createreport.h"
#include "spreadsheet/spreadsheet.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace nolt {

namespace db {
class Connection;
class Transaction;
}
struct TAppContext;
class TSettingsStorage;

class TfCreateReport : public QDialog {
    Q_OBJECT
public:
    struct Options {
        ReaderKind reader = ReaderKind::Automation;  // the intake setting
        QString xmlCopyFolder;                        // the data folder
    };

    TfCreateReport(db::Connection& connection, const Options& options, QWidget* parent = nullptr);
    // Reader and data folder from the running program.
    TfCreateReport(TAppContext& context, QWidget* parent = nullptr);
    ~TfCreateReport() override;

    // Refills the report list and the look-up from REPORT.
    void RefillReports();
    // The "Обработка" button.
    void Process();
    // The "Отчети" button: the report settings editor, then the list again.
    void OpenReportSettings();

    // The file dialog filter entry the radio buttons chose (0: MS Excel, 1: XML).
    int FilterIndex() const { return m_filterIndex; }

protected:
    void showEvent(QShowEvent* event) override;
    // Message boxes; tests replace them.
    enum class MessageKind { Error, Information, Warning };
    virtual void ShowMessage(MessageKind kind, const QString& text);
    // The standard error box; tests replace it.
    virtual void ShowError(const QString& text);
    // The reader for one template run.
    virtual std::unique_ptr<TSpreadsheet> CreateReader();

private:
    class WindowFeedback;

    // Controls, named as the window has always named them (their object
    // names, by which tests find them).
    QRadioButton* rbXlsFile = nullptr;
    QRadioButton* rbXMLFile = nullptr;
    QLineEdit* eFileName = nullptr;
    QToolButton* btnFileName = nullptr;
    QCheckBox* cbXMLRecord = nullptr;
    QRadioButton* rbNewReport = nullptr;
    QLineEdit* eReportName = nullptr;
    QLineEdit* eDiscription = nullptr;
    QRadioButton* rbOldReport = nullptr;
    QComboBox* DBComboBox = nullptr;
    QListWidget* lbReport = nullptr;
    QPushButton* btnReports = nullptr;
    QPushButton* btnProcess = nullptr;

    void buildControls();
    void chooseFile();
    void sourceChanged();
    void reportModeChanged();
    void lookupChosen(int index);
    void reportDoubleClicked(QListWidgetItem* item);
    TCreateReport::Request request() const;

    Options m_options;
    std::unique_ptr<db::Transaction> m_transaction;
    TSettingsStorage* m_storage = nullptr;
    int m_filterIndex = 0;
};

} // namespace nolt
