// Reading report-definition documents into the element tree.
#include "qstringprinter.h"
#include "reportdef/reportdeferror.h"
#include "reportdef/xmltextcodec.h"
#include "reportdef/xmltodbstruct.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace nolt;

namespace {

// Checks how TXmlToDBStruct reads a definition document into its element lists before any database
// work: which elements are found, how codes and texts are cut, how cells resolve row kind and
// column within their own sheet, which errors name the element path, and how the codec reads and
// writes Windows-1251. parseError loads and parses a text and returns the TReportDefError text, or
// "<no error>" so a failed expectation shows that nothing was raised.
QString parseError(const QString& text)
{
    TXmlToDBStruct x;
    try {
        x.LoadXml(text);
        x.ParseXml();
    } catch (const TReportDefError& e) {
        return e.text();
    }
    return QStringLiteral("<no error>");
}

// Mixes element-name case (VID, DataCell), a sheet code over ten characters, cells before the row
// kinds they name, a repeated R1, V1 both at report level and on Втори, a column K2 declared
// nowhere, and an unknown other element.
const char* const kTwoSheets = R"(<?xml version="1.0" encoding="windows-1251"?>
<reports>
<report type="Excel" name="Отчет 1" description="Годишен" shif="KO">
 <vids><vid name="Общо" shif="V1"/></vids>
 <columns><column name="Колона отчет" shif="K1"/></columns>
 <sheets>
  <sheet name="Първи" xlsname="Sheet1" shif="S1234567890XYZ" DinFrom="5" DinTo="9" DinKey="Shif">
   <datacell name="a" address="$C$5" vid="V1" column="K1" shif="D1"/>
   <infcell name="i" address="$A$1" vid="V1" column="K2"/>
   <checkcell name="c" address="$B$2" vid="R1" column="K1" checktype="NoT" checkvalue="7"/>
   <column name="Колона 1" shif="K1"/>
   <VID name="Ред 1" shif="R1" DinAddress="$A$5">
     <vid name="Ред 1.1" shif="R11"><vid name="Ред 1.1.1" shif="R111"/></vid>
   </VID>
   <vid name="Ред 1 второ" shif="R1"/>
   <DataCell name="b" address="$C$6" vid="R1" column="K1"/>
   <datacell name="n" address="$C$7" vid="R111" column="K1"/>
  </sheet>
  <sheet name="Втори" xlsname="Sheet2">
   <vid name="Ред" shif="V1"/>
   <datacell name="x" address="$D$4" vid="R1" column="K1"/>
  </sheet>
 </sheets>
 <other/>
</report>
</reports>)";

} // namespace

TEST(ReportDefParse, BuildsTreeWithTwoPassesAndSheetLocalReferences)
{
    TXmlToDBStruct x;
    x.LoadXml(QString::fromUtf8(kTwoSheets));
    x.ParseXml();

    ASSERT_EQ(x.Reports().count(), 1);
    EXPECT_EQ(x.Reports()[0]->name, QStringLiteral("Отчет 1"));
    EXPECT_EQ(x.Reports()[0]->code, QStringLiteral("KO"));
    ASSERT_EQ(x.Sheets().count(), 2);
    const TSheet* s1 = x.Sheets()[0];
    EXPECT_EQ(s1->code, QStringLiteral("S123456789"));  // cut to 10
    EXPECT_EQ(s1->xlsName, QStringLiteral("Sheet1"));
    EXPECT_EQ(s1->dinFrom, QStringLiteral("5"));
    EXPECT_EQ(s1->dinKey, QStringLiteral("Shif"));

    // Report-level row kind first, then the sheets' ones; parents precede
    // children, element names compared without regard to case.
    ASSERT_EQ(x.Vids().count(), 6);
    // Vids()[0] is the report-level V1; the other five are the four on Перви and V1 on Втори.
    EXPECT_EQ(x.Vids()[0]->sheet, nullptr);
    EXPECT_EQ(x.Vids()[1]->name, QStringLiteral("Ред 1"));
    EXPECT_EQ(x.Vids()[1]->dinAddress, QStringLiteral("$A$5"));
    EXPECT_EQ(x.Vids()[2]->parent, x.Vids()[1]);
    EXPECT_EQ(x.Vids()[3]->parent, x.Vids()[2]);
    EXPECT_EQ(x.Vids()[3]->sheet, s1);
    // One report-level and one sheet-level K1; cell a takes the sheet's, Columns()[1].
    EXPECT_EQ(x.Columns().count(), 2);

    // Cells are read after the row kinds, so "b" finds R1 declared later;
    // of two row kinds with one code the first wins; a report-level code
    // (V1) is never found; nor is another sheet's.
    ASSERT_EQ(x.DataCells().count(), 4);
    const TDataCell* a = x.DataCells()[0];
    // a names V1, which on Перви exists only at report level, so its row kind stays null.
    EXPECT_EQ(a->vid, nullptr);
    EXPECT_EQ(a->column, x.Columns()[1]);
    EXPECT_EQ(a->code, QStringLiteral("D1"));
    EXPECT_EQ(x.DataCells()[1]->vid, x.Vids()[1]);
    EXPECT_EQ(x.DataCells()[2]->vid, x.Vids()[3]);
    // x on Втори names R1 and K1, neither declared on its own sheet, so both stay null.
    EXPECT_EQ(x.DataCells()[3]->sheet, x.Sheets()[1]);
    EXPECT_EQ(x.DataCells()[3]->vid, nullptr);
    EXPECT_EQ(x.DataCells()[3]->column, nullptr);

    ASSERT_EQ(x.InfoCells().count(), 1);
    // K2 is declared nowhere.
    EXPECT_EQ(x.InfoCells()[0]->column, nullptr);
    ASSERT_EQ(x.CheckCells().count(), 1);
    // checktype NoT sets negation despite its case.
    EXPECT_TRUE(x.CheckCells()[0]->negation);
    EXPECT_EQ(x.CheckCells()[0]->checkValue, QStringLiteral("7"));
    EXPECT_EQ(x.CheckCells()[0]->vid, x.Vids()[1]);
}

TEST(ReportDefParse, CutsTextsAndMatchesCodesOnlyAsStored)
{
    // 61 characters, one over the row kind name limit of 60.
    const QString name61 = QString(61, QChar(u'Я'));
    TXmlToDBStruct x;
    x.LoadXml(QStringLiteral(
                  "<reports><report name=\"%1\" description=\"%2\"><sheets><sheet name=\"S\" xlsname=\"S\">"
                  "<vid name=\"%1\" shif=\"ABCDEFGHIJKL\" description=\"%2\"/><column name=\"c\" shif=\"C\"/>"
                  "<datacell name=\"d\" address=\"%3\" vid=\"ABCDEFGHIJKL\" column=\"C\"/>"
                  "<datacell name=\"e\" address=\"$A$1\" vid=\"ABCDEFGHIJ\" column=\"C\"/>"
                  "</sheet></sheets></report></reports>")
                  .arg(name61, QString(51, QChar(u'д')), QString(31, QChar(u'A'))));
    // Limits seen here: row kind name 60, description 50, address 30, code 10; the report name is
    // not cut.
    x.ParseXml();
    EXPECT_EQ(x.Reports()[0]->name.size(), 61);  // the report is kept whole
    const TVid* vid = x.Vids()[0];
    EXPECT_EQ(vid->name.size(), 60);
    EXPECT_EQ(vid->code, QStringLiteral("ABCDEFGHIJ"));
    EXPECT_EQ(vid->description.size(), 50);
    EXPECT_EQ(x.DataCells()[0]->address.size(), 30);
    EXPECT_EQ(x.DataCells()[0]->vid, nullptr);  // the full code no longer matches
    // The cell naming the cut code ABCDEFGHIJ matches.
    EXPECT_EQ(x.DataCells()[1]->vid, vid);
}

TEST(ReportDefParse, FindsReportsBelowOtherNodesAndIgnoresUnknownOrWrongCase)
{
    TXmlToDBStruct x;
    // Reports are found below other elements; note is skipped and REPORT matches despite case,
    // while the later reports element is not read, so late is not counted.
    x.LoadXml(QStringLiteral("<root><wrap><reports><report name=\"R\"/><note/><REPORT name=\"R2\"/>"
                             "</reports></wrap><reports><report name=\"late\"/></reports></root>"));
    x.ParseXml();
    ASSERT_EQ(x.Reports().count(), 2);
    EXPECT_EQ(x.Reports()[1]->name, QStringLiteral("R2"));

    TXmlToDBStruct upper;
    upper.LoadXml(QStringLiteral("<REPORTS><report name=\"R\"/></REPORTS>"));
    upper.ParseXml();
    EXPECT_EQ(upper.Reports().count(), 0);  // the document element is matched exactly
}

TEST(ReportDefParse, MissingRequiredAttributesNameTheElementPath)
{
    // The wording differs by element kind, and the path lists the element names from the document
    // element down.
    const QString head = QStringLiteral("<reports><report name=\"R\"><sheets>");
    const QString tail = QStringLiteral("</sheets></report></reports>");
    struct Case { QString body; QString error; };
    // An empty xlsname counts as missing; a named checkcell still fails on its missing address.
    const Case cases[] = {
        {QStringLiteral("<reports><report/></reports>"), QStringLiteral("No given name: reports/report")},
        {head + "<sheet xlsname=\"x\"/>" + tail, QStringLiteral("No name given: reports/report/sheets/sheet")},
        {head + "<sheet name=\"s\" xlsname=\"\"/>" + tail, QStringLiteral("No XLS name given: reports/report/sheets/sheet")},
        {head + "<sheet name=\"s\" xlsname=\"x\"><vid name=\"v\"><vid/></vid></sheet>" + tail,
         QStringLiteral("No name given: reports/report/sheets/sheet/vid/vid")},
        {head + "<sheet name=\"s\" xlsname=\"x\"><column/></sheet>" + tail,
         QStringLiteral("No given name: reports/report/sheets/sheet/column")},
        {head + "<sheet name=\"s\" xlsname=\"x\"><datacell address=\"$A$1\"/></sheet>" + tail,
         QStringLiteral("No given name: reports/report/sheets/sheet/datacell")},
        {head + "<sheet name=\"s\" xlsname=\"x\"><checkcell name=\"c\"/></sheet>" + tail,
         QStringLiteral("No address: reports/report/sheets/sheet/checkcell")},
        {QStringLiteral("<a><reports><report name=\"r\"><vids><vid Name=\"v\"/></vids></report></reports></a>"),
         QStringLiteral("No name given: a/reports/report/vids/vid")},
    };
    // In the last case Name with a capital N is not the name attribute, so attribute names are
    // matched by case.
    for (const Case& c : cases)
        EXPECT_EQ(parseError(c.body), c.error) << c.body.toStdString();
}

TEST(ReportDefParse, MalformedDocumentGivesParserDescriptionAndPlace)
{
    // Our own words first, the parser's description after them.
    EXPECT_EQ(parseError(QStringLiteral("<reports>\n<report name=\"Отчет \"A\"\"/>\n</reports>")),
              QStringLiteral("Невалиден XML документ: неправилен атрибут, ред 2, колона 22 (Error parsing element attribute)"));
    EXPECT_EQ(parseError(QStringLiteral("")),
              QStringLiteral("Невалиден XML документ: документът няма основен елемент, ред 1, колона 1 (No document element found)"));
}

// Nesting far beyond any definition is refused before the tree is read (it
// used to overflow the stack); a deep but sensible chain of row kinds is read.
TEST(ReportDefParse, DeepNestingIsRefusedAndSensibleDepthIsRead)
{
    const auto nested = [](int depth, const QString& open, const QString& close, const QString& inner) {
        return open.repeated(depth) + inner + close.repeated(depth);
    };
    // A chain 100000 deep of plain wrapper elements and one of vid elements both exceed the
    // 256-level limit and get the same message.
    for (const QString& body :
         {nested(100000, QStringLiteral("<a>"), QStringLiteral("</a>"), QStringLiteral("<reports/>")),
          QStringLiteral("<reports><report name=\"r\"><vids>")
              + nested(100000, QStringLiteral("<vid name=\"v\">"), QStringLiteral("</vid>"), QString())
              + QStringLiteral("</vids></report></reports>")}) {
        EXPECT_EQ(parseError(body), QStringLiteral("Невалиден XML документ: елементите са вложени на повече от 256 нива"));
    }

    // 200 nested vids plus reports, report and vids stay under 256 levels; each vid's parent is
    // the one enclosing it.
    TXmlToDBStruct x;
    x.LoadXml(QStringLiteral("<reports><report name=\"r\"><vids>")
              + nested(200, QStringLiteral("<vid name=\"v\">"), QStringLiteral("</vid>"), QString())
              + QStringLiteral("</vids></report></reports>"));
    x.ParseXml();
    ASSERT_EQ(x.Vids().count(), 200);
    EXPECT_EQ(x.Vids()[199]->parent, x.Vids()[198]);
}

TEST(ReportDefParse, AttributeValuesAreTakenLiterally)
{
    TXmlToDBStruct x;
    // The entity reference &amp; stays as written, and the tab is kept rather than turned into a
    // space.
    x.LoadXml(QStringLiteral("<reports><report name=\"A &amp; B\" description=\"x\ty\"/></reports>"));
    x.ParseXml();
    EXPECT_EQ(x.Reports()[0]->name, QStringLiteral("A &amp; B"));
    EXPECT_EQ(x.Reports()[0]->description, QStringLiteral("x\ty"));
}

TEST(ReportDefParse, DocumentsAreWindows1251UnlessDeclaredOtherwise)
{
    QStringEncoder toCp1251("windows-1251");
    const QByteArray undeclared = toCp1251.encode(QStringLiteral("<reports><report name=\"Отчет\"/></reports>"));
    // Without an encoding declaration the bytes are read as Windows-1251.
    EXPECT_EQ(DecodeXmlDocument(undeclared), QStringLiteral("<reports><report name=\"Отчет\"/></reports>"));
    const QByteArray utf8 = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><r a=\"Отчет\"/>").toUtf8();
    EXPECT_TRUE(DecodeXmlDocument(utf8).contains(QStringLiteral("Отчет")));

    // Written and read back as Windows-1251 lines.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.xml"));
    // U+4E00 has no Windows-1251 form.
    const QStringList lines = {QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>"),
                               QStringLiteral("<reports><report name=\"Ёж №1 \u4e00\"/></reports>")};
    WriteXmlDocumentLines(path, lines);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The literal is split because a hex escape takes every following hex digit and 1 is one; the
    // character without a Windows-1251 form is written as '?'.
    EXPECT_TRUE(f.readAll().contains("\xa8\xe6 \xb9" "1 ?"));
    // Reading back restores the Cyrillic text, with '?' in place of the lost character.
    EXPECT_EQ(ReadXmlDocumentLines(path).at(1), QStringLiteral("<reports><report name=\"Ёж №1 ?\"/></reports>"));
    // A missing file raises TReportDefError rather than giving empty lines.
    EXPECT_THROW(ReadXmlDocumentLines(dir.filePath(QStringLiteral("missing.xml"))), TReportDefError);
}
