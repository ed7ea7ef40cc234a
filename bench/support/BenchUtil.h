// What the picture benchmarks share: the 800x600 screen, the memcpy of one
// screen picture they are measured against, and the loop that reports an
// operation as `vs_memcpy` (its time divided by that memcpy's).
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace bench {

constexpr int SCREEN_W = 800;
constexpr int SCREEN_H = 600;
constexpr size_t SCREEN_BYTES = size_t{SCREEN_W} * SCREEN_H * 4;

using Clock = std::chrono::steady_clock;

// Nanoseconds of one memcpy of a screen picture: the best of several
// batches, with both buffers warm.  Measured once per run.
inline double ScreenMemcpyNanos()
{
    static const double nanos = [] {
        std::vector<uint8_t> from(SCREEN_BYTES, 0x5A), to(SCREEN_BYTES, 0);
        constexpr int BATCHES = 7;
        constexpr int COPIES = 40;
        double best = 1e18;
        for (int b = 0; b < BATCHES; ++b) {
            const auto start = Clock::now();
            for (int i = 0; i < COPIES; ++i) {
                std::memcpy(to.data(), from.data(), SCREEN_BYTES);
                benchmark::ClobberMemory();
            }
            const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count() / COPIES;
            best = std::min(best, ns);
        }
        return best;
    }();
    return nanos;
}

// Runs `fn` once per iteration and reports its time per call against the
// screen memcpy as the counter `vs_memcpy`.
template <class Fn>
void MeasureVsMemcpy(benchmark::State& state, Fn fn)
{
    const double memcpyNs = ScreenMemcpyNanos();
    const auto start = Clock::now();
    for (auto _ : state) {
        fn();
        benchmark::ClobberMemory();
    }
    const double totalNs = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    const double stepNs = totalNs / static_cast<double>(state.iterations());
    state.counters["vs_memcpy"] = stepNs / memcpyNs;
}

}  // namespace bench
