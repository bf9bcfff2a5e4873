#include "ReplyGrid.h"

#include <algorithm>
#include <string_view>

namespace {

struct ReplyKey {
    const char* text;
    size_t length;
    size_t skip;      // characters between the key and its value
    size_t valueLength;
    bool cut;         // the value ends before its first ";"
};

// In column order; "ID:" has no value, its column shows the hit's number.
constexpr ReplyKey kKeys[kGridColumns] = {
    {"ID:", 3, 0, 0, false},
    {"DEVICENAME:", 11, 0, 13, true},
    {"MAC", 3, 1, 13, false},
    {"IP:", 3, 0, 15, true},
    {"SUBNETWORK:", 11, 0, 15, true},
    {"GATEWAY:", 8, 0, 15, true},
    {"DHCP:", 5, 0, 8, true},
    {"DTIMEOUT:", 9, 0, 3, true},
};

// The first hit of the key at or after `from`, or npos. Every position where the key
// stands is a hit, overlapping ones included.
size_t FindKey(const String& log, size_t from, const ReplyKey& key)
{
    return std::string_view(log).find(key.text, from, key.length);
}

size_t ValueStart(size_t p, const ReplyKey& key) { return p + key.length + key.skip; }

String ValueAt(const String& log, size_t start, const ReplyKey& key)
{
    if (start >= log.size()) return String();
    String value = log.substr(start, key.valueLength);
    if (key.cut) {
        const size_t end = value.find(';');
        if (end != String::npos) value.resize(end);
    }
    return value;
}

// A value is final once the log holds all its characters or its ";".
bool ValueFinal(const String& log, size_t start, const ReplyKey& key)
{
    if (key.valueLength == 0 || start + key.valueLength <= log.size()) return true;
    return key.cut && start < log.size() && log.find(';', start) != String::npos;
}

String CellText(const String& log, int keyIndex, int row, size_t start)
{
    return keyIndex == 0 ? IntToStr(row) : ValueAt(log, start, kKeys[keyIndex]);
}

}  // namespace

std::string_view PrinterReplyText(const Byte* data, int data_size)
{
    if (!data || data_size <= 0) return {};
    const auto* begin = reinterpret_cast<const char*>(data);
    return {begin, std::find(begin, begin + data_size, '\0')};
}

PrinterCells ParseReplyLog(const String& log)
{
    PrinterCells cells;
    for (int k = 0; k < kGridColumns; ++k) {
        const ReplyKey& key = kKeys[k];
        int row = 1;
        for (size_t p = FindKey(log, 0, key); p != String::npos; p = FindKey(log, p + 1, key)) {
            if (row <= kPrinterRows) cells[row - 1][k] = CellText(log, k, row, ValueStart(p, key));
            ++row;
        }
    }
    return cells;
}

void ReplyLogParser::Clear()
{
    cells_ = PrinterCells();
    hits_.fill(0);
    open_.clear();
    seen_ = 0;
}

void ReplyLogParser::SetCell(int col, int row, const String& text, std::vector<CellChange>& changes)
{
    String& cell = cells_[row - 1][col];
    if (cell == text) return;
    cell = text;
    changes.push_back({col, row, text});
}

std::vector<CellChange> ReplyLogParser::Update(const String& log)
{
    std::vector<CellChange> changes;
    if (log.size() < seen_) {
        // The log was replaced: read it anew, emptying the cells that it no longer fills.
        const PrinterCells fresh = ParseReplyLog(log);
        hits_.fill(0);
        open_.clear();
        seen_ = 0;
        for (int r = 1; r <= kPrinterRows; ++r)
            for (int c = 0; c < kGridColumns; ++c)
                if (fresh[r - 1][c].empty()) SetCell(c, r, String(), changes);
    }

    // Values that reached the old end may have grown.
    std::erase_if(open_, [&](const OpenValue& v) {
        const ReplyKey& key = kKeys[v.key];
        SetCell(v.key, v.row, ValueAt(log, v.start, key), changes);
        return ValueFinal(log, v.start, key);
    });

    // New hits: every key that ends in the new text, also one that began before it.
    for (int k = 0; k < kGridColumns; ++k) {
        const ReplyKey& key = kKeys[k];
        const size_t from = seen_ >= key.length ? seen_ - key.length + 1 : 0;
        for (size_t p = FindKey(log, from, key); p != String::npos; p = FindKey(log, p + 1, key)) {
            const int row = ++hits_[k];
            if (row > kPrinterRows) continue;
            const size_t start = ValueStart(p, key);
            SetCell(k, row, CellText(log, k, row, start), changes);
            if (!ValueFinal(log, start, key)) open_.push_back({k, row, start});
        }
    }
    seen_ = log.size();
    return changes;
}
