#include "graphics/BmpReader.h"
#include "graphics/PixelBuffer.h"

int CPixelBuffer::LoadDib(CPackedDib* block, int)
{
    if (block == nullptr) {
        return LOADDIB_NULL;
    }
    delete block;
    return LOADDIB_BAD_DEPTH;
}
