// The blend library: stateless operations on picture rectangles that the
// blits do not cover (additive light, multiplication, dimming and smooth
// stretches for zooms).  One instance, g_blender, is created and deleted by
// the scenario object.
//
// Coordinates and sizes are taken as signed 16-bit values, levels as
// unsigned 16-bit values.  Every operation returns false when its level is
// 0 (nothing drawn; DimRect has no such case) and true after drawing.  The
// unstretched operations clip to both pictures; the stretched ones clip
// their destination to the 800x600 screen area and to the destination.
#pragma once

#include <cstdint>

class CDib;

class CBlender {
public:
    CBlender() = default;
    ~CBlender() = default;

    // D_c := min(255, D_c + level*S_c/256); the alpha bytes of D and S := 0.
    // Level 256 and more: CDib::CopyRect.
    bool AddRect(CDib* dst, int dx, int dy, CDib* src, int sx, int sy, int w, int h, int level);
    // D_c := level*(S_c*D_c/256)/256 + (255 - level)*D_c/256; alpha kept.
    // Level 256 and more: CDib::CopyRect.
    bool MultiplyRect(CDib* dst, int dx, int dy, const CDib* src, int sx, int sy, int w, int h, int level);
    // Where the source alpha A is not 0: D_c := min(255, D_c +
    // level*(S_c*A/256)/256), alpha of D := 0.
    bool AddAlphaRect(CDib* dst, int dx, int dy, const CDib* src, int sx, int sy, int w, int h, int level);
    // Nearest-neighbour stretch, D_c := min(255, D_c + S_c); the alpha bytes
    // of D and of the sampled S := 0.
    bool StretchAddRect(CDib* dst, int dx, int dy, int dw, int dh, CDib* src, int sx, int sy, int sw, int sh,
                        int level);
    // Nearest-neighbour stretch of AddAlphaRect.
    bool StretchAddAlphaRect(CDib* dst, int dx, int dy, int dw, int dh, const CDib* src, int sx, int sy, int sw,
                             int sh, int level);
    // All four bytes: D := level*S/256 (low 8 bits kept), so 256 copies and
    // 0 gives 0.  Returns true.
    bool DimRect(CDib* dst, int dx, int dy, const CDib* src, int sx, int sy, int w, int h, int level);
    // Bilinear stretch; B, G, R := the interpolated value, alpha kept.
    bool StretchSmoothRect(CDib* dst, int dx, int dy, int dw, int dh, const CDib* src, int sx, int sy, int sw,
                           int sh, int level);
    // Bilinear stretch blended: D_c := (D_c*(255 - level) + level*V_c)/256,
    // alpha of D := 0.
    bool StretchSmoothBlendRect(CDib* dst, int dx, int dy, int dw, int dh, const CDib* src, int sx, int sy,
                                int sw, int sh, int level);
};

extern CBlender* g_blender;
