// IntakeDbTest: a fresh database holding a small report definition, the
// intake window's transaction, settings, lists, a scripted feedback and an
// in-memory reader, and a folder of division files.
//
// Report "Отчет": sheet "Данни" with row kinds R1..R3 (rows 3..5) and
// columns K1 (B), K2 (C), six data cells; sheet "Дин", a dynamic area keyed
// by code, with row kinds A (key cell $A$6) and B (key cell $A$7) and the
// data cells $B$6 (A) and $B$7 (B). Divisions 101 "Първо" and AB12 "Второ".
#pragma once

#include "intakefixture.h"
#include "support/scriptedfeedback.h"

#include "intake/intakelists.h"
#include "intake/intakesettings.h"
#include "intake/reportlists.h"
#include "spreadsheet/memoryspreadsheet.h"

#include <gtest/gtest.h>

#include <memory>

namespace nolt {

class IntakeDbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        {
            db::Transaction setup(database.connection(), db::TransactionKind::Snapshot);
            TReportBuilder b(setup);
            reportId = b.Report(QStringLiteral("Отчет"));
            dataSheet = b.Sheet(reportId, QStringLiteral("Данни"));
            const qint64 k1 = b.Column(dataSheet, QStringLiteral("K1"));
            const qint64 k2 = b.Column(dataSheet, QStringLiteral("K2"));
            for (int r = 3; r <= 5; ++r) {
                const qint64 vid = b.Vid(dataSheet, QStringLiteral("R%1").arg(r - 2), QStringLiteral("Ред %1").arg(r));
                b.DataCell(dataSheet, vid, k1, QStringLiteral("$B$%1").arg(r));
                b.DataCell(dataSheet, vid, k2, QStringLiteral("$C$%1").arg(r));
            }
            dynSheet = b.Sheet(reportId, QStringLiteral("Дин"), QStringLiteral("Shif"));
            const qint64 k = b.Column(dynSheet, QStringLiteral("K"));
            vidA = b.Vid(dynSheet, QStringLiteral("A"), QStringLiteral("Алфа"), QStringLiteral("$A$6"));
            vidB = b.Vid(dynSheet, QStringLiteral("B"), QStringLiteral("Бета"), QStringLiteral("$A$7"));
            b.DataCell(dynSheet, vidA, k, QStringLiteral("$B$6"));
            b.DataCell(dynSheet, vidB, k, QStringLiteral("$B$7"));
            div101 = b.Division(QStringLiteral("101"), QStringLiteral("Първо"));
            divAB12 = b.Division(QStringLiteral("AB12"), QStringLiteral("Второ"));
            periodId = b.Period(QStringLiteral("2024"));
            setup.commit();
        }
        OpenWindowTransaction();
        QDir(dir.path()).mkdir(QStringLiteral("Ready"));
    }

    // The intake window's transaction: read committed, rolled back when the
    // window closes without a commit.
    void OpenWindowTransaction()
    {
        tr = std::make_unique<db::Transaction>(database.connection(), db::TransactionKind::ReadCommitted,
                                               db::DefaultAction::Rollback);
        lists.sheets = LoadIntakeSheets(*tr, reportId);
        lists.tables = LoadIntakeTables(*tr, reportId);
    }

    QString Path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    QString ReadyPath(const QString& name) const { return QDir(dir.path()).filePath(QStringLiteral("Ready/") + name); }

    // A division workbook in the folder: a file on disk (the run looks for
    // it) whose content the in-memory reader serves; it has the sheet "Данни".
    TMemoryWorkbook& Workbook(const QString& name)
    {
        Touch(Path(name));
        return reader.addWorkbook(Path(name)).addSheet(QStringLiteral("Данни"));
    }

    void List(const QString& name, qint64 divId, TFileType type = TFileType::Xls)
    {
        TFileRow row;
        row.fileName = name;
        row.fileType = type;
        row.divId = divId;
        row.divName = QStringLiteral("поделение ") + name;
        lists.files.append(row);
    }

    qint64 FileId(const QString& fileName)
    {
        return Count(*tr, QStringLiteral("select max(FILE_ID) from FILES where FILE_NAME = :n"),
                     {{QStringLiteral("n"), fileName}});
    }

    TestDatabase database;
    std::unique_ptr<db::Transaction> tr;
    QTemporaryDir dir;
    TIntakeSettings settings;
    TScriptedFeedback feedback;
    TMemorySpreadsheet reader;
    TIntakeLists lists;
    qint64 reportId = 0, periodId = 0, dataSheet = 0, dynSheet = 0, vidA = 0, vidB = 0;
    qint64 div101 = 0, divAB12 = 0;
};

} // namespace nolt
