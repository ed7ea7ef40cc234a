#include "graphics/Dib.h"

CPixelBufferMMX::~CPixelBufferMMX() = default;
int CPixelBufferMMX::BltKeyed(const CDib*, int, int, const RECT*, const SIZE*, RECT*) { return 0; }
int CPixelBufferMMX::Blt(const CDib*, int, int, const RECT*, const SIZE*, RECT*) { return 0; }
int CPixelBufferMMX::BltAlpha(const CDib*, int, int, const RECT*, const SIZE*, RECT*) { return 0; }
int CPixelBufferMMX::BltBlend(const CDib*, int, int, uint32_t, uint32_t, const RECT*, const SIZE*, RECT*) { return 0; }
int CPixelBufferMMX::BltAlphaBlend(const CDib*, int, int, uint32_t, uint32_t, const RECT*, const SIZE*, RECT*) { return 0; }
