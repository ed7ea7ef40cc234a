#include "graphics/WarpMap.h"

void CWarpMap::Resize(int, int) {}
void CWarpMap::Clear() {}
void CWarpMap::GetSize(int* w, int* h) const { *w = width; *h = height; }
void BuildLensWarp(CWarpMap*, int, int, double) {}
void BuildTwirlWarp(CWarpMap*, int, int, double) {}
void BuildVortexWarp(CWarpMap*, int, int, double) {}
