/*
 * Holds a pivot session over one transaction. Refresh loads rows through the subclass's LoadRows,
 * but only once the report, period and owner ids are all nonzero. Compute pivots the loaded rows
 * with the current layout. Saved inquiries store that layout as bytes and restore it.
 * TReportCubeSession loads the report cube keyed by report, period and owner.
 */
#include "analysis/cubesession.h"

#include "analysis/pivotengine.h"
#include "analysis/reportcube.h"
#include "db/transaction.h"

namespace nolt {

TCubeSession::TCubeSession(db::Transaction& transaction, TSavedInquiries::Kind kind)
    : m_transaction(transaction)
    , m_inquiries(transaction, kind)
{
}

bool TCubeSession::Refresh()
{
    if (m_reportId == 0 || m_periodId == 0 || m_ownerId == 0)
        return false;
    m_data = LoadRows(m_transaction);
    m_loaded = true;
    return true;
}

TPivotResult TCubeSession::Compute() const
{
    return ComputePivot(m_data, m_layout);
}

QVector<TSavedInquiry> TCubeSession::Inquiries() const
{
    if (m_ownerId == 0)
        return {};
    return m_inquiries.List(m_ownerId);
}

bool TCubeSession::OpenInquiry(const TSavedInquiry& inquiry)
{
    // The data is reloaded first; when the load is refused or returns no rows, the current layout
    // is left unchanged and false is returned.
    if (!Refresh() || m_data.RowCount() == 0)
        return false;
    m_layout = TPivotLayout::FromBytes(inquiry.layout);
    return true;
}

qint64 TCubeSession::AddInquiry(const QString& name)
{
    const qint64 id = m_inquiries.Add(m_ownerId, name, m_layout.ToBytes());
    // Only adding commits (retaining the transaction, which the session keeps using);
    // DeleteInquiry and RenameInquiry leave committing to the caller.
    m_transaction.commitRetaining();
    return id;
}

void TCubeSession::DeleteInquiry(qint64 id)
{
    m_inquiries.Remove(id);
}

void TCubeSession::RenameInquiry(qint64 id, const QString& name)
{
    m_inquiries.Rename(id, name);
}

TReportCubeSession::TReportCubeSession(db::Transaction& transaction)
    : TCubeSession(transaction, TSavedInquiries::Kind::ReportSheet)
{
}

TPivotData TReportCubeSession::LoadRows(db::Transaction& transaction)
{
    return LoadReportCube(transaction, {ReportId(), PeriodId(), OwnerId()});
}

} // namespace nolt
