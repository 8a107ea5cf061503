// TuFormPredali: the window "Поделения предали отчет" — for a chosen report
// and period, every division with "Да" (bold) when a file of it is stored
// and "Не" (in red) when not.
#pragma once

#include "outputs/submissionstatus.h"
#include "ui/ticklistmodel.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QPushButton;

namespace nolt {

struct TAppContext;
class TTickListView;
namespace db {
class Transaction;
}

class TuFormPredali : public QDialog {
    Q_OBJECT
public:
    explicit TuFormPredali(TAppContext& context, QWidget* parent = nullptr);
    ~TuFormPredali() override;

    // Runs the status query for the chosen report and period ("Обработка").
    // Window tests find the controls by their object names.
    void Process();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    TAppContext& m_context;
    std::unique_ptr<db::Transaction> m_transaction;
    std::unique_ptr<TSubmissionStatus> m_logic;
    bool m_restored = false;
    QVector<SubmissionRow> m_rows;
    TTickList<SubmissionRow>* m_list = nullptr;

    QComboBox* cbReport = nullptr;
    QComboBox* cbPeriod = nullptr;
    TTickListView* grid = nullptr;
    QPushButton* btnProcess = nullptr;
    QPushButton* btnExit = nullptr;
};

} // namespace nolt
