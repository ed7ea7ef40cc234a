// Placeholder: these routines draw nothing until their family is written.
#include "graphics/effects/Effects.h"

VN_EFFECT_ROUTINE(DrawBlindsRight) {
    (void)dst; (void)newPic; (void)oldPic; (void)x; (void)y; (void)sx; (void)sy; (void)w; (void)h; (void)progress; (void)flag;
    return 0;
}
VN_EFFECT_ROUTINE(DrawBlindsLeft) {
    (void)dst; (void)newPic; (void)oldPic; (void)x; (void)y; (void)sx; (void)sy; (void)w; (void)h; (void)progress; (void)flag;
    return 0;
}
VN_EFFECT_ROUTINE(DrawBlindsDown) {
    (void)dst; (void)newPic; (void)oldPic; (void)x; (void)y; (void)sx; (void)sy; (void)w; (void)h; (void)progress; (void)flag;
    return 0;
}
VN_EFFECT_ROUTINE(DrawBlindsUp) {
    (void)dst; (void)newPic; (void)oldPic; (void)x; (void)y; (void)sx; (void)sy; (void)w; (void)h; (void)progress; (void)flag;
    return 0;
}
VN_EFFECT_ROUTINE(DrawRevealFromCentreX) {
    (void)dst; (void)newPic; (void)oldPic; (void)x; (void)y; (void)sx; (void)sy; (void)w; (void)h; (void)progress; (void)flag;
    return 0;
}
VN_EFFECT_ROUTINE(DrawRevealFromSides) {
    (void)dst; (void)newPic; (void)oldPic; (void)x; (void)y; (void)sx; (void)sy; (void)w; (void)h; (void)progress; (void)flag;
    return 0;
}
VN_EFFECT_ROUTINE(DrawRevealFromCentreY) {
    (void)dst; (void)newPic; (void)oldPic; (void)x; (void)y; (void)sx; (void)sy; (void)w; (void)h; (void)progress; (void)flag;
    return 0;
}
VN_EFFECT_ROUTINE(DrawRevealFromTopBottom) {
    (void)dst; (void)newPic; (void)oldPic; (void)x; (void)y; (void)sx; (void)sy; (void)w; (void)h; (void)progress; (void)flag;
    return 0;
}
VN_EFFECT_ROUTINE(DrawRevealFromCentre) {
    (void)dst; (void)newPic; (void)oldPic; (void)x; (void)y; (void)sx; (void)sy; (void)w; (void)h; (void)progress; (void)flag;
    return 0;
}
VN_EFFECT_ROUTINE(DrawRevealFromCorner) {
    (void)dst; (void)newPic; (void)oldPic; (void)x; (void)y; (void)sx; (void)sy; (void)w; (void)h; (void)progress; (void)flag;
    return 0;
}
VN_EFFECT_ROUTINE(DrawRollDown) {
    (void)dst; (void)newPic; (void)oldPic; (void)x; (void)y; (void)sx; (void)sy; (void)w; (void)h; (void)progress; (void)flag;
    return 0;
}
VN_EFFECT_ROUTINE(DrawRollRight) {
    (void)dst; (void)newPic; (void)oldPic; (void)x; (void)y; (void)sx; (void)sy; (void)w; (void)h; (void)progress; (void)flag;
    return 0;
}
VN_EFFECT_ROUTINE(DrawBlindsOutward) {
    (void)dst; (void)newPic; (void)oldPic; (void)x; (void)y; (void)sx; (void)sy; (void)w; (void)h; (void)progress; (void)flag;
    return 0;
}
VN_EFFECT_ROUTINE(DrawBlindsInward) {
    (void)dst; (void)newPic; (void)oldPic; (void)x; (void)y; (void)sx; (void)sy; (void)w; (void)h; (void)progress; (void)flag;
    return 0;
}
VN_EFFECT_ROUTINE(DrawIris) {
    (void)dst; (void)newPic; (void)oldPic; (void)x; (void)y; (void)sx; (void)sy; (void)w; (void)h; (void)progress; (void)flag;
    return 0;
}
VN_EFFECT_ROUTINE(DrawWedgeDown) {
    (void)dst; (void)newPic; (void)oldPic; (void)x; (void)y; (void)sx; (void)sy; (void)w; (void)h; (void)progress; (void)flag;
    return 0;
}
VN_EFFECT_ROUTINE(DrawWedgeUp) {
    (void)dst; (void)newPic; (void)oldPic; (void)x; (void)y; (void)sx; (void)sy; (void)w; (void)h; (void)progress; (void)flag;
    return 0;
}
VN_EFFECT_ROUTINE(DrawDiagonalBand) {
    (void)dst; (void)newPic; (void)oldPic; (void)x; (void)y; (void)sx; (void)sy; (void)w; (void)h; (void)progress; (void)flag;
    return 0;
}
VN_EFFECT_ROUTINE(DrawAntiDiagonalBand) {
    (void)dst; (void)newPic; (void)oldPic; (void)x; (void)y; (void)sx; (void)sy; (void)w; (void)h; (void)progress; (void)flag;
    return 0;
}
VN_EFFECT_ROUTINE(DrawCrossBands) {
    (void)dst; (void)newPic; (void)oldPic; (void)x; (void)y; (void)sx; (void)sy; (void)w; (void)h; (void)progress; (void)flag;
    return 0;
}
VN_EFFECT_ROUTINE(DrawDiamondBands) {
    (void)dst; (void)newPic; (void)oldPic; (void)x; (void)y; (void)sx; (void)sy; (void)w; (void)h; (void)progress; (void)flag;
    return 0;
}
