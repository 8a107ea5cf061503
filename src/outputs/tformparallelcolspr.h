// TFormParallelColSPR ("Справка по колона"): the run window of the column
// inquiries — report, period, sheet and inquiry pickers, "Справки" opens the
// settings, "Обработка" fills the inquiry's template and hands it over.
#pragma once

#include "outputs/columninquiry.h"

#include <QDialog>

#include <functional>
#include <memory>

class QComboBox;
class QPushButton;

namespace nolt {

struct TAppContext;
class TDialogFeedback;
class TSpreadsheet;
namespace db { class Transaction; }

class TFormParallelColSPR : public QDialog {
    Q_OBJECT
public:
    explicit TFormParallelColSPR(TAppContext& context, QWidget* parent = nullptr);
    ~TFormParallelColSPR() override;

    // The writer a run uses (tests give an in-memory one).
    void SetWriterFactory(std::function<std::unique_ptr<TSpreadsheet>()> factory) { m_factory = std::move(factory); }
    // "Обработка".
    void Process();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void ReloadSheets();
    void ReloadInquiries();
    void OpenSettings();
    void SetRunning(bool running);

    TAppContext& m_context;
    std::unique_ptr<db::Transaction> m_transaction;
    std::unique_ptr<TColumnInquiry> m_logic;
    std::unique_ptr<TDialogFeedback> m_feedback;
    std::function<std::unique_ptr<TSpreadsheet>()> m_factory;
    std::unique_ptr<TSpreadsheet> m_office;
    QVector<TColumnInquirySetting> m_inquiries;
    bool m_restored = false;

    QComboBox* cbReport = nullptr;
    QComboBox* cbPeriod = nullptr;
    QComboBox* cbSheet = nullptr;
    QComboBox* cbSPR = nullptr;
    QPushButton* btnSettings = nullptr;
    QPushButton* btnProcess = nullptr;
};

} // namespace nolt
