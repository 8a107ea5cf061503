#include "spreadsheet/native/xlsworkbookparser.h"

#include "spreadsheet/native/biffrecordreader.h"
#include "spreadsheet/native/biffsegmentreader.h"
#include "spreadsheet/native/compoundfile.h"
#include "spreadsheet/native/xlsformaterror.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace nolt {

namespace {

constexpr uint16_t kBiff8 = 0x0600;
constexpr uint16_t kBiff5 = 0x0500;
constexpr uint16_t kGlobalsSubstream = 0x0005;
constexpr uint16_t kWorksheetSubstream = 0x0010;
constexpr uint16_t kMacroSubstream = 0x0040;
constexpr uint8_t kVisualBasicModule = 6;
// Style index for values that never read as dates (booleans).
constexpr unsigned kNoStyle = 0xFFFFFFFFu;
// Days from 1899-12-30 to 1904-01-01, the day 0 of the 1904 date system.
constexpr double k1904Offset = 1462;
// Serials of 0001-01-01 and of the day after 9999-12-31.
constexpr double kFirstSerial = -693593;
constexpr double kLastSerial = 2958466;

// A number stored in 30 bits: an integer or the high bits of a double,
// optionally to be divided by 100.
double decodeRk(uint32_t rk)
{
    double v;
    if (rk & 0x02) {
        v = double(int32_t(rk) >> 2);
    } else {
        const uint64_t bits = uint64_t(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&v, &bits, sizeof v);
    }
    return (rk & 0x01) ? v / 100 : v;
}

void requireSize(const BiffRecord& r, size_t size)
{
    if (r.size < size)
        throw XlsFormatError::damaged();
}

// Old BIFF2-4 files begin with a BOF record of another id.
bool isOldBof(uint16_t id)
{
    return id == 0x0009 || id == 0x0209 || id == 0x0409;
}

} // namespace

TXlsWorkbookParser::TXlsWorkbookParser(const uint8_t* data, size_t size)
    : m_data(data)
    , m_size(size)
{
}

void TXlsWorkbookParser::parse(TXlsWorkbook& book)
{
    m_book = &book;
    if (m_size > kMaxFileSize)
        throw XlsFormatError::tooLarge();
    if (!TCompoundFile::hasSignature(m_data, m_size)) {
        // A bare workbook stream without the container (some old writers).
        if (m_size >= 4 && m_data[0] == 0x09 && m_data[1] == 0x08) {
            parseStream(m_data, m_size);
            return;
        }
        if (m_size >= 2 && isOldBof(uint16_t(m_data[0] | m_data[1] << 8)))
            throw XlsFormatError::unsupportedVersion();
        throw XlsFormatError::notWorkbook();
    }
    const TCompoundFile container(m_data, m_size);
    auto stream = container.rootStream(QStringLiteral("Workbook"));
    if (!stream)
        stream = container.rootStream(QStringLiteral("Book"));
    if (!stream)
        throw XlsFormatError::notWorkbook();
    parseStream(stream->data(), stream->size());
}

void TXlsWorkbookParser::parseStream(const uint8_t* stream, size_t size)
{
    m_stream = stream;
    m_streamSize = size;
    parseGlobals();
    // Each sheet's records are read once. Sheets whose records overlap (a
    // crafted sheet list) run out of this budget instead of making the work
    // grow with the square of the stream.
    size_t budget = size;
    for (const SheetEntry& entry : m_sheets) {
        // Visual Basic modules of Excel 95 are no worksheets.
        if (entry.type == kVisualBasicModule)
            continue;
        TXlsWorkbook::Sheet& sheet = m_book->addSheet(entry.name);
        const size_t used = parseSheet(entry, sheet) - entry.offset;
        if (used > budget)
            throw XlsFormatError::damaged();
        budget -= used;
    }
    m_book->finish();
}

void TXlsWorkbookParser::parseGlobals()
{
    TBiffRecordReader reader(m_stream, m_streamSize);
    BiffRecord r;
    if (!reader.next(r))
        throw XlsFormatError::damaged();
    if (isOldBof(r.id))
        throw XlsFormatError::unsupportedVersion();
    if (r.id != biff::kBof || r.size < 4)
        throw XlsFormatError::damaged();
    const uint16_t version = r.u16(0);
    if (version == kBiff8)
        m_biff8 = true;
    else if (version == kBiff5)
        m_biff8 = false;
    else
        throw XlsFormatError::unsupportedVersion();
    if (r.u16(2) != kGlobalsSubstream)
        throw XlsFormatError::damaged();

    while (reader.next(r)) {
        switch (r.id) {
        case biff::kEof:
            m_formats.finish();
            return;
        case biff::kFilePass:
            throw XlsFormatError::encrypted();
        case biff::kCodePage:
            requireSize(r, 2);
            m_codePage = TCodePage(r.u16(0));
            break;
        case biff::kDateMode:
            requireSize(r, 2);
            m_date1904 = r.u16(0) == 1;
            break;
        case biff::kFormat: {
            requireSize(r, 2);
            TBiffSegmentReader body(r.data + 2, r.size - 2u);
            m_formats.addFormat(r.u16(0), m_biff8 ? body.unicodeString(true) : body.byteString(false, m_codePage));
            break;
        }
        case biff::kXf:
            requireSize(r, 4);
            m_formats.addXf(r.u16(2));
            break;
        case biff::kBoundSheet: {
            requireSize(r, 6);
            TBiffSegmentReader body(r.data + 6, r.size - 6u);
            SheetEntry entry{r.u32(0), r.u8(5), QString()};
            entry.name = m_biff8 ? body.unicodeString(false) : body.byteString(false, m_codePage);
            m_sheets.push_back(entry);
            break;
        }
        case biff::kSst:
            readSharedStrings(r, reader);
            break;
        default:
            break;
        }
    }
    // The stream ended before the globals' EOF record.
    throw XlsFormatError::damaged();
}

void TXlsWorkbookParser::readSharedStrings(const BiffRecord& sst, TBiffRecordReader& reader)
{
    TBiffSegmentReader body(sst.data, sst.size);
    BiffRecord r;
    while (reader.peekId() == biff::kContinue && reader.next(r))
        body.addSegment(r.data, r.size);
    body.u32(); // total count of uses
    const uint32_t unique = body.u32();
    std::vector<QString>& texts = m_book->texts();
    // Every string takes at least 3 bytes, so the count read from the file
    // cannot make the reservation exceed the stream.
    texts.reserve(std::min<size_t>(unique, m_streamSize / 3));
    for (uint32_t i = 0; i < unique && !body.atEnd(); ++i)
        texts.push_back(body.unicodeString(true));
    m_sharedStrings = uint32_t(texts.size());
}

void TXlsWorkbookParser::addNumber(TXlsWorkbook::Sheet& sheet, unsigned row, unsigned column, double value, unsigned xf)
{
    using Kind = TXlsWorkbook::CellKind;
    if (m_formats.isDateXf(xf)) {
        const double serial = m_date1904 ? value + k1904Offset : value;
        // A number no calendar can show (beyond the years 1 to 9999, or not
        // a number at all) stays a number.
        if (serial >= kFirstSerial && serial < kLastSerial) {
            sheet.cells.push_back({TXlsWorkbook::cellKey(row, column), Kind::Date, 0, serial});
            return;
        }
    }
    sheet.cells.push_back({TXlsWorkbook::cellKey(row, column), Kind::Number, 0, value});
}

void TXlsWorkbookParser::addText(TXlsWorkbook::Sheet& sheet, unsigned row, unsigned column, uint32_t text)
{
    sheet.cells.push_back({TXlsWorkbook::cellKey(row, column), TXlsWorkbook::CellKind::Text, text, 0});
}

uint32_t TXlsWorkbookParser::errorText(uint8_t code)
{
    static const struct {
        uint8_t code;
        const char* text;
    } kErrors[] = {{0x00, "#NULL!"}, {0x07, "#DIV/0!"}, {0x0F, "#VALUE!"}, {0x17, "#REF!"},
                   {0x1D, "#NAME?"}, {0x24, "#NUM!"},  {0x2A, "#N/A"}};
    size_t i = 0;
    while (i < std::size(kErrors) && kErrors[i].code != code)
        ++i;
    // An unknown code reads as the last slot's text, #N/A.
    if (i == std::size(kErrors))
        i = std::size(kErrors) - 1;
    if (m_errorTexts[i] < 0)
        m_errorTexts[i] = m_book->addText(QString::fromLatin1(kErrors[i].text));
    return uint32_t(m_errorTexts[i]);
}

size_t TXlsWorkbookParser::parseSheet(const SheetEntry& entry, TXlsWorkbook::Sheet& sheet)
{
    if (entry.offset >= m_streamSize)
        throw XlsFormatError::damaged();
    TBiffRecordReader reader(m_stream, m_streamSize, entry.offset);
    BiffRecord r;
    if (!reader.next(r) || r.id != biff::kBof || r.size < 4)
        throw XlsFormatError::damaged();
    // Charts and other kinds of sheet hold no cells to read; a sheet that
    // points back at the globals is damage.
    const uint16_t kind = r.u16(2);
    if (kind == kGlobalsSubstream)
        throw XlsFormatError::damaged();
    const bool cells = kind == kWorksheetSubstream || kind == kMacroSubstream;

    int depth = 1;          // charts embedded in a sheet nest their own BOF..EOF
    int64_t pending = -1;   // the formula cell whose text result comes next
    while (reader.next(r)) {
        if (r.id == biff::kBof) {
            ++depth;
            continue;
        }
        if (r.id == biff::kEof) {
            if (--depth == 0)
                return reader.position();
            continue;
        }
        if (depth > 1 || !cells)
            continue;
        switch (r.id) {
        case biff::kNumber:
            requireSize(r, 14);
            addNumber(sheet, r.u16(0), r.u16(2), r.f64(6), r.u16(4));
            break;
        case biff::kRk:
            requireSize(r, 10);
            addNumber(sheet, r.u16(0), r.u16(2), decodeRk(r.u32(6)), r.u16(4));
            break;
        case biff::kMulRk: {
            requireSize(r, 6);
            const unsigned row = r.u16(0);
            const unsigned first = r.u16(2);
            const size_t count = (r.size - 6u) / 6;
            for (size_t i = 0; i < count; ++i)
                addNumber(sheet, row, unsigned(first + i), decodeRk(r.u32(6 + 6 * i)), r.u16(4 + 6 * i));
            break;
        }
        case biff::kLabelSst: {
            requireSize(r, 10);
            const uint32_t index = r.u32(6);
            if (index >= m_sharedStrings)
                throw XlsFormatError::damaged();
            addText(sheet, r.u16(0), r.u16(2), index);
            break;
        }
        case biff::kLabel:
        case biff::kRString: {
            requireSize(r, 8);
            TBiffSegmentReader body(r.data + 6, r.size - 6u);
            addText(sheet, r.u16(0), r.u16(2),
                    m_book->addText(m_biff8 ? body.unicodeString(true) : body.byteString(true, m_codePage)));
            break;
        }
        case biff::kBoolErr: {
            requireSize(r, 8);
            // Booleans read as the numbers 1 and 0, errors as their text.
            if (r.u8(7))
                addText(sheet, r.u16(0), r.u16(2), errorText(r.u8(6)));
            else
                addNumber(sheet, r.u16(0), r.u16(2), r.u8(6) ? 1 : 0, kNoStyle);
            break;
        }
        case biff::kFormula: {
            requireSize(r, 14);
            const unsigned row = r.u16(0), column = r.u16(2);
            pending = -1;
            if (r.u16(12) != 0xFFFF) {
                addNumber(sheet, row, column, r.f64(6), r.u16(4));
                break;
            }
            switch (r.u8(6)) {
            case 0: // text, in the STRING record that follows
                pending = int64_t(sheet.cells.size());
                [[fallthrough]];
            case 3: // empty text
                if (m_emptyText < 0)
                    m_emptyText = m_book->addText(QString());
                addText(sheet, row, column, uint32_t(m_emptyText));
                break;
            case 1:
                addNumber(sheet, row, column, r.u8(8) ? 1 : 0, kNoStyle);
                break;
            case 2:
                addText(sheet, row, column, errorText(r.u8(8)));
                break;
            default:
                break;
            }
            break;
        }
        case biff::kString: {
            TBiffSegmentReader body(r.data, r.size);
            BiffRecord more;
            while (reader.peekId() == biff::kContinue && reader.next(more))
                body.addSegment(more.data, more.size);
            if (pending < 0)
                break;
            const QString text = m_biff8 ? body.unicodeString(true) : body.byteString(true, m_codePage);
            sheet.cells[size_t(pending)].text = m_book->addText(text);
            pending = -1;
            break;
        }
        default:
            break;
        }
    }
    // The stream ended inside the sheet.
    throw XlsFormatError::damaged();
}

} // namespace nolt
