// Importing definition documents into a fresh database.
#include "largedefinition.h"
#include "qstringprinter.h"
#include "support/scriptedfeedback.h"

#include "db/query.h"
#include "db/transaction.h"
#include "reportdef/createreport.h"
#include "reportdef/reportdeferror.h"
#include "reportdef/xmltextcodec.h"
#include "reportdef/xmltodbstruct.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace nolt;

namespace {

// Imports definition documents into a fresh database through TXmlToDBStruct or TCreateReport and
// checks the stored tables and the recorded feedback. Every import of a test shares the one write
// transaction tr, while the read helpers each open a read-committed transaction of their own and
// so see only committed rows. The cases cover the stored tree, repeated imports into the same or a
// new report, missing associations that make the import return false, failures that raise, and
// batching in large documents.
class ReportDefImport : public ::testing::Test {
protected:
    // Loads, parses and imports text; rolls back on an error as the window does.
    bool import(const QString& text, int newReport = 1, const QString& name = {})
    {
        TXmlToDBStruct x;
        // Only ImportStructure uses tr, so an error raised while loading or parsing passes
        // straight out before anything is written.
        x.LoadXml(text);
        x.ParseXml();
        try {
            // A problem reported as a feedback warning makes this return false without raising,
            // and the helper leaves tr as it is.
            return x.ImportStructure(tr, newReport, name, feedback);
        } catch (...) {
            tr.rollback();
            throw;
        }
    }
    // A value of the first row of a select, read in a transaction of its own.
    QVariant scalar(const QString& sql)
    {
        db::Transaction read(database.connection(), db::TransactionKind::ReadCommitted);
        db::Query q(read, sql);
        q.execute();
        // An empty result gives an invalid QVariant.
        return q.next() ? q.value(0) : QVariant();
    }
    int count(const QString& table) { return scalar(QStringLiteral("select count(*) from ") + table).toInt(); }
    QList<QVariantList> rows(const QString& sql)
    {
        db::Transaction read(database.connection(), db::TransactionKind::ReadCommitted);
        db::Query q(read, sql);
        q.execute();
        return q.fetchAll();
    }

    // Declared before tr because members are initialised in declaration order and tr is built from
    // this database's connection.
    TestDatabase database;
    db::Transaction tr{database.connection(), db::TransactionKind::ReadCommitted, db::DefaultAction::Rollback};
    TScriptedFeedback feedback;
};

// One document with the importer's edge cases: report-level vids and columns, padded DinTo and
// DinKey, DinStep and DinColumn, a data cell before its row kind and column, a repeated R1 on one
// sheet, a three-deep chain, and info cells naming a row kind of the other sheet.
const char* const kDocument = R"(<?xml version="1.0" encoding="windows-1251"?>
<reports>
<report type="Excel" name="Баланс" description="Годишен" shif="KO">
 <vids><vid name="Общ вид" shif="G"/></vids>
 <columns><column name="Обща колона" shif="GK"/></columns>
 <sheets>
  <sheet name="Актив" xlsname="Актив" description="Актив" shif="A" DinFrom="4" DinTo=" 9 " DinKey=" Shif " DinStep="2" DinColumn="3">
   <datacell name="Пари" shif="D1" address="$C$4" vid="R1" column="K1"/>
   <column name="Начало" shif="K1"/>
   <vid name="Ред 1" shif="R1" DinAddress="$A$4">
    <vid name="Ред 1.1" shif="R11"><vid name="Ред 1.1.1" shif="R111" DinAddress="$A$6"/></vid>
   </vid>
   <vid name="Ред 1 повторен" shif="R1"/>
   <datacell name="Дълбок" address="$C$6" vid="R111" column="K1"/>
   <infcell name="Бележка" address="$A$1" vid="Q1" column="K1"/>
   <checkcell name="Проверка" address="$B$2" vid="R1" column="K1" checktype="not" checkvalue="0"/>
  </sheet>
  <sheet name="Пасив" xlsname="Пасив" description="Пасив" shif="P">
   <vid name="Ред" shif="Q1"/><column name="Край" shif="K1"/>
   <datacell name="Капитал" address="$C$4" vid="Q1" column="K1"/>
   <infcell name="Чужд" address="$A$2" vid="R1" column="K1"/>
  </sheet>
 </sheets>
</report>
</reports>)";

} // namespace

TEST_F(ReportDefImport, WritesTheTreeWithParentsAndSheetLocalReferences)
{
    ASSERT_TRUE(import(QString::fromUtf8(kDocument)));
    EXPECT_FALSE(tr.isActive());  // committed
    EXPECT_TRUE(feedback.warnings.isEmpty());
    EXPECT_TRUE(feedback.openBars.isEmpty());
    EXPECT_EQ(feedback.lastBar, QStringLiteral("Обработка"));
    EXPECT_EQ(feedback.progressTexts,
              (QStringList{QStringLiteral("Добавяне на Sheet-ове"), QStringLiteral("Добавяне на Видове"),
                           QStringLiteral("Добавяне на Колони"), QStringLiteral("Добавяне на адреси ...")}));

    EXPECT_EQ(rows(QStringLiteral("select REPORT_NAME, REPORT_DESC from REPORT")),
              (QList<QVariantList>{{QStringLiteral("Баланс"), QStringLiteral("Годишен")}}));
    const auto sheets = rows(QStringLiteral(
        "select SHEET_NAME, SHEET_XLS_NAME, SHEET_SHIF, DIN_FROM, DIN_TO, DIN_KEY, DIN_STEP, DIN_COLUMN, SUMMARY_REPORT "
        "from SHEETS order by SHEET_ID"));
    ASSERT_EQ(sheets.size(), 2);
    // The padded DinTo " 9 " is stored as 9 and " Shif " as Shif; DinStep and DinColumn stay null
    // although given; both sheets get SUMMARY_REPORT 1.
    EXPECT_EQ(sheets[0], (QVariantList{QStringLiteral("Актив"), QStringLiteral("Актив"), QStringLiteral("A"), 4, 9,
                                       QStringLiteral("Shif"), QVariant(), QVariant(), 1}));
    EXPECT_EQ(sheets[1][3], QVariant());
    EXPECT_EQ(sheets[1][5], QVariant());
    EXPECT_EQ(sheets[1][8], QVariant(1));

    // Report-level row kinds and columns are not written; nested ones get
    // their parents.
    EXPECT_EQ(count(QStringLiteral("VID")), 5);
    // The five row kinds are four on Актив (R1, R11, R111, the repeated R1) and Q1 on Пасив; the
    // two columns are one K1 per sheet.
    EXPECT_EQ(count(QStringLiteral("COLUMNS")), 2);
    EXPECT_EQ(scalar(QStringLiteral("select p.VID_SHIF from VID v join VID p on p.VID_ID = v.PARENT_ID "
                                    "where v.VID_SHIF = 'R111'")),
              QVariant(QStringLiteral("R11")));
    EXPECT_EQ(scalar(QStringLiteral("select p.VID_SHIF from VID v join VID p on p.VID_ID = v.PARENT_ID "
                                    "where v.VID_SHIF = 'R11'")),
              QVariant(QStringLiteral("R1")));
    EXPECT_EQ(scalar(QStringLiteral("select DIN_ADDRESS from VID where VID_SHIF = 'R111'")),
              QVariant(QStringLiteral("$A$6")));

    // A cell finds the first row kind of its own sheet with the code.
    EXPECT_EQ(rows(QStringLiteral(
                  "select d.CELL_NAME, d.CELL_SHIF, v.VID_NAME, c.COLUMN_NAME, s.SHEET_NAME from DATA_CELLS d "
                  "join VID v on v.VID_ID = d.VID_ID join COLUMNS c on c.COLUMN_ID = d.COLUMN_ID "
                  "join SHEETS s on s.SHEET_ID = d.SHEET_ID order by d.CELL_ID")),
              (QList<QVariantList>{
                  {QStringLiteral("Пари"), QStringLiteral("D1"), QStringLiteral("Ред 1"), QStringLiteral("Начало"), QStringLiteral("Актив")},
                  {QStringLiteral("Дълбок"), QStringLiteral(""), QStringLiteral("Ред 1.1.1"), QStringLiteral("Начало"), QStringLiteral("Актив")},
                  {QStringLiteral("Капитал"), QStringLiteral(""), QStringLiteral("Ред"), QStringLiteral("Край"), QStringLiteral("Пасив")}}));
    // Info cells referring to another sheet's row kind keep an empty one.
    EXPECT_EQ(rows(QStringLiteral("select CELL_NAME, VID_ID, COLUMN_ID is not null from INF_CELLS order by CELL_ID")),
              (QList<QVariantList>{{QStringLiteral("Бележка"), QVariant(), true},
                                   {QStringLiteral("Чужд"), QVariant(), true}}));
    // One check cell, from Актив; Пасив has none.
    EXPECT_EQ(count(QStringLiteral("CHECK_CELLS")), 1);
}

TEST_F(ReportDefImport, ImportingAgainFindsSheetsRowKindsAndDataCellsButAddsInfoAndCheckCells)
{
    ASSERT_TRUE(import(QString::fromUtf8(kDocument)));
    // newReport 0 with the existing name adds to Баланс: sheets, row kinds, columns and data cells
    // are matched and stay at 2, 5, 2 and 3, while the two info cells and the check cell are
    // inserted again, giving 4 and 2.
    ASSERT_TRUE(import(QString::fromUtf8(kDocument), 0, QStringLiteral("Баланс")));
    EXPECT_EQ(count(QStringLiteral("REPORT")), 1);
    EXPECT_EQ(count(QStringLiteral("SHEETS")), 2);
    EXPECT_EQ(count(QStringLiteral("VID")), 5);
    EXPECT_EQ(count(QStringLiteral("COLUMNS")), 2);
    EXPECT_EQ(count(QStringLiteral("DATA_CELLS")), 3);
    EXPECT_EQ(count(QStringLiteral("INF_CELLS")), 4);
    EXPECT_EQ(count(QStringLiteral("CHECK_CELLS")), 2);

    // As a new report under another name everything is created again.
    ASSERT_TRUE(import(QString::fromUtf8(kDocument), 1, QStringLiteral("Баланс 2")));
    // The new report gets its own two sheets and three data cells, both sheets with SUMMARY_REPORT
    // 1.
    EXPECT_EQ(count(QStringLiteral("REPORT")), 2);
    EXPECT_EQ(count(QStringLiteral("SHEETS")), 4);
    EXPECT_EQ(count(QStringLiteral("DATA_CELLS")), 6);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from SHEETS s join REPORT r on r.REPORT_ID = s.REPORT_ID "
                                    "where r.REPORT_NAME = 'Баланс 2' and s.SUMMARY_REPORT = 1")),
              QVariant(2));
}

TEST_F(ReportDefImport, MissingAssociationWarnsAndWritesNothing)
{
    // The row kind code ABCDEFGHIJKL is cut to ABCDEFGHIJ when read, so the ok cell naming the cut
    // code resolves and only each case's cell can fail.
    const QString head = QStringLiteral(
        "<reports><report name=\"R\"><vids><vid name=\"g\" shif=\"G\"/></vids><sheets>"
        "<sheet name=\"Лист\" xlsname=\"L\"><vid name=\"v\" shif=\"ABCDEFGHIJKL\"/><column name=\"c\" shif=\"K\"/>"
        "<datacell name=\"ok\" address=\"$A$1\" vid=\"ABCDEFGHIJ\" column=\"K\"/>");
    const QString tail = QStringLiteral("</sheet></sheets></report></reports>");
    struct Case { QString cell; QString warning; };
    // A row kind warning holds the sheet line and a CRLF, then the cell's code and name with no
    // space and the address; the column warning has neither the sheet line nor the address.
    const Case cases[] = {
        // a report-level code is never found
        {QStringLiteral("<datacell name=\"Пари\" shif=\"D1\" address=\"$C$4\" vid=\"G\" column=\"K\"/>"),
         QStringLiteral("За Sheet: Лист\r\nD1Пари Липсва асоцииран Вид клетка:$C$4")},
        // the full code of a row kind whose code was cut
        {QStringLiteral("<datacell name=\"x\" address=\"$C$5\" vid=\"ABCDEFGHIJKL\" column=\"K\"/>"),
         QStringLiteral("За Sheet: Лист\r\nx Липсва асоцииран Вид клетка:$C$5")},
        {QStringLiteral("<datacell name=\"y\" shif=\"7\" address=\"$C$5\" vid=\"ABCDEFGHIJ\" column=\"Z\"/>"),
         QStringLiteral("7y Липсва асоциирана Колона")},
    };
    for (const Case& c : cases) {
        feedback.warnings.clear();
        // Each case gives false with exactly one warning.
        EXPECT_FALSE(import(head + c.cell + tail));
        EXPECT_EQ(feedback.warnings, QStringList{c.warning});
        tr.commit();  // even committing what is open stores nothing
        // None of the five tables gains a row, the report included.
        for (const char* table : {"REPORT", "SHEETS", "VID", "COLUMNS", "DATA_CELLS"})
            EXPECT_EQ(count(QString::fromLatin1(table)), 0) << table;
    }
}

TEST_F(ReportDefImport, FailuresRaiseAndLeaveNothingStored)
{
    struct Case { QString document; QString error; };
    // The first two hold no report to import; the third has a valid first sheet and a non-integer
    // DinFrom on the second, yet neither sheet is kept.
    const Case cases[] = {
        {QStringLiteral("<root><report name=\"R\"/></root>"),
         QStringLiteral("XML документът не съдържа отчет (елемент report в reports).")},
        {QStringLiteral("<reports></reports>"), QStringLiteral("XML документът не съдържа отчет (елемент report в reports).")},
        {QStringLiteral("<reports><report name=\"R\"><sheets><sheet name=\"a\" xlsname=\"a\"/>"
                        "<sheet name=\"b\" xlsname=\"b\" DinFrom=\"5x\"/></sheets></report></reports>"),
         QStringLiteral("'5x' is not a valid integer value")},
    };
    for (const Case& c : cases) {
        try {
            import(c.document);
            // Reached only if neither parsing nor importing raised.
            ADD_FAILURE() << "no error for " << c.document.toStdString();
        } catch (const TReportDefError& e) {
            EXPECT_EQ(e.text(), c.error);
        }
        EXPECT_EQ(count(QStringLiteral("REPORT")), 0);
        EXPECT_EQ(count(QStringLiteral("SHEETS")), 0);
    }
    // A text longer than its column is found before anything is written.
    feedback.warnings.clear();
    // The 14-character address passes parsing, which cuts at 30, but exceeds the 10 characters the
    // import allows, so the import gives false with one warning instead of raising.
    EXPECT_FALSE(import(QStringLiteral(
        "<reports><report name=\"R\"><sheets><sheet name=\"a\" xlsname=\"a\"><vid name=\"v\" shif=\"V\"/>"
        "<column name=\"c\" shif=\"C\"/><datacell name=\"d\" address=\"$AAAAAA$123456\" vid=\"V\" column=\"C\"/>"
        "</sheet></sheets></report></reports>")));
    EXPECT_EQ(feedback.warnings,
              QStringList{QStringLiteral("- Адресът на клетката \"$AAAAAA$123456\" е по-дълъг от 10 знака.")});
    EXPECT_EQ(count(QStringLiteral("REPORT")), 0);
}

TEST_F(ReportDefImport, RealisticDefinitionEndToEnd)
{
    TXmlToDBStruct x;
    // 2000 cells give 67 rows per sheet, hence 3 * 67 row kinds, 22 full three-deep groups per
    // sheet and DinTo 4 + 67 = 71 on the first sheet.
    x.LoadXml(LargeDefinition(2000));
    x.ParseXml();
    ASSERT_EQ(x.DataCells().count(), 2000);
    ASSERT_TRUE(x.ImportStructure(tr, 1, {}, feedback));
    EXPECT_EQ(feedback.eventRounds, 0);  // no batch commit below 5000 cells

    EXPECT_EQ(count(QStringLiteral("SHEETS")), 3);
    EXPECT_EQ(count(QStringLiteral("DATA_CELLS")), 2000);
    EXPECT_EQ(count(QStringLiteral("VID")), 3 * 67);
    // Ten columns on each of three sheets. Below, substring from 4 turns a one-letter address such
    // as $C$5 into 5, which must give the row kind's DinAddress $A$5.
    EXPECT_EQ(count(QStringLiteral("COLUMNS")), 30);
    // Every cell lies in its row kind's row, on its row kind's sheet.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from DATA_CELLS d join VID v on v.VID_ID = d.VID_ID "
                                    "where v.SHEET_ID = d.SHEET_ID and v.DIN_ADDRESS = '$A$' || "
                                    "substring(d.CELL_ADDRESS from 4)")),
              QVariant(2000));
    // Row kinds nest three deep: grandchildren have a parent with a parent.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from VID v join VID p on p.VID_ID = v.PARENT_ID "
                                    "where p.PARENT_ID is not null")),
              QVariant(3 * 22));
    // Only the first sheet is dynamic; its rows run from 5 to 71.
    EXPECT_EQ(rows(QStringLiteral("select DIN_FROM, DIN_TO, DIN_KEY from SHEETS where SHEET_SHIF = 'L1'")),
              (QList<QVariantList>{{5, 71, QStringLiteral("Shif")}}));
}

TEST_F(ReportDefImport, ALargeDefinitionGoesInWholeOrNotAtAll)
{
    TXmlToDBStruct x;
    // Ten cells past one batch, so exactly one batch boundary is crossed.
    x.LoadXml(LargeDefinition(TXmlToDBStruct::DataCellBatch + 10));
    x.ParseXml();
    ASSERT_TRUE(x.ImportStructure(tr, 1, {}, feedback));
    EXPECT_EQ(feedback.eventRounds, 1);   // the window repaints every batch
    EXPECT_EQ(count(QStringLiteral("DATA_CELLS")), TXmlToDBStruct::DataCellBatch + 10);

    // The same document with its last address too long for the column:
    // refused before the first cell, nothing of a second report stored.
    QStringList text = LargeDefinition(TXmlToDBStruct::DataCellBatch + 10);
    // Scans from the end for the last line with an address, here the third sheet's check cell
    // $B$2; inserting at at + 10, just past the opening $, gives $ZZZZZZZB$2, eleven characters.
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        const qsizetype at = text[i].indexOf(QStringLiteral("address=\""));
        if (at >= 0) {
            text[i].insert(at + 10, QStringLiteral("ZZZZZZZ"));
            break;
        }
    }
    TXmlToDBStruct broken;
    broken.LoadXml(text);
    broken.ParseXml();
    // The rollback discards whatever the refused import began; the counts then match the first
    // import alone.
    EXPECT_FALSE(broken.ImportStructure(tr, 1, QStringLiteral("Втори"), feedback));
    tr.rollback();
    EXPECT_EQ(count(QStringLiteral("REPORT")), 1);
    EXPECT_EQ(count(QStringLiteral("DATA_CELLS")), TXmlToDBStruct::DataCellBatch + 10);
}

// "Нов отчет" with the name of an existing report: asked first; No stores
// nothing, Yes adds to the existing report without a second copy of a sheet.
TEST_F(ReportDefImport, ANewReportUnderATakenNameIsAddedOnlyWhenTheUserAgrees)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("balans.xml"));
    WriteXmlDocumentLines(path, QString::fromUtf8(kDocument).split(QLatin1Char('\n')));
    // The request names the XML file just written; with no report Баланс yet, the first run asks
    // no question.
    TCreateReport::Request request;
    request.fromTemplate = false;
    request.fileName = path;
    ASSERT_TRUE(TCreateReport::Run(request, tr, nullptr, feedback));
    EXPECT_TRUE(feedback.questions.isEmpty());

    // Answering No to the question about the taken name makes Run return false with the sheet
    // count still 2.
    feedback.answers = {TRunFeedback::TAnswer::No};
    EXPECT_FALSE(TCreateReport::Run(request, tr, nullptr, feedback));
    ASSERT_EQ(feedback.questions.size(), 1);
    EXPECT_TRUE(feedback.questions.first().startsWith(QStringLiteral("Вече има отчет с име \"Баланс\".")));
    EXPECT_EQ(count(QStringLiteral("SHEETS")), 2);

    // With Yes the document joins the existing report and its sheets and cells are matched, so the
    // counts stay 1, 2 and 3.
    feedback.answers = {TRunFeedback::TAnswer::Yes};
    EXPECT_TRUE(TCreateReport::Run(request, tr, nullptr, feedback));
    EXPECT_EQ(count(QStringLiteral("REPORT")), 1);
    EXPECT_EQ(count(QStringLiteral("SHEETS")), 2);
    EXPECT_EQ(count(QStringLiteral("DATA_CELLS")), 3);
}
