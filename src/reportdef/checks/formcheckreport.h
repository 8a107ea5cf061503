// TFormCheckReport: the window "Проверка на отчети" that edits the checks of
// one report (CHECK_REPORT) in its own transaction. Created plainly, it shows
// no checks until a report is chosen and "Избор" pressed; created with a
// report's name (as the intake window does), it shows that report's checks
// at once. "Запис" posts and commits (result OK, which tells the intake to
// reload its checks); "Отказ" rolls back (result Cancel).
#pragma once

#include "db/transaction.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QPushButton;

namespace nolt {

struct TAppContext;
class TDataGrid;
class TDataSet;
class TRecordToolbar;

class TFormCheckReport : public QDialog {
    Q_OBJECT
public:
    TFormCheckReport(TAppContext& context, const QString& reportName = QString(),
                     QWidget* parent = nullptr);
    ~TFormCheckReport() override;

    TDataSet* DataSet() const { return ibdsCheck; }
    TDataGrid* Grid() const { return grid; }
    QComboBox* ReportPicker() const { return cbReport; }
    QPushButton* OkButton() const { return btnOK; }
    QPushButton* CancelButton() const { return btnCancel; }

    // "Избор": shows the checks of the report chosen in the picker.
    void ChooseReport();
    void Save();
    void Discard();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void openChecks(qint64 reportId);

    TAppContext& m_context;
    QString m_reportName;
    std::unique_ptr<db::Transaction> m_transaction;
    TDataSet* ibdsCheck;
    QComboBox* cbReport;
    QPushButton* btnChoose;
    TRecordToolbar* toolbar;
    TDataGrid* grid;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    qint64 m_reportId = 0;
    bool m_opened = false;
};

} // namespace nolt
