// Helpers of the intake tests: a report definition written straight into a
// fresh database, divisions and periods, the stored values of a file, and
// folders of division workbooks.
#pragma once

#include "db/query.h"
#include "db/transaction.h"
#include "support/testdatabase.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace nolt {

#ifndef NOLT_INTAKE_FIXTURES
// With no fixture folder defined at build time, the path is empty, so fixture names resolve
// against the working directory.
#define NOLT_INTAKE_FIXTURES ""
#endif

// The folder of the committed intake workbooks.
inline QString IntakeFixture(const QString& name)
{
    return QDir(QStringLiteral(NOLT_INTAKE_FIXTURES)).filePath(name);
}

// Inserts report-definition rows straight into the tables through the given transaction. Each
// method draws the next id from its generator, inserts the row and returns that id. The builder
// keeps a reference, so the transaction must outlive it, and committing is the caller's job.
class TReportBuilder {
public:
    explicit TReportBuilder(db::Transaction& tr) : m_tr(tr) {}

    // An empty division-name sheet or address is stored as NULL.
    qint64 Report(const QString& name, const QString& divNameSheet = {}, const QString& divNameAddress = {})
    {
        const qint64 id = Next("GEN_REPORT_ID");
        Exec("insert into REPORT(REPORT_ID, REPORT_NAME, DIV_NAME_SHEET, DIV_NAME_ADDRESS) "
             "values(:id, :name, :sheet, :address)",
             {{"id", id}, {"name", name}, {"sheet", Nullable(divNameSheet)}, {"address", Nullable(divNameAddress)}});
        return id;
    }
    qint64 Sheet(qint64 reportId, const QString& xlsName, const QString& dinKey = {})
    {
        const qint64 id = Next("GEN_SHEET_ID");
        // The Excel name fills both SHEET_NAME and SHEET_XLS_NAME. An empty dynamic key becomes
        // NULL, which leaves the sheet without a dynamic area.
        Exec("insert into SHEETS(SHEET_ID, SHEET_NAME, SHEET_XLS_NAME, REPORT_ID, DIN_KEY) "
             "values(:id, :name, :name, :report, :key)",
             {{"id", id}, {"name", xlsName}, {"report", reportId}, {"key", Nullable(dinKey)}});
        return id;
    }
    qint64 Vid(qint64 sheetId, const QString& shif, const QString& name, const QString& dinAddress = {})
    {
        const qint64 id = Next("GEN_VID_ID");
        // An empty key-cell address is stored as NULL.
        Exec("insert into VID(VID_ID, VID_SHIF, VID_NAME, SHEET_ID, DIN_ADDRESS) "
             "values(:id, :shif, :name, :sheet, :din)",
             {{"id", id}, {"shif", shif}, {"name", name}, {"sheet", sheetId}, {"din", Nullable(dinAddress)}});
        return id;
    }
    qint64 Column(qint64 sheetId, const QString& shif)
    {
        const qint64 id = Next("GEN_COLUMN_ID");
        // The shif doubles as the column's name.
        Exec("insert into COLUMNS(COLUMN_ID, COLUMN_SHIF, COLUMN_NAME, SHEET_ID) values(:id, :shif, :shif, :sheet)",
             {{"id", id}, {"shif", shif}, {"sheet", sheetId}});
        return id;
    }
    qint64 DataCell(qint64 sheetId, qint64 vidId, qint64 columnId, const QString& address)
    {
        const qint64 id = Next("GEN_DATA_CELLS_ID");
        Exec("insert into DATA_CELLS(CELL_ID, CELL_ADDRESS, VID_ID, COLUMN_ID, SHEET_ID) "
             "values(:id, :address, :vid, :col, :sheet)",
             {{"id", id}, {"address", address}, {"vid", vidId}, {"col", columnId}, {"sheet", sheetId}});
        return id;
    }
    qint64 Division(const QString& shif, const QString& longName)
    {
        const qint64 id = Next("GEN_DIV_ID");
        Exec("insert into DIVISIONS(DIV_ID, DIV_SHIF, DIV_LONG_NAME) values(:id, :shif, :name)",
             {{"id", id}, {"shif", shif}, {"name", longName}});
        return id;
    }
    qint64 Period(const QString& name)
    {
        const qint64 id = Next("GEN_PERIOD_ID");
        Exec("insert into PERIODS(PERIOD_ID, PERIOD_NAME) values(:id, :name)", {{"id", id}, {"name", name}});
        return id;
    }
    // Adds an active CHECK_REPORT row (ACT is fixed to 1) that names its sheet by text rather than
    // by id. Unlike the other methods, it returns no id.
    void Check(qint64 reportId, const QString& sheet, const QString& name, const QString& address,
               const QString& value)
    {
        const qint64 id = Next("GEN_CHECK_REPORT_ID");
        Exec("insert into CHECK_REPORT(CR_ID, REPORT_ID, SHEET_NAME, CHECK_NAME, CHECK_ADDRESS, CHECK_VALUE, ACT) "
             "values(:id, :report, :sheet, :name, :address, :value, 1)",
             {{"id", id}, {"report", reportId}, {"sheet", sheet}, {"name", name}, {"address", address},
              {"value", value}});
    }

private:
    // Turns an empty string into a null QVariant, so the column receives NULL rather than an empty
    // text.
    static QVariant Nullable(const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); }
    // gen_id(name, 1) advances the generator and returns the new value, selected from the one-row
    // rdb$database table. The generator name is pasted into the statement text, so only literal
    // names may be passed. The result of next() is not checked.
    qint64 Next(const char* generator)
    {
        db::Query q(m_tr);
        q.execute(QStringLiteral("select gen_id(%1, 1) from rdb$database").arg(QLatin1String(generator)));
        q.next();
        return q.value(0).toLongLong();
    }
    void Exec(const char* sql, const QVariantMap& params)
    {
        db::Query q(m_tr);
        q.execute(QString::fromUtf8(sql), params);
    }

    db::Transaction& m_tr;
};

// Stored values of every file of a division: cell address -> value (summed
// when one cell got several).
inline QMap<QString, double> StoredValues(db::Transaction& tr, qint64 fileId)
{
    db::Query q(tr);
    q.execute(QStringLiteral("select d.CELL_ADDRESS, c.CELL_VALUE from CELL_DATA c "
                             "join DATA_CELLS d on d.CELL_ID = c.DATACELL_ID where c.FILE_ID = :f"),
              {{QStringLiteral("f"), fileId}});
    QMap<QString, double> values;
    // A missing key starts at 0.0, so several values for the same address add up.
    while (q.next())
        values[q.value(0).toString()] += q.value(1).toDouble();
    return values;
}

// Returns the first column of the first row as an integer. An aggregate such as max over no rows
// gives NULL, which comes back as 0.
inline qint64 Count(db::Transaction& tr, const QString& sql, const QVariantMap& params = {})
{
    db::Query q(tr);
    q.execute(sql, params);
    q.next();
    return q.value(0).toLongLong();
}

// Creates a file the run can find on disk. If the file cannot be opened, nothing is written and no
// error is reported.
inline void Touch(const QString& path, const QByteArray& content = "placeholder")
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(content);
}

} // namespace nolt
