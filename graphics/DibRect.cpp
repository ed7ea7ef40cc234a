#include "graphics/Dib.h"

bool CDib::CopyRect(CDib*, int, int, const CDib*, int, int, int, int) { return true; }
bool CDib::CopyRectTo(CDib*, int, int, int, int, int, int) const { return true; }
bool CDib::StretchRect(CDib*, int, int, int, int, const CDib*, int, int, int, int) { return true; }
bool CDib::AlphaRect(CDib*, int, int, const CDib*, int, int, int, int) { return true; }
bool CDib::AlphaBlendRect(CDib*, int, int, const CDib*, int, int, int, int, int) { return true; }
bool CDib::StretchAlphaBlendRect(CDib*, int, int, int, int, const CDib*, int, int, int, int, int) { return true; }
bool CDib::CrossFadeRect(const CDib*, int, int, const CDib*, int, int, int, int, int, int) { return true; }
bool CDib::BlendRect(CDib*, int, int, const CDib*, const CDib*, int, int, int, int, int) { return true; }
bool CDib::StretchBlendRect(CDib*, int, int, int, int, const CDib*, const CDib*, int, int, int, int, int) { return true; }
bool CDib::InvertRect(CDib*, int, int, CDib*, int, int, int, int) { return true; }
bool CDib::CopyRectSetAlpha(CDib*, int, int, const CDib*, int, int, int, int, int) { return true; }
bool CDib::NullFilterRect(CDib*, int, int, const CDib*, int, int, int, int) { return true; }
