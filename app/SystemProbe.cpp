#include "app/SystemProbe.h"

#include <cstring>

#include "platform/Cpu.h"

namespace {

bool QueryProcessor(uint32_t function, uint32_t regs[4])
{
    return platform::CpuId(function, &regs[0], &regs[1], &regs[2], &regs[3]);
}

bool Bit(uint32_t word, int bit) { return ((word >> bit) & 1u) != 0; }

void CopyRegisters(char* out, const uint32_t* words, int count)
{
    for (int i = 0; i < count; ++i) std::memcpy(out + 4 * i, &words[i], 4);
}

constexpr uint32_t EXTENDED_BASE = 0x80000000u;

}  // namespace

CSysInfo g_sysInfo;

CSysInfo::CSysInfo() { ProbeCpu(platform::HasCpuId(), &QueryProcessor); }

void CSysInfo::ProbeCpu(bool hasCpuId, CpuIdQuery query)
{
    info = CpuInfo{};
    if (!hasCpuId) return;
    info.hasCpuId = true;
    uint32_t r[4] = {};
    query(0, r);
    info.maxBasicFunction = r[0];
    const uint32_t vendorWords[3] = {r[1], r[3], r[2]};  // EBX, EDX, ECX
    CopyRegisters(info.vendor, vendorWords, 3);
    if (info.maxBasicFunction == 0) return;

    query(1, r);
    info.stepping = r[0] & 0xF;
    info.model = (r[0] >> 4) & 0xF;
    info.family = (r[0] >> 8) & 0xF;
    info.type = (r[0] >> 12) & 0x3;
    info.fpu = Bit(r[3], 0);
    info.tsc = Bit(r[3], 4);
    info.msr = Bit(r[3], 5);
    info.cmov = Bit(r[3], 15);
    info.mmx = Bit(r[3], 23);
    info.sse = Bit(r[3], 25);
    info.sse2 = Bit(r[3], 26);
    info.sse3 = Bit(r[2], 0);

    uint32_t e[4] = {};
    query(EXTENDED_BASE, e);
    info.maxExtendedFunction = e[0];
    if (info.maxExtendedFunction > EXTENDED_BASE) {
        query(EXTENDED_BASE + 1, e);
        info.mmxExt = Bit(e[3], 22);
        info.amd3DNowExt = Bit(e[3], 30);
        info.amd3DNow = Bit(e[3], 31);
    }
    if (info.maxExtendedFunction >= EXTENDED_BASE + 4) {
        for (uint32_t k = 0; k < 3; ++k) {
            query(EXTENDED_BASE + 2 + k, e);
            CopyRegisters(info.brand + 16 * k, e, 4);
        }
    }
    // The clock speed is left at 0: its timed measurement never runs.
}
