// libFuzzer entry for the report-definition document reader: bytes decoded
// as a document is read (byte-order mark, declared encoding, else
// Windows-1251), parsed and read into the element tree. Any bytes end in a
// tree or a report-definition error; the tree's texts keep to the lengths of
// their database columns and every link points into the tree.
#include "fuzzcheck.h"

#include "reportdef/reportdeferror.h"
#include "reportdef/xmltextcodec.h"
#include "reportdef/xmltodbstruct.h"

#include <QSet>

using namespace nolt;
using nolt::fuzz::Check;

namespace {

// Collects the addresses of a list's elements, so that a link can be checked by identity: a
// pointer counts as in the tree only if it is one of these exact objects. The list's elements must
// be pointers.
template <class List>
QSet<const void*> Members(const List& list)
{
    QSet<const void*> members;
    for (int i = 0; i < list.count(); ++i)
        members.insert(list[i]);
    return members;
}

// Each of the three texts must fit its column's length constant on TElement. The kind only names
// the element in the message.
void CheckTexts(const TElement& e, const char* kind)
{
    Check(e.name.size() <= TElement::NameLength && e.code.size() <= TElement::CodeLength
              && e.description.size() <= TElement::DescriptionLength,
          QStringLiteral("%1 texts beyond their columns").arg(QLatin1String(kind)));
}

// Every cell must keep its texts within their columns and have an address of 1 to AddressLength
// characters. Its sheet must be one of the tree's sheets. Its row kind and column may be null, but
// when set they must be members of the tree.
template <class List>
void CheckCells(const List& cells, const QSet<const void*>& sheets, const QSet<const void*>& vids,
                const QSet<const void*>& columns)
{
    for (int i = 0; i < cells.count(); ++i) {
        const TCell* cell = cells[i];
        CheckTexts(*cell, "cell");
        Check(!cell->address.isEmpty() && cell->address.size() <= TCell::AddressLength,
              QStringLiteral("cell address ") + cell->address);
        Check(sheets.contains(cell->sheet), QStringLiteral("cell without its sheet"));
        Check(!cell->vid || vids.contains(cell->vid), QStringLiteral("cell row kind outside the tree"));
        Check(!cell->column || columns.contains(cell->column), QStringLiteral("cell column outside the tree"));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TXmlToDBStruct tree;
    try {
        // Only TReportDefError, from decoding, loading or parsing, counts as a refusal. Any other
        // exception escapes the entry and ends the run as a crash.
        tree.LoadXml(DecodeXmlDocument(bytes));
        tree.ParseXml();
    } catch (const TReportDefError&) {
        return 0;
    }
    // The sets are built once, before any check, so every later link test is a set lookup.
    const QSet<const void*> reports = Members(tree.Reports());
    const QSet<const void*> sheets = Members(tree.Sheets());
    const QSet<const void*> vids = Members(tree.Vids());
    const QSet<const void*> columns = Members(tree.Columns());
    for (int i = 0; i < tree.Reports().count(); ++i)
        Check(!tree.Reports()[i]->name.isEmpty(), QStringLiteral("report without name"));
    for (int i = 0; i < tree.Sheets().count(); ++i) {
        const TSheet* sheet = tree.Sheets()[i];
        CheckTexts(*sheet, "sheet");
        // A sheet must have an Excel name and a report from the tree. Unlike a row kind's or a
        // column's sheet, this link may not be null.
        Check(!sheet->xlsName.isEmpty() && reports.contains(sheet->report), QStringLiteral("sheet"));
    }
    for (int i = 0; i < tree.Vids().count(); ++i) {
        const TVid* vid = tree.Vids()[i];
        CheckTexts(*vid, "row kind");
        Check(reports.contains(vid->report) && (!vid->sheet || sheets.contains(vid->sheet)),
              QStringLiteral("row kind outside the tree"));
        // A parent comes first in the list, so following parents ends.
        int depth = 0;
        // Each parent must be in the tree. The depth counter also stops a cycle: once the walk
        // takes more steps than there are row kinds, the Check fails instead of looping forever.
        for (const TVid* p = vid->parent; p; p = p->parent) {
            Check(vids.contains(p) && ++depth <= tree.Vids().count(), QStringLiteral("row kind parents"));
        }
    }
    for (int i = 0; i < tree.Columns().count(); ++i) {
        const TColumn* column = tree.Columns()[i];
        CheckTexts(*column, "column");
        Check(reports.contains(column->report) && (!column->sheet || sheets.contains(column->sheet)),
              QStringLiteral("column outside the tree"));
    }
    // Data, info and check cells are held to the same rules.
    CheckCells(tree.DataCells(), sheets, vids, columns);
    CheckCells(tree.InfoCells(), sheets, vids, columns);
    CheckCells(tree.CheckCells(), sheets, vids, columns);
    return 0;
}
