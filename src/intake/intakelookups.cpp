#include "intake/intakelookups.h"

#include "db/dberror.h"
#include "db/query.h"

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>

namespace nolt {

namespace {

// How long a typed period waits for another run's uncommitted row of the
// same name: that run commits it with its first file.
constexpr qint64 kConcurrentPeriodWaitMs = 120000;

// The errors a no-wait insert gets from a row of the same key that another
// transaction holds uncommitted.
bool IsConcurrentInsert(const db::DbError& error)
{
    return error.code() == db::DbError::UniqueKey || error.code() == db::DbError::UpdateConflict
           || error.code() == db::DbError::LockConflict;
}

} // namespace

qint64 AddTypedPeriod(db::Transaction& transaction, const QString& typedText)
{
    // PROC_ADD_PERIOD takes the row another transaction committed while it
    // inserted. When that transaction has not committed yet, a no-wait
    // transaction gets the conflict at once: the other run commits the
    // period with its first file, so the call is tried again for a while.
    const QString name = typedText.trimmed();
    QElapsedTimer waited;
    waited.start();
    for (int attempt = 1;; ++attempt) {
        try {
            db::Query query(transaction);
            query.execute(QStringLiteral("select PID from proc_add_period(:period_name)"),
                          {{QStringLiteral("period_name"), name}});
            query.next();
            return query.value(QStringLiteral("PID")).toLongLong();
        } catch (const db::DbError& error) {
            if (!IsConcurrentInsert(error))
                throw;
            if (waited.elapsed() > kConcurrentPeriodWaitMs)
                throw db::DbError(QStringLiteral("Периодът \"%1\" се създава от друг потребител, който още не е "
                                                 "записал работата си. Опитайте отново след малко.")
                                      .arg(name),
                                  error.code());
            QThread::msleep(std::min(20 * attempt, 500));
        }
    }
}

QString DivisionLongNameByCode(db::Transaction& transaction, const QString& code)
{
    db::Query query(transaction);
    query.execute(QStringLiteral("select div_long_name from divisions where div_shif=:div_shif"),
                  {{QStringLiteral("div_shif"), code}});
    return query.next() ? query.value(0).toString() : QString();
}

} // namespace nolt
