/*
 * Holds a parsed workbook as a list of sheets, each a vector of small cells keyed by row and
 * column, plus one table of texts that text cells refer to by index. fromFile and fromMemory check
 * the size and choose a parser by the bytes and the package contents. The parser fills the book
 * through addSheet, addNumber and addText, and finish then runs. Lookups depend on finish having
 * sorted each sheet by key with no repeats: value uses a binary search, and contentArea takes its
 * rows from the first and last cells.
 */
#include "spreadsheet/native/xlsworkbook.h"

#include "spreadsheet/native/xlsformaterror.h"
#include "spreadsheet/native/odsworkbookparser.h"
#include "spreadsheet/native/xlsworkbookparser.h"
#include "spreadsheet/native/xlsxworkbookparser.h"
#include "spreadsheet/native/zippackage.h"

#include <QFile>

#include <algorithm>

namespace nolt {

TXlsWorkbook TXlsWorkbook::fromFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw XlsFormatError(QStringLiteral("Файлът не може да бъде прочетен: ") + file.errorString());
    // The size is checked before readAll, so a file over the limit is never loaded into memory.
    if (size_t(file.size()) > TXlsWorkbookParser::kMaxFileSize)
        throw XlsFormatError::tooLarge();
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw XlsFormatError(QStringLiteral("Файлът не може да бъде прочетен: ") + file.errorString());
    return fromMemory(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
}

TXlsWorkbook TXlsWorkbook::fromMemory(const uint8_t* data, size_t size)
{
    TXlsWorkbook book;
    if (size > TXlsWorkbookParser::kMaxFileSize)
        throw XlsFormatError::tooLarge();
    // A zip is tried as Office Open XML first and as OpenDocument second. Any other bytes go to
    // the .xls parser, which raises its own error when they are neither a compound document nor a
    // BIFF stream.
    if (TZipPackage::hasSignature(data, size)) {
        TZipPackage package(data, size);
        if (TXlsxWorkbookParser::recognises(package))
            TXlsxWorkbookParser(package).parse(book);
        else if (TOdsWorkbookParser::recognises(package))
            TOdsWorkbookParser(package).parse(book);
        else
            throw XlsFormatError::notWorkbook();
    } else {
        TXlsWorkbookParser(data, size).parse(book);
    }
    book.finish();
    return book;
}

QStringList TXlsWorkbook::sheetNames() const
{
    QStringList names;
    for (const Sheet& s : m_sheets)
        names << s.name;
    return names;
}

int TXlsWorkbook::sheetIndex(const QString& name) const
{
    for (size_t i = 0; i < m_sheets.size(); ++i)
        if (m_sheets[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

CellVariant TXlsWorkbook::value(int sheet, int row, int column) const
{
    if (sheet < 0 || size_t(sheet) >= m_sheets.size() || row < 1 || unsigned(row) > kMaxRows || column < 1
        || unsigned(column) > kMaxColumns)
        return CellVariant();
    const std::vector<Cell>& cells = m_sheets[size_t(sheet)].cells;
    // Row 12, column 28 gives key (11 << 16) | 27. The lower_bound below relies on the order that
    // finish leaves.
    const uint64_t key = cellKey(unsigned(row - 1), unsigned(column - 1));
    const auto it = std::lower_bound(cells.begin(), cells.end(), key,
                                     [](const Cell& c, uint64_t k) { return c.key < k; });
    if (it == cells.end() || it->key != key)
        return CellVariant();
    switch (it->kind) {
    case CellKind::Number:
        return CellVariant::number(it->number);
    case CellKind::Date:
        return CellVariant::dateSerial(it->number);
    case CellKind::Text:
        // An empty text (a formula giving "") reads as an empty cell.
        return m_texts[it->text].isEmpty() ? CellVariant() : CellVariant::text(m_texts[it->text]);
    }
    return CellVariant();
}

CellArea TXlsWorkbook::contentArea(int sheet) const
{
    CellArea area{1, 1, 0, 0};
    if (sheet < 0 || size_t(sheet) >= m_sheets.size())
        return area;
    const std::vector<Cell>& cells = m_sheets[size_t(sheet)].cells;
    if (cells.empty())
        return area;
    // Rows come from the first and last cells because the row sits in the key's high bits. Columns
    // are not ordered across rows, so every cell is scanned. 0x10000 is no smaller than any column
    // + 1 a key can give.
    int firstColumn = 0x10000, lastColumn = 0;
    for (const Cell& c : cells) {
        firstColumn = std::min(firstColumn, int(c.key & 0xFFFF) + 1);
        lastColumn = std::max(lastColumn, int(c.key & 0xFFFF) + 1);
    }
    area.firstRow = int(cells.front().key >> 16) + 1;
    area.lastRow = int(cells.back().key >> 16) + 1;
    area.firstColumn = firstColumn;
    area.lastColumn = lastColumn;
    return area;
}

size_t TXlsWorkbook::cellCount() const
{
    size_t n = 0;
    for (const Sheet& s : m_sheets)
        n += s.cells.size();
    return n;
}

TXlsWorkbook::Sheet& TXlsWorkbook::addSheet(const QString& name)
{
    m_sheets.push_back(Sheet{name, {}});
    // The reference points at the vector's last element, so it stays usable only until the next
    // addSheet.
    return m_sheets.back();
}

void TXlsWorkbook::addNumber(Sheet& sheet, unsigned row, unsigned column, double value, bool dateStyle)
{
    // A date-styled value becomes a Date only when isCalendarSerial accepts it; otherwise it stays
    // a Number. The text index is unused here and set to 0.
    const CellKind kind = dateStyle && CellVariant::isCalendarSerial(value) ? CellKind::Date : CellKind::Number;
    sheet.cells.push_back({cellKey(row, column), kind, 0, value});
}

uint32_t TXlsWorkbook::addText(const QString& text)
{
    m_texts.push_back(text);
    return uint32_t(m_texts.size() - 1);
}

void TXlsWorkbook::finish()
{
    for (Sheet& sheet : m_sheets) {
        std::vector<Cell>& cells = sheet.cells;
        // A sheet already in strict key order is left alone, which also makes a second call to
        // finish cheap.
        if (std::is_sorted(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) { return a.key < b.key; })
            && std::adjacent_find(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) { return a.key == b.key; })
                == cells.end())
            continue;
        // stable_sort keeps equal keys in the order they were added. Keys 5, 3, 5' sort to 3, 5,
        // 5', and the loop below keeps 3 and 5'.
        std::stable_sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) { return a.key < b.key; });
        // Keep the last cell of each run of equal keys: it was written last.
        std::vector<Cell> unique;
        unique.reserve(cells.size());
        for (size_t i = 0; i < cells.size(); ++i)
            if (i + 1 == cells.size() || cells[i + 1].key != cells[i].key)
                unique.push_back(cells[i]);
        cells.swap(unique);
        cells.shrink_to_fit();
    }
}

} // namespace nolt
