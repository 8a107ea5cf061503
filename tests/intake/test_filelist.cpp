// The file list against a real database: masks, the recognition modes, the
// divisions and periods the window creates and loses again when it closes
// without a run, the sheet list and the generator read by quoted name.
#include "intakedbtest.h"

#include "intake/filelistbuilder.h"
#include "intake/intakeerror.h"
#include "intake/intakelookups.h"
#include "appcore/lookups.h"
#include "db/generator.h"

namespace nolt {
namespace {

class FileListTest : public IntakeDbTest {
protected:
    QStringList Names() const
    {
        QStringList names;
        for (const TFileRow& row : lists.files)
            names.append(row.fileName + (row.fileType == TFileType::Zip ? QStringLiteral(":zip") : QString()));
        return names;
    }
    void Build()
    {
        TFileListBuilder builder(*tr, settings);
        builder.BuildFileList(dir.path(), lists.files, feedback);
    }
};

TEST_F(FileListTest, MasksApplyToWorkbooksAndArchivesAlike)
{
    // Workbooks of the three formats together, then the archives; other
    // files (also other workbook kinds such as .xlsm) are not listed.
    for (const char* name : {"101.xls", "ab1.xls", "AB3.XLS", "ab2.zip", "101.zip", "x.txt", "ab.xlsx", "101.ods",
                             "x.xlsm"})
        Touch(Path(QString::fromLatin1(name)));
    struct Case { const char* mask; QStringList names; };
    const Case cases[] = {
        {"", {"101.ods", "101.xls", "AB3.XLS", "ab.xlsx", "ab1.xls", "101.zip:zip", "ab2.zip:zip"}},
        {"ab*", {"AB3.XLS", "ab.xlsx", "ab1.xls", "ab2.zip:zip"}},
        {"1?1", {"101.ods", "101.xls", "101.zip:zip"}},
    };
    for (const Case& c : cases) {
        settings.SetMask(QString::fromLatin1(c.mask));
        Build();
        EXPECT_EQ(Names(), c.names) << c.mask;
    }
}

TEST_F(FileListTest, PositionModeMatchesCodesAndWarnsOnceForTheRest)
{
    for (const char* name : {"AB101-x.xls", "AB-1.xls", "XYZ.zip", "xx101.zip"})
        Touch(Path(QString::fromLatin1(name)));
    settings.SetRecognition(RecognitionMode::Position);
    settings.SetPosition(3);
    Build();
    ASSERT_EQ(lists.files.size(), 4);
    struct Expect { const char* name; bool active; qint64 divId; const char* divName; };
    const Expect expected[] = {
        {"AB-1.xls", false, 0, ""},
        {"AB101-x.xls", true, div101, "Първо"},
        {"XYZ.zip", false, 0, ""},
        {"xx101.zip", true, div101, "Първо"},
    };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(lists.files[i].fileName, QString::fromLatin1(expected[i].name));
        EXPECT_EQ(lists.files[i].active, expected[i].active) << expected[i].name;
        EXPECT_EQ(lists.files[i].divId, expected[i].divId) << expected[i].name;
        EXPECT_EQ(lists.files[i].divName, QString::fromUtf8(expected[i].divName)) << expected[i].name;
    }
    EXPECT_EQ(feedback.warnings, QStringList{QStringLiteral("ВНИМАНИЕ, има липсващи шифри и имена на поделения !")});
}

TEST_F(FileListTest, RegExModeLooksCodesUpIgnoringCase)
{
    Touch(Path(QStringLiteral("form_ab12_2024.xls")));
    Touch(Path(QStringLiteral("form_cd99_2024.xls")));
    settings.SetRecognition(RecognitionMode::RegEx);
    settings.SetRegEx(QStringLiteral("[a-z]{2}\\d+"));
    Build();
    ASSERT_EQ(lists.files.size(), 2);
    EXPECT_EQ(lists.files[0].divId, divAB12);
    EXPECT_TRUE(lists.files[0].active);
    EXPECT_EQ(lists.files[1].divId, 0);
    EXPECT_EQ(feedback.warnings.size(), 1);

    // The single-file page's search compares exactly.
    EXPECT_EQ(DivisionLongNameByCode(*tr, QStringLiteral("AB12")), QStringLiteral("Второ"));
    EXPECT_TRUE(DivisionLongNameByCode(*tr, QStringLiteral("ab12")).isEmpty());

    settings.SetRegEx(QStringLiteral("(["));
    EXPECT_THROW(Build(), TIntakeError);
}

TEST_F(FileListTest, NameModesCreateDivisionsThatVanishWhenTheWindowClosesUnprocessed)
{
    const QString longName = QString(120, QLatin1Char('n')) + QStringLiteral(".xls");
    Touch(Path(longName));
    Touch(Path(QStringLiteral("Север.xls")));
    settings.SetRecognition(RecognitionMode::FileName);
    Build();
    ASSERT_EQ(lists.files.size(), 2);
    EXPECT_EQ(lists.files[0].fileName, longName);   // kept whole, not cut to 100
    EXPECT_EQ(lists.files[0].divName, longName.left(85));
    EXPECT_EQ(lists.files[1].divName, QStringLiteral("Север.xls"));
    EXPECT_TRUE(lists.files[1].active);
    EXPECT_EQ(Count(*tr, QStringLiteral("select count(*) from DIVISIONS where FROM_INPUT_VALUES = 1 "
                                        "and DIV_ID = :id and DIV_LONG_NAME = 'Север.xls'"),
                    {{QStringLiteral("id"), lists.files[1].divId}}),
              1);

    settings.SetRecognition(RecognitionMode::FileContent);
    Build();
    EXPECT_EQ(lists.files[0].divName, QStringLiteral("<Стойност след обработка>"));
    EXPECT_EQ(Count(*tr, QStringLiteral("select count(*) from DIVISIONS where FROM_INPUT_VALUES = 1")), 4);
    EXPECT_TRUE(feedback.warnings.isEmpty());

    // A typed period lives in the same transaction.
    const qint64 typed = AddTypedPeriod(*tr, QStringLiteral("  2025 Q1 "));
    EXPECT_EQ(AddTypedPeriod(*tr, QStringLiteral("2025 Q1")), typed);
    bool listed = false;
    for (const TPickItem& item : PickItems(LoadPeriods(*tr)))
        listed = listed || (item.id == typed && item.text.startsWith(QStringLiteral("2025 Q1 ")));
    EXPECT_TRUE(listed);

    // Closing the window rolls its transaction back.
    tr.reset();
    db::Transaction after(database.connection());
    EXPECT_EQ(Count(after, QStringLiteral("select count(*) from DIVISIONS where FROM_INPUT_VALUES = 1")), 0);
    EXPECT_EQ(Count(after, QStringLiteral("select count(*) from PERIODS where PERIOD_NAME = '2025 Q1'")), 0);
}

TEST_F(FileListTest, PickersAndLists)
{
    EXPECT_EQ(lists.sheets.size(), 2);
    EXPECT_EQ(lists.sheets[0].xlsName, QStringLiteral("Данни"));
    EXPECT_EQ(lists.sheets[1].dinKey, QStringLiteral("Shif"));
    {
        db::Transaction setup(database.connection());
        TReportBuilder(setup).Sheet(reportId, QStringLiteral("Без клетки"));
        setup.commit();
    }
    EXPECT_EQ(LoadIntakeSheets(*tr, reportId).size(), 2);   // a sheet without data cells is not listed

    const QVector<TPickItem> divisions = PickItems(LoadDivisions(*tr));
    ASSERT_EQ(divisions.size(), 2);
    EXPECT_EQ(divisions[0].text, QStringLiteral("101 Първо"));

    // The divisions the intake creates are numbered from GEN_DIV_ID; a name
    // that is not a plain identifier never reaches the statement.
    const qint64 first = db::Generator::next(*tr, QStringLiteral("GEN_DIV_ID"));
    EXPECT_EQ(db::Generator::next(*tr, QStringLiteral("GEN_DIV_ID"), 5), first + 5);
    EXPECT_ANY_THROW(db::Generator::next(*tr, QStringLiteral("GEN\" , 1) from rdb$database --")));
    EXPECT_ANY_THROW(db::Generator::next(*tr, QStringLiteral("GEN_DIV_ID\n")));
}

} // namespace
} // namespace nolt
