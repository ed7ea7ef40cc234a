#include "graphics/Blender.h"

#include "graphics/Dib.h"

CBlender* g_blender = nullptr;

bool CBlender::AddRect(CDib*, int, int, CDib*, int, int, int, int, int) { return false; }
bool CBlender::MultiplyRect(CDib*, int, int, const CDib*, int, int, int, int, int) { return false; }
bool CBlender::AddAlphaRect(CDib*, int, int, const CDib*, int, int, int, int, int) { return false; }
bool CBlender::StretchAddRect(CDib*, int, int, int, int, CDib*, int, int, int, int, int) { return false; }
bool CBlender::StretchAddAlphaRect(CDib*, int, int, int, int, const CDib*, int, int, int, int, int) { return false; }
bool CBlender::DimRect(CDib*, int, int, const CDib*, int, int, int, int, int) { return true; }
bool CBlender::StretchSmoothRect(CDib*, int, int, int, int, const CDib*, int, int, int, int, int) { return false; }
bool CBlender::StretchSmoothBlendRect(CDib*, int, int, int, int, const CDib*, int, int, int, int, int)
{
    return false;
}
