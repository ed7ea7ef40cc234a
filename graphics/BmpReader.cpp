#include "graphics/BmpReader.h"

size_t CPackedDib::RowBytes() const { return 0; }
bool CPackedDib::IsValid() const { return false; }
bool IsSupportedBmpDepth(int) { return false; }
CPackedDib* ReadBmpBytes(const uint8_t*, size_t, int*) { return nullptr; }
