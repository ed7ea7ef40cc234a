// The shake types of OP_SHAKE, kept in CScenario::shakeType.  Types 0 to 7
// shift the screen picture when the main window is painted, by the offset
// CScenario::GetShakeOffset gives; types 10 to 12 change how the animation
// slots are drawn instead and never shift the picture.
#pragma once

#include <cstdint>

// The whole picture swings left and right, or up and down: one sine period
// per shake period.
constexpr uint8_t SHAKE_X = 0;
constexpr uint8_t SHAKE_Y = 1;
// The whole picture swings along a diagonal: down and to the right in
// phase 1 and down and to the left in phase 2 for the right-first types,
// the other way round for the left-first ones.  Each starts in the phase
// its name gives; with the loop flag every period swaps the phase.
constexpr uint8_t SHAKE_DIAGONAL_RIGHT_FIRST_PHASE1 = 2;
constexpr uint8_t SHAKE_DIAGONAL_RIGHT_FIRST_PHASE2 = 3;
constexpr uint8_t SHAKE_DIAGONAL_LEFT_FIRST_PHASE1 = 4;
constexpr uint8_t SHAKE_DIAGONAL_LEFT_FIRST_PHASE2 = 5;
// Each row shifted by its own offset on a wave that moves on with each
// paint: the rows move sideways, or each row shows a row above or below.
constexpr uint8_t SHAKE_ROW_WAVE_X = 6;
constexpr uint8_t SHAKE_ROW_WAVE_Y = 7;
// The turned and enlarged picture: the slots collect on the composite
// picture, which the redraw turns onto the screen.
constexpr uint8_t SHAKE_TURN = 10;
// 32-bit slots drawn additively onto the composite or the screen picture.
constexpr uint8_t SHAKE_ADD_COMPOSITE = 11;
constexpr uint8_t SHAKE_ADD_SCREEN = 12;

constexpr bool IsDiagonalShake(uint8_t type)
{
    return type >= SHAKE_DIAGONAL_RIGHT_FIRST_PHASE1 && type <= SHAKE_DIAGONAL_LEFT_FIRST_PHASE2;
}

constexpr bool IsRightFirstShake(uint8_t type)
{
    return type == SHAKE_DIAGONAL_RIGHT_FIRST_PHASE1 || type == SHAKE_DIAGONAL_RIGHT_FIRST_PHASE2;
}
