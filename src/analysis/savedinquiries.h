// TSavedInquiries: the named pivot layouts kept in the database — per report
// sheet in CUBE_SPR_DATA, per user table in TBL_SPR. SPR_DATA holds the
// layout's bytes as they were given; this class never looks inside them.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

namespace nolt {

namespace db { class Transaction; }

struct TSavedInquiry {
    qint64 id = 0;       // SPR_ID
    qint64 ownerId = 0;  // SHEET_ID or TBL_ID
    QString name;        // SPR_NAME
    QByteArray layout;   // SPR_DATA (empty when NULL)
};

class TSavedInquiries {
public:
    enum class Kind { ReportSheet, UserTable };

    TSavedInquiries(db::Transaction& transaction, Kind kind);

    // The inquiries of one sheet (or table), in key order.
    QVector<TSavedInquiry> List(qint64 ownerId) const;
    // The first inquiry of the owner named exactly so; id 0 when none.
    TSavedInquiry ByName(qint64 ownerId, const QString& name) const;
    // Stores a new inquiry and returns its SPR_ID. Names are cut to the
    // column's 50 characters.
    qint64 Add(qint64 ownerId, const QString& name, const QByteArray& layout);
    // Replaces the layout of an inquiry.
    void SetLayout(qint64 id, const QByteArray& layout);
    void Rename(qint64 id, const QString& name);
    void Remove(qint64 id);

    // "CUBE_SPR_DATA" or "TBL_SPR", and the owner's column.
    QString Table() const;
    QString OwnerColumn() const;

private:
    db::Transaction& m_transaction;
    Kind m_kind;
};

} // namespace nolt
