// Both readers over the same real workbooks and archive: the native reader
// and LibreOffice must store exactly the same values, from .xls, .xlsx and
// .ods workbooks alike.
#include "intakedbtest.h"
#include "zipwriter.h"

#include "intake/archiveextractor.h"
#include "intake/checksrun.h"
#include "intake/intakerun.h"
#include "reportdef/checks/reportchecklist.h"
#include "spreadsheet/spreadsheet.h"

#include <QFileInfo>

namespace nolt {
namespace {

using Values = QMap<QString, double>;

// Each helper copies the fixtures into a temporary folder, runs TIntakeRun with the chosen reader
// into a period of its own, and returns the stored values keyed by stored file name. A separate
// period per call keeps the FILES query limited to that call's rows, so two runs in one test do
// not mix.
class ReadersTest : public IntakeDbTest {
protected:
    // Copies the fixtures into a fresh folder (AB12.xls packed as AB12.zip),
    // runs the reader over it into its own period; the values by file name.
    QMap<QString, Values> RunWith(ReaderKind kind, const QString& periodName)
    {
        // The temporary folder is deleted when the helper returns, so every check on the files in
        // it has to happen before the return.
        QTemporaryDir folder;
        QDir(folder.path()).mkdir(QStringLiteral("Ready"));
        // Only 101.xls is copied as a loose file. AB12.xls reaches the folder only as the single
        // entry of AB12.zip.
        QFile::copy(IntakeFixture(QStringLiteral("101.xls")), QDir(folder.path()).filePath(QStringLiteral("101.xls")));
        QFile wb(IntakeFixture(QStringLiteral("AB12.xls")));
        EXPECT_TRUE(wb.open(QIODevice::ReadOnly));
        WriteZip(QDir(folder.path()).filePath(QStringLiteral("AB12.zip")), {{"AB12.xls", wb.readAll()}});

        // This starts from the fixture's lists and replaces only the file rows. The archive row is
        // typed Zip and keyed by the archive's name, not by the workbook inside it.
        TIntakeLists runLists = lists;
        runLists.files = {{true, QStringLiteral("101.xls"), TFileType::Xls, div101, QStringLiteral("Първо")},
                          {true, QStringLiteral("AB12.zip"), TFileType::Zip, divAB12, QStringLiteral("Второ")}};
        const qint64 period = TReportBuilder(*tr).Period(periodName);
        std::unique_ptr<TSpreadsheet> spreadsheet = CreateSpreadsheet(kind);
        TScriptedFeedback runFeedback;
        TIntakeRun run(*tr, *spreadsheet, runFeedback, settings, runLists);
        EXPECT_TRUE(run.ProcessFolder(reportId, period, folder.path(), false));
        // Two files are counted: the loose workbook and the workbook taken from the archive.
        EXPECT_EQ(run.FilesRead(), 2);
        EXPECT_TRUE(runFeedback.errors.isEmpty()) << runFeedback.errors.join(" | ").toStdString();
        // A sheet named Дин is reported as missing on an info line, not as an error, which is why
        // the errors check above can still pass.
        EXPECT_TRUE(runFeedback.infoLines.contains(QStringLiteral("      Sheet Дин не съществува.")));
        // After the run the archive sits in Ready, and the workbook extracted from it is no longer
        // in the folder.
        EXPECT_TRUE(QFileInfo::exists(QDir(folder.path()).filePath(QStringLiteral("Ready/AB12.zip"))));
        EXPECT_FALSE(QFileInfo::exists(QDir(folder.path()).filePath(QStringLiteral("AB12.xls"))));

        QMap<QString, Values> result;
        db::Query files(*tr);
        // FILE_NAME holds the workbook's own name, not the archive's. The mixed test expects the
        // key 102.ods, not 102.zip.
        files.execute(QStringLiteral("select FILE_ID, FILE_NAME from FILES where PERIOD_ID = :p"), {{"p", period}});
        for (const QVariantList& row : files.fetchAll())
            result[row[1].toString()] = StoredValues(*tr, row[0].toLongLong());
        return result;
    }

    // A folder mixing the three formats, one of them inside an archive.
    QMap<QString, Values> RunMixed(ReaderKind kind, const QString& periodName)
    {
        QTemporaryDir folder;
        const QDir dir(folder.path());
        dir.mkdir(QStringLiteral("Ready"));
        QFile::copy(IntakeFixture(QStringLiteral("101.xlsx")), dir.filePath(QStringLiteral("101.xlsx")));
        QFile::copy(IntakeFixture(QStringLiteral("AB12.xls")), dir.filePath(QStringLiteral("AB12.xls")));
        QFile ods(IntakeFixture(QStringLiteral("AB12.ods")));
        EXPECT_TRUE(ods.open(QIODevice::ReadOnly));
        // The AB12.ods fixture is packed under the name 102.ods, so its values must match
        // AB12.xls.
        WriteZip(dir.filePath(QStringLiteral("102.zip")), {{"102.ods", ods.readAll()}});

        TIntakeLists runLists = lists;
        // 102.zip and AB12.xls are listed under the same division.
        runLists.files = {{true, QStringLiteral("101.xlsx"), TFileType::Xls, div101, QStringLiteral("Първо")},
                          {true, QStringLiteral("AB12.xls"), TFileType::Xls, divAB12, QStringLiteral("Второ")},
                          {true, QStringLiteral("102.zip"), TFileType::Zip, divAB12, QStringLiteral("Второ")}};
        const qint64 period = TReportBuilder(*tr).Period(periodName);
        std::unique_ptr<TSpreadsheet> spreadsheet = CreateSpreadsheet(kind);
        TScriptedFeedback runFeedback;
        TIntakeRun run(*tr, *spreadsheet, runFeedback, settings, runLists);
        EXPECT_TRUE(run.ProcessFolder(reportId, period, folder.path(), false));
        EXPECT_EQ(run.FilesRead(), 3);
        EXPECT_TRUE(runFeedback.errors.isEmpty()) << runFeedback.errors.join(" | ").toStdString();
        // entryList sorts by name by default. All three listed files, including the archive
        // itself, end up in Ready.
        EXPECT_EQ(QDir(dir.filePath(QStringLiteral("Ready"))).entryList(QDir::Files),
                  (QStringList{"101.xlsx", "102.zip", "AB12.xls"}));
        // The .ods extracted from 102.zip is removed after it is read.
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("102.ods"))));

        QMap<QString, Values> result;
        db::Query files(*tr);
        files.execute(QStringLiteral("select FILE_ID, FILE_NAME from FILES where PERIOD_ID = :p"), {{"p", period}});
        for (const QVariantList& row : files.fetchAll())
            result[row[1].toString()] = StoredValues(*tr, row[0].toLongLong());
        return result;
    }
};

TEST_F(ReadersTest, MixedFormatsStoreTheSameValuesThroughBothReaders)
{
    const Values v101{{"$B$5", 12.5}, {"$C$5", -3}, {"$B$6", 20}, {"$B$7", 10}};
    const Values vAB12{{"$B$3", 1}, {"$C$3", 2}, {"$B$4", 3}, {"$C$4", 4}, {"$B$5", 5}, {"$C$5", 6}};
    // 102.ods is expected to hold exactly the values of AB12.xls, since both come from the AB12
    // fixtures.
    const QMap<QString, Values> expected{{"101.xlsx", v101}, {"AB12.xls", vAB12}, {"102.ods", vAB12}};
    // The same expectations are checked for both readers, each in its own period.
    EXPECT_EQ(RunMixed(ReaderKind::Native, QStringLiteral("native mixed")), expected);
    EXPECT_EQ(RunMixed(ReaderKind::Automation, QStringLiteral("automation mixed")), expected);
}

// The report checks read the three formats too, an archive's .ods included.
TEST_F(ReadersTest, ChecksReadEveryFormat)
{
    {
        // The check is committed in its own transaction before the checks run. It expects the text
        // Поделение Север at $A$1 on sheet Данни, under the label Име.
        db::Transaction setup(database.connection());
        TReportBuilder(setup).Check(reportId, QStringLiteral("Данни"), QStringLiteral("Име"), QStringLiteral("$A$1"),
                                    QStringLiteral("Поделение Север"));
        setup.commit();
    }
    QTemporaryDir folder;
    const QDir dir(folder.path());
    QFile::copy(IntakeFixture(QStringLiteral("101.xlsx")), dir.filePath(QStringLiteral("101.xlsx")));
    QFile::copy(IntakeFixture(QStringLiteral("AB12.ods")), dir.filePath(QStringLiteral("AB12.ods")));
    QFile ods(IntakeFixture(QStringLiteral("AB12.ods")));
    ASSERT_TRUE(ods.open(QIODevice::ReadOnly));
    WriteZip(dir.filePath(QStringLiteral("102.zip")), {{"102.ods", ods.readAll()}});
    // AB12.ods is listed as Xls, so the Xls type covers .ods workbooks as well.
    const QVector<TFileRow> files = {{true, QStringLiteral("101.xlsx"), TFileType::Xls, div101, QStringLiteral("Първо")},
                                     {true, QStringLiteral("AB12.ods"), TFileType::Xls, divAB12, QStringLiteral("Второ")},
                                     {true, QStringLiteral("102.zip"), TFileType::Zip, divAB12, QStringLiteral("Трето")}};
    std::unique_ptr<TSpreadsheet> native = CreateSpreadsheet(ReaderKind::Native);
    const TChecksResult result =
        RunChecksOverFiles(*native, LoadActiveReportChecks(*tr, reportId), files, folder.path(), TArchiveExtractor());
    // 101.xlsx produces no entry in the result, while both .ods sources do.
    ASSERT_EQ(result.files.size(), 2);
    EXPECT_EQ(result.files[0].header, QStringLiteral("Файл: Второ (AB12.ods)"));
    // The line gives the label and the value actually read from AB12.ods, tab-indented and ending
    // in a newline.
    EXPECT_EQ(result.files[0].lines, QStringList{QStringLiteral("\tИме: Поделение Юг\n")});
    // A workbook read from an archive is reported under the listed name and the archive's file
    // name.
    EXPECT_EQ(result.files[1].header, QStringLiteral("Файл: Трето (102.zip)"));
}

TEST_F(ReadersTest, NativeAndAutomationStoreTheSameValues)
{
    // The values expected for the .xls-only run apply to both readers.
    const QMap<QString, Values> expected{
        {"101.xls", {{"$B$5", 12.5}, {"$C$5", -3}, {"$B$6", 20}, {"$B$7", 10}}},
        {"AB12.xls", {{"$B$3", 1}, {"$C$3", 2}, {"$B$4", 3}, {"$C$4", 4}, {"$B$5", 5}, {"$C$5", 6}}},
    };
    const QMap<QString, Values> native = RunWith(ReaderKind::Native, QStringLiteral("native"));
    EXPECT_EQ(native, expected);
    const QMap<QString, Values> automation = RunWith(ReaderKind::Automation, QStringLiteral("automation"));
    EXPECT_EQ(automation, expected);
}

} // namespace
} // namespace nolt
