#include "graphics/Dib.h"

CPixelBufferC::~CPixelBufferC() = default;
int CPixelBufferC::BltKeyed(const CDib*, int, int, const RECT*, const SIZE*, RECT*) { return 0; }
int CPixelBufferC::Blt(const CDib*, int, int, const RECT*, const SIZE*, RECT*) { return 0; }
int CPixelBufferC::BltAlpha(const CDib*, int, int, const RECT*, const SIZE*, RECT*) { return 0; }
int CPixelBufferC::BltBlend(const CDib*, int, int, uint32_t, uint32_t, const RECT*, const SIZE*, RECT*) { return 0; }
int CPixelBufferC::BltAlphaBlend(const CDib*, int, int, uint32_t, uint32_t, const RECT*, const SIZE*, RECT*) { return 0; }
