/*
 * Reads the processor's identification registers into one record and turns such a record into
 * text. The global object fills its record in its constructor with the platform's own query, while
 * a caller of the probe can hand in another query function and get the same decoding. The report
 * formatter depends only on the record passed to it, and the log writer only on its text and the
 * current directory.
 */
#include "app/SystemProbe.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/Cpu.h"
#include "platform/File.h"

namespace {

bool QueryProcessor(uint32_t function, uint32_t regs[4])
{
    return platform::CpuId(function, &regs[0], &regs[1], &regs[2], &regs[3]);
}

bool Bit(uint32_t word, int bit) { return ((word >> bit) & 1u) != 0; }

void CopyRegisters(char* out, const uint32_t* words, int count)
{
    // Bytes go out in host order, so on a little-endian machine 0x64636261 becomes "abcd". No
    // terminator is written.
    for (int i = 0; i < count; ++i) std::memcpy(out + 4 * i, &words[i], 4);
}

constexpr uint32_t EXTENDED_BASE = 0x80000000u;

}  // namespace

CSysInfo g_sysInfo;

CSysInfo::CSysInfo() { ProbeCpu(platform::HasCpuId(), &QueryProcessor); }

void CSysInfo::ProbeCpu(bool hasCpuId, CpuIdQuery query)
{
    // Clearing first keeps a repeated probe free of old results and supplies the zero byte that
    // ends the vendor and brand texts.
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
    // For example, 0x6F6 gives stepping 6, model 15, family 6 and type 0.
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
    // The brand needs all three functions from base + 2 to base + 4, each giving 16 of its 48
    // characters.
    if (info.maxExtendedFunction >= EXTENDED_BASE + 4) {
        for (uint32_t k = 0; k < 3; ++k) {
            query(EXTENDED_BASE + 2 + k, e);
            CopyRegisters(info.brand + 16 * k, e, 4);
        }
    }
    // The clock speed is left at 0: its timed measurement never runs.
}

namespace {

const char* YesNo(bool on) { return on ? "yes" : "no"; }

void AppendLine(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void AppendLine(std::string& out, const char* format, ...)
{
    // Longer lines are cut to 159 characters; the line feed is added afterwards, so it survives
    // the cut.
    char line[160];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    out += line;
    out += '\n';
}

}  // namespace

std::string FormatCpuReport(const CpuInfo& info)
{
    std::string out;
    AppendLine(out, "VenderID %s", info.vendor);
    AppendLine(out, "TypeID %u FamilyID %u ModelID %u SteppingID %u", info.type, info.family, info.model,
               info.stepping);
    AppendLine(out, "BrandName %s", info.brand);
    AppendLine(out, "Clock %u MHz", info.clockMhz);
    AppendLine(out, "CPUID %s", YesNo(info.hasCpuId));
    AppendLine(out, "MaxFunction %#x MaxExtFunction %#x", info.maxBasicFunction, info.maxExtendedFunction);
    const struct {
        const char* name;
        bool on;
    } flags[] = {
        {"FPU", info.fpu}, {"TSC", info.tsc}, {"MSR", info.msr}, {"CMOV", info.cmov},
        {"MMX", info.mmx}, {"SSE", info.sse}, {"SSE2", info.sse2}, {"SSE3", info.sse3},
        {"MMX Ext", info.mmxExt}, {"3DNow!", info.amd3DNow}, {"3DNow! Ext", info.amd3DNowExt},
    };
    for (const auto& flag : flags) AppendLine(out, "%s %s", flag.name, YesNo(flag.on));
    return out;
}

bool AppendDebugLog(const std::string& text)
{
    const std::string path = platform::ToHostPath(platform::GetCurrentDir() + "\\Debug.Log");
    FILE* file = path.empty() ? nullptr : std::fopen(path.c_str(), "ab");
    if (!file) return false;
    std::fputs(text.c_str(), file);
    std::fputc('\n', file);
    // Buffered text may reach the disk only at the close, so a failed close also counts as
    // failure.
    return std::fclose(file) == 0;
}
