/*
 * Reads an Office Open XML package into a TXlsWorkbook. parse finds the workbook part through the
 * package relationships and maps the workbook's relationship ids to part names. It then reads
 * shared strings and styles before any sheet, because cells refer to string indices and to styles
 * that decide whether a number is a date. Sheets are read one at a time through readSheet. The
 * book pointer, the format table, the 1904 flag and the shared-string count are state that parse
 * sets before readSheet uses it.
 */
#include "spreadsheet/native/xlsxworkbookparser.h"

#include "spreadsheet/native/officetext.h"
#include "spreadsheet/native/xlsformaterror.h"
#include "spreadsheet/native/xmlpart.h"
#include "spreadsheet/native/zippackage.h"

#include <QHash>

#include <cstring>
#include <vector>

namespace nolt {

using xmlpart::attribute;
using xmlpart::child;
using xmlpart::is;

namespace {

constexpr const char* kRootRels = "_rels/.rels";
constexpr const char* kDefaultWorkbook = "xl/workbook.xml";
// Days from 1899-12-30 to 1904-01-01, the day 0 of the 1904 date system.
constexpr double k1904Offset = 1462;

// The folder of a part name, with its trailing slash ("xl/" of "xl/workbook.xml").
std::string folderOf(const std::string& part)
{
    const size_t slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// A relationship target resolved against the folder of its source part:
// "worksheets/sheet1.xml" from "xl/" is "xl/worksheets/sheet1.xml"; a target
// starting with "/" is taken from the package root; ".." steps go up.
std::string resolve(const std::string& folder, const char* target)
{
    // A leading "/" discards the folder. Empty and "." segments are dropped, and ".." removes the
    // last kept segment but never climbs above the root: "../media/a.png" from "xl/worksheets/"
    // becomes "xl/media/a.png".
    std::string path = target[0] == '/' ? std::string(target + 1) : folder + target;
    std::vector<std::string> parts;
    size_t start = 0;
    // Using <= lets the segment after the last slash, or an empty path, pass through the loop
    // once.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string part = path.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string out;
    for (const std::string& p : parts)
        out += (out.empty() ? "" : "/") + p;
    return out;
}

std::string relsOf(const std::string& part)
{
    const std::string folder = folderOf(part);
    // "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels", and a root part "book.xml" gives
    // "_rels/book.xml.rels".
    return folder + "_rels/" + part.substr(folder.size()) + ".rels";
}

// "AB12" -> 0-based column 27 and row 11. False for anything else, or for a
// cell beyond the largest grid.
bool parseReference(const char* ref, unsigned* row, unsigned* column)
{
    unsigned c = 0, r = 0;
    const char* p = ref;
    // Only upper-case letters count, in base 26 with no zero digit: "AB" is 1 * 26 + 2 = 28.
    // Checking the bound after each letter, and after each digit below, keeps the unsigned values
    // far from overflow.
    while (*p >= 'A' && *p <= 'Z') {
        c = c * 26 + unsigned(*p - 'A' + 1);
        if (c > TXlsWorkbook::kMaxColumns)
            return false;
        ++p;
    }
    if (p == ref)
        return false;
    const char* digits = p;
    while (*p >= '0' && *p <= '9') {
        r = r * 10 + unsigned(*p - '0');
        if (r > TXlsWorkbook::kMaxRows)
            return false;
        ++p;
    }
    // A reference with no digits, with anything after them (such as "A1:B2"), or with row 0 is
    // refused.
    if (p == digits || *p || r == 0)
        return false;
    *row = r - 1;
    *column = c - 1;
    return true;
}

bool isTrue(const pugi::xml_attribute& a)
{
    const char* v = a.value();
    return std::strcmp(v, "1") == 0 || std::strcmp(v, "true") == 0;
}

// Every parser reads parts through this: absent parts give an empty document.
struct Part {
    std::string text;
    pugi::xml_document doc;
};

} // namespace

TXlsxWorkbookParser::TXlsxWorkbookParser(TZipPackage& package)
    : m_package(package)
{
}

bool TXlsxWorkbookParser::recognises(const TZipPackage& package)
{
    // Either the default workbook part or the package relationships make a zip count as this
    // format.
    return package.contains(kDefaultWorkbook) || package.contains(kRootRels);
}

std::string TXlsxWorkbookParser::workbookPart() const
{
    // The package's relationships name the workbook; without them (or
    // without such a relationship) it is at its usual place.
    if (m_package.contains(kRootRels)) {
        auto parts = m_package.read({kRootRels});
        Part rels;
        rels.text = std::move(parts[kRootRels]);
        xmlpart::parse(rels.text, rels.doc);
        const pugi::xml_node root = child(rels.doc, "Relationships");
        for (pugi::xml_node r = root.first_child(); r; r = r.next_sibling()) {
            const char* type = attribute(r, "Type").value();
            const size_t length = std::strlen(type);
            static const char kOfficeDocument[] = "/officeDocument";
            // Only the ending of the type is compared, so any type URI ending in "/officeDocument"
            // names the workbook. The length test keeps the pointer arithmetic inside the string.
            if (is(r, "Relationship") && length >= sizeof kOfficeDocument - 1
                && std::strcmp(type + length - (sizeof kOfficeDocument - 1), kOfficeDocument) == 0)
                return resolve(std::string(), attribute(r, "Target").value());
        }
    }
    return kDefaultWorkbook;
}

void TXlsxWorkbookParser::parse(TXlsWorkbook& book)
{
    m_book = &book;
    const std::string workbookName = workbookPart();
    const std::string relsName = relsOf(workbookName);
    auto parts = m_package.read({workbookName, relsName});
    if (!parts.count(workbookName))
        throw XlsFormatError::notWorkbook();
    Part workbook, rels;
    workbook.text = std::move(parts[workbookName]);
    // operator[] yields an empty text for a part the package lacks, so a missing relationships
    // part leaves an empty document.
    rels.text = std::move(parts[relsName]);
    xmlpart::parse(workbook.text, workbook.doc);
    xmlpart::parse(rels.text, rels.doc);

    const pugi::xml_node wb = child(workbook.doc, "workbook");
    if (!wb)
        throw XlsFormatError::damaged();
    // Only an explicit "1" or "true" selects the 1904 date system. readSheet applies the flag to
    // date-styled numbers only.
    m_date1904 = isTrue(attribute(child(wb, "workbookPr"), "date1904"));

    // Relationships of the workbook: sheets by id, the string table, styles.
    const std::string folder = folderOf(workbookName);
    QHash<QByteArray, std::string> targets;
    std::string sharedStringsName, stylesName;
    for (pugi::xml_node r = child(rels.doc, "Relationships").first_child(); r; r = r.next_sibling()) {
        if (!is(r, "Relationship") || std::strcmp(attribute(r, "TargetMode").value(), "External") == 0)
            continue;
        const std::string target = resolve(folder, attribute(r, "Target").value());
        const char* type = attribute(r, "Type").value();
        const char* last = std::strrchr(type, '/');
        // The kind is the type's last path segment, so the namespace part of the URI does not
        // matter.
        const char* kind = last ? last + 1 : type;
        if (std::strcmp(kind, "sharedStrings") == 0)
            sharedStringsName = target;
        else if (std::strcmp(kind, "styles") == 0)
            stylesName = target;
        // Every internal relationship is kept by id, including those for strings and styles;
        // sheets look up their part here.
        targets.insert(QByteArray(attribute(r, "Id").value()), target);
    }
    // Without relationships, the parts at their usual places.
    if (targets.isEmpty()) {
        sharedStringsName = folder + "sharedStrings.xml";
        stylesName = folder + "styles.xml";
    }

    struct SheetRef {
        QString name;
        std::string part;
    };
    std::vector<SheetRef> sheets;
    for (pugi::xml_node s = child(child(wb, "sheets"), "sheet"); s; s = s.next_sibling()) {
        if (!is(s, "sheet"))
            continue;
        const auto it = targets.constFind(QByteArray(attribute(s, "id").value()));
        // The name comes from the workbook. A sheet whose id matches no internal relationship is
        // treated as damage.
        SheetRef ref{QString::fromUtf8(attribute(s, "name").value()), it == targets.constEnd() ? std::string() : *it};
        if (ref.part.empty())
            throw XlsFormatError::damaged();
        sheets.push_back(std::move(ref));
    }

    // Strings and styles come before any sheet, because cells check "s" indices against
    // m_sharedStrings and ask the format table about their style.
    parts = m_package.read({sharedStringsName, stylesName});
    {
        Part strings, styles;
        strings.text = std::move(parts[sharedStringsName]);
        styles.text = std::move(parts[stylesName]);
        if (!strings.text.empty()) {
            xmlpart::parse(strings.text, strings.doc);
            readSharedStrings(child(strings.doc, "sst"));
        }
        if (!styles.text.empty()) {
            xmlpart::parse(styles.text, styles.doc);
            readStyles(child(styles.doc, "styleSheet"));
        }
        // finish runs after every format and xf has been added and before readSheet's first
        // isDateXf query.
        m_formats.finish();
    }

    // One sheet at a time, so that only one sheet's text and tree are held.
    for (SheetRef& ref : sheets) {
        // The sheet is added before its part is read, so chart and dialog sheets still keep their
        // place in the list, empty. The reference is used only until the next addSheet.
        TXlsWorkbook::Sheet& sheet = book.addSheet(ref.name);
        parts = m_package.read({ref.part});
        const auto it = parts.find(ref.part);
        if (it == parts.end())
            throw XlsFormatError::damaged();
        Part part;
        part.text = std::move(it->second);
        // Releasing the map at once leaves only this sheet's text and tree alive.
        parts.clear();
        xmlpart::parse(part.text, part.doc);
        // A chart sheet or dialog sheet holds no cells.
        const pugi::xml_node worksheet = child(part.doc, "worksheet");
        if (worksheet)
            readSheet(worksheet, sheet);
    }
}

void TXlsxWorkbookParser::readSharedStrings(const pugi::xml_node& sst)
{
    std::vector<QString>& texts = m_book->texts();
    for (pugi::xml_node si = sst.first_child(); si; si = si.next_sibling()) {
        if (!is(si, "si"))
            continue;
        // Plain text in <t>, or rich text as runs <r><t>; phonetic hints
        // (<rPh>) are no part of the value.
        std::string text;
        for (pugi::xml_node n = si.first_child(); n; n = n.next_sibling()) {
            if (is(n, "t"))
                text += n.child_value();
            else if (is(n, "r"))
                text += child(n, "t").child_value();
        }
        // Each <si> adds exactly one entry, even an empty one. Since nothing else was added
        // before, a cell's "s" index equals the string's position.
        texts.push_back(officetext::decodeXlsxEscapes(text));
    }
    // Only indices below this count are accepted for "s" cells; inline and formula texts added
    // later lie above it.
    m_sharedStrings = uint32_t(texts.size());
}

void TXlsxWorkbookParser::readStyles(const pugi::xml_node& styleSheet)
{
    for (pugi::xml_node f = child(child(styleSheet, "numFmts"), "numFmt"); f; f = f.next_sibling()) {
        if (is(f, "numFmt"))
            m_formats.addFormat(attribute(f, "numFmtId").as_int(-1),
                                QString::fromUtf8(attribute(f, "formatCode").value()));
    }
    for (pugi::xml_node xf = child(child(styleSheet, "cellXfs"), "xf"); xf; xf = xf.next_sibling()) {
        if (is(xf, "xf"))
            m_formats.addXf(attribute(xf, "numFmtId").as_int(0));
    }
}

void TXlsxWorkbookParser::readSheet(const pugi::xml_node& worksheet, TXlsWorkbook::Sheet& sheet)
{
    using Kind = TXlsWorkbook::CellKind;
    // A declared extent beyond the largest grid is a crafted file.
    if (const pugi::xml_attribute dim = attribute(child(worksheet, "dimension"), "ref")) {
        const std::string ref = dim.value();
        unsigned r = 0, c = 0;
        // Both corners must parse: "A1:C10" checks A1 and C10, and a single "A1" is checked twice.
        // The parsed values are discarded.
        for (const std::string& corner : {ref.substr(0, ref.find(':')),
                                          ref.find(':') == std::string::npos ? ref : ref.substr(ref.find(':') + 1)})
            if (!parseReference(corner.c_str(), &r, &c))
                throw XlsFormatError::damaged();
    }

    unsigned row = 0; // 0-based, of the row being read
    bool firstRow = true;
    for (pugi::xml_node rowNode = child(child(worksheet, "sheetData"), "row"); rowNode;
         rowNode = rowNode.next_sibling()) {
        if (!is(rowNode, "row"))
            continue;
        // A row with r takes that 1-based number. One without r follows the previous row, and a
        // first row without r is row 0.
        if (const pugi::xml_attribute r = rowNode.attribute("r")) {
            const unsigned number = r.as_uint(0);
            if (number == 0 || number > TXlsWorkbook::kMaxRows)
                throw XlsFormatError::damaged();
            row = number - 1;
        } else if (!firstRow) {
            ++row;
        }
        firstRow = false;
        unsigned column = 0;
        bool firstCell = true;
        for (pugi::xml_node c = rowNode.first_child(); c; c = c.next_sibling()) {
            if (!is(c, "c"))
                continue;
            // A cell reference sets both row and column, overriding the row's number. Without one,
            // the column steps on from the previous cell, and the first cell starts at column 0.
            if (const pugi::xml_attribute ref = c.attribute("r")) {
                unsigned cellRow = 0;
                if (!parseReference(ref.value(), &cellRow, &column))
                    throw XlsFormatError::damaged();
                row = cellRow;
            } else if (!firstCell) {
                if (++column >= TXlsWorkbook::kMaxColumns)
                    throw XlsFormatError::damaged();
            }
            firstCell = false;

            // The check runs before every cell is added, so a sheet never holds more than
            // kMaxCells entries.
            if (sheet.cells.size() >= TXlsWorkbook::kMaxCells)
                throw XlsFormatError::tooLarge();
            const char* type = c.attribute("t").value();
            const pugi::xml_node v = child(c, "v");
            if (std::strcmp(type, "inlineStr") == 0) {
                std::string text;
                const pugi::xml_node is_ = child(c, "is");
                for (pugi::xml_node n = is_.first_child(); n; n = n.next_sibling()) {
                    if (is(n, "t"))
                        text += n.child_value();
                    else if (is(n, "r"))
                        text += child(n, "t").child_value();
                }
                sheet.cells.push_back({TXlsWorkbook::cellKey(row, column), Kind::Text,
                                       m_book->addText(officetext::decodeXlsxEscapes(text)), 0});
                continue;
            }
            if (!v)
                continue; // a styled empty cell, or a formula never calculated
            const char* value = v.child_value();
            if (*type == 0 || std::strcmp(type, "n") == 0) {
                double number = 0;
                if (!officetext::parseNumber(value, &number))
                    throw XlsFormatError::damaged();
                const bool dateStyle = m_formats.isDateXf(c.attribute("s").as_uint(0));
                // Only date-styled numbers are shifted. In a 1904 workbook a date-styled 0 becomes
                // serial 0 + 1462, the serial of 1904-01-01.
                TXlsWorkbook::addNumber(sheet, row, column, dateStyle && m_date1904 ? number + k1904Offset : number,
                                        dateStyle);
            } else if (std::strcmp(type, "s") == 0) {
                // An empty value falls back to ~0u, which fails the range check below.
                const unsigned index = v.text().as_uint(~0u);
                if (index >= m_sharedStrings)
                    throw XlsFormatError::damaged();
                sheet.cells.push_back({TXlsWorkbook::cellKey(row, column), Kind::Text, index, 0});
            } else if (std::strcmp(type, "b") == 0) {
                // Any value other than "0" reads as 1, and no date style applies.
                TXlsWorkbook::addNumber(sheet, row, column, std::strcmp(value, "0") == 0 ? 0 : 1, false);
            } else if (std::strcmp(type, "str") == 0 || std::strcmp(type, "e") == 0) {
                // A formula's text result, or an error value by its name.
                sheet.cells.push_back({TXlsWorkbook::cellKey(row, column), Kind::Text,
                                       m_book->addText(officetext::decodeXlsxEscapes(value)), 0});
            } else if (std::strcmp(type, "d") == 0) {
                double serial = 0;
                // An ISO date is already counted from 1899-12-30, so it gets no 1904 shift. A
                // value that does not parse leaves the cell empty instead of raising an error.
                if (officetext::parseIsoDateTime(value, &serial))
                    TXlsWorkbook::addNumber(sheet, row, column, serial, true);
            }
        }
    }
}

} // namespace nolt
