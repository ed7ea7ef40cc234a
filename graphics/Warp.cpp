#include "graphics/Dib.h"
#include "graphics/WarpMap.h"

int CPixelBuffer::WarpQuad(const CDib*, const POINT*, const POINT*, const RECT*, int, int, uint32_t, uint32_t) { return 0; }
int CPixelBuffer::WarpKeyed(const CDib*, const POINT*, const POINT*, const RECT*, int) { return 0; }
int CPixelBuffer::WarpRectToQuadKeyed(const CDib*, const RECT*, const POINT*, const RECT*) { return 0; }
int CPixelBuffer::WarpQuadToRectKeyed(const CDib*, const POINT*, const RECT*, const RECT*) { return 0; }
int CPixelBuffer::Warp(const CDib*, const POINT*, const POINT*, const RECT*, int) { return 0; }
int CPixelBuffer::WarpRectToQuad(const CDib*, const RECT*, const POINT*, const RECT*) { return 0; }
int CPixelBuffer::WarpQuadToRect(const CDib*, const POINT*, const RECT*, const RECT*) { return 0; }
int CPixelBuffer::WarpBlendKeyed(const CDib*, const POINT*, const POINT*, uint32_t, uint32_t, const RECT*, int) { return 0; }
int CPixelBuffer::WarpRectToQuadBlendKeyed(const CDib*, const RECT*, const POINT*, uint32_t, uint32_t, const RECT*) { return 0; }
int CPixelBuffer::WarpQuadToRectBlendKeyed(const CDib*, const POINT*, const RECT*, uint32_t, uint32_t, const RECT*) { return 0; }
int CPixelBuffer::WarpBlend(const CDib*, const POINT*, const POINT*, uint32_t, uint32_t, const RECT*, int) { return 0; }
int CPixelBuffer::WarpRectToQuadBlend(const CDib*, const RECT*, const POINT*, uint32_t, uint32_t, const RECT*) { return 0; }
int CPixelBuffer::WarpQuadToRectBlend(const CDib*, const POINT*, const RECT*, uint32_t, uint32_t, const RECT*) { return 0; }
int CPixelBuffer::RotateKeyed(const CDib*, const RECT*, int, int, int, int, int, const RECT*) { return 0; }
int CPixelBuffer::Rotate(const CDib*, const RECT*, int, int, int, int, int, const RECT*) { return 0; }
int CPixelBuffer::RotateBlendKeyed(const CDib*, const RECT*, int, int, int, uint32_t, uint32_t, int, int, const RECT*) { return 0; }
int CPixelBuffer::RotateBlend(const CDib*, const RECT*, int, int, int, uint32_t, uint32_t, int, int, const RECT*) { return 0; }
int CPixelBuffer::BltWarpMap(const CDib*, const CWarpMap*, int, int, const RECT*, RECT*) { return 0; }
int CalcRotatedQuad(const CDib*, const RECT*, int, int, int, int, int, POINT*) { return 1; }
