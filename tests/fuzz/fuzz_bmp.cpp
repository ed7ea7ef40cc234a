// Fuzzes the BMP loader over a byte buffer: parsing into a packed picture
// and its conversion into either pixel buffer.
#include <cstddef>
#include <cstdint>

#include "graphics/BmpReader.h"
#include "graphics/Dib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    int depth = -1;
    CPackedDib* block = ReadBmpBytes(data, size, &depth);
    g_cpuLevel = size % 2 == 0 ? CPU_MMX_CMOV : CPU_NO_MMX;
    CDib dib;
    dib.Create(nullptr, 3, 2, 32);
    const int result = dib.LoadDib(block, 0);
    if (result == LOADDIB_OK && dib.GetWidth() > 0) {
        // Touch the last pixel of every row.
        volatile uint32_t sum = 0;
        for (int y = 0; y < dib.GetHeight(); ++y) {
            sum = sum + dib.GetPixel(dib.GetWidth() - 1, y);
        }
    }
    return 0;
}
