// The registration parser on one core: lines per second over a mix of valid and rejected lines.
#include "cameras/core/Registration.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Builds 1024 lines once. Each is copied at g_nRegistrationLineLength characters into a
// zero-filled buffer, so any text past that length is dropped.
std::vector<std::array<char, g_nRegistrationBufferSize>> lines(bool bValidOnly)
{
    std::vector<std::array<char, g_nRegistrationBufferSize>> result;
    for (int i = 0; i < 1024; ++i) {
        char text[g_nRegistrationBufferSize];
        std::snprintf(text, sizeof text, "Pexu 2 0000060 Tvx1 %c REG%d %08X,%02d.%02d.%02d,%02d:%02d:%02d,%02d,%02d.",
                      char(33 + i % 90), i % 2, unsigned(i * 2654435761u), 1 + i % 28, 1 + i % 12, i % 100, i % 24,
                      i % 60, (i * 7) % 60, i % 16, i % 100);
        std::array<char, g_nRegistrationBufferSize> line{};
        std::memcpy(line.data(), text, g_nRegistrationLineLength);
        // Every fourth line gets a '#' at an index from 35 to 56: i = 3 puts it at 38, i = 7 at
        // 42.
        if (!bValidOnly && i % 4 == 3)
            line[size_t(35 + i % 22)] = '#'; // rejected at a separator, or a digit read as 0
        result.push_back(line);
    }
    return result;
}

void parse(benchmark::State& state, bool bValidOnly)
{
    const auto input = lines(bValidOnly);
    C_Registration registration;
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ParseRegistration(input[i].data(), registration));
        benchmark::ClobberMemory();
        // The mask cycles through all 1024 lines: after 1023 it comes back to 0.
        i = (i + 1) & 1023;
    }
    // One item per iteration, so the report reads as lines per second.
    state.SetItemsProcessed(state.iterations());
}

void BM_ParseValidLines(benchmark::State& state)
{
    parse(state, true);
}
void BM_ParseMixedLines(benchmark::State& state)
{
    parse(state, false);
}

// Makes a new record in each iteration, so its construction is timed too; parse reuses one.
void BM_ParseFreshRecord(benchmark::State& state)
{
    const auto input = lines(true);
    size_t i = 0;
    for (auto _ : state) {
        C_Registration registration;
        benchmark::DoNotOptimize(ParseRegistration(input[i].data(), registration));
        i = (i + 1) & 1023;
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_ParseValidLines);
BENCHMARK(BM_ParseMixedLines);
BENCHMARK(BM_ParseFreshRecord);

} // namespace

BENCHMARK_MAIN();
