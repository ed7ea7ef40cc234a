// The screen-effect kinds: shakes of the scene and of the message window,
// colour flashes, raster waves, a blinking negative and the two kept
// filters, which change only the composed scene for the next transition.
// Kinds 16 to 255 wait their time and draw nothing.
#pragma once

#include <cstdint>

enum ScreenEffectKind : uint8_t {
    SCREEN_EFFECT_SHAKE = 0,
    SCREEN_EFFECT_SHAKE_X = 1,
    SCREEN_EFFECT_SHAKE_Y = 2,
    SCREEN_EFFECT_FLASH_WHITE = 3,
    SCREEN_EFFECT_FLASH_RED = 4,
    SCREEN_EFFECT_FLASH_BLUE = 5,
    SCREEN_EFFECT_WINDOW_SHAKE_Y = 6,
    SCREEN_EFFECT_WAVE_X = 7,
    SCREEN_EFFECT_WAVE_Y = 8,
    SCREEN_EFFECT_WAVE_XY = 9,
    SCREEN_EFFECT_NEGATIVE_BLINK = 10,
    SCREEN_EFFECT_NEGATIVE = 11,
    SCREEN_EFFECT_NULL_FILTER_BLINK = 12,
    SCREEN_EFFECT_NULL_FILTER = 13,
    SCREEN_EFFECT_WINDOW_SHAKE_X = 14,
    SCREEN_EFFECT_WINDOW_SHAKE_XY = 15,
    SCREEN_EFFECT_WAIT = 16,  // and every kind above
};

enum class EffectFamily : uint8_t {
    Shake,        // the scene copied shifted
    Flash,        // a colour plane and the scene by turns
    WindowShake,  // the message window drawn at shifted places
    Wave,         // raster waves of the scene
    Blink,        // a filtered scene and the scene by turns
    KeptFilter,   // the composite turned into a filtered copy, kept
    Wait,         // nothing drawn
};

struct EffectPoint {
    int16_t x, y;
};

struct ScreenEffectRow {
    EffectFamily family;
    uint16_t period;         // ms between two positions of the cycle
    uint8_t positions;       // length of the cycle
    uint32_t color;          // the flash plane
    EffectPoint place[4];    // shakes: the shift; window shakes: the window's corner
    int16_t stripTop;        // window shakes: first row of the repainted band
};

constexpr int SHAKE_SHIFT = 16;

constexpr ScreenEffectRow SCREEN_EFFECT_TABLE[SCREEN_EFFECT_WAIT] = {
    {EffectFamily::Shake, 96, 4, 0, {{-16, -16}, {16, 16}, {16, -16}, {-16, 16}}, 0},
    {EffectFamily::Shake, 96, 4, 0, {{-16, 0}, {0, 0}, {16, 0}, {0, 0}}, 0},
    {EffectFamily::Shake, 96, 4, 0, {{0, -16}, {0, 0}, {0, 16}, {0, 0}}, 0},
    {EffectFamily::Flash, 200, 2, 0xFFFFFF, {}, 0},
    {EffectFamily::Flash, 200, 2, 0xAE0000, {}, 0},
    {EffectFamily::Flash, 200, 2, 0x00C0FF, {}, 0},
    {EffectFamily::WindowShake, 96, 4, 0, {{21, 429}, {21, 437}, {21, 445}, {21, 437}}, 429},
    {EffectFamily::Wave, 0, 0, 0, {}, 0},
    {EffectFamily::Wave, 0, 0, 0, {}, 0},
    {EffectFamily::Wave, 0, 0, 0, {}, 0},
    {EffectFamily::Blink, 120, 2, 0, {}, 0},
    {EffectFamily::KeptFilter, 0, 0, 0, {}, 0},
    {EffectFamily::Blink, 120, 2, 0, {}, 0},
    {EffectFamily::KeptFilter, 0, 0, 0, {}, 0},
    {EffectFamily::WindowShake, 96, 4, 0, {{13, 437}, {21, 437}, {29, 437}, {21, 437}}, 437},
    {EffectFamily::WindowShake, 96, 4, 0, {{13, 429}, {29, 445}, {29, 429}, {13, 445}}, 429},
};

constexpr ScreenEffectRow SCREEN_EFFECT_WAIT_ROW = {EffectFamily::Wait, 0, 0, 0, {}, 0};

constexpr const ScreenEffectRow& ScreenEffectRowOf(uint8_t kind)
{
    return kind < SCREEN_EFFECT_WAIT ? SCREEN_EFFECT_TABLE[kind] : SCREEN_EFFECT_WAIT_ROW;
}

// The working picture of the kept filters.
constexpr int SCREEN_EFFECT_FILTER_SLOT = 31;
// The band the window shakes restore and repaint at the end.
constexpr int WINDOW_BAND_TOP = 429;
constexpr int WINDOW_BAND_ROWS = 171;

enum ScreenEffectPhase : uint8_t {
    SCREEN_EFFECT_SET_UP = 0,
    SCREEN_EFFECT_RUN = 1,
    SCREEN_EFFECT_END = 2,
};
