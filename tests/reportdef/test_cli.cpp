// nolt2005-cli import, run as a program against a fresh database file.
#include "qstringprinter.h"

#include "db/connection.h"
#include "db/query.h"
#include "db/transaction.h"
#include "support/testdatabase.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

using namespace nolt;

namespace {

// Runs the command-line program as a child process against a temporary database file, checking
// exit codes, output and table counts over three imports in a row. The database is closed before
// each run and reopened only to count rows, since the program must hold the file itself. A
// template import that succeeds, an XML import rejected for a missing association and a run with
// both source options each end with their own exit code.
struct Result {
    int code = -1;
    QString out;
    QString err;
};

// Waits up to 300000 ms for the program, then reads its whole output and error streams as UTF-8.
Result runCli(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(NOLT_CLI_PATH), args);
    p.waitForFinished(300000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

int count(TestDatabase& database, const char* table)
{
    // Reopens the file that was closed for the program; the caller closes it again before the next
    // run.
    database.reopen();
    db::Transaction tr(database.connection());
    db::Query q(tr, QStringLiteral("select count(*) from ") + QString::fromLatin1(table));
    q.execute();
    q.next();
    return q.value(0).toInt();
}

} // namespace

TEST(ReportDefCli, ImportsTemplatesAndDocumentsAndStopsOnMissingAssociations)
{
    TestDatabase database;
    database.close();  // the embedded engine lets one process hold the file
    const QString db = database.path();
    const QString fixtures = QStringLiteral(NOLT_REPORTDEF_FIXTURES);

    Result r = runCli({QStringLiteral("import"), QStringLiteral("--db"), db, QStringLiteral("--template"),
                       fixtures + QStringLiteral("/template.xls"), QStringLiteral("--name"), QStringLiteral("Баланс")});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.trimmed(), QStringLiteral("Отчетът беше успешно създаден !"));
    EXPECT_EQ(count(database, "DATA_CELLS"), 7);
    database.close();

    const QString xml = database.folder() + QStringLiteral("/bad.xml");
    QFile f(xml);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The first data cell resolves; the second names row kind X, absent on the sheet, so the
    // import must stop on the cell at $B$3.
    f.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><reports><report name=\"Баланс\"><sheets><sheet name=\"Нов\" xlsname=\"Нов\">"
                           "<vid name=\"в\" shif=\"V\"/><column name=\"к\" shif=\"K\"/>"
                           "<datacell name=\"д\" address=\"$B$2\" vid=\"V\" column=\"K\"/>"
                           "<datacell name=\"е\" shif=\"E\" address=\"$B$3\" vid=\"X\" column=\"K\"/>"
                           "</sheet></sheets></report></reports>").toUtf8());
    f.close();
    r = runCli({QStringLiteral("import"), QStringLiteral("--db"), db, QStringLiteral("--xml"), xml,
                QStringLiteral("--add-to-existing")});
    EXPECT_EQ(r.code, 1);
    // The sheet line comes first, then the cell's code E and name е run together, joined by a
    // newline in the error stream.
    EXPECT_TRUE(r.err.contains(QStringLiteral("За Sheet: Нов\nEе Липсва асоцииран Вид клетка:$B$3"))) << r.err.toStdString();
    EXPECT_EQ(count(database, "SHEETS"), 2);
    database.close();

    // Both --xml and --template together must give code 2, distinct from a failed import's 1.
    r = runCli({QStringLiteral("import"), QStringLiteral("--db"), db, QStringLiteral("--xml"), xml,
                QStringLiteral("--template"), xml});
    EXPECT_EQ(r.code, 2);
}
