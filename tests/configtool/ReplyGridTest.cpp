// Reading the reply log into printer rows: the plain full scan against hand-made
// expectations, and the incremental reading against the full scan after every line.
#include "ReplyGrid.h"

#include <random>

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

String Log(std::initializer_list<String> lines)
{
    String log;
    for (const String& line : lines) log += line + "\r\n";
    return log;
}

const String kFirst =
    "ID:1;DEVICENAME:POS-80;MAC:001122334455;IP:192.168.123.100;SUBNETWORK:255.255.255.0;"
    "GATEWAY:192.168.123.1;DHCP:OFF;DTIMEOUT:90;";
const String kSecond =
    "ID:2;DEVICENAME:KITCHEN;MAC:A0B1C2D3E4F5;IP:10.77.0.11;SUBNETWORK:255.255.0.0;"
    "GATEWAY:10.77.0.254;DHCP:ON;DTIMEOUT:255;";

using Row = std::array<String, kGridColumns>;

struct ParseCase {
    const char* name;
    String log;
    std::vector<Row> rows;  // rows 1.. that are not all empty; the rest must be empty
};

std::vector<ParseCase> ParseCases()
{
    return {
        {"TwoPrinters", Log({kFirst, kSecond}),
         {{"1", "POS-80", "001122334455;", "192.168.123.100", "255.255.255.0", "192.168.123.1", "OFF", "90"},
          {"2", "KITCHEN", "A0B1C2D3E4F5;", "10.77.0.11", "255.255.0.0", "10.77.0.254", "ON", "255"}}},
        // Each column counts its own hits: the third name lands beside the second printer.
        {"MissingNameBetweenTwo", Log({"ID:1;DEVICENAME:A;IP:1.1.1.1;", "ID:2;IP:2.2.2.2;", "ID:3;DEVICENAME:C;IP:3.3.3.3;"}),
         {{"1", "A", "", "1.1.1.1", "", "", "", ""}, {"2", "C", "", "2.2.2.2", "", "", "", ""}, {"3", "", "", "3.3.3.3", "", "", "", ""}}},
        {"KeyTwiceInOneReply", Log({"IP:1.2.3.4;IP:5.6.7.8;"}),
         {{"", "", "", "1.2.3.4", "", "", "", ""}, {"", "", "", "5.6.7.8", "", "", "", ""}}},
        {"KeysAreCaseSensitive", Log({"ip:1.2.3.4;Mac:001122334455;id:1;"}), {}},
        // No ";" within the length: the value runs on through CR LF into the next line.
        {"ValueWithoutSemicolonRunsOn", Log({"DEVICENAME:ABCDEFGH", "XYZ"}),
         {{"", "ABCDEFGH\r\nXYZ", "", "", "", "", "", ""}}},
        {"MacIsNeverCutAndSkipsOneCharacter", Log({"MAC-00;122334455xyz"}),
         {{"", "", "00;122334455x", "", "", "", "", ""}}},
        {"KeyAtTheVeryStartIsFoundOnce", Log({"DTIMEOUT:7"}), {{"", "", "", "", "", "", "", "7\r\n"}}},
        {"ValueShorterAtTheEndOfTheLog", "GATEWAY:10.0"s, {{"", "", "", "", "", "10.0", "", ""}}},
        {"KeyAtTheEndHasAnEmptyValue", "xxDHCP:"s, {}},
        {"KeyRunningPastTheEndDoesNotMatch", "SUBNETWORK"s, {}},
        {"EmptyLineChangesNothing", Log({"", kFirst, ""}),
         {{"1", "POS-80", "001122334455;", "192.168.123.100", "255.255.255.0", "192.168.123.1", "OFF", "90"}}},
    };
}

TEST(ReplyGrid, FullScanReadsKeysAsSpecified)
{
    for (const ParseCase& c : ParseCases()) {
        SCOPED_TRACE(c.name);
        const PrinterCells cells = ParseReplyLog(c.log);
        for (int r = 1; r <= kPrinterRows; ++r) {
            const Row expected = r <= static_cast<int>(c.rows.size()) ? c.rows[r - 1] : Row{};
            EXPECT_EQ(cells[r - 1], expected) << "row " << r;
        }
    }
}

TEST(ReplyGrid, OnlyFiftyRowsAreShown)
{
    String log;
    for (int i = 1; i <= 60; ++i) log += "ID:" + IntToStr(i) + ";IP:10.0.0." + IntToStr(i) + ";\r\n";
    const PrinterCells cells = ParseReplyLog(log);
    EXPECT_EQ(cells[49][0], "50");
    EXPECT_EQ(cells[49][3], "10.0.0.50");

    ReplyLogParser parser;
    parser.Update(log);
    EXPECT_EQ(parser.Cells(), cells);
}

TEST(ReplyGrid, ReplyTextEndsAtTheFirstZeroByte)
{
    const String data = "IP:1.2.3.4;\0DEVICENAME:X;"s;
    const auto* bytes = reinterpret_cast<const Byte*>(data.data());
    EXPECT_EQ(PrinterReplyText(bytes, static_cast<int>(data.size())), "IP:1.2.3.4;");
    EXPECT_EQ(PrinterReplyText(bytes, 5), "IP:1.");
    EXPECT_EQ(PrinterReplyText(reinterpret_cast<const Byte*>("\0IP:"), 4), "");
    EXPECT_EQ(PrinterReplyText(nullptr, 0), "");
}

// A line from pieces that tend to land keys near line ends, values without ";", repeated
// and missing keys, and keys that straddle the end of the log.
String RandomLine(std::mt19937& random)
{
    static const std::vector<String> pieces = {
        "ID:", "ID:1;", "DEVICENAME:", "DEVICENAME:POS-80;", "DEVICENAME:ABCDEFGHIJKLMNOP", "MAC", "MAC:",
        "MAC:001122334455;", "IP:", "IP:192.168.123.100;", "IP:10.0", "SUBNETWORK:255.255.255.0;",
        "SUBNETWORK:", "GATEWAY:192.168.123.1;", "GATEWAY:1", "DHCP:OFF;", "DHCP:", "DTIMEOUT:90;",
        "DTIMEOUT:", "DTIMEOUT:1", ";", "x", "I", "D", "IP", "DEVICE", "NAME:", "SUBNET", "WORK:", "GATE",
        "WAY:", "DH", "CP:", "DTIME", "OUT:", "M", "AC", "\r", "\n", "  ", "ip:", "0123456789",
    };
    std::uniform_int_distribution<size_t> count(0, 8);
    std::uniform_int_distribution<size_t> pick(0, pieces.size() - 1);
    String line;
    for (size_t n = count(random); n > 0; --n) line += pieces[pick(random)];
    return line;
}

TEST(ReplyGrid, IncrementalReadingEqualsTheFullScanAfterEveryLine)
{
    std::mt19937 random(20261231);
    for (int logIndex = 0; logIndex < 200; ++logIndex) {
        SCOPED_TRACE("log " + std::to_string(logIndex));
        ReplyLogParser parser;
        PrinterCells widget;  // what the grid shows when only the reported changes are written
        String log;
        const int lines = std::uniform_int_distribution<int>(1, 120)(random);
        for (int i = 0; i < lines; ++i) {
            log += RandomLine(random) + "\r\n";
            for (const CellChange& change : parser.Update(log)) {
                String& cell = widget[change.row - 1][change.col];
                ASSERT_NE(cell, change.text) << "a change that changes nothing";
                cell = change.text;
            }
            const PrinterCells expected = ParseReplyLog(log);
            ASSERT_EQ(parser.Cells(), expected) << "after line " << i << " of\n" << log;
            ASSERT_EQ(widget, expected);
        }
    }
}

// The first reading of the log, kept here only as the reference for the key search: every
// key compared at every position of the log.
PrinterCells ParseComparingEveryPosition(const String& log)
{
    struct Key {
        String text;
        size_t skip, length;
        bool cut;
    };
    const Key keys[kGridColumns] = {{"ID:", 0, 0, false},        {"DEVICENAME:", 0, 13, true}, {"MAC", 1, 13, false},
                                    {"IP:", 0, 15, true},        {"SUBNETWORK:", 0, 15, true}, {"GATEWAY:", 0, 15, true},
                                    {"DHCP:", 0, 8, true},       {"DTIMEOUT:", 0, 3, true}};
    PrinterCells cells;
    for (int k = 0; k < kGridColumns; ++k) {
        const Key& key = keys[k];
        int row = 1;
        for (size_t p = 0; p < log.size(); ++p) {
            if (p + key.text.size() > log.size() || log.compare(p, key.text.size(), key.text) != 0) continue;
            if (row <= kPrinterRows) {
                const size_t start = p + key.text.size() + key.skip;
                String value = k == 0 ? IntToStr(row) : start < log.size() ? log.substr(start, key.length) : String();
                if (key.cut && value.find(';') != String::npos) value.resize(value.find(';'));
                cells[row - 1][k] = value;
            }
            ++row;
        }
    }
    return cells;
}

TEST(ReplyGrid, KeySearchGivesTheCellsOfTheComparisonAtEveryPosition)
{
    for (const ParseCase& c : ParseCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParseReplyLog(c.log), ParseComparingEveryPosition(c.log));
    }
    // Keys that overlap themselves and each other, and keys cut off by the end of the log.
    for (const String& log : {"ID:ID:ID:"s, "MACMACMAC"s, "DHCP:DHCP:;"s, "IIP:IP:"s, "DTIMEOUT:DTIMEOUT"s, "ID"s, ""s})
        EXPECT_EQ(ParseReplyLog(log), ParseComparingEveryPosition(log)) << log;

    std::mt19937 random(13);
    for (int logIndex = 0; logIndex < 300; ++logIndex) {
        String log;
        const int lines = std::uniform_int_distribution<int>(1, 80)(random);
        for (int i = 0; i < lines; ++i) log += RandomLine(random) + (i % 3 == 2 ? "" : "\r\n");
        ASSERT_EQ(ParseReplyLog(log), ParseComparingEveryPosition(log)) << log;
    }
}

TEST(ReplyGrid, ClearStartsAFreshSearch)
{
    ReplyLogParser parser;
    parser.Update(Log({kFirst, kSecond}));
    parser.Clear();
    EXPECT_EQ(parser.Cells(), PrinterCells());
    const std::vector<CellChange> changes = parser.Update(Log({kSecond}));
    EXPECT_EQ(parser.Cells(), ParseReplyLog(Log({kSecond})));
    EXPECT_EQ(changes.size(), 8u);
}

TEST(ReplyGrid, AShorterLogIsReadAnew)
{
    ReplyLogParser parser;
    PrinterCells widget;
    auto apply = [&](const String& log) {
        for (const CellChange& change : parser.Update(log)) widget[change.row - 1][change.col] = change.text;
    };
    apply(Log({kFirst, kSecond}));
    apply(Log({kSecond}));
    EXPECT_EQ(parser.Cells(), ParseReplyLog(Log({kSecond})));
    EXPECT_EQ(widget, parser.Cells());
}

}  // namespace
