// TuFormAutoTrans ("Транспониране"): one column of a report sheet shown
// transposed without a template — a row per stored file of the ticked
// divisions, a column per data cell with its sum — with zero-column hiding,
// print preview and export to a workbook or PDF. Nothing is written to the
// database.
#pragma once

#include "outputs/autotransposition.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QPushButton;

namespace nolt {

struct TAppContext;
class TDataGrid;
class TDataSet;
class TDialogFeedback;
class TPivotGridView;
class TTickListView;
template <typename Row> class TTickList;
namespace db { class Transaction; }

class TuFormAutoTrans : public QDialog {
    Q_OBJECT
public:
    explicit TuFormAutoTrans(TAppContext& context, QWidget* parent = nullptr);
    ~TuFormAutoTrans() override;

    // "Обработка".
    void Process();
    // "Скрий нулевите колони".
    void HideZeroColumns();
    const TAutoTransResult& Result() const { return m_result; }
    // The columns the grid hides (indices into Result().columns).
    const QVector<int>& HiddenColumns() const { return m_hidden; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void ReloadDivisions();
    void ShowResult();
    void TickSelected();
    void PrintPreview();
    void Export();
    void SetRunning(bool running);

    TAppContext& m_context;
    std::unique_ptr<db::Transaction> m_transaction;
    std::unique_ptr<TAutoTransposition> m_logic;
    std::unique_ptr<TDialogFeedback> m_feedback;
    QVector<TAutoTransDivision> m_divisions;
    TTickList<TAutoTransDivision>* m_divisionList = nullptr;
    TAutoTransResult m_result;
    QVector<int> m_hidden;
    bool m_restored = false;

    QComboBox* cbReport = nullptr;
    QComboBox* cbPeriod = nullptr;
    TDataSet* ibdsSheets = nullptr;
    TDataSet* ibdsColumns = nullptr;
    TDataGrid* gridSheets = nullptr;
    TDataGrid* gridColumns = nullptr;
    TTickListView* gridDivisions = nullptr;
    TPivotGridView* gridResult = nullptr;
    QPushButton* btnAll = nullptr;
    QPushButton* btnNone = nullptr;
    QPushButton* btnSelected = nullptr;
    QPushButton* btnHideZero = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnExport = nullptr;
    QPushButton* btnProcess = nullptr;
};

} // namespace nolt
