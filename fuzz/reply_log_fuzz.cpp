// The reply log read as it grows. The input's bytes up to each "\n" are one packet's data.
// Checked after every packet: the incremental reading equals the full scan, and the cell
// changes it reports, written one by one, give the same grid.
#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "ReplyGrid.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ReplyLogParser parser;
    PrinterCells shown;
    String log;
    size_t start = 0;
    while (start <= size) {
        size_t end = start;
        while (end < size && data[end] != '\n') ++end;
        log += PrinterReplyText(data + start, static_cast<int>(end - start)) + "\r\n";
        for (const CellChange& change : parser.Update(log)) {
            FUZZ_CHECK(change.row >= 1 && change.row <= kPrinterRows && change.col >= 0 && change.col < kGridColumns);
            shown[change.row - 1][change.col] = change.text;
        }
        const PrinterCells expected = ParseReplyLog(log);
        FUZZ_CHECK(parser.Cells() == expected);
        FUZZ_CHECK(shown == expected);
        start = end + 1;
    }
    return 0;
}
