// Placeholder: these routines draw nothing until their family is written.
#include "graphics/effects/Effects.h"

VN_EFFECT_ROUTINE(DrawVortexZoom) {
    (void)dst; (void)newPic; (void)oldPic; (void)x; (void)y; (void)sx; (void)sy; (void)w; (void)h; (void)progress; (void)flag;
    return 0;
}
VN_EFFECT_ROUTINE(DrawVortexCrossFade) {
    (void)dst; (void)newPic; (void)oldPic; (void)x; (void)y; (void)sx; (void)sy; (void)w; (void)h; (void)progress; (void)flag;
    return 0;
}
VN_EFFECT_ROUTINE(DrawVortexFadeIn) {
    (void)dst; (void)newPic; (void)oldPic; (void)x; (void)y; (void)sx; (void)sy; (void)w; (void)h; (void)progress; (void)flag;
    return 0;
}
VN_EFFECT_ROUTINE(DrawScatterIn) {
    (void)dst; (void)newPic; (void)oldPic; (void)x; (void)y; (void)sx; (void)sy; (void)w; (void)h; (void)progress; (void)flag;
    return 0;
}
VN_EFFECT_ROUTINE(DrawScatterOut) {
    (void)dst; (void)newPic; (void)oldPic; (void)x; (void)y; (void)sx; (void)sy; (void)w; (void)h; (void)progress; (void)flag;
    return 0;
}
VN_EFFECT_ROUTINE(DrawSpiralIn) {
    (void)dst; (void)newPic; (void)oldPic; (void)x; (void)y; (void)sx; (void)sy; (void)w; (void)h; (void)progress; (void)flag;
    return 0;
}
VN_EFFECT_ROUTINE(DrawRipple) {
    (void)dst; (void)newPic; (void)oldPic; (void)x; (void)y; (void)sx; (void)sy; (void)w; (void)h; (void)progress; (void)flag;
    return 0;
}
