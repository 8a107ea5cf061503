// A fresh database with one report (sheet "Списък"), two divisions and two
// periods, and helpers to define user tables in it through TUserTables.
#pragma once

#include "db/query.h"
#include "db/scalar.h"
#include "db/storedproc.h"
#include "db/transaction.h"
#include "intake/intakefixture.h"
#include "usertables/usertables.h"

#include <gtest/gtest.h>

#include <memory>

namespace nolt {

// Gives each test a fresh TestDatabase and one read-committed transaction tr, which rolls back by
// default. SetUp seeds through tr a report with the sheet "Списък", a second report, divisions
// "100" and "200", and periods "2024" and "2025", then keeps tr open with commitRetaining. Define,
// AddFile and Scalar all work inside that same transaction, so their writes are visible to each
// other without a commit. Column only fills a TTableColumn for Define or SaveColumn.
class UserTablesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tr = std::make_unique<db::Transaction>(database.connection(), db::TransactionKind::ReadCommitted,
                                               db::DefaultAction::Rollback);
        TReportBuilder b(*tr);
        reportId = b.Report(QStringLiteral("Отчет"));
        otherReportId = b.Report(QStringLiteral("Друг отчет"));
        sheetId = b.Sheet(reportId, QStringLiteral("Списък"));
        divA = b.Division(QStringLiteral("100"), QStringLiteral("Поделение А"));
        divB = b.Division(QStringLiteral("200"), QStringLiteral("Поделение Б"));
        period1 = b.Period(QStringLiteral("2024"));
        period2 = b.Period(QStringLiteral("2025"));
        tr->commitRetaining();
    }

    // A table of the report reading "Списък" with the given columns; created
    // when create is set.
    TTableDefinition Define(const QVector<TTableColumn>& columns, bool create, qint64 report = 0)
    {
        TUserTables tables(*tr);
        // A report of 0 means the fixture report.
        TTableDefinition t = TTableDefinition::New(report ? report : reportId);
        t.name = QStringLiteral("Списък");
        t.sheetName = QStringLiteral("Списък");
        tables.SaveTable(t);
        for (TTableColumn c : columns)
            tables.SaveColumn(t, c);
        if (create) {
            tables.Create(t.tblId);
            // Re-read from TUserTables, so the returned value is the stored definition rather than
            // the local copy.
            t = *tables.Table(t.tblId);
        }
        return t;
    }

    static TTableColumn Column(int cell, const QString& type, int size = 0, int scale = 0,
                               const QString& name = QString())
    {
        TTableColumn c;
        c.cell = cell;
        c.type = type;
        c.size = size;
        c.scale = scale;
        c.name = name;
        return c;
    }

    // Adds a file row through PROC_FILES for the division, the period and the report (0 meaning
    // the fixture report), always named f.xls, and returns the FILE_ID it outputs.
    qint64 AddFile(qint64 divId, qint64 periodId, qint64 report = 0)
    {
        db::StoredProc proc(*tr, QStringLiteral("PROC_FILES"));
        proc.setParam(QStringLiteral("DIV_ID"), divId);
        proc.setParam(QStringLiteral("REPORT_ID"), report ? report : reportId);
        proc.setParam(QStringLiteral("PERIOD_ID"), periodId);
        proc.setParam(QStringLiteral("FILE_NAME"), QStringLiteral("f.xls"));
        proc.execute();
        return proc.value(QStringLiteral("FILE_ID")).toLongLong();
    }

    // Runs inside tr, so uncommitted test data is counted.
    qint64 Scalar(const QString& sql, const QVariantMap& params = {})
    {
        return db::Scalar::value(*tr, sql, params).toLongLong();
    }

    TestDatabase database;
    std::unique_ptr<db::Transaction> tr;
    // Filled by SetUp and zero until it runs.
    qint64 reportId = 0, otherReportId = 0, sheetId = 0, divA = 0, divB = 0, period1 = 0, period2 = 0;
};

} // namespace nolt
