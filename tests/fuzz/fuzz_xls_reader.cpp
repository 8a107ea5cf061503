// libFuzzer entry for the native reader (.xls, .xlsx, .ods chosen by the
// content): any bytes must end in a workbook or a reader error, never in a
// crash, a hang or unbounded memory.
#include "spreadsheet/native/xlsformaterror.h"
#include "spreadsheet/native/xlsworkbook.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        const nolt::TXlsWorkbook book = nolt::TXlsWorkbook::fromMemory(data, size);
        // Touch the values of each sheet's first rows and columns so that
        // lookups and text conversion run too (a bounded number per input).
        for (int s = 0; s < book.sheetCount() && s < 16; ++s) {
            const nolt::CellArea a = book.contentArea(s);
            for (int r = a.firstRow; r <= a.lastRow && r < a.firstRow + 64; ++r)
                for (int c = a.firstColumn; c <= a.lastColumn && c < a.firstColumn + 16; ++c)
                    (void)book.value(s, r, c).toText();
        }
    } catch (const nolt::XlsFormatError&) {
    }
    return 0;
}
