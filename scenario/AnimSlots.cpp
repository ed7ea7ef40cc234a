/*
 * Upkeep of the slot records and pictures that the drawing code reads. Clearing a record and
 * deleting a picture are independent steps, so emptying a slot completely takes both. Both ignore
 * an index outside the slots, whereas CurrentRect needs a valid one from its caller.
 */
#include "scenario/AnimSlots.h"

#include <cstdio>
#include <cstring>

#include "graphics/Dib.h"

namespace animslot {

namespace {

constexpr int MASK_IDS_FIRST_BLOCK = 20;   // ids 1 to 20: masks 01 to 20
constexpr int MASK_ID_30 = 21;             // id 21: mask 30
constexpr int MASK_IDS_LAST = 28;          // ids 22 to 28: masks 31 to 37
constexpr int MASK_NUMBER_OFFSET = 9;      // mask number of ids 21 to 28

// Taking the array by reference lets N be deduced, so a field without exactly one entry per slot
// fails to compile.
template <typename T, size_t N>
void Zero(T (&field)[N], int slot)
{
    static_assert(N == SCN_ANIM_SLOTS);
    field[slot] = T{};
}

}  // namespace

std::string MaskFileName(int maskId)
{
    if (maskId < 1 || maskId > MASK_IDS_LAST) return {};
    // Numbers 21 to 29 are skipped: id 20 stays 20, but id 21 becomes 21 + 9 = 30.
    const int number = maskId <= MASK_IDS_FIRST_BLOCK ? maskId : maskId + MASK_NUMBER_OFFSET;
    static_assert(MASK_ID_30 + MASK_NUMBER_OFFSET == 30);
    char name[32];
    std::snprintf(name, sizeof name, "bmp\\mask%02d.bmp", number);
    return name;
}

void ClearRecord(CScenario& s, int slot)
{
    if (!IsSlot(slot)) return;
    std::memset(s.animStart[slot], 0, sizeof s.animStart[slot]);
    std::memset(s.animCurrent[slot], 0, sizeof s.animCurrent[slot]);
    std::memset(s.animEnd[slot], 0, sizeof s.animEnd[slot]);
    Zero(s.animFixedAngle, slot);
    Zero(s.animStartAngle, slot);
    Zero(s.animCurrentAngle, slot);
    Zero(s.animRange, slot);
    Zero(s.animEndAngle, slot);
    Zero(s.animAlphaPeriod, slot);
    Zero(s.animMoveDuration, slot);
    Zero(s.animGateTime, slot);
    Zero(s.animGateStart, slot);
    Zero(s.animMoveStart, slot);
    Zero(s.animAlphaStart, slot);
    // A closed gate makes DrawAnimSlot skip its next drawing, even if that call's update opens it.
    Zero(s.animGateOpen, slot);
    Zero(s.animPhaseFrom, slot);
    Zero(s.animPhaseTo, slot);
    Zero(s.animAlphaActive, slot);
    Zero(s.animMode, slot);
}

void DeletePicture(int slot)
{
    if (!IsSlot(slot)) return;
    delete g_animImages[slot];
    // Null makes HasPicture false and a repeated delete harmless.
    g_animImages[slot] = nullptr;
}

platform::RECT CurrentRect(const CScenario& s, int slot)
{
    const int16_t* c = s.animCurrent[slot];
    // The sums are formed as int, so 32000 + 1000 gives 33000 without 16-bit wrap.
    return {c[CH_DST_X], c[CH_DST_Y], c[CH_DST_X] + c[CH_DST_W], c[CH_DST_Y] + c[CH_DST_H]};
}

}  // namespace animslot
