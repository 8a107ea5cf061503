// The template scan: sheet descriptors, markup substitution and the
// generated document, over the in-memory workbook.
#include "qstringprinter.h"
#include "support/scriptedfeedback.h"

#include "reportdef/createreport.h"
#include "reportdef/markupresolver.h"
#include "reportdef/reportdeferror.h"
#include "reportdef/sheetdescriptor.h"
#include "reportdef/templatetoxml.h"
#include "reportdef/xmlcopy.h"
#include "reportdef/xmltextcodec.h"
#include "reportdef/xmltodbstruct.h"
#include "spreadsheet/memoryspreadsheet.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace nolt;

namespace {

// Wraps a string as a text cell value for setCell.
CellVariant T(const QString& s) { return CellVariant::text(s); }

} // namespace

// Attribute names match in any letter case and with spaces around "=". Numbers are trimmed, so "
// 12 " reads 12, a missing number reads 0, and a non-number such as "12a" throws TReportDefError.
// IsDescriptor rejects text with a space before or after the tag.
TEST(ReportDefTemplate, DescriptorAttributes)
{
    const TSheetDescriptor d = TSheetDescriptor::Parse(
        QStringLiteral("<sheet NAME = \"Баланс\" maxrow=\" 12 \" MaxColumn=\"4\" DinFrom=\"5\" DinTo=\"9\">"));
    EXPECT_EQ(d.name, QStringLiteral("Баланс"));
    EXPECT_EQ(d.maxRow, 12);
    EXPECT_EQ(d.maxColumn, 4);
    EXPECT_EQ(d.dinFrom, 5);
    EXPECT_EQ(d.dinTo, 9);
    EXPECT_EQ(d.dinStep, 0);  // missing reads "0"

    const TSheetDescriptor noMax = TSheetDescriptor::Parse(QStringLiteral("<sheet name=\"A\">"));
    EXPECT_EQ(noMax.maxRow, 0);
    // The first occurrence counts, wherever it stands ("xlsname" holds "name").
    EXPECT_EQ(TSheetDescriptor::AttributeValue(QStringLiteral("<s xlsname=\"X\" name=\"N\">"), QStringLiteral("name")),
              QStringLiteral("X"));
    EXPECT_THROW(TSheetDescriptor::Parse(QStringLiteral("<sheet name=\"A\" MaxRow=\"12a\">")), TReportDefError);

    EXPECT_TRUE(TSheetDescriptor::IsDescriptor(QStringLiteral("<sheet name=\"A\">")));
    EXPECT_FALSE(TSheetDescriptor::IsDescriptor(QStringLiteral("<sheet name=\"A\"> ")));
    EXPECT_FALSE(TSheetDescriptor::IsDescriptor(QStringLiteral(" <sheet name=\"A\">")));
}

// Sheet S holds " Каса " in B5, 12.5 in C5, and texts with spaces, quotes and an ampersand in A14
// and F14. The reader is started and S is selected; resolve works at row 14, column 4 (D14) unless
// told otherwise.
class ReportDefMarkup : public ::testing::Test {
protected:
    void SetUp() override
    {
        TMemoryWorkbook& wb = book.addWorkbook(QStringLiteral("/t.xls"));
        wb.addSheet(QStringLiteral("S"));
        wb.setText(QStringLiteral("S"), QStringLiteral("B5"), QStringLiteral(" Каса "));
        wb.setNumber(QStringLiteral("S"), QStringLiteral("C5"), 12.5);
        wb.setText(QStringLiteral("S"), QStringLiteral("A14"), QStringLiteral("  Ред \"1\" & 2 "));
        wb.setText(QStringLiteral("S"), QStringLiteral("F14"), QStringLiteral(" f "));
        book.StartReader();
        book.OpenWorkbook(QStringLiteral("/t.xls"));
        book.SelectSheet(QStringLiteral("S"));
    }
    // An empty optional means the text could not be resolved; any warning goes to feedback.
    std::optional<QString> resolve(const QString& text, int row = 14, int column = 4)
    {
        return TMarkupResolver(book, feedback).Resolve(text, row, column);
    }
    void setCell(const QString& address, const QString& text)
    {
        book.SetValue(address, T(text));
    }
    TMemorySpreadsheet book;
    TScriptedFeedback feedback;
};

TEST_F(ReportDefMarkup, SubstitutesEachKind)
{
    struct Case { const char16_t* in; const char16_t* out; };
    // Traced from D14: @this, in any letter case, becomes $D$14. An absolute reference such as @B5
    // or @c5 becomes the reference as written, a dot, then the cell's value, spaces kept and 12.5
    // as text. A relative @[dc,dr] is offset by column, then row: [-3,0] is A14, whose value is
    // trimmed, with double quotes turned into single ones and & into $. [-1,-9] is C5, and [-9,0]
    // falls before column A and gives "". @[col=X] takes column X of row 14 and keeps its value
    // raw.
    const Case cases[] = {
        {u"<vid address=\"@this\" x=\"@THIS\"/>", u"<vid address=\"$D$14\" x=\"$D$14\"/>"},
        {u"<vid name=\"@B5\" d=\"@$C$5\"/>", u"<vid name=\"B5. Каса \" d=\"@$C$5\"/>"},  // B$5 is no reference
        {u"<vid name=\"@$C5\" n=\"@c5\"/>", u"<vid name=\"C5.12.5\" n=\"c5.12.5\"/>"},
        {u"<vid name=\"@[-3,0]\"/>", u"<vid name=\"Ред '1' $ 2\"/>"},
        {u"<vid name=\"@[-1,-9]\" e=\"@[-9,0]\"/>", u"<vid name=\"12.5\" e=\"\"/>"},
        // Found by fuzzing: offsets beyond the int range overflowed; they
        // lead to no cell, like any offset before the first row or column.
        {u"<vid a=\"@[0,2147483647]\" b=\"@[-2147483648,0]\" c=\"@[0,9223372036854775807]\" d=\"@[0,99999999999999999999]\"/>",
         u"<vid a=\"\" b=\"\" c=\"\" d=\"\"/>"},
        {u"<vid name=\"@[ col = f ]\" a=\"@[col=A]\"/>", u"<vid name=\" f \" a=\"  Ред \"1\" & 2 \"/>"},
    };
    for (const Case& c : cases) {
        const auto got = resolve(QString::fromUtf16(c.in));
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(*got, QString::fromUtf16(c.out));
    }
    EXPECT_TRUE(feedback.warnings.isEmpty());
}

// From C14, four @[0,-9] references each resolve to C5's 12.5 with no warning, and events are
// processed at least four times on the way. Five relative references in one text give an empty
// optional and a warning naming column 3 and row 14.
TEST_F(ReportDefMarkup, FourRelativeReferencesPassFiveAreCyclic)
{
    const auto four = resolve(QStringLiteral("<c a=\"@[0,-9]\" b=\"@[0,-9]\" c=\"@[0,-9]\" d=\"@[0,-9]\"/>"), 14, 3);
    ASSERT_TRUE(four.has_value());
    EXPECT_EQ(*four, QStringLiteral("<c a=\"12.5\" b=\"12.5\" c=\"12.5\" d=\"12.5\"/>"));
    EXPECT_TRUE(feedback.warnings.isEmpty());
    EXPECT_GE(feedback.eventRounds, 4);

    const auto five = resolve(QStringLiteral("<c a=\"@[0,0]\" b=\"@[0,0]\" c=\"@[0,0]\" d=\"@[0,0]\" e=\"@[0,0]\"/>"), 14, 3);
    EXPECT_FALSE(five.has_value());
    EXPECT_EQ(feedback.warnings, QStringList{QStringLiteral("Цикличност в колона :3,  ред:14")});
}

// For absolute references, chain length is what counts, not how many references stand in one text,
// so seven @B5 resolve. Each followed step adds its reference and a dot, which gives
// "J1.J2.J3.end". The self-naming H1, the longer J chain and the G14 column cycle each add one
// warning, three in all.
TEST_F(ReportDefMarkup, ChainsOfAbsoluteAndColumnReferencesAreCut)
{
    // Many independent references are fine.
    const auto many = resolve(QStringLiteral("@B5 @B5 @B5 @B5 @B5 @B5 @B5"));
    ASSERT_TRUE(many.has_value());
    EXPECT_EQ(many->count(QStringLiteral("B5. Каса ")), 7);

    // A cell that names itself leads on without end.
    setCell(QStringLiteral("H1"), QStringLiteral("@H1"));
    EXPECT_FALSE(resolve(QStringLiteral("<v n=\"@H1\"/>")).has_value());

    // Four steps of a chain are followed, the fifth is cut.
    setCell(QStringLiteral("J1"), QStringLiteral("@J2"));
    setCell(QStringLiteral("J2"), QStringLiteral("@J3"));
    setCell(QStringLiteral("J3"), QStringLiteral("end"));
    EXPECT_EQ(resolve(QStringLiteral("@J1")), std::optional<QString>(QStringLiteral("J1.J2.J3.end")));
    setCell(QStringLiteral("J3"), QStringLiteral("@J4"));
    setCell(QStringLiteral("J4"), QStringLiteral("@J5"));
    EXPECT_FALSE(resolve(QStringLiteral("@J1")).has_value());

    // The same for a column reference whose value names its own column.
    setCell(QStringLiteral("G14"), QStringLiteral("x@[col=G]"));
    EXPECT_FALSE(resolve(QStringLiteral("<v n=\"@[col=G]\"/>")).has_value());
    EXPECT_EQ(feedback.warnings.size(), 3);
}

// The "Sheets" sheet lists the descriptors: B2 for the balance sheet with 6 rows and 4 columns, A3
// with a trailing space so "Скрит" is skipped, and C3 for the empty sheet "Празен". On the balance
// sheet, B1's markup is padded with spaces, D4's text starts with other words, and C9 lies below
// row 6; neither of the last two reaches the document.
class ReportDefGenerate : public ::testing::Test {
protected:
    TMemoryWorkbook& templateBook()
    {
        TMemoryWorkbook& wb = book.addWorkbook(QStringLiteral("/templates/t.xls"));
        wb.addSheet(QStringLiteral("Sheets"));
        wb.setText(QStringLiteral("Sheets"), QStringLiteral("A1"), QStringLiteral("Списък на листовете"));
        wb.setText(QStringLiteral("Sheets"), QStringLiteral("B2"),
                   QStringLiteral("<sheet name=\"Баланс на дружеството\" MaxRow=\"6\" MaxColumn=\"4\" DinFrom=\"4\" DinTo=\"5\">"));
        wb.setText(QStringLiteral("Sheets"), QStringLiteral("A3"), QStringLiteral("<sheet name=\"Скрит\" MaxRow=\"3\"> "));
        wb.setText(QStringLiteral("Sheets"), QStringLiteral("C3"), QStringLiteral("<sheet name=\"Празен\">"));
        wb.addSheet(QStringLiteral("Баланс на дружеството"));
        const QString s = QStringLiteral("Баланс на дружеството");
        wb.setText(s, QStringLiteral("B1"), QStringLiteral("  <column name=\"Сума\" shif=\"K1\"/>  "));
        wb.setText(s, QStringLiteral("A4"), QStringLiteral("Пари"));
        wb.setText(s, QStringLiteral("B4"), QStringLiteral("<vid name=\"@[-1,0]\" shif=\"R4\" DinAddress=\"@this\"/>"));
        wb.setText(s, QStringLiteral("C4"), QStringLiteral("<datacell name=\"@A4\" address=\"@this\" vid=\"R4\" column=\"K1\"/>"));
        wb.setText(s, QStringLiteral("D4"), QStringLiteral("бележка <infcell name=\"x\" address=\"@this\"/>"));
        wb.setText(s, QStringLiteral("C9"), QStringLiteral("<datacell name=\"вън\" address=\"@this\"/>"));
        wb.addSheet(QStringLiteral("Празен"));
        return wb;
    }
    TMemorySpreadsheet book;
    TScriptedFeedback feedback;
};

// Each sheet line repeats the name as xlsname, description and code, with DinStep and DinColumn 0
// when unset. B1's column line comes out trimmed, and A4's text reaches the vid through @[-1,0]
// and the data cell through @A4. Afterwards the reader is stopped, no progress bar is left open,
// and the progress text gives each sheet's rows and columns.
TEST_F(ReportDefGenerate, WritesTheDocumentLineByLine)
{
    templateBook();
    TTemplateToXml scan(book, feedback);
    const QStringList lines = scan.Generate(QStringLiteral("/templates/t.xls"), QStringLiteral("Отчет"),
                                            QStringLiteral("Бележка"));
    const QStringList expected = {
        QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>"),
        QStringLiteral("<reports>"),
        QStringLiteral("<report type=\"Excel\" name=\"Отчет\" description=\"Бележка\" shif=\"KO\"> "),
        QStringLiteral("<sheets>"),
        QStringLiteral("<sheet name=\"Баланс на дружеството\" xlsname=\"Баланс на дружеството\" description=\"Баланс на "
                       "дружеството\" shif=\"Баланс на дружеството\" DinFrom=\"4\" DinTo=\"5\" DinStep=\"0\" DinColumn=\"0\" >"),
        QStringLiteral("<column name=\"Сума\" shif=\"K1\"/>"),
        QStringLiteral("<vid name=\"Пари\" shif=\"R4\" DinAddress=\"$B$4\"/>"),
        QStringLiteral("<datacell name=\"A4.Пари\" address=\"$C$4\" vid=\"R4\" column=\"K1\"/>"),
        QStringLiteral("</sheet>"),
        QStringLiteral("<sheet name=\"Празен\" xlsname=\"Празен\" description=\"Празен\" shif=\"Празен\" DinFrom=\"0\" "
                       "DinTo=\"0\" DinStep=\"0\" DinColumn=\"0\" >"),
        QStringLiteral("</sheet>"),
        QStringLiteral("</sheets>"),
        QStringLiteral("</report>"),
        QStringLiteral("</reports>"),
    };
    EXPECT_EQ(lines, expected);
    EXPECT_FALSE(book.isStarted());
    EXPECT_TRUE(feedback.openBars.isEmpty());
    EXPECT_EQ(feedback.lastBar, QStringLiteral("Отчет"));
    EXPECT_EQ(feedback.progressTexts.first(), QStringLiteral("Sheet: Баланс на дружеството Редове: 6 Колони: 4"));
    EXPECT_EQ(feedback.captions, (QStringList{QStringLiteral("Стартиране на MS Excel ..."), QStringLiteral("XML е създаден")}));

    // The document reads back; the long sheet name gives a 10-character code.
    TXmlToDBStruct x;
    x.LoadXml(lines);
    x.ParseXml();
    ASSERT_EQ(x.Sheets().count(), 2);
    EXPECT_EQ(x.Sheets()[0]->code, QStringLiteral("Баланс на "));
    EXPECT_EQ(x.DataCells()[0]->vid, x.Vids()[0]);
    EXPECT_EQ(x.DataCells()[0]->column, x.Columns()[0]);
}

// A missing file and a descriptor naming a sheet that does not exist both throw SpreadsheetError,
// and after the second no progress bar is left open. A workbook with no "Sheets" sheet throws
// TReportDefError with the text shown. The reader is stopped after each failure.
TEST_F(ReportDefGenerate, ReaderErrorsEndTheRunAndStopTheReader)
{
    TMemoryWorkbook& wb = templateBook();
    TTemplateToXml scan(book, feedback);
    EXPECT_THROW(scan.Generate(QStringLiteral("/templates/none.xls"), QStringLiteral("R"), {}), SpreadsheetError);
    EXPECT_FALSE(book.isStarted());

    wb.setText(QStringLiteral("Sheets"), QStringLiteral("D9"), QStringLiteral("<sheet name=\"Няма го\" MaxRow=\"1\">"));
    EXPECT_THROW(scan.Generate(QStringLiteral("/templates/t.xls"), QStringLiteral("R"), {}), SpreadsheetError);
    EXPECT_FALSE(book.isStarted());
    EXPECT_TRUE(feedback.openBars.isEmpty());

    TMemoryWorkbook& other = book.addWorkbook(QStringLiteral("/templates/no-sheets.xls"));
    other.addSheet(QStringLiteral("Лист1"));
    try {
        scan.Generate(QStringLiteral("/templates/no-sheets.xls"), QStringLiteral("R"), {});
        FAIL() << "no error";
    } catch (const TReportDefError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("Не съществува sheet -\"sheets\" !!!"));
    }
    EXPECT_FALSE(book.isStarted());
}

// With saveXmlCopy set, DocumentLines also writes the document into xmlCopyFolder. The file name
// is the report name with each "/" turned into "_", so "Отчет/../2024" becomes "Отчет_.._2024.xml"
// directly in that folder, which is the path XmlCopyPath gives, and reading the file back returns
// the same lines.
TEST_F(ReportDefGenerate, KeepsTheGeneratedDocumentInTheGivenFolder)
{
    templateBook();
    QTemporaryDir dir;
    TCreateReport::Request request;
    request.fileName = QStringLiteral("/templates/t.xls");
    request.reportName = QStringLiteral("Отчет/../2024");
    request.saveXmlCopy = true;
    request.xmlCopyFolder = dir.path();
    const QStringList lines = TCreateReport::DocumentLines(request, &book, feedback);
    const QString copy = dir.filePath(QStringLiteral("Отчет_.._2024.xml"));
    EXPECT_EQ(XmlCopyPath(dir.path(), request.reportName), copy);
    ASSERT_TRUE(QFileInfo::exists(copy));
    EXPECT_EQ(ReadXmlDocumentLines(copy), lines);
}
