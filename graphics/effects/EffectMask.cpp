/*
 * Maps effect numbers to mask files and owns the single global mask picture, which is replaced by
 * deleting the old one first.
 */
#include "graphics/effects/EffectMask.h"

#include "graphics/Dib.h"
#include "graphics/effects/Effects.h"

CDib* g_effectMask = nullptr;

namespace {

constexpr const char* MASK_WIPE_FILES[] = {
    "bmp\\mask01.bmp", "bmp\\mask02.bmp", "bmp\\mask03.bmp", "bmp\\mask04.bmp", "bmp\\mask05.bmp",
    "bmp\\mask06.bmp", "bmp\\mask07.bmp", "bmp\\mask08.bmp", "bmp\\mask09.bmp", "bmp\\mask10.bmp",
    "bmp\\mask11.bmp", "bmp\\mask12.bmp", "bmp\\mask13.bmp", "bmp\\mask14.bmp", "bmp\\mask15.bmp",
    "bmp\\mask16.bmp", "bmp\\mask17.bmp", "bmp\\mask18.bmp", "bmp\\mask19.bmp", "bmp\\mask20.bmp",
};
// Taken from the array, so a 21st file would also claim effect 60, EFFECT_STREAKS_RIGHT.
constexpr int MASK_WIPE_COUNT = sizeof(MASK_WIPE_FILES) / sizeof(MASK_WIPE_FILES[0]);

}  // namespace

const char* EffectMaskFileName(int effect) {
    // Effect 45 gives index 5, mask06.
    if (effect >= EFFECT_MASK_WIPE && effect < EFFECT_MASK_WIPE + MASK_WIPE_COUNT)
        return MASK_WIPE_FILES[effect - EFFECT_MASK_WIPE];
    if (effect == EFFECT_MASK_WIPE_30) return "bmp\\mask30.bmp";
    if (effect == EFFECT_MASK_WIPE_31) return "bmp\\mask31.bmp";
    return nullptr;
}

void ReplaceEffectMask(const char* name) {
    DeleteEffectMask();
    g_effectMask = new CDib;
    // With a null name the mask is an empty CDib, not a null pointer.
    if (name) g_effectMask->LoadFile(nullptr, name);
}

void DeleteEffectMask() {
    delete g_effectMask;
    // Nulling the pointer makes a repeated call harmless.
    g_effectMask = nullptr;
}
