// Placeholder: these routines draw nothing until their family is written.
#include "graphics/effects/Effects.h"

VN_EFFECT_ROUTINE(DrawJitterIn) {
    (void)dst; (void)newPic; (void)oldPic; (void)x; (void)y; (void)sx; (void)sy; (void)w; (void)h; (void)progress; (void)flag;
    return 0;
}
VN_EFFECT_ROUTINE(DrawJitterOut) {
    (void)dst; (void)newPic; (void)oldPic; (void)x; (void)y; (void)sx; (void)sy; (void)w; (void)h; (void)progress; (void)flag;
    return 0;
}
VN_EFFECT_ROUTINE(DrawPixelate) {
    (void)dst; (void)newPic; (void)oldPic; (void)x; (void)y; (void)sx; (void)sy; (void)w; (void)h; (void)progress; (void)flag;
    return 0;
}
VN_EFFECT_ROUTINE(DrawDepixelate) {
    (void)dst; (void)newPic; (void)oldPic; (void)x; (void)y; (void)sx; (void)sy; (void)w; (void)h; (void)progress; (void)flag;
    return 0;
}
VN_EFFECT_ROUTINE(DrawWave) {
    (void)dst; (void)newPic; (void)oldPic; (void)x; (void)y; (void)sx; (void)sy; (void)w; (void)h; (void)progress; (void)flag;
    return 0;
}
VN_EFFECT_ROUTINE(DrawWaveInverted) {
    (void)dst; (void)newPic; (void)oldPic; (void)x; (void)y; (void)sx; (void)sy; (void)w; (void)h; (void)progress; (void)flag;
    return 0;
}
VN_EFFECT_ROUTINE(DrawWaveCrossFade) {
    (void)dst; (void)newPic; (void)oldPic; (void)x; (void)y; (void)sx; (void)sy; (void)w; (void)h; (void)progress; (void)flag;
    return 0;
}
VN_EFFECT_ROUTINE(DrawWaveWipe) {
    (void)dst; (void)newPic; (void)oldPic; (void)x; (void)y; (void)sx; (void)sy; (void)w; (void)h; (void)progress; (void)flag;
    return 0;
}
VN_EFFECT_ROUTINE(DrawZoomIn) {
    (void)dst; (void)newPic; (void)oldPic; (void)x; (void)y; (void)sx; (void)sy; (void)w; (void)h; (void)progress; (void)flag;
    return 0;
}
VN_EFFECT_ROUTINE(DrawZoomInFade) {
    (void)dst; (void)newPic; (void)oldPic; (void)x; (void)y; (void)sx; (void)sy; (void)w; (void)h; (void)progress; (void)flag;
    return 0;
}
VN_EFFECT_ROUTINE(DrawZoomOut) {
    (void)dst; (void)newPic; (void)oldPic; (void)x; (void)y; (void)sx; (void)sy; (void)w; (void)h; (void)progress; (void)flag;
    return 0;
}
