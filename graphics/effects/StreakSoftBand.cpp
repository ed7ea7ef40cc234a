// Placeholder: these routines draw nothing until their family is written.
#include "graphics/effects/Effects.h"

VN_EFFECT_ROUTINE(DrawStreaksLeft) {
    (void)dst; (void)newPic; (void)oldPic; (void)x; (void)y; (void)sx; (void)sy; (void)w; (void)h; (void)progress; (void)flag;
    return 0;
}
VN_EFFECT_ROUTINE(DrawStreaksTop) {
    (void)dst; (void)newPic; (void)oldPic; (void)x; (void)y; (void)sx; (void)sy; (void)w; (void)h; (void)progress; (void)flag;
    return 0;
}
VN_EFFECT_ROUTINE(DrawStreaksRight) {
    (void)dst; (void)newPic; (void)oldPic; (void)x; (void)y; (void)sx; (void)sy; (void)w; (void)h; (void)progress; (void)flag;
    return 0;
}
VN_EFFECT_ROUTINE(DrawStreaksBottom) {
    (void)dst; (void)newPic; (void)oldPic; (void)x; (void)y; (void)sx; (void)sy; (void)w; (void)h; (void)progress; (void)flag;
    return 0;
}
VN_EFFECT_ROUTINE(DrawSoftWipeRight) {
    (void)dst; (void)newPic; (void)oldPic; (void)x; (void)y; (void)sx; (void)sy; (void)w; (void)h; (void)progress; (void)flag;
    return 0;
}
VN_EFFECT_ROUTINE(DrawSoftWipeLeft) {
    (void)dst; (void)newPic; (void)oldPic; (void)x; (void)y; (void)sx; (void)sy; (void)w; (void)h; (void)progress; (void)flag;
    return 0;
}
VN_EFFECT_ROUTINE(DrawSoftWipeDown) {
    (void)dst; (void)newPic; (void)oldPic; (void)x; (void)y; (void)sx; (void)sy; (void)w; (void)h; (void)progress; (void)flag;
    return 0;
}
VN_EFFECT_ROUTINE(DrawSoftWipeUp) {
    (void)dst; (void)newPic; (void)oldPic; (void)x; (void)y; (void)sx; (void)sy; (void)w; (void)h; (void)progress; (void)flag;
    return 0;
}
VN_EFFECT_ROUTINE(DrawSoftWipeOutX) {
    (void)dst; (void)newPic; (void)oldPic; (void)x; (void)y; (void)sx; (void)sy; (void)w; (void)h; (void)progress; (void)flag;
    return 0;
}
VN_EFFECT_ROUTINE(DrawSoftWipeOutY) {
    (void)dst; (void)newPic; (void)oldPic; (void)x; (void)y; (void)sx; (void)sy; (void)w; (void)h; (void)progress; (void)flag;
    return 0;
}
VN_EFFECT_ROUTINE(DrawRowBands) {
    (void)dst; (void)newPic; (void)oldPic; (void)x; (void)y; (void)sx; (void)sy; (void)w; (void)h; (void)progress; (void)flag;
    return 0;
}
VN_EFFECT_ROUTINE(DrawColumnBands) {
    (void)dst; (void)newPic; (void)oldPic; (void)x; (void)y; (void)sx; (void)sy; (void)w; (void)h; (void)progress; (void)flag;
    return 0;
}
