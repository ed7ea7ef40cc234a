// The system-information probe over a scripted identification source and
// the real processor, and the two worker thread classes.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>
#include <vector>

#include "app/SystemProbe.h"
#include "app/WorkerThread.h"

namespace {

// Registers per function: eax, ebx, ecx, edx.
std::map<uint32_t, std::vector<uint32_t>> g_cpu;

// A function absent from g_cpu gives four zeros and false. An entry that is present must hold four
// values, since they are indexed without a check.
bool FakeQuery(uint32_t function, uint32_t regs[4])
{
    auto found = g_cpu.find(function);
    for (int i = 0; i < 4; ++i) regs[i] = found == g_cpu.end() ? 0 : found->second[i];
    return found != g_cpu.end();
}

// Copies the bytes in memory order, so text split into registers this way comes back unchanged
// when the probe stores the registers as bytes.
uint32_t Word(const char* four)
{
    uint32_t w;
    std::memcpy(&w, four, 4);
    return w;
}

TEST(ProbeTest, WithoutIdentificationEverythingStaysZero)
{
    CSysInfo probe;
    // g_cpu is not set here and may hold another test's entries, but the expected results do not
    // depend on them.
    probe.ProbeCpu(false, &FakeQuery);
    EXPECT_FALSE(probe.HasCpuId());
    EXPECT_EQ(probe.Vendor(), "");
    EXPECT_EQ(probe.MaxBasicFunction(), 0u);
}

TEST(ProbeTest, HighestBasicFunctionZeroStopsAfterTheVendor)
{
    // The vendor text is read in the order ebx, edx, ecx, which is why "ntel" stands before
    // "ineI". Function 1 is filled with a family of 6 and all edx flags set, so the zero family
    // and missing MMX below show that it was not used.
    g_cpu = {{0, {0, Word("Genu"), Word("ntel"), Word("ineI")}}, {1, {0x6F2, 0, 1, ~0u}}};
    CSysInfo probe;
    probe.ProbeCpu(true, &FakeQuery);
    EXPECT_TRUE(probe.HasCpuId());
    EXPECT_EQ(probe.Vendor(), "GenuineIntel");
    EXPECT_EQ(probe.Family(), 0u);
    EXPECT_FALSE(probe.HasMmx());
}

TEST(ProbeTest, ReadsVersionFeaturesExtendedFlagsAndBrand)
{
    // The brand is 48 bytes, sixteen from each of the functions 0x80000002 to 0x80000004; the 49th
    // is the terminator.
    const char brand[49] = "Test Processor 3000 @ 1.00GHz                   ";
    uint32_t b[12];
    std::memcpy(b, brand, 48);
    g_cpu = {
        {0, {1, Word("Auth"), Word("cAMD"), Word("enti")}},
        // stepping 3, model 0xA, family 6, type 2
        {1, {0x26A3, 0, 1u, (1u << 0) | (1u << 4) | (1u << 15) | (1u << 23) | (1u << 26)}},
        {0x80000000u, {0x80000004u, 0, 0, 0}},
        {0x80000001u, {0, 0, 0, (1u << 22) | (1u << 31)}},
        {0x80000002u, {b[0], b[1], b[2], b[3]}},
        {0x80000003u, {b[4], b[5], b[6], b[7]}},
        {0x80000004u, {b[8], b[9], b[10], b[11]}},
    };
    CSysInfo probe;
    probe.ProbeCpu(true, &FakeQuery);
    EXPECT_EQ(probe.Vendor(), "AuthenticAMD");
    EXPECT_EQ(probe.Stepping(), 3u);
    EXPECT_EQ(probe.Model(), 0xAu);
    EXPECT_EQ(probe.Family(), 6u);
    EXPECT_EQ(probe.Type(), 2u);
    EXPECT_TRUE(probe.HasFpu());
    EXPECT_TRUE(probe.HasTsc());
    // Bit 5 of edx is left clear in function 1, as is bit 25 for SSE. Neighbouring flags are set,
    // so a wrong bit number would show.
    EXPECT_FALSE(probe.HasMsr());
    EXPECT_TRUE(probe.HasCmov());
    EXPECT_TRUE(probe.HasMmx());
    EXPECT_FALSE(probe.HasSse());
    EXPECT_TRUE(probe.HasSse2());
    EXPECT_TRUE(probe.HasSse3());
    EXPECT_TRUE(probe.HasMmxExt());
    EXPECT_TRUE(probe.Has3DNow());
    EXPECT_FALSE(probe.Has3DNowExt());
    EXPECT_EQ(probe.MaxExtendedFunction(), 0x80000004u);
    // The padding spaces are part of the expected text: the brand is not trimmed.
    EXPECT_EQ(probe.Brand(), std::string(brand, 48));
    // The speed named in the brand text is not turned into a clock value.
    EXPECT_EQ(probe.ClockMhz(), 0u);
}

TEST(ProbeTest, ReportListsEveryResult)
{
    // 0x0663 splits into family 6, model 6 and stepping 3. Only bit 23, MMX, is set in edx.
    g_cpu = {{0, {1, Word("Genu"), Word("ntel"), Word("ineI")}}, {1, {0x0663, 0, 0, 1u << 23}}};
    CSysInfo probe;
    probe.ProbeCpu(true, &FakeQuery);
    const std::string report = FormatCpuReport(probe.Info());
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // report begins with the vendor line.
    EXPECT_EQ(report.rfind("VenderID GenuineIntel\n", 0), 0u) << report;
    EXPECT_NE(report.find("FamilyID 6 ModelID 6 SteppingID 3"), std::string::npos) << report;
    EXPECT_NE(report.find("MMX yes\n"), std::string::npos);
    EXPECT_NE(report.find("SSE2 no\n"), std::string::npos);
    EXPECT_NE(report.find("Clock 0 MHz"), std::string::npos);
}

TEST(ProbeTest, LogWriterAppendsLines)
{
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vn-probe-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path previous = std::filesystem::current_path();
    // The log writer takes no path and its file is looked for in the current directory, so the
    // test moves into a folder of its own, named by process id to keep parallel runs apart.
    std::filesystem::current_path(dir);
    EXPECT_TRUE(AppendDebugLog("one"));
    EXPECT_TRUE(AppendDebugLog("two"));
    std::ifstream in("Debug.Log", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "one\ntwo\n");
    // The old directory comes back before the folder is removed, so later tests do not run from a
    // deleted one.
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(dir);
}

TEST(ProbeTest, BrandNeedsFunction80000004)
{
    // The highest extended function is 0x80000001, so its flags count but the "XXXX" one function
    // further must be ignored.
    g_cpu = {
        {0, {1, Word("Auth"), Word("cAMD"), Word("enti")}},
        {1, {0, 0, 0, 0}},
        {0x80000000u, {0x80000001u, 0, 0, 0}},
        {0x80000001u, {0, 0, 0, 1u << 30}},
        {0x80000002u, {Word("XXXX"), 0, 0, 0}},
    };
    CSysInfo probe;
    probe.ProbeCpu(true, &FakeQuery);
    EXPECT_TRUE(probe.Has3DNowExt());
    EXPECT_EQ(probe.Brand(), "");
}

TEST(ProbeTest, StaticProbeRanOnThisProcessor)
{
#if defined(__x86_64__)
    // The test makes no probe call itself; it reads what g_sysInfo already holds. A vendor is
    // three registers of four bytes, hence 12.
    EXPECT_TRUE(g_sysInfo.HasCpuId());
    EXPECT_EQ(g_sysInfo.Vendor().size(), 12u);
    EXPECT_TRUE(g_sysInfo.HasSse2());  // every 64-bit x86 processor has it
#endif
    EXPECT_EQ(g_sysInfo.ClockMhz(), 0u);
}

class CountingThread : public CThread {
public:
    // Joins here because Run uses this class's members, which are gone by the time the base
    // destructor runs.
    ~CountingThread() override { Join(); }
    void Run() override
    {
        while (IsActive()) {
            ++loops;
            std::this_thread::yield();
        }
        // A plain bool is enough, as the test reads it after Join; loops is atomic because it is
        // read while the thread runs.
        ranInline = std::this_thread::get_id() == creator;
    }
    std::atomic<int> loops{0};
    std::thread::id creator = std::this_thread::get_id();
    bool ranInline = false;
};

TEST(WorkerThreadTest, StartRunsUntilJoin)
{
    CountingThread t;
    // Start returns false on success. Join returns false when it waited for a thread and true when
    // there was none.
    EXPECT_FALSE(t.Start());
    while (t.loops == 0) std::this_thread::yield();
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.Join());
    EXPECT_FALSE(t.IsRunning());
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(t.ranInline);
    EXPECT_TRUE(t.Join());  // nothing left to wait for
    // A second start after the join works again.
    EXPECT_FALSE(t.Start());
    EXPECT_FALSE(t.Join());
}

class OnceThread : public CThread {
public:
    void Run() override { ++runs; }
    int runs = 0;
};

TEST(WorkerThreadTest, RunInlineRunsOnTheCaller)
{
    OnceThread t;
    t.RunInline();
    EXPECT_EQ(t.runs, 1);
    EXPECT_FALSE(t.IsRunning());
    EXPECT_TRUE(t.IsActive());  // nothing asked it to stop
    EXPECT_TRUE(t.AlwaysTrue(0));
}

class Recorder : public CJobTarget {
public:
    bool Load(const std::string& name, intptr_t param) override
    {
        // Load runs on the job thread while the test polls Count, so both take the lock.
        std::lock_guard<std::mutex> lock(m);
        seen.push_back(name + ":" + std::to_string(param));
        return true;
    }
    size_t Count()
    {
        std::lock_guard<std::mutex> lock(m);
        return seen.size();
    }
    std::mutex m;
    std::vector<std::string> seen;
};

TEST(WorkerThreadTest, JobsRunInOrderOnTheJobThread)
{
    // Declared outside the block so that it outlives the job thread, whose jobs hold a pointer to
    // it.
    Recorder target;
    {
        CJobThread jobs;
        for (int i = 0; i < 50; ++i) jobs.Post({&target, "job", i});
        // With the deadline, a lost job ends in a failed size check instead of an endless wait.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (target.Count() < 50 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
        EXPECT_NE(jobs.ThreadId(), std::this_thread::get_id());
    }
    ASSERT_EQ(target.seen.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(target.seen[i], "job:" + std::to_string(i));
}

TEST(WorkerThreadTest, StopBeforeTheLoopStartsStillEnds)
{
    // Whether Stop comes before the thread reaches its loop depends on timing, so it is tried 20
    // times. A thread that missed the stop would show as a hang when jobs is destroyed.
    for (int i = 0; i < 20; ++i) {
        CJobThread jobs;
        jobs.Stop();
    }
    SUCCEED();
}

}  // namespace
