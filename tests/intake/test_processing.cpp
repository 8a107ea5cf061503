// The processing run against a real database with in-memory workbooks:
// what is stored, dynamic areas, reading a file again, archives, the
// "Ready" folder, errors and cancelling between files.
#include "intakedbtest.h"
#include "zipwriter.h"

#include "intake/archiveextractor.h"
#include "intake/checksrun.h"
#include "intake/filelistbuilder.h"
#include "intake/fileprocessor.h"
#include "intake/intakeerror.h"
#include "intake/intakemessages.h"
#include "intake/intakerun.h"
#include "reportdef/checks/reportchecklist.h"

#include <QFileInfo>

namespace nolt {
namespace {

using Values = QMap<QString, double>;

class ProcessingTest : public IntakeDbTest {
protected:
    bool RunFolder(bool overwrite = false)
    {
        TIntakeRun run(*tr, reader, feedback, settings, lists);
        return run.ProcessFolder(reportId, periodId, dir.path(), overwrite);
    }
    // What another connection sees: only committed data.
    Values Committed(const QString& fileName)
    {
        db::Connection other;
        database.connection().close();
        other.open(database.params());
        db::Transaction t(other);
        const qint64 id = Count(t, QStringLiteral("select max(FILE_ID) from FILES where FILE_NAME = :n"),
                                {{QStringLiteral("n"), fileName}});
        Values v = StoredValues(t, id);
        t.commit();
        other.close();
        database.connection().open(database.params());
        return v;
    }
};

TEST_F(ProcessingTest, StoresOnlyNonZeroNumbersAndMovesTheFile)
{
    Workbook(QStringLiteral("101.xls"))
        .setNumber(QStringLiteral("Данни"), QStringLiteral("B3"), 0.004)   // 0.00 once stored: no value
        .setText(QStringLiteral("Данни"), QStringLiteral("B4"), QStringLiteral("12,5"))
        .set(QStringLiteral("Данни"), QStringLiteral("C4"), CellVariant::date(QDate(2024, 2, 1)))
        .setNumber(QStringLiteral("Данни"), QStringLiteral("B5"), 12.5)
        .setNumber(QStringLiteral("Данни"), QStringLiteral("C5"), -3)
        .setText(QStringLiteral("Данни"), QStringLiteral("C3"), QStringLiteral(" 7 "));
    List(QStringLiteral("101.xls"), div101);

    ASSERT_TRUE(RunFolder());
    const Values expected{{"$B$5", 12.5}, {"$C$5", -3}, {"$C$3", 7}};
    EXPECT_EQ(StoredValues(*tr, FileId(QStringLiteral("101.xls"))), expected);
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("101.xls"))));
    EXPECT_TRUE(QFileInfo::exists(ReadyPath(QStringLiteral("101.xls"))));
    EXPECT_EQ(feedback.infoLines, (QStringList{QStringLiteral("Обработва Файл: 101.xls - поделение 101.xls"),
                                               QStringLiteral("      Sheet Дин не съществува.")}));
    EXPECT_EQ(feedback.captions.first(), QStringLiteral("Старира MS Excel"));
    EXPECT_EQ(feedback.captions.last(), QStringLiteral("Добавяне на нов отчет на поделение"));
    EXPECT_TRUE(feedback.captions.contains(QStringLiteral("Обработва : 101.xls")));
    EXPECT_EQ(Committed(QStringLiteral("101.xls")), expected);   // committed retaining after the file
    EXPECT_FALSE(reader.isStarted());
}

TEST_F(ProcessingTest, DynamicAreaFollowsTheKeysTheWorkbookShows)
{
    struct Case { const char* name; const char* key6; const char* key7; Values expected; int infoLines; };
    const Case cases[] = {
        // Template order A, B; the workbook shows B, a: the first row's value goes to B.
        {"swap.xls", "B", "a", {{"$B$6", 20}, {"$B$7", 10}}, 0},
        {"same.xls", "A", "B", {{"$B$6", 10}, {"$B$7", 20}}, 0},
        // A key naming no row kind: two lines, the value stays with the template's row kind.
        {"unknown.xls", "Z", "B", {{"$B$6", 10}, {"$B$7", 20}}, 2},
        {"empty.xls", "", "0", {{"$B$6", 10}, {"$B$7", 20}}, 0},
    };
    for (const Case& c : cases) {
        TMemoryWorkbook& wb = Workbook(QString::fromLatin1(c.name));
        wb.addSheet(QStringLiteral("Дин"));
        if (*c.key6)
            wb.setText(QStringLiteral("Дин"), QStringLiteral("A6"), QString::fromLatin1(c.key6));
        wb.setText(QStringLiteral("Дин"), QStringLiteral("A7"), QString::fromLatin1(c.key7));
        wb.setNumber(QStringLiteral("Дин"), QStringLiteral("B6"), 10).setNumber(QStringLiteral("Дин"), QStringLiteral("B7"), 20);
        List(QString::fromLatin1(c.name), div101);
    }
    ASSERT_TRUE(RunFolder());
    for (const Case& c : cases)
        EXPECT_EQ(StoredValues(*tr, FileId(QString::fromLatin1(c.name))), c.expected) << c.name;
    EXPECT_TRUE(feedback.infoLines.contains(
        QStringLiteral("    Грешка: В Отчет: unknown.xls е открита не настроена динамичена област: Z")));
    EXPECT_TRUE(feedback.infoLines.contains(QStringLiteral("    Стойността ще бъде попълнена в произволна дейност!")));
    EXPECT_TRUE(feedback.errors.isEmpty());
}

TEST_F(ProcessingTest, AShiftOntoNoDataCellReportsUnexpectedError)
{
    // The sheet keyed by name; the key of A names B, but B's data cell is
    // missing from the definition, so the shifted address is no data cell.
    {
        db::Transaction setup(database.connection());
        db::Query q(setup);
        q.execute(QStringLiteral("update SHEETS set DIN_KEY = 'Name' where SHEET_ID = :s"), {{"s", dynSheet}});
        q.execute(QStringLiteral("delete from DATA_CELLS where VID_ID = :v"), {{"v", vidB}});
        setup.commit();
    }
    OpenWindowTransaction();
    Workbook(QStringLiteral("n.xls"))
        .addSheet(QStringLiteral("Дин"))
        .setText(QStringLiteral("Дин"), QStringLiteral("A6"), QStringLiteral("бета"))
        .setNumber(QStringLiteral("Дин"), QStringLiteral("B6"), 5);
    List(QStringLiteral("n.xls"), div101);
    ASSERT_TRUE(RunFolder());
    EXPECT_EQ(feedback.errors, QStringList{QStringLiteral("Unexpected error: old:$B$6 new:$B$7")});
    EXPECT_TRUE(StoredValues(*tr, FileId(QStringLiteral("n.xls"))).isEmpty());
}

TEST_F(ProcessingTest, ReadingAFileAgainAsksAndOkReplacesUnderTheSameFile)
{
    Workbook(QStringLiteral("101.xls")).setNumber(QStringLiteral("Данни"), QStringLiteral("B3"), 1);
    List(QStringLiteral("101.xls"), div101);
    ASSERT_TRUE(RunFolder());
    const qint64 first = FileId(QStringLiteral("101.xls"));
    EXPECT_TRUE(feedback.questions.isEmpty());

    // The same name comes again (OK): same FILE_ID, new values.
    Workbook(QStringLiteral("101.xls")).setNumber(QStringLiteral("Данни"), QStringLiteral("B3"), 2);
    ASSERT_TRUE(RunFolder());
    // The second line names the file and its division.
    EXPECT_EQ(feedback.questions,
              QStringList{QStringLiteral("Вече има информация за избраното от вас поделение !\n"
                                         "Файл: 101.xls, поделение: поделение 101.xls\n\r"
                                         "Да се актуализират ли данните ?")});
    EXPECT_EQ(FileId(QStringLiteral("101.xls")), first);
    EXPECT_EQ(StoredValues(*tr, first), (Values{{"$B$3", 2}}));

    // Cancel keeps the values and still moves the file.
    feedback.confirmAnswer = false;
    Workbook(QStringLiteral("101.xls")).setNumber(QStringLiteral("Данни"), QStringLiteral("B3"), 3);
    ASSERT_TRUE(RunFolder());
    EXPECT_EQ(StoredValues(*tr, first), (Values{{"$B$3", 2}}));
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("101.xls"))));
    EXPECT_EQ(Count(*tr, QStringLiteral("select count(*) from FILES")), 1);
}

TEST_F(ProcessingTest, OverwriteDeletesEveryEarlierFileOfTheReportAndPeriod)
{
    Workbook(QStringLiteral("old.xls")).setNumber(QStringLiteral("Данни"), QStringLiteral("B3"), 1);
    List(QStringLiteral("old.xls"), divAB12);
    ASSERT_TRUE(RunFolder());
    const qint64 old = FileId(QStringLiteral("old.xls"));

    lists.files.clear();
    Workbook(QStringLiteral("101.xls")).setNumber(QStringLiteral("Данни"), QStringLiteral("B3"), 4);
    List(QStringLiteral("101.xls"), div101);
    ASSERT_TRUE(RunFolder(true));
    EXPECT_EQ(Count(*tr, QStringLiteral("select count(*) from FILES where FILE_ID = :f"), {{"f", old}}), 0);
    EXPECT_EQ(Count(*tr, QStringLiteral("select count(*) from CELL_DATA where FILE_ID = :f"), {{"f", old}}), 0);
    EXPECT_EQ(StoredValues(*tr, FileId(QStringLiteral("101.xls"))), (Values{{"$B$3", 4}}));
}

TEST_F(ProcessingTest, NameFromACellRenamesTheDivisionTheListingCreated)
{
    {
        db::Transaction setup(database.connection());
        db::Query q(setup);
        q.execute(QStringLiteral("update REPORT set DIV_NAME_SHEET = 'Данни', DIV_NAME_ADDRESS = '$A$1'"));
        setup.commit();
    }
    settings.SetRecognition(RecognitionMode::FileContent);
    Workbook(QStringLiteral("x.xls")).setText(QStringLiteral("Данни"), QStringLiteral("A1"), QStringLiteral("Поделение Север"));
    TFileListBuilder(*tr, settings).BuildFileList(dir.path(), lists.files, feedback);
    ASSERT_EQ(lists.files.size(), 1);
    const qint64 divId = lists.files[0].divId;
    ASSERT_TRUE(RunFolder());
    EXPECT_EQ(lists.files[0].divName, QStringLiteral("Поделение Север"));
    EXPECT_EQ(feedback.infoLines.first(), QStringLiteral("Обработва Файл: x.xls - Поделение Север"));
    EXPECT_EQ(Count(*tr, QStringLiteral("select count(*) from DIVISIONS where DIV_ID = :d "
                                        "and DIV_LONG_NAME = 'Поделение Север' and FROM_INPUT_VALUES = 1"),
                    {{"d", divId}}),
              1);
}

TEST_F(ProcessingTest, ArchivesAreUnpackedBesideThemReadAndMoved)
{
    WriteZip(Path(QStringLiteral("a.zip")), {{"a.xls", "bytes"}});
    WriteZip(Path(QStringLiteral("zipdata.zip")), {{"xlsdata.xls", "bytes"}});
    WriteZip(Path(QStringLiteral("empty.zip")), {{"other.xls", "bytes"}});
    WriteZip(Path(QStringLiteral("slip.zip")), {{"../slip.xls", "bytes"}, {"slip.xls", "bytes"}});
    reader.addWorkbook(Path(QStringLiteral("a.xls"))).addSheet(QStringLiteral("Данни")).setNumber(QStringLiteral("Данни"), QStringLiteral("B3"), 1);
    reader.addWorkbook(Path(QStringLiteral("xlsdata.xls"))).addSheet(QStringLiteral("Данни")).setNumber(QStringLiteral("Данни"), QStringLiteral("B3"), 2);
    for (const char* name : {"a.zip", "zipdata.zip", "empty.zip", "slip.zip"})
        List(QString::fromLatin1(name), div101, TFileType::Zip);

    ASSERT_TRUE(RunFolder());
    EXPECT_EQ(StoredValues(*tr, FileId(QStringLiteral("a.xls"))), (Values{{"$B$3", 1}}));
    EXPECT_EQ(StoredValues(*tr, FileId(QStringLiteral("xlsdata.xls"))), (Values{{"$B$3", 2}}));
    for (const char* moved : {"a.zip", "zipdata.zip"}) {
        EXPECT_TRUE(QFileInfo::exists(ReadyPath(QString::fromLatin1(moved)))) << moved;
        EXPECT_FALSE(QFileInfo::exists(Path(QString::fromLatin1(moved)))) << moved;
    }
    // Extracted workbooks are deleted; an archive without its workbook, or a
    // refused one, stays where it is and nothing is left beside it.
    for (const char* gone : {"a.xls", "xlsdata.xls", "slip.xls"})
        EXPECT_FALSE(QFileInfo::exists(Path(QString::fromLatin1(gone)))) << gone;
    EXPECT_FALSE(QFileInfo::exists(QDir(dir.path()).filePath(QStringLiteral("../slip.xls"))));
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("empty.zip"))));
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("slip.zip"))));
    EXPECT_EQ(feedback.errors, QStringList{QStringLiteral("Възникна грешка при стартиране на програмата !")});
    EXPECT_EQ(Count(*tr, QStringLiteral("select count(*) from FILES")), 2);
}

// The folder holds the user's own 1007_q.xls beside 1007_q.zip, whose
// workbook has the same name: unpacking must neither replace nor delete it,
// whether its row is ticked or not.
TEST_F(ProcessingTest, AnArchiveNeverTouchesAWorkbookOfTheSameNameInTheFolder)
{
    WriteZip(Path(QStringLiteral("1007_q.zip")), {{"1007_q.xls", "archive copy"}});
    QFile own(Path(QStringLiteral("1007_q.xls")));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("the user's own workbook");
    own.close();
    List(QStringLiteral("1007_q.xls"), div101);
    lists.files.last().active = false;
    List(QStringLiteral("1007_q.zip"), div101, TFileType::Zip);

    try {
        RunFolder();
    } catch (const std::exception&) {
        // The in-memory reader knows no workbook at the private unpacking
        // place; what counts here is the user's file.
    }
    ASSERT_TRUE(own.open(QIODevice::ReadOnly));
    EXPECT_EQ(own.readAll(), QByteArray("the user's own workbook"));
}

TEST_F(ProcessingTest, MissingReadyFolderLeavesTheFileAndALongNameIsRead)
{
    QDir(Path(QStringLiteral("Ready"))).removeRecursively();
    const QString longName = QString(110, QLatin1Char('d')) + QStringLiteral(".xls");
    Workbook(longName).setNumber(QStringLiteral("Данни"), QStringLiteral("B3"), 9);
    List(longName, div101);
    ASSERT_TRUE(RunFolder());
    EXPECT_TRUE(QFileInfo::exists(Path(longName)));
    EXPECT_EQ(StoredValues(*tr, FileId(longName)), (Values{{"$B$3", 9}}));
}

TEST_F(ProcessingTest, AnErrorEndsTheRunKeepingFinishedFilesAndNothingOfTheFailingOne)
{
    Workbook(QStringLiteral("1.xls")).setNumber(QStringLiteral("Данни"), QStringLiteral("B3"), 1);
    Touch(Path(QStringLiteral("2.xls")));   // not a workbook the reader can open
    Workbook(QStringLiteral("3.xls")).setNumber(QStringLiteral("Данни"), QStringLiteral("B3"), 3);
    List(QStringLiteral("1.xls"), div101);
    List(QStringLiteral("2.xls"), div101);
    List(QStringLiteral("3.xls"), div101);

    EXPECT_THROW(RunFolder(), SpreadsheetError);
    EXPECT_FALSE(reader.isStarted());
    EXPECT_EQ(feedback.captions.last(), QStringLiteral("Добавяне на нов отчет на поделение"));
    EXPECT_TRUE(QFileInfo::exists(ReadyPath(QStringLiteral("1.xls"))));
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("2.xls"))));
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("3.xls"))));
    // The failing file's FILES row is undone even if the window commits later.
    tr->commit();
    EXPECT_EQ(Count(*tr, QStringLiteral("select count(*) from FILES")), 1);
    EXPECT_EQ(Committed(QStringLiteral("1.xls")), (Values{{"$B$3", 1}}));
}

TEST_F(ProcessingTest, CancelStopsBetweenFilesAndASecondStartIsRefused)
{
    for (const char* name : {"1.xls", "2.xls", "3.xls"}) {
        Workbook(QString::fromLatin1(name)).setNumber(QStringLiteral("Данни"), QStringLiteral("B3"), 1);
        List(QString::fromLatin1(name), div101);
    }
    TIntakeRun run(*tr, reader, feedback, settings, lists);
    int refused = 0;
    feedback.onProcessEvents = [&] {
        try {
            run.ProcessFolder(reportId, periodId, dir.path(), false);
        } catch (const TIntakeError&) {
            ++refused;
        }
    };
    feedback.StopAfter(IntakeMessages::BarFiles(), 1);
    ASSERT_TRUE(run.ProcessFolder(reportId, periodId, dir.path(), false));
    EXPECT_TRUE(run.WasCancelled());
    EXPECT_FALSE(run.IsRunning());
    EXPECT_GT(refused, 0);
    EXPECT_EQ(run.FilesRead(), 1);
    EXPECT_TRUE(QFileInfo::exists(ReadyPath(QStringLiteral("1.xls"))));
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("2.xls"))));
    EXPECT_EQ(Count(*tr, QStringLiteral("select count(*) from FILES")), 1);
    EXPECT_EQ(feedback.infoLines.last(), QStringLiteral("Обработката е прекъсната от потребителя."));
}

TEST_F(ProcessingTest, ValidationRefusesAndSingleFileNeitherMovesNorUnpacks)
{
    TIntakeRun run(*tr, reader, feedback, settings, lists);
    EXPECT_FALSE(run.ProcessFolder(reportId, 0, dir.path(), false));
    EXPECT_EQ(feedback.errors, QStringList{QStringLiteral("- Не е избран период !\n\r- Липсват файлове с данни !\n\r")});
    EXPECT_FALSE(reader.isStarted());

    // A ticked file without a division is named before anything is read.
    List(QStringLiteral("nodiv.xls"), 0);
    List(QStringLiteral("ok.xls"), div101);
    feedback.errors.clear();
    EXPECT_FALSE(run.ProcessFolder(reportId, periodId, dir.path(), false));
    EXPECT_EQ(feedback.errors, QStringList{QStringLiteral("- Не е избрано поделение за файл nodiv.xls !\n\r")});
    EXPECT_FALSE(reader.isStarted());
    lists.files.clear();

    Workbook(QStringLiteral("one.xls")).setNumber(QStringLiteral("Данни"), QStringLiteral("C5"), 8);
    ASSERT_TRUE(run.ProcessSingleFile(reportId, periodId, Path(QStringLiteral("one.xls")), divAB12,
                                      QStringLiteral("AB12 Второ")));
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("one.xls"))));
    EXPECT_EQ(StoredValues(*tr, FileId(QStringLiteral("one.xls"))), (Values{{"$C$5", 8}}));
    EXPECT_TRUE(feedback.infoLines.contains(QStringLiteral("Обработва Файл: one.xls - AB12 Второ")));
}

TEST_F(ProcessingTest, ChecksListFailingFilesOnly)
{
    {
        db::Transaction setup(database.connection());
        TReportBuilder(setup).Check(reportId, QStringLiteral("Данни"), QStringLiteral("Версия"), QStringLiteral("$A$1"),
                                    QStringLiteral("v2"));
        setup.commit();
    }
    Workbook(QStringLiteral("good.xls")).setText(QStringLiteral("Данни"), QStringLiteral("A1"), QStringLiteral("v2"));
    Workbook(QStringLiteral("bad.xls")).setText(QStringLiteral("Данни"), QStringLiteral("A1"), QStringLiteral("V2"));
    List(QStringLiteral("good.xls"), div101);
    List(QStringLiteral("bad.xls"), divAB12);
    lists.files[1].divName = QStringLiteral("Второ");

    const TChecksResult result = RunChecksOverFiles(reader, LoadActiveReportChecks(*tr, reportId), lists.files,
                                                    dir.path(), TArchiveExtractor());
    EXPECT_TRUE(result.hadChecks);
    ASSERT_EQ(result.files.size(), 1);
    EXPECT_EQ(result.files[0].header, QStringLiteral("Файл: Второ (bad.xls)"));
    EXPECT_EQ(result.files[0].lines, QStringList{QStringLiteral("\tВерсия: V2\n")});
    EXPECT_FALSE(reader.isStarted());
}

} // namespace
} // namespace nolt
