// TCubeWindow: the OLAP inquiry window shared by the inquiries over report
// data (TFormDataCube) and over user tables (TFormCube): report, period and
// sheet (or table) pickers, "Опресняване", the saved inquiries ("Схеми")
// with "Добавяне" and "Изтриване", and the tabs "OLAP Справка", "Данни"
// and "Диаграма". The rows are read only by a refresh; the data grid and
// the chart are filled only while their tab is shown.
#pragma once

#include "analysis/cubesession.h"
#include "appcore/lookups.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;
class QTableWidget;
class QTableWidgetItem;

namespace nolt {

struct TAppContext;
class TPivotChartView;
class TPivotDataModel;
class TPivotWidget;
namespace db { class Transaction; }

class TCubeWindow : public QDialog {
    Q_OBJECT
public:
    ~TCubeWindow() override;

    // "Опресняване": reads the rows when a report and a period are chosen.
    void Refresh();
    // Opens the saved inquiry of a row of the "Схеми" list.
    void OpenInquiry(int row);
    // "Добавяне": asks for a name and stores the current layout.
    void AddInquiry();
    // "Изтриване": asks, then deletes the current inquiry.
    void DeleteInquiry();

    // SPR_NAME of the inquiry chosen in "Схеми" ("" when none), for the
    // properties a printed design shows.
    QString CurrentInquiryName() const;

    TCubeSession& Session() { return *m_session; }
    TPivotWidget* Pivot() const { return m_pivot; }
    TPivotChartView* Chart() const { return m_chart; }
    QTableView* DataView() const { return m_dataView; }
    QTabWidget* Tabs() const { return m_tabs; }
    QTableWidget* Inquiries() const { return grdSPR; }

    QComboBox* cbReport = nullptr;
    QComboBox* cbPeriod = nullptr;
    QComboBox* cbOwner = nullptr;   // "cbSheet" or "cbTable"
    QPushButton* btnRefresh = nullptr;
    QPushButton* btnExit = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnPreview = nullptr;  // "Преглед и печат"

protected:
    struct Setup {
        QString objectName;     // storage path and object name
        QString caption;
        QString ownerLabel;     // "Sheet" or "Таблица"
        QString ownerKey;       // "cbSheet" or "cbTable"
        bool reportsByName = false;
    };
    TCubeWindow(TAppContext& context, const Setup& setup, QWidget* parent);
    // Called by the constructor of the subclass once it can make its
    // session (on the window's transaction).
    void Start(std::unique_ptr<TCubeSession> session);
    db::Transaction& Transaction() { return *m_transaction; }
    // The sheets (or tables) offered for a report, in display order.
    virtual QVector<TPickItem> LoadOwners(qint64 reportId) = 0;

    // "Сигурни ли сте, че искате да изтриете справката?" with one OK button;
    // true only for OK (closing the box any other way keeps the inquiry).
    virtual bool ConfirmDelete();

    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void LoadReportsAndPeriods();
    void ReportChosen();
    void OwnerChosen();
    void FillInquiries();
    void InquiryEdited(QTableWidgetItem* item);
    void TabChanged(int index);
    void ShowData();
    void UpdateTitle();
    qint64 CurrentId(const QComboBox* picker, const QVector<TPickItem>& items) const;

    TAppContext& m_context;
    Setup m_setup;
    std::unique_ptr<db::Transaction> m_transaction;
    std::unique_ptr<TCubeSession> m_session;
    QVector<TPickItem> m_reports;
    QVector<TPickItem> m_periods;
    QVector<TPickItem> m_owners;
    QVector<TSavedInquiry> m_inquiries;
    bool m_restored = false;
    bool m_filling = false;

    QTableWidget* grdSPR = nullptr;
    QTabWidget* m_tabs = nullptr;
    TPivotWidget* m_pivot = nullptr;
    QTableView* m_dataView = nullptr;
    TPivotDataModel* m_dataModel = nullptr;
    TPivotChartView* m_chart = nullptr;
};

} // namespace nolt
