// TSubmissionStatus: which divisions have a stored file of a report for a
// period. Every division the user keeps (not those the intake created on
// its own) is listed; a division with two files is listed twice.
#pragma once

#include <QList>
#include <QString>

namespace nolt {

namespace db {
class Transaction;
}

struct SubmissionRow {
    QString divShif;
    QString divLongName;
    qint64 fileId = 0;        // 0 when no file is stored
    bool hasFile = false;
    // "Да" when a file is stored, "Не" otherwise.
    QString haveReport() const;
};

class TSubmissionStatus {
public:
    explicit TSubmissionStatus(db::Transaction& transaction);
    // Rows in the order the database returns them.
    QList<SubmissionRow> Query(qint64 reportId, qint64 periodId) const;

private:
    db::Transaction& m_transaction;
};

} // namespace nolt
