/*
 * Keeps named pivot layouts in one of two tables, chosen by Kind: per report sheet or per user
 * table. Table and OwnerColumn are spliced into every statement as identifiers. Ids, names and
 * layout bytes go in as bound parameters. Every statement runs on the transaction given at
 * construction. The object holds it by reference, so the transaction must outlive the object, and
 * nothing here commits.
 */
#include "analysis/savedinquiries.h"

#include "db/generator.h"
#include "db/query.h"

namespace nolt {

namespace {
// Add and Rename cut names with left(): a 60-character name keeps its first 50 characters.
constexpr int kNameLength = 50;
}

TSavedInquiries::TSavedInquiries(db::Transaction& transaction, Kind kind)
    : m_transaction(transaction)
    , m_kind(kind)
{
}

QString TSavedInquiries::Table() const
{
    // Any kind other than ReportSheet maps to the user-table pair, here and in OwnerColumn and
    // Add.
    return m_kind == Kind::ReportSheet ? QStringLiteral("CUBE_SPR_DATA") : QStringLiteral("TBL_SPR");
}

QString TSavedInquiries::OwnerColumn() const
{
    return m_kind == Kind::ReportSheet ? QStringLiteral("SHEET_ID") : QStringLiteral("TBL_ID");
}

QVector<TSavedInquiry> TSavedInquiries::List(qint64 ownerId) const
{
    db::Query query(m_transaction);
    query.execute(QStringLiteral("select SPR_ID, SPR_NAME, SPR_DATA from %1 where %2 = :owner order by SPR_ID")
                      .arg(Table(), OwnerColumn()),
                  {{QStringLiteral("owner"), ownerId}});
    QVector<TSavedInquiry> inquiries;
    while (query.next()) {
        TSavedInquiry inquiry;
        inquiry.id = query.value(0).toLongLong();
        inquiry.ownerId = ownerId;
        inquiry.name = query.value(1).toString();
        inquiry.layout = query.value(2).toByteArray();
        inquiries.append(inquiry);
    }
    return inquiries;
}

TSavedInquiry TSavedInquiries::ByName(qint64 ownerId, const QString& name) const
{
    // Reloads the owner's whole list on each call and compares names exactly, with case counting.
    // When names repeat, the row with the lowest SPR_ID wins. With no match, the default inquiry
    // with id 0 is returned.
    for (const TSavedInquiry& inquiry : List(ownerId)) {
        if (inquiry.name == name)
            return inquiry;
    }
    return {};
}

qint64 TSavedInquiries::Add(qint64 ownerId, const QString& name, const QByteArray& layout)
{
    // The id is drawn from the kind's own generator before the insert, so it can be returned
    // without reading the row back.
    const qint64 id = db::Generator::next(
        m_transaction, m_kind == Kind::ReportSheet ? QStringLiteral("GEN_CUBE_SPR_DATA_ID") : QStringLiteral("GEN_TBL_SPR_ID"));
    db::Query query(m_transaction);
    query.execute(QStringLiteral("insert into %1 (SPR_ID, %2, SPR_NAME, SPR_DATA) values (:id, :owner, :name, :data)")
                      .arg(Table(), OwnerColumn()),
                  {{QStringLiteral("id"), id},
                   {QStringLiteral("owner"), ownerId},
                   {QStringLiteral("name"), name.left(kNameLength)},
                   {QStringLiteral("data"), layout}});
    return id;
}

void TSavedInquiries::SetLayout(qint64 id, const QByteArray& layout)
{
    db::Query query(m_transaction);
    // Matches on SPR_ID alone; the owner is not checked. An id with no row updates nothing, and
    // Rename and Remove behave the same way.
    query.execute(QStringLiteral("update %1 set SPR_DATA = :data where SPR_ID = :id").arg(Table()),
                  {{QStringLiteral("id"), id}, {QStringLiteral("data"), layout}});
}

void TSavedInquiries::Rename(qint64 id, const QString& name)
{
    db::Query query(m_transaction);
    query.execute(QStringLiteral("update %1 set SPR_NAME = :name where SPR_ID = :id").arg(Table()),
                  {{QStringLiteral("id"), id}, {QStringLiteral("name"), name.left(kNameLength)}});
}

void TSavedInquiries::Remove(qint64 id)
{
    db::Query query(m_transaction);
    query.execute(QStringLiteral("delete from %1 where SPR_ID = :id").arg(Table()), {{QStringLiteral("id"), id}});
}

} // namespace nolt
