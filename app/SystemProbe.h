// The system-information probe: identifies the processor once, while the
// program's static objects are constructed, and keeps the results.
// Nothing in the game reads them; the pixel buffers make their own
// processor test.
#pragma once

#include <cstdint>
#include <string>

struct CpuInfo {
    bool hasCpuId = false;
    uint32_t maxBasicFunction = 0;
    uint32_t maxExtendedFunction = 0;
    char vendor[13] = {};  // 12 characters
    uint32_t type = 0;
    uint32_t family = 0;
    uint32_t model = 0;
    uint32_t stepping = 0;
    bool fpu = false;
    bool tsc = false;
    bool msr = false;
    bool cmov = false;
    bool mmx = false;
    bool sse = false;
    bool sse2 = false;
    bool sse3 = false;
    bool mmxExt = false;
    bool amd3DNow = false;
    bool amd3DNowExt = false;
    char brand[49] = {};  // 48 characters
    uint32_t clockMhz = 0;  // never measured
};

// Signature of the identification function: eax, ebx, ecx, edx for one
// function number; false when the function is not there.
using CpuIdQuery = bool (*)(uint32_t function, uint32_t regs[4]);

class CSysInfo {
public:
    CSysInfo();  // runs ProbeCpu on the processor
    // Fills the results from the given identification source: first
    // whether there is one at all, then functions 0, 1, 0x80000000 and the
    // extended ones as far as the processor reports them.
    void ProbeCpu(bool hasCpuId, CpuIdQuery query);
    const CpuInfo& Info() const { return info; }

    // The results one by one.
    bool HasCpuId() const { return info.hasCpuId; }
    uint32_t MaxBasicFunction() const { return info.maxBasicFunction; }
    uint32_t MaxExtendedFunction() const { return info.maxExtendedFunction; }
    std::string Vendor() const { return info.vendor; }
    std::string Brand() const { return info.brand; }
    uint32_t Type() const { return info.type; }
    uint32_t Family() const { return info.family; }
    uint32_t Model() const { return info.model; }
    uint32_t Stepping() const { return info.stepping; }
    uint32_t ClockMhz() const { return info.clockMhz; }
    bool HasFpu() const { return info.fpu; }
    bool HasTsc() const { return info.tsc; }
    bool HasMsr() const { return info.msr; }
    bool HasCmov() const { return info.cmov; }
    bool HasMmx() const { return info.mmx; }
    bool HasSse() const { return info.sse; }
    bool HasSse2() const { return info.sse2; }
    bool HasSse3() const { return info.sse3; }
    bool HasMmxExt() const { return info.mmxExt; }
    bool Has3DNow() const { return info.amd3DNow; }
    bool Has3DNowExt() const { return info.amd3DNowExt; }

private:
    CpuInfo info;
};

// The process-wide probe, constructed before the window exists.
extern CSysInfo g_sysInfo;

// The processor report: a multi-line text that starts "VenderID %s" and
// lists the type, family, model and stepping, the brand, the clock, the
// identification's availability, the highest functions and each feature
// flag as a yes/no word.  Nothing in the game shows it.
std::string FormatCpuReport(const CpuInfo& info);

// Appends the text and a line feed to "Debug.Log" in the current
// directory; false when the file cannot be opened.  Nothing in the game
// calls it.
bool AppendDebugLog(const std::string& text);
