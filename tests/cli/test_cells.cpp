// nolt2005-cli cells: a workbook's values as the native reader sees them,
// the same lines for the same workbook as .xls, .xlsx and .ods; a file that
// is no workbook exits 1 with the reader's open error.
#include "support/clirun.h"
#include <QProcess>
#include <gtest/gtest.h>

using namespace nolt;

namespace {

using test::CliRun;

CliRun runCli(const QStringList &args)
{
    return test::RunCli(args);
}

QString fixture(const char *name)
{
    return QStringLiteral(NOLT_FIXTURES_DIR "/") + QString::fromUtf8(name);
}

} // namespace

TEST(CliCells, EveryFormatPrintsTheSameCells)
{
    const CliRun xls = runCli({"cells", fixture("cells.xls"), "--sheet", "Отместен"});
    ASSERT_EQ(xls.exitCode, 0) << xls.err.toStdString();
    EXPECT_EQ(xls.out, QStringLiteral("Отместен\tC5\t1\nОтместен\tD7\t2.5\nОтместен\tE9\tкрай\n"));
    for (const char *other : {"cells.xlsx", "cells.ods"}) {
        const CliRun run = runCli({"cells", fixture(other)});
        ASSERT_EQ(run.exitCode, 0) << other << run.err.toStdString();
        EXPECT_EQ(run.out, runCli({"cells", fixture("cells.xls")}).out) << other;
    }
}

TEST(CliCells, NoWorkbookExitsWithTheOpenError)
{
    const CliRun run = runCli({"cells", fixture("hostile/notbook.zip")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("Възникна грешка при отваряне на файл"))) << run.err.toStdString();
}
