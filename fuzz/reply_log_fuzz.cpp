// The reply log read as it grows. The input's bytes up to each "\n" are one packet's data.
// Every 64th packet and after the last one, the incremental reading equals the full scan,
// and so does the grid that its cell changes, written one by one, give. A full scan after
// every packet would make the target quadratic in its lines.
#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "ReplyGrid.h"

namespace {

constexpr int kPacketsBetweenChecks = 64;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ReplyLogParser parser;
    PrinterCells shown;
    String log;
    size_t start = 0;
    for (int packet = 1; start <= size; ++packet) {
        size_t end = start;
        while (end < size && data[end] != '\n') ++end;
        log.append(PrinterReplyText(data + start, static_cast<int>(end - start))).append("\r\n");
        for (const CellChange& change : parser.Update(log)) {
            FUZZ_CHECK(change.row >= 1 && change.row <= kPrinterRows && change.col >= 0 && change.col < kGridColumns);
            shown[change.row - 1][change.col] = change.text;
        }
        start = end + 1;
        if (packet % kPacketsBetweenChecks == 0 || start > size) {
            const PrinterCells expected = ParseReplyLog(log);
            FUZZ_CHECK(parser.Cells() == expected);
            FUZZ_CHECK(shown == expected);
        }
    }
    return 0;
}
