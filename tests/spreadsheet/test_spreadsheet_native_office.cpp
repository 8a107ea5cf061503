// The native reader on Office Open XML (.xlsx) and OpenDocument (.ods)
// workbooks written by LibreOffice: rich text in the shared strings, merged
// and covered cells, rows and columns the writer repeated, the format chosen
// by the content whatever the extension, and hostile packages (cut short, a
// zip bomb, cells beyond the grid, declared entities, a hundred million
// repeated cells) ending in the open error, never in a crash or a runaway allocation.
#include "spreadsheet/native/xlsformaterror.h"
#include "spreadsheet/native/xlsworkbook.h"
#include "spreadsheet/spreadsheet.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

using namespace nolt;

namespace {

QString fixture(const char* name)
{
    return QStringLiteral(NOLT_FIXTURES_DIR "/") + QString::fromUtf8(name);
}

QString u(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

class OfficeReader : public ::testing::Test {
protected:
    void SetUp() override
    {
        reader = CreateSpreadsheet(ReaderKind::Native);
        reader->StartReader();
    }
    void TearDown() override { reader->StopReader(); }

    QString text(const char* address) { return reader->RangeValue(u(address)).toText(); }

    std::unique_ptr<TSpreadsheet> reader;
};

TEST_F(OfficeReader, SharedStringsWithRichTextAndMergedCells)
{
    reader->OpenWorkbook(fixture("richtext.xlsx"));
    reader->SelectSheet(u("текст")); // names compared without regard to case
    EXPECT_EQ(text("A1"), u("Общо за отчета"));
    EXPECT_EQ(text("A2"), u("обикновен"));
    EXPECT_EQ(text("A3"), u("Общо за отчета"));
    // B5:C6 merged: the value in its first cell, the covered ones empty.
    EXPECT_EQ(text("B5"), u("12.5"));
    for (const char* covered : {"C5", "B6", "C6"})
        EXPECT_TRUE(reader->RangeValue(u(covered)).isEmpty()) << covered;
    EXPECT_EQ(text("D5"), u("след"));
}

TEST_F(OfficeReader, RepeatedRowsAndColumnsAndCoveredCells)
{
    reader->OpenWorkbook(fixture("repeated.ods"));
    reader->SelectSheet(u("Повторени"));
    for (int r = 2; r <= 4; ++r) {
        for (int c = 2; c <= 5; ++c)
            EXPECT_EQ(reader->CellValue(r, c).toText(), u("7")) << r << "," << c;
        EXPECT_EQ(reader->CellValue(r, 6).toText(), u("x")) << r;
        EXPECT_TRUE(reader->CellValue(r, 1).isEmpty()) << r;
        EXPECT_TRUE(reader->CellValue(r, 7).isEmpty()) << r;
    }
    EXPECT_EQ(text("A6"), u("обединени"));
    EXPECT_TRUE(reader->RangeValue(u("B6")).isEmpty());
    EXPECT_TRUE(reader->RangeValue(u("C6")).isEmpty());
    EXPECT_EQ(text("A8"), u("1"));
    EXPECT_EQ(text("A1000"), u("2"));
    EXPECT_TRUE(reader->RangeValue(u("A999")).isEmpty());
    EXPECT_EQ(reader->ContentArea(), (CellArea{2, 1, 1000, 6}));
}

// The format comes from the bytes: each workbook under each other name.
TEST_F(OfficeReader, FormatChosenByContentNotByName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        const char* source;
        const char* as;
    } cases[] = {{"cells.xlsx", "renamed.xls"}, {"cells.ods", "renamed.xlsx"}, {"cells.xls", "renamed.ods"},
                 {"cells.xlsx", "no-extension"}};
    for (const auto& c : cases) {
        const QString path = dir.filePath(u(c.as));
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(fixture(c.source), path));
        reader->OpenWorkbook(path);
        reader->SelectSheet(u("Текстове"));
        EXPECT_EQ(text("A2"), u("Ёж и ѝ; „кавички“")) << c.source << " as " << c.as;
        reader->SelectSheet(u("Дати"));
        EXPECT_EQ(text("A4"), u("29.02.2024 13:45:00")) << c.source << " as " << c.as;
    }
}

TEST_F(OfficeReader, HostilePackagesGiveTheOpenError)
{
    const QString prefix = u("Възникна грешка при отваряне на файл: ");
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"hostile/truncated.xlsx", "повреден"},
        {"hostile/bomb.xlsx", "твърде голям"},
        {"hostile/hugedim.xlsx", "повреден"},
        {"hostile/entities.xlsx", "DOCTYPE"},
        {"hostile/huge.ods", "твърде голям"},
        {"hostile/notbook.zip", "не е работна книга"},
    };
    for (const auto& c : cases) {
        const QString path = fixture(c.name);
        try {
            reader->OpenWorkbook(path);
            ADD_FAILURE() << "opened " << c.name;
        } catch (const SpreadsheetError& e) {
            EXPECT_TRUE(e.text().startsWith(prefix + path + QLatin1Char('\n'))) << e.what();
            EXPECT_TRUE(e.text().contains(u(c.reason))) << c.name << ": " << e.what();
        }
        EXPECT_THROW(reader->CellValue(1, 1), SpreadsheetError);
    }
}

using Bytes = std::vector<uint8_t>;

Bytes load(const char* name)
{
    QFile f(fixture(name));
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
        for (int r = a.firstRow; r <= a.lastRow && r < a.firstRow + 2000; ++r)
            for (int c = a.firstColumn; c <= a.lastColumn && c < a.firstColumn + 50; ++c)
                out << book.value(s, r, c).toText();
    }
    return out;
}

// Reads bytes; true when the reader refused them with its own error.
bool refused(const Bytes& bytes, QStringList* read = nullptr)
{
    try {
        const TXlsWorkbook book = TXlsWorkbook::fromMemory(bytes.data(), bytes.size());
        const QStringList values = contents(book);
        if (read)
            *read = values;
        return false;
    } catch (const XlsFormatError&) {
        return true;
    }
}

// A package cut short is refused, unless the cut only lost parts the reader
// does not use: then it reads in full, never in part. Random damage may be
// refused or read, never crash.
TEST(OfficeReaderHostile, CutAndDamagedPackages)
{
    std::mt19937 random(2026);
    for (const char* name : {"cells.xlsx", "cells.ods", "richtext.xlsx", "repeated.ods"}) {
        const Bytes whole = load(name);
        QStringList full;
        ASSERT_FALSE(refused(whole, &full)) << name;
        int refusals = 0, cuts = 0;
        for (size_t length = 0; length < whole.size(); length += 211) {
            QStringList read;
            ++cuts;
            if (refused(Bytes(whole.begin(), whole.begin() + std::ptrdiff_t(length)), &read))
                ++refusals;
            else
                EXPECT_EQ(read, full) << name << " cut at " << length;
        }
        EXPECT_GT(refusals, cuts / 2) << name;
        for (int round = 0; round < 200; ++round) {
            Bytes b = whole;
            const int flips = 1 + int(random() % 8);
            for (int i = 0; i < flips; ++i)
                b[random() % b.size()] = uint8_t(random());
            refused(b);
        }
    }
}

} // namespace
