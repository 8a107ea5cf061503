// The native .xls reader against damaged and crafted files: truncated
// workbooks, looping sector chains and directory links, sizes and counts far
// beyond the file, records pointing outside the stream. Each must end in a
// reader error (or, where the damage touches nothing the reader uses, in the
// workbook read in full), never in a crash, a hang or a runaway allocation.
#include "spreadsheet/native/xlsformaterror.h"
#include "spreadsheet/native/xlsworkbook.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <vector>

using namespace nolt;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes load(const char* name)
{
    QFile f(QStringLiteral(NOLT_FIXTURES_DIR "/native/") + QString::fromUtf8(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    const QByteArray b = f.readAll();
    return Bytes(b.begin(), b.end());
}

// Every value of every sheet, for comparing two reads.
QStringList contents(const TXlsWorkbook& book)
{
    QStringList out = book.sheetNames();
    for (int s = 0; s < book.sheetCount(); ++s) {
        const CellArea a = book.contentArea(s);
        for (int r = a.firstRow; r <= a.lastRow; ++r)
            for (int c = a.firstColumn; c <= a.lastColumn; ++c)
                out << book.value(s, r, c).toText();
    }
    return out;
}

// Reads bytes; true when the reader refused them with its own error.
bool refused(const Bytes& bytes, QStringList* read = nullptr)
{
    try {
        const TXlsWorkbook book = TXlsWorkbook::fromMemory(bytes.data(), bytes.size());
        if (read)
            *read = contents(book);
        return false;
    } catch (const XlsFormatError&) {
        return true;
    }
}

uint32_t get32(const Bytes& b, size_t at)
{
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

void put32(Bytes& b, size_t at, uint32_t v)
{
    std::memcpy(b.data() + at, &v, 4);
}

void put16(Bytes& b, size_t at, uint16_t v)
{
    std::memcpy(b.data() + at, &v, 2);
}

TEST(NativeReaderHostile, TruncatedFilesAreRefusedOrReadWhole)
{
    for (const char* name : {"cells.xls", "biff5_cp1251.xls", "formulas1904.xls", "sst_continue.xls"}) {
        const Bytes whole = load(name);
        QStringList full;
        ASSERT_FALSE(refused(whole, &full)) << name;
        int refusals = 0, cuts = 0;
        for (size_t length = 0; length < whole.size(); length += 97) {
            // A copy of exactly the cut length, so that reading past it is
            // caught by the address sanitizer in instrumented builds.
            const Bytes cut(whole.begin(), whole.begin() + std::ptrdiff_t(length));
            QStringList read;
            ++cuts;
            if (refused(cut, &read))
                ++refusals;
            else
                EXPECT_EQ(read, full) << name << " cut at " << length;
        }
        // Only cuts into trailing sectors the reader does not use may pass.
        EXPECT_GT(refusals, cuts / 2) << name;
    }
}

// The compound document's header and tables, damaged one field at a time.
TEST(NativeReaderHostile, CraftedContainersAreRefused)
{
    const Bytes good = load("sst_continue.xls");  // streams in regular sectors
    const Bytes small = load("formulas1904.xls"); // the workbook in the mini stream
    const uint32_t firstFatSector = get32(good, 76);
    const size_t fatAt = (size_t(firstFatSector) + 1) * 512;
    const uint32_t dirSector = get32(good, 48);
    const size_t dirAt = (size_t(dirSector) + 1) * 512;
    const size_t workbookEntry = dirAt + 128; // the entry after the root
    const uint32_t workbookStart = get32(good, workbookEntry + 116);

    struct Case {
        const char* what;
        const Bytes* base;
        std::function<void(Bytes&)> damage;
    } cases[] = {
        {"bad byte order", &good, [](Bytes& b) { put16(b, 28, 0x1234); }},
        {"sector shift of 30", &good, [](Bytes& b) { put16(b, 30, 30); }},
        {"huge FAT sector count", &good, [](Bytes& b) { put32(b, 44, 0x7FFFFFFF); }},
        {"FAT sector beyond the file", &good, [](Bytes& b) { put32(b, 76, 0x00FFFFFF); }},
        {"DIFAT chain looping onto itself",
         &good,
         [](Bytes& b) {
             put32(b, 44, 200); // more table sectors than the header lists
             put32(b, 68, 0);   // the DIFAT chain starts at sector 0 ...
             put32(b, 512 + 508, 0); // ... whose last entry names sector 0 again
         }},
        {"stream chain looping onto itself",
         &good, [&](Bytes& b) { put32(b, fatAt + 4 * workbookStart, workbookStart); }},
        {"stream chain into free sectors",
         &good, [&](Bytes& b) { put32(b, fatAt + 4 * workbookStart, 0xFFFFFFFF); }},
        {"directory chain looping", &good, [&](Bytes& b) { put32(b, fatAt + 4 * dirSector, dirSector); }},
        {"stream larger than the file", &good, [&](Bytes& b) { put32(b, workbookEntry + 120, 0x7FFFFFF0); }},
        {"directory siblings in a loop, stream not found",
         &good,
         [&](Bytes& b) {
             b[workbookEntry] = 'X'; // rename "Workbook" so the walk never ends by finding it
             put32(b, workbookEntry + 72, 1);
             put32(b, workbookEntry + 68, 1);
         }},
        {"root is no root entry", &good, [&](Bytes& b) { b[dirAt + 66] = 2; }},
        {"mini stream chain looping",
         &small,
         [](Bytes& b) {
             const size_t miniFatAt = (size_t(get32(b, 60)) + 1) * 512;
             put32(b, miniFatAt, 0); // mini sector 0 follows itself
         }},
        {"mini sector beyond the mini stream",
         &small,
         [](Bytes& b) {
             const size_t dir = (size_t(get32(b, 48)) + 1) * 512;
             put32(b, dir + 128 + 116, 100000);
         }},
    };
    for (const Case& c : cases) {
        Bytes b = *c.base;
        c.damage(b);
        EXPECT_TRUE(refused(b)) << c.what;
    }
}

// BIFF records built byte by byte into a bare workbook stream (the reader
// takes a stream without its container, as some old writers left it).
struct Stream {
    Bytes bytes;
    Stream& rec(uint16_t id, const Bytes& body)
    {
        const uint16_t size = uint16_t(body.size());
        bytes.insert(bytes.end(), {uint8_t(id), uint8_t(id >> 8), uint8_t(size), uint8_t(size >> 8)});
        bytes.insert(bytes.end(), body.begin(), body.end());
        return *this;
    }
    Stream& bof(uint16_t kind) { return rec(0x0809, {0x00, 0x06, uint8_t(kind), uint8_t(kind >> 8), 0, 0, 0, 0}); }
    Stream& eof() { return rec(0x000A, {}); }
    Stream& raw(const Bytes& b)
    {
        bytes.insert(bytes.end(), b.begin(), b.end());
        return *this;
    }
    Stream& sheet(uint32_t offset)
    {
        return rec(0x0085, {uint8_t(offset), uint8_t(offset >> 8), uint8_t(offset >> 16), uint8_t(offset >> 24), 0, 0,
                            1, 0, 'S'});
    }
};

TEST(NativeReaderHostile, CraftedRecordsAreRefused)
{
    const Bytes labelSst = {0, 0, 0, 0, 0, 0, 5, 0, 0, 0}; // row 0, col 0, string 5
    struct Case {
        const char* what;
        Stream stream;
    } cases[] = {
        {"no EOF in the globals", Stream().bof(5).rec(0x0042, {0xB0, 0x04})},
        {"record longer than the stream", Stream().bof(5).raw({0x42, 0x00, 100, 0, 0xB0, 0x04})},
        {"sheet offset beyond the stream", Stream().bof(5).sheet(0x7FFFFFFF).eof()},
        {"sheet offset not at a BOF", Stream().bof(5).sheet(12).eof()},
        {"sheet offset at the globals", Stream().bof(5).sheet(0).eof()},
        {"sheet without EOF", Stream().bof(5).sheet(29).eof().bof(0x10)},
        {"string index beyond the table",
         Stream().bof(5).sheet(29).eof().bof(0x10).rec(0x00FD, labelSst).eof()},
        {"string table claiming 4 billion strings, then cut",
         Stream().bof(5).rec(0x00FC, {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 1, 'a'}).eof()},
        {"string whose characters run past its record",
         Stream().bof(5).rec(0x00FC, {1, 0, 0, 0, 1, 0, 0, 0, 200, 0, 1, 'a', 0}).eof()},
        {"two-byte character cut in half at a CONTINUE",
         Stream().bof(5).rec(0x00FC, {1, 0, 0, 0, 1, 0, 0, 0, 2, 0, 1, 'a'}).rec(0x003C, {1, 0, 'b', 0}).eof()},
        {"short NUMBER record", Stream().bof(5).sheet(29).eof().bof(0x10).rec(0x0203, {0, 0, 0}).eof()},
        {"encrypted", Stream().bof(5).rec(0x002F, {0, 0}).eof()},
        {"Excel 4 file", Stream().rec(0x0409, {0, 0, 0x10, 0})},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(refused(c.stream.bytes)) << c.what;

    // A sheet list that names the same records over and over would make the
    // work grow with its square; the reader stops once the records read
    // exceed the stream.
    Stream many;
    many.bof(5);
    const uint32_t sheetAt = 12 + 13 * 4000 + 4; // behind the BOF, the list and the EOF
    for (int i = 0; i < 4000; ++i)
        many.sheet(sheetAt);
    many.eof().bof(0x10);
    for (int i = 0; i < 2000; ++i)
        many.rec(0x0203, Bytes(14, 0));
    many.eof();
    EXPECT_TRUE(refused(many.bytes));
}

// A number in a date style that no calendar can show (found by fuzzing:
// converting it to a date overflowed) stays a number.
TEST(NativeReaderHostile, ImpossibleDatesStayNumbers)
{
    const auto number = [](uint16_t row, double v) {
        Bytes body = {uint8_t(row), 0, 0, 0, 0, 0}; // row, column 0, style 0
        body.resize(14);
        std::memcpy(body.data() + 6, &v, 8);
        return body;
    };
    Stream s;
    s.bof(5).rec(0x00E0, {0, 0, 14, 0, 0, 0}).sheet(12 + 10 + 13 + 4).eof(); // style 0: format 14, a date
    s.bof(0x10).rec(0x0203, number(0, 45322)).rec(0x0203, number(1, -8.2e303)).rec(0x0203, number(2, 3e6)).eof();
    const TXlsWorkbook book = TXlsWorkbook::fromMemory(s.bytes.data(), s.bytes.size());
    EXPECT_EQ(book.value(0, 1, 1).toText(), QStringLiteral("31.01.2024"));
    EXPECT_TRUE(book.value(0, 2, 1).isNumber());
    EXPECT_EQ(book.value(0, 3, 1).toText(), QStringLiteral("3000000"));
}

// Random damage to real files: the reader may refuse or read, never crash.
TEST(NativeReaderHostile, RandomDamageNeverCrashes)
{
    std::mt19937 random(2005);
    for (const char* name : {"cells.xls", "biff5_cp1251.xls", "formulas1904.xls"}) {
        const Bytes whole = load(name);
        for (int round = 0; round < 300; ++round) {
            Bytes b = whole;
            const int flips = 1 + int(random() % 8);
            for (int i = 0; i < flips; ++i)
                b[random() % b.size()] = uint8_t(random());
            refused(b);
        }
    }
}

} // namespace
