// The search's packet handler without its widgets: filter, log line, grid reading. With
// 100 to 100,000 lines already in the log, the incremental reading's cost per packet
// must stay flat; the full rescan is measured beside it for comparison.
#include <benchmark/benchmark.h>

#include "PacketFilter.h"
#include "ReplyGrid.h"

namespace {

// Mostly other traffic of the computer, now and then a printer's answer.
String PacketText(int i)
{
    if (i % 40 == 0)
        return "ID:" + IntToStr(i / 40) + ";DEVICENAME:POS-80;MAC:0011223344" + IntToStr(10 + i % 90) +
               ";IP:192.168.123." + IntToStr(i % 250) +
               ";SUBNETWORK:255.255.255.0;GATEWAY:192.168.123.1;DHCP:OFF;DTIMEOUT:90;";
    return "GET /status?id=" + IntToStr(i) + " HTTP/1.1 Host: 10.0.0." + IntToStr(i % 250) +
           " User-Agent: probe Accept: */* MACHINE:IPC-" + IntToStr(i % 7) + ";";
}

const FilterControls kControls{"include", "Sourse port", "3000"};
const String kFilterText = "includeSourse port3000";

struct Search {
    String log;
    ReplyLogParser parser;

    void Handle(const String& packet)
    {
        const PacketFields fields{"UDP", "192.168.123.100", "192.168.123.10", "3000", "51000",
                                  reinterpret_cast<const Byte*>(packet.data()), static_cast<int>(packet.size())};
        if (PacketFilteredBy(kFilterText, kControls, fields)) return;
        log.append(PrinterReplyText(fields.data, fields.data_size)).append("\r\n");
        benchmark::DoNotOptimize(parser.Update(log));
    }
};

void BM_PacketHandlerIncremental(benchmark::State& state)
{
    const int lines = static_cast<int>(state.range(0));
    Search start;
    for (int i = 0; i < lines; ++i) start.Handle(PacketText(i));
    Search search = start;
    int added = 0;
    for (auto _ : state) {
        search.Handle(PacketText(lines + added));
        // Every 100 packets the log goes back to its size, so each size is measured as named.
        if (++added == 100) {
            state.PauseTiming();
            search = start;
            added = 0;
            state.ResumeTiming();
        }
    }
    state.SetLabel(IntToStr(lines) + " lines in the log");
}
BENCHMARK(BM_PacketHandlerIncremental)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000);

// The plain reading: every kept packet rescans the whole log.
void BM_PacketHandlerFullRescan(benchmark::State& state)
{
    const int lines = static_cast<int>(state.range(0));
    String log;
    for (int i = 0; i < lines; ++i) log += PacketText(i) + "\r\n";
    const String packet = PacketText(lines);
    for (auto _ : state) {
        String grown = log;
        grown += packet + "\r\n";
        benchmark::DoNotOptimize(ParseReplyLog(grown));
    }
    state.SetLabel(IntToStr(lines) + " lines in the log");
}
BENCHMARK(BM_PacketHandlerFullRescan)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
