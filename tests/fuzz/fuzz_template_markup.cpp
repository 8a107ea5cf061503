// libFuzzer entry for the template scan: the input's texts become the cells
// of a "Sheets" descriptor and of a small data sheet, which are read as a
// sheet descriptor and scanned with markup substitution (@this, @B5,
// @[dc,dr], @[col=F]) as the XML generation does. Any texts must end in lines
// or a report-definition error, never in a crash or a hang; a cell without
// markup comes through unchanged.
#include "fuzzcheck.h"

#include "appcore/runfeedback.h"
#include "reportdef/markupresolver.h"
#include "reportdef/reportdeferror.h"
#include "reportdef/sheetdescriptor.h"
#include "reportdef/templatetoxml.h"
#include "spreadsheet/memoryspreadsheet.h"

#include <algorithm>

using namespace nolt;
using nolt::fuzz::Check;

namespace {

constexpr int kSide = 4;  // the data sheet's cells: kSide x kSide

} // namespace

// The scan's warnings and progress go nowhere.
class TQuietFeedback : public nolt::TRunFeedback {
public:
    bool Confirm(const QString&) override { return true; }
    void Warning(const QString&) override {}
    void Error(const QString&) override {}
    void Information(const QString&) override {}
    void InfoLine(const QString&) override {}
};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QStringList parts = nolt::fuzz::SplitInput(data, size, 1 + kSide * kSide);

    TSheetDescriptor descriptor;
    if (TSheetDescriptor::IsDescriptor(parts[0])) {
        try {
            descriptor = TSheetDescriptor::Parse(parts[0]);
        } catch (const TReportDefError&) {
        }
        const QString name = TSheetDescriptor::AttributeValue(parts[0], QStringLiteral("name"));
        Check(name == descriptor.name || descriptor.name.isEmpty(), QStringLiteral("descriptor name"));
    }
    // The scan covers the descriptor's area, kept small; markup may still
    // refer to any cell of the sheet.
    descriptor.name = QStringLiteral("Data");
    descriptor.maxRow = std::clamp(descriptor.maxRow, 0, kSide + 1);
    descriptor.maxColumn = std::clamp(descriptor.maxColumn, 0, kSide + 1);

    TMemorySpreadsheet sheet;
    TMemoryWorkbook& book = sheet.addWorkbook(QStringLiteral("/template.xls"));
    book.addSheet(QStringLiteral("Sheets")).setText(QStringLiteral("Sheets"), QStringLiteral("A1"), parts[0]);
    book.addSheet(QStringLiteral("Data"));
    for (int i = 0; i < kSide * kSide; ++i)
        book.set(QStringLiteral("Data"), 1 + i / kSide, 1 + i % kSide, CellVariant::text(parts[1 + i]));

    TQuietFeedback feedback;
    sheet.StartReader();
    sheet.OpenWorkbook(QStringLiteral("/template.xls"));
    sheet.SelectSheet(QStringLiteral("Data"));
    TTemplateToXml scan(sheet, feedback);
    QStringList lines;
    scan.ScanSheet(descriptor, lines);
    Check(lines.size() >= 2 && lines.last() == QLatin1String("</sheet>"), QStringLiteral("scan lines"));

    TMarkupResolver resolver(sheet, feedback);
    for (int i = 0; i < kSide * kSide; ++i) {
        const QString& text = parts[1 + i];
        const std::optional<QString> resolved = resolver.Resolve(text, 1 + i / kSide, 1 + i % kSide);
        if (!text.contains(QLatin1Char('@')))
            Check(resolved && *resolved == text, QStringLiteral("text without markup changed: ") + text);
    }
    sheet.CloseWorkbook();
    sheet.StopReader();
    return 0;
}
