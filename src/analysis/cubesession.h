// TCubeSession: what an OLAP inquiry window does apart from its widgets —
// the chosen report, period and sheet (or table), the rows loaded by a
// refresh, the current layout and its pivot, and the saved inquiries of the
// sheet or table. The report-data and user-table windows differ only in
// how the rows are read (LoadRows) and where inquiries are kept.
#pragma once

#include "analysis/pivotdata.h"
#include "analysis/pivotlayout.h"
#include "analysis/pivotresult.h"
#include "analysis/savedinquiries.h"

namespace nolt {

namespace db { class Transaction; }

class TCubeSession {
public:
    TCubeSession(db::Transaction& transaction, TSavedInquiries::Kind kind);
    virtual ~TCubeSession() = default;

    // The choices of the window's pickers; 0 when a picker holds no value
    // of its list.
    void SetReport(qint64 reportId) { m_reportId = reportId; }
    void SetPeriod(qint64 periodId) { m_periodId = periodId; }
    // The sheet (report data) or table (user tables).
    void SetOwner(qint64 ownerId) { m_ownerId = ownerId; }
    qint64 ReportId() const { return m_reportId; }
    qint64 PeriodId() const { return m_periodId; }
    qint64 OwnerId() const { return m_ownerId; }

    // Reads the rows again when the report, the period and the sheet (or
    // table) are chosen; otherwise does nothing and returns false. The
    // layout stays as it is.
    bool Refresh();
    // Whether rows have been read since the session began.
    bool IsLoaded() const { return m_loaded; }
    const TPivotData& Data() const { return m_data; }

    TPivotLayout& Layout() { return m_layout; }
    const TPivotLayout& Layout() const { return m_layout; }
    void SetLayout(const TPivotLayout& layout) { m_layout = layout; }
    // The pivot of the rows under the current layout.
    TPivotResult Compute() const;

    // The saved inquiries of the current sheet (or table).
    QVector<TSavedInquiry> Inquiries() const;
    // Refreshes, then takes the inquiry's layout — unless the refresh read
    // no rows, in which case the layout stays (false is returned).
    // Throws TPivotLayoutError when the stored bytes are no layout.
    bool OpenInquiry(const TSavedInquiry& inquiry);
    // Stores the current layout under `name` for the current sheet (or
    // table) and commits retaining; returns the new SPR_ID.
    qint64 AddInquiry(const QString& name);
    // Deletes an inquiry; it stays deleted once the transaction commits.
    void DeleteInquiry(qint64 id);
    // Renames an inquiry (edited in place in the list).
    void RenameInquiry(qint64 id, const QString& name);

protected:
    virtual TPivotData LoadRows(db::Transaction& transaction) = 0;
    db::Transaction& Transaction() { return m_transaction; }

private:
    db::Transaction& m_transaction;
    TSavedInquiries m_inquiries;
    qint64 m_reportId = 0;
    qint64 m_periodId = 0;
    qint64 m_ownerId = 0;
    bool m_loaded = false;
    TPivotData m_data;
    TPivotLayout m_layout;
};

// The inquiry over the stored values of one report sheet.
class TReportCubeSession : public TCubeSession {
public:
    explicit TReportCubeSession(db::Transaction& transaction);

protected:
    TPivotData LoadRows(db::Transaction& transaction) override;
};

} // namespace nolt
