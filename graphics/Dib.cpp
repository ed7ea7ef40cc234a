#include "graphics/Dib.h"

#include <memory>

#include "graphics/BmpReader.h"
#include "platform/Cpu.h"
#include "platform/File.h"
#include "resource/Folders.h"
#include "resource/MemFile.h"

CDib* cdib[CDIB_COUNT] = {};
int g_cpuLevel = 0;

namespace {

// Longest path the loader builds from the current directory and a name,
// counted without the host folders of the game (LengthBelowHost): the
// limit is on the names the game gives, wherever it is installed.
constexpr size_t BMP_PATH_MAX = 260;

int ProbeCpuLevel()
{
    if (!platform::HasCpuId()) {
        return CPU_NO_CPUID;
    }
    uint32_t eax = 0, ebx = 0, ecx = 0, edx = 0;
    platform::CpuId(1, &eax, &ebx, &ecx, &edx);
    if ((edx & platform::CPUID_EDX_MMX) == 0) {
        return CPU_NO_MMX;
    }
    return (edx & platform::CPUID_EDX_CMOV) != 0 ? CPU_MMX_CMOV : CPU_MMX;
}

}  // namespace

int GetCpuLevel()
{
    if (g_cpuLevel == 0) {
        g_cpuLevel = ProbeCpuLevel();
    }
    return g_cpuLevel;
}

CDib::CDib()
{
    if (GetCpuLevel() >= CPU_MMX) {
        buffer = new CPixelBufferMMX();
    } else {
        buffer = new CPixelBufferC();
    }
}

CDib::~CDib() { delete buffer; }

int CDib::Load(const std::string& name, int /*ignored*/)
{
    CPackedDib* block = ReadBmpFile(name);
    if (block != nullptr && LoadDib(block, 0) == LOADDIB_OK) {
        state = DIB_STATE_LOADED;
        return 0;
    }
    state = DIB_STATE_FAILED;
    return 1;
}

CPackedDib* CDib::ReadBmpFile(const std::string& name)
{
    if (name.size() < 2) {
        return nullptr;
    }
    // A name with a drive is a path; any other lies under the current
    // directory (so "bmp\mask01.bmp" is found beside the game).
    std::string path;
    if (name[1] == ':') {
        path = name;
    } else {
        path = platform::GetCurrentDir();
        path += '\\';
        path += name;
    }
    if (LengthBelowHost(path) > BMP_PATH_MAX) {
        return nullptr;
    }
    CMemFile file;
    if (file.Open(path) != MEMFILE_OK) {
        return nullptr;
    }
    int depth = -1;
    CPackedDib* block = ReadBmpBytes(file.GetData(), file.GetSize(), &depth);
    if (depth >= 0) {
        bitDepth = depth;
    }
    file.Close();
    return block;
}

int CDib::LoadDib(CPackedDib* block, int ignored) { return buffer->LoadDib(block, ignored); }

bool CDib::LoadFile(void* /*window*/, const char* name)
{
    if (name == nullptr) {
        state = DIB_STATE_FAILED;
        return false;
    }
    return Load(name, 0) == 0;
}

bool CDib::Create(void* /*window*/, int w, int h, int /*bitsPerPixel*/)
{
    buffer->Create(w & 0xFFFF, h & 0xFFFF);
    buffer->SetColorKeyRGB(0, 255, 0);
    return true;
}

bool CDib::FillRect(int x, int y, int w, int h, uint32_t color)
{
    RECT r = RectOfSize(x, y, w, h);
    return buffer->Fill(color, &r) == 0;
}
