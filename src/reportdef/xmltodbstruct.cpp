#include "reportdef/xmltodbstruct.h"

#include "reportdef/reportdeferror.h"

#include <QHash>

#include <pugixml.hpp>

#include <cstring>

namespace nolt {

namespace {

// Attribute values are taken literally: no entity is decoded, no white space
// is normalised; comments, declarations and DOCTYPEs are skipped, so nothing
// the document declares is ever expanded.
constexpr unsigned kParseFlags = pugi::parse_eol;

// Deeper nesting than any definition has is refused when the document is
// loaded, so that the readers below, which follow the nesting, stay within
// the stack whatever a file holds.
constexpr int kMaxDepth = 256;

struct DepthWalker : pugi::xml_tree_walker {
    bool for_each(pugi::xml_node&) override { return depth() < kMaxDepth; }
};

QString attr(const pugi::xml_node& node, const char* name)
{
    return QString::fromUtf8(node.attribute(name).value());
}

bool nameIs(const pugi::xml_node& node, const char* name)
{
    return node.type() == pugi::node_element
        && QString::fromUtf8(node.name()).compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// Names of the elements from the top of the document down to node, joined
// by "/".
QString elementPath(const pugi::xml_node& node)
{
    QStringList names;
    for (pugi::xml_node n = node; n && n.type() == pugi::node_element; n = n.parent())
        names.prepend(QString::fromUtf8(n.name()));
    return names.join(QLatin1Char('/'));
}

QString required(const pugi::xml_node& node, const char* name, const char* message)
{
    const QString value = attr(node, name);
    if (value.isEmpty())
        throw TReportDefError(QString::fromUtf8(message) + elementPath(node));
    return value;
}

// The first element named exactly "reports", searching depth first.
pugi::xml_node findReports(const pugi::xml_node& node)
{
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element)
            continue;
        if (std::strcmp(child.name(), "reports") == 0)
            return child;
        if (pugi::xml_node found = findReports(child))
            return found;
    }
    return {};
}

// Line and column (1-based, in characters) of a byte offset of UTF-8 text.
QString placeOf(const QByteArray& utf8, std::ptrdiff_t offset)
{
    const QByteArray before = utf8.left(offset);
    const qsizetype lineStart = before.lastIndexOf('\n') + 1;
    const int line = static_cast<int>(before.count('\n')) + 1;
    const int column = static_cast<int>(QString::fromUtf8(before.mid(lineStart)).size()) + 1;
    return QStringLiteral("ред %1, колона %2").arg(line).arg(column);
}

// What went wrong, in the program's words; the parser's own (English)
// description follows it for whoever must find the fault.
QString parseFailure(const pugi::xml_parse_result& result)
{
    switch (result.status) {
    case pugi::status_no_document_element:
        return QStringLiteral("документът няма основен елемент");
    case pugi::status_unrecognized_tag:
    case pugi::status_bad_start_element:
        return QStringLiteral("неправилно начало на елемент");
    case pugi::status_bad_end_element:
        return QStringLiteral("неправилен край на елемент");
    case pugi::status_end_element_mismatch:
        return QStringLiteral("краят на елемент не отговаря на началото му");
    case pugi::status_bad_attribute:
        return QStringLiteral("неправилен атрибут");
    case pugi::status_bad_pcdata:
    case pugi::status_bad_cdata:
        return QStringLiteral("неправилен текст");
    case pugi::status_bad_comment:
        return QStringLiteral("неправилен коментар");
    case pugi::status_bad_pi:
    case pugi::status_bad_doctype:
        return QStringLiteral("неправилна декларация");
    case pugi::status_out_of_memory:
        return QStringLiteral("няма достатъчно памет");
    default:
        return QStringLiteral("грешка при разчитането");
    }
}

} // namespace

TXmlToDBStruct::TXmlToDBStruct() = default;
TXmlToDBStruct::~TXmlToDBStruct() = default;

void TXmlToDBStruct::LoadXml(const QStringList& lines)
{
    LoadXml(lines.join(QLatin1Char('\n')));
}

void TXmlToDBStruct::LoadXml(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    auto document = std::make_unique<pugi::xml_document>();
    // The text is already Unicode: whatever encoding the declaration names
    // was honoured when the document was read.
    const pugi::xml_parse_result result =
        document->load_buffer(utf8.constData(), static_cast<std::size_t>(utf8.size()), kParseFlags,
                              pugi::encoding_utf8);
    if (!result)
        throw TReportDefError(QStringLiteral("Невалиден XML документ: %1, %2 (%3)")
                                  .arg(parseFailure(result), placeOf(utf8, result.offset),
                                       QString::fromUtf8(result.description())));
    DepthWalker walker;
    if (!document->traverse(walker))
        throw TReportDefError(
            QStringLiteral("Невалиден XML документ: елементите са вложени на повече от %1 нива").arg(kMaxDepth));
    m_document = std::move(document);
}

void TXmlToDBStruct::ParseXml()
{
    m_reports.clear();
    m_sheets.clear();
    m_vids.clear();
    m_columns.clear();
    m_dataCells.clear();
    m_checkCells.clear();
    m_infoCells.clear();
    if (!m_document)
        return;
    const pugi::xml_node reports = findReports(*m_document);
    for (pugi::xml_node child : reports.children())
        if (nameIs(child, "report"))
            readReport(child);
}

void TXmlToDBStruct::readReport(const pugi::xml_node& node)
{
    const QString name = required(node, "name", "No given name: ");
    TReport* report = m_reports.add();
    report->name = name;
    report->description = attr(node, "description");
    report->code = attr(node, "shif");

    // Report-level row kinds and columns first, then the sheets.
    for (pugi::xml_node child : node.children()) {
        if (nameIs(child, "vids")) {
            for (pugi::xml_node vid : child.children())
                if (nameIs(vid, "vid"))
                    readVid(vid, nullptr, report, nullptr);
        } else if (nameIs(child, "columns")) {
            for (pugi::xml_node column : child.children())
                if (nameIs(column, "column"))
                    readColumn(column, report, nullptr);
        }
    }
    for (pugi::xml_node child : node.children())
        if (nameIs(child, "sheets"))
            for (pugi::xml_node sheet : child.children())
                if (nameIs(sheet, "sheet"))
                    readSheet(sheet, report);
}

void TXmlToDBStruct::readSheet(const pugi::xml_node& node, TReport* report)
{
    const QString name = required(node, "name", "No name given: ");
    const QString xlsName = required(node, "xlsname", "No XLS name given: ");
    TSheet* sheet = m_sheets.add();
    sheet->setTexts(name, attr(node, "shif"), attr(node, "description"));
    sheet->xlsName = xlsName;
    sheet->dinFrom = attr(node, "DinFrom");
    sheet->dinTo = attr(node, "DinTo");
    sheet->dinKey = attr(node, "DinKey");
    sheet->dinStep = attr(node, "DinStep");
    sheet->dinColumn = attr(node, "DinColumn");
    sheet->report = report;

    // Row kinds and columns first, so that cells may refer to ones declared
    // after them.
    const int firstVid = m_vids.count();
    const int firstColumn = m_columns.count();
    for (pugi::xml_node child : node.children()) {
        if (nameIs(child, "column"))
            readColumn(child, report, sheet);
        else if (nameIs(child, "vid"))
            readVid(child, nullptr, report, sheet);
    }

    // A cell finds the first row kind and column of its own sheet whose
    // stored (cut) code equals its attribute exactly.
    // Filled backwards so that the first in list order wins.
    QHash<QString, TVid*> vidByCode;
    for (int i = m_vids.count() - 1; i >= firstVid; --i)
        vidByCode.insert(m_vids[i]->code, m_vids[i]);
    QHash<QString, TColumn*> columnByCode;
    for (int i = m_columns.count() - 1; i >= firstColumn; --i)
        columnByCode.insert(m_columns[i]->code, m_columns[i]);

    auto resolve = [&](const pugi::xml_node& cellNode, TCell* cell) {
        readCell(cellNode, cell, sheet);
        cell->vid = vidByCode.value(attr(cellNode, "vid"), nullptr);
        cell->column = columnByCode.value(attr(cellNode, "column"), nullptr);
    };
    for (pugi::xml_node child : node.children()) {
        if (nameIs(child, "infcell")) {
            resolve(child, m_infoCells.add());
        } else if (nameIs(child, "datacell")) {
            resolve(child, m_dataCells.add());
        } else if (nameIs(child, "checkcell")) {
            TCheckCell* cell = m_checkCells.add();
            resolve(child, cell);
            cell->negation = attr(child, "checktype").compare(QLatin1String("not"), Qt::CaseInsensitive) == 0;
            cell->checkValue = attr(child, "checkvalue");
        }
    }
}

void TXmlToDBStruct::readVid(const pugi::xml_node& node, TVid* parent, TReport* report, TSheet* sheet)
{
    const QString name = required(node, "name", "No name given: ");
    TVid* vid = m_vids.add();
    vid->setTexts(name, attr(node, "shif"), attr(node, "description"));
    vid->parent = parent;
    vid->report = report;
    vid->sheet = sheet;
    vid->dinShif = attr(node, "DinShif");
    vid->dinPos = attr(node, "DinPos");
    vid->dinAddress = attr(node, "DinAddress");
    // A parent precedes its children in the list.
    for (pugi::xml_node child : node.children())
        if (nameIs(child, "vid"))
            readVid(child, vid, report, sheet);
}

void TXmlToDBStruct::readColumn(const pugi::xml_node& node, TReport* report, TSheet* sheet)
{
    const QString name = required(node, "name", "No given name: ");
    TColumn* column = m_columns.add();
    column->setTexts(name, attr(node, "shif"), attr(node, "description"));
    column->report = report;
    column->sheet = sheet;
}

void TXmlToDBStruct::readCell(const pugi::xml_node& node, TCell* cell, TSheet* sheet)
{
    const QString name = required(node, "name", "No given name: ");
    const QString address = required(node, "address", "No address: ");
    cell->setTexts(name, attr(node, "shif"), attr(node, "description"));
    cell->address = address.left(TCell::AddressLength);
    cell->sheet = sheet;
}

} // namespace nolt
