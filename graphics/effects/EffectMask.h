// The rule picture of the mask effects.  A mask is a grey picture of the
// size of the area it drives; the effects read byte 0 (blue) of each pixel
// at the destination pixel's coordinates, brighter pixels changing first.
// The transition mode and the animation slots load it; the effects only
// read it.
#pragma once

class CDib;

// The mask picture, or null when none is loaded.
extern CDib* g_effectMask;

// The mask file of a transition effect: "bmp\mask01.bmp" to "bmp\mask20.bmp"
// for effects 40 to 59, "bmp\mask30.bmp" and "bmp\mask31.bmp" for 69 and 70
// (mask number = effect number - 39); null for every other number.
const char* EffectMaskFileName(int effect);

// Deletes the current mask and loads a new one from `name`.  A file that
// cannot be loaded leaves a mask picture without pixels, which the mask
// effects treat as no mask.
void ReplaceEffectMask(const char* name);

// Deletes the mask; g_effectMask becomes null.
void DeleteEffectMask();
