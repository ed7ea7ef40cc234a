// Unpacking throughput of each stage (and of the whole chain) on a 1 MB
// entry, in MB/s of output, beside zlib's inflate of the same data in the
// same run.  "vs_zlib" is the stage's rate divided by inflate's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <random>

#include "resource/PackStages.h"
#include "tools/fixtures/StageEncoders.h"

#if __has_include(<zlib.h>)
#include <zlib.h>
// Switches on the inflate baseline. Without the header the stage benchmarks still build and report
// MB/s and ratio, but not vs_zlib.
#define VN_HAVE_ZLIB 1
#endif

namespace {

constexpr size_t ENTRY_SIZE = 1 << 20;

// Script-like text: words, names and line breaks from a small vocabulary.
const ByteVector& EntryData() {
    static const ByteVector data = [] {
        static const char* words[] = {"the ",  "quiet ", "river ", "runs ",   "under ", "a ",     "pale ",
                                      "moon",  ". ",     "she ",   "said ",   "\"",     "yes",    ", ",
                                      "and ",  "then ",  "night ", "fell",    "\r\n",   "#w0#",   "light "};
        // The fixed seed and the plain modulo give the same text in every run, so rates and ratios
        // can be compared between runs.
        std::mt19937 rng(2024);
        ByteVector out;
        while (out.size() < ENTRY_SIZE) {
            const char* w = words[rng() % (sizeof words / sizeof *words)];
            out.insert(out.end(), w, w + std::strlen(w));
        }
        // The last word may overshoot the size by up to five bytes, as the longest words have six;
        // the cut makes the entry exactly 1,048,576 bytes.
        out.resize(ENTRY_SIZE);
        return out;
    }();
    return data;
}

using Clock = std::chrono::steady_clock;

#ifdef VN_HAVE_ZLIB
const ByteVector& ZlibStream() {
    static const ByteVector stream = [] {
        const ByteVector& data = EntryData();
        // compress2 takes length as the room available and leaves the real size in it, hence the
        // worst-case buffer first and the trim afterwards.
        uLongf length = compressBound(static_cast<uLong>(data.size()));
        ByteVector out(length);
        compress2(out.data(), &length, data.data(), static_cast<uLong>(data.size()), 6);
        out.resize(length);
        return out;
    }();
    return stream;
}

// The caller must size out to ENTRY_SIZE beforehand, because its size is passed as the room for
// the output. A stream that unpacks to any other length counts as a failure.
bool Inflate(ByteVector& out) {
    uLongf length = static_cast<uLongf>(out.size());
    const ByteVector& stream = ZlibStream();
    return uncompress(out.data(), &length, stream.data(), static_cast<uLong>(stream.size())) == Z_OK &&
           length == ENTRY_SIZE;
}

// Inflate's rate in bytes per second, measured once per run.
double ZlibRate() {
    static const double rate = [] {
        ByteVector out(ENTRY_SIZE);
        // An untimed round first: it builds the compressed stream and touches the buffer, so
        // neither is counted in the rate.
        Inflate(out);
        int rounds = 0;
        auto start = Clock::now();
        double seconds = 0;
        do {
            Inflate(out);
            ++rounds;
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
        } while (seconds < 0.25);
        // Divides by the time really taken, not by the 0.25 s target. 100 rounds in 0.25 s would
        // give 419,430,400 bytes per second.
        return rounds * static_cast<double>(ENTRY_SIZE) / seconds;
    }();
    return rate;
}
#endif

// MB/s is divided by the library's own timer, while vs_zlib uses the caller's steady-clock
// seconds, the same clock as ZlibRate. Ten entries in 0.05 s against an inflate rate of 419.4 MB/s
// give 0.5.
void Report(benchmark::State& state, double seconds) {
    double bytes = static_cast<double>(state.iterations()) * ENTRY_SIZE;
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    state.counters["MB/s"] = benchmark::Counter(bytes / 1e6, benchmark::Counter::kIsRate);
#ifdef VN_HAVE_ZLIB
    state.counters["vs_zlib"] = (bytes / seconds) / ZlibRate();
#else
    (void)seconds;
#endif
}

void BenchStages(benchmark::State& state, uint32_t flags) {
    const ByteVector stored = EncodeStages(flags, EntryData());
    PackBlock check;
    AllocatePackBlock(&check, static_cast<uint32_t>(stored.size()));
    std::memcpy(check.bytes.get(), stored.data(), stored.size());
    // Proves the round trip once before timing, so a stage that fails or yields wrong bytes
    // reports an error instead of a rate.
    if (UnpackStages(flags, &check) != STAGE_OK || check.length != ENTRY_SIZE ||
        std::memcmp(check.bytes.get(), EntryData().data(), ENTRY_SIZE) != 0) {
        state.SkipWithError("round trip failed");
        return;
    }
    // Packed size over unpacked size: 262,144 stored bytes would give 0.25, and lower means
    // smaller.
    state.counters["ratio"] = static_cast<double>(stored.size()) / ENTRY_SIZE;
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // UnpackStages leaves its output in the block it was given, so every iteration needs a
        // fresh copy of the packed bytes, made while the timer is paused.
        PackBlock block;
        AllocatePackBlock(&block, static_cast<uint32_t>(stored.size()));
        std::memcpy(block.bytes.get(), stored.data(), stored.size());
        state.ResumeTiming();
        // This stopwatch covers the unpacking alone. The library's timer also sees the block being
        // destroyed at the end of the iteration.
        auto start = Clock::now();
        benchmark::DoNotOptimize(UnpackStages(flags, &block));
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        benchmark::DoNotOptimize(block.bytes.get());
    }
    Report(state, seconds);
}

#ifdef VN_HAVE_ZLIB
void BM_ZlibInflate(benchmark::State& state) {
    ByteVector out(ENTRY_SIZE);
    // Asking for the size here also builds the stream before the loop, which keeps the compression
    // out of the timing.
    state.counters["ratio"] = static_cast<double>(ZlibStream().size()) / ENTRY_SIZE;
    double seconds = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        if (!Inflate(out)) state.SkipWithError("inflate failed");
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    Report(state, seconds);
}
BENCHMARK(BM_ZlibInflate)->Unit(benchmark::kMillisecond);
#endif

void BM_Scrambled(benchmark::State& state) { BenchStages(state, PACK_SCRAMBLED); }
void BM_Recency(benchmark::State& state) { BenchStages(state, PACK_RECENCY); }
void BM_Range(benchmark::State& state) { BenchStages(state, PACK_RANGE); }
void BM_Lzss(benchmark::State& state) { BenchStages(state, PACK_LZSS); }
void BM_Bwt(benchmark::State& state) { BenchStages(state, PACK_BWT); }
// Three stages undone in one call; the rate still counts only the final output bytes, once per
// entry.
void BM_LzssBwtScrambled(benchmark::State& state) { BenchStages(state, PACK_SCRAMBLED | PACK_LZSS | PACK_BWT); }

BENCHMARK(BM_Scrambled)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Recency)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Range)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lzss)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bwt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LzssBwtScrambled)->Unit(benchmark::kMillisecond);

}  // namespace
