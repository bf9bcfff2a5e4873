#pragma once
// Reading the search replies into the printer grid. The reply log is the text of all
// kept packets, one line each, ended by CR LF; each key found in it fills the next row of
// its own column. Pure code: no widget is touched here.
#include <array>
#include <string_view>
#include <vector>

#include "SysUtils.h"

constexpr int kGridColumns = 8;
constexpr int kPrinterRows = 50;  // grid rows 1 to 50; row 0 is the header

// The printer rows' cells: Cells[row - 1][col] for rows 1 to kPrinterRows.
using PrinterCells = std::array<std::array<String, kGridColumns>, kPrinterRows>;

// The search request broadcast to port 3000.
inline const String SearchRequest = "B[]G";

// The reply text of a packet: its data up to the first zero byte, viewed in place.
std::string_view PrinterReplyText(const Byte* data, int data_size);

// The whole log scanned from its first character, for every key: the plain reading.
PrinterCells ParseReplyLog(const String& log);

struct CellChange {
    int col;
    int row;  // 1 to kPrinterRows
    String text;
};

// The same reading, done as the log grows: each call looks only at what is new, plus
// the few values near the old end that may still grow, so a call costs time in proportion
// to the text added. After every call Cells() equals ParseReplyLog(log).
class ReplyLogParser {
public:
    // Forgets everything read; the cells are all empty again.
    void Clear();
    // `log` is the whole log, which has only grown since the last call (a shorter log
    // is read anew from the start). Returns the cells whose text changed.
    std::vector<CellChange> Update(const String& log);
    const PrinterCells& Cells() const { return cells_; }

private:
    struct OpenValue {
        int key;
        int row;
        size_t start;
    };
    void SetCell(int col, int row, const String& text, std::vector<CellChange>& changes);

    PrinterCells cells_;
    std::array<int, kGridColumns> hits_{};  // hits so far per key
    std::vector<OpenValue> open_;           // values that run to the end of the log
    size_t seen_ = 0;                       // length of the log at the last call
};
