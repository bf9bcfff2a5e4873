// Reading hexadecimal text back into bytes, the step every stored text goes through.
#include <benchmark/benchmark.h>

#include "HexText.h"

static void BM_HexTextToStr(benchmark::State& state)
{
    String bytes;
    for (int i = 0; i < state.range(0); ++i) bytes += static_cast<char>(i * 37);
    const String hex = StrToHexText(bytes);
    for (auto _ : state) {
        String decoded = HexTextToStr(hex);
        benchmark::DoNotOptimize(decoded);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(hex.size()));
}
BENCHMARK(BM_HexTextToStr)->Arg(16)->Arg(256)->Arg(4096);
