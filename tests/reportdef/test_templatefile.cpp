// The template scan over a real workbook, through both readers: both must
// produce the same document, from the template as .xls, .xlsx and .ods.
#include "qstringprinter.h"
#include "support/scriptedfeedback.h"

#include "reportdef/reportdeferror.h"
#include "reportdef/templatetoxml.h"
#include "spreadsheet/spreadsheet.h"

#include <gtest/gtest.h>

using namespace nolt;

namespace {

// Folder of the fixture workbooks, fixed at build time by NOLT_REPORTDEF_FIXTURES; each file name
// below is appended to it with its leading slash.
const QString kFixtures = QStringLiteral(NOLT_REPORTDEF_FIXTURES);

// The whole expected document, one list element per output line, compared as a whole with what
// Generate returns. Order and exact spacing both count, such as the trailing space after the
// report tag and the space before ">" in each sheet tag. The first sheet has DinFrom 4 and DinTo
// 6, the rows of its three vid entries ($A$4 to $A$6), and only those entries carry DinAddress.
// The second sheet has all four Din values at 0. Two data cells share the name "A6.Стоки", so
// duplicate names must come out as they are.
QStringList expectedLines()
{
    // The report's name and description attributes are the two strings that the test passes to
    // Generate.
    return {
        QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>"),
        QStringLiteral("<reports>"),
        QStringLiteral("<report type=\"Excel\" name=\"Баланс 2024\" description=\"Годишен\" shif=\"KO\"> "),
        QStringLiteral("<sheets>"),
        QStringLiteral("<sheet name=\"Баланс\" xlsname=\"Баланс\" description=\"Баланс\" shif=\"Баланс\" DinFrom=\"4\" "
                       "DinTo=\"6\" DinStep=\"0\" DinColumn=\"0\" >"),
        QStringLiteral("<column name=\"Начало\" shif=\"K1\"/>"),
        QStringLiteral("<column name=\"Край\" shif=\"K2\"/>"),
        QStringLiteral("<vid name=\"Пари\" shif=\"R4\" DinAddress=\"$A$4\"/>"),
        QStringLiteral("<datacell name=\"A4.Пари\" address=\"$C$4\" vid=\"R4\" column=\"K1\"/>"),
        QStringLiteral("<datacell name=\"Пари край\" address=\"$D$4\" vid=\"R4\" column=\"K2\"/>"),
        QStringLiteral("<vid name=\"Вземания\" shif=\"R5\" DinAddress=\"$A$5\"/>"),
        QStringLiteral("<datacell name=\"A5.Вземания\" address=\"$C$5\" vid=\"R5\" column=\"K1\"/>"),
        QStringLiteral("<datacell name=\"Вземания\" address=\"$D$5\" vid=\"R5\" column=\"K2\"/>"),
        QStringLiteral("<vid name=\"Стоки\" shif=\"R6\" DinAddress=\"$A$6\"/>"),
        QStringLiteral("<datacell name=\"A6.Стоки\" address=\"$C$6\" vid=\"R6\" column=\"K1\"/>"),
        QStringLiteral("<datacell name=\"A6.Стоки\" address=\"$D$6\" vid=\"R6\" column=\"K2\"/>"),
        QStringLiteral("<infcell name=\"Сума\" address=\"$B$7\"/>"),
        QStringLiteral("<checkcell name=\"Проверка\" address=\"$D$7\" checktype=\"not\" checkvalue=\"0\"/>"),
        QStringLiteral("</sheet>"),
        QStringLiteral("<sheet name=\"Приходи и разходи\" xlsname=\"Приходи и разходи\" description=\"Приходи и разходи\" "
                       "shif=\"Приходи и разходи\" DinFrom=\"0\" DinTo=\"0\" DinStep=\"0\" DinColumn=\"0\" >"),
        QStringLiteral("<vid name=\"Приходи\" shif=\"P1\"/>"),
        QStringLiteral("<column name=\"Сума\" shif=\"S\"/>"),
        QStringLiteral("<datacell name=\"Продажби\" address=\"$B$2\" vid=\"P1\" column=\"S\"/>"),
        QStringLiteral("</sheet>"),
        QStringLiteral("</sheets>"),
        QStringLiteral("</report>"),
        QStringLiteral("</reports>"),
    };
}

// Parameterised by ReaderKind, so every TEST_P body runs once for each reader named in
// INSTANTIATE_TEST_SUITE_P.
class ReportDefTemplateFile : public ::testing::TestWithParam<ReaderKind> {};

} // namespace

TEST_P(ReportDefTemplateFile, BothReadersGiveTheSameDocument)
{
    // The scan below holds *reader, so the reader is declared first and is therefore destroyed
    // after the scan.
    std::unique_ptr<TSpreadsheet> reader = CreateSpreadsheet(GetParam());
    // Collects any warnings raised during all three scans; they are checked only once, after the
    // loop.
    TScriptedFeedback feedback;
    // One scan object serves all three files and the error case. The three files must give
    // identical output, so one Generate call must not change the result of the next.
    TTemplateToXml scan(*reader, feedback);
    // The same expected lines apply to .xls, .xlsx and .ods alike; streaming the name labels a
    // failure with the file that caused it.
    for (const char* name : {"/template.xls", "/template.xlsx", "/template.ods"})
        EXPECT_EQ(scan.Generate(kFixtures + QString::fromLatin1(name), QStringLiteral("Баланс 2024"),
                                QStringLiteral("Годишен")),
                  expectedLines())
            << name;
    // Checked after every format has been scanned, so a warning from any one of the three files
    // fails the test.
    EXPECT_TRUE(feedback.warnings.isEmpty());

    // A try/catch rather than EXPECT_THROW, so that the message text of the error can be compared.
    try {
        // The description is empty here; the error must be raised before it matters.
        scan.Generate(kFixtures + QStringLiteral("/no-sheets.xls"), QStringLiteral("R"), {});
        // Reached only if Generate returns normally; this records a failure without ending the
        // test.
        ADD_FAILURE() << "no error";
    } catch (const TReportDefError& e) {
        // The message names the sheet "sheets", which no-sheets.xls does not contain.
        EXPECT_EQ(e.text(), QStringLiteral("Не съществува sheet -\"sheets\" !!!"));
    }
}

// Runs the suite once with the Native reader and once with the Automation reader. The lambda turns
// each value into a readable test name suffix, such as
// Readers/ReportDefTemplateFile.BothReadersGiveTheSameDocument/Native.
INSTANTIATE_TEST_SUITE_P(Readers, ReportDefTemplateFile, ::testing::Values(ReaderKind::Native, ReaderKind::Automation),
                         [](const auto& info) {
                             // gtest accepts only letters, digits and underscores in these names;
                             // both fixed strings meet that rule.
                             return std::string(info.param == ReaderKind::Native ? "Native" : "Automation");
                         });
