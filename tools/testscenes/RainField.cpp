/*
 * Simulates rain as a fixed set of drops that are reused: each falls to its own ground line,
 * splashes there and starts again above the screen. Start places the drops and sets the time base,
 * Advance moves them by the time passed, and Draw only reads them. A drop's size drives its
 * length, speed, ground line and blend level together, so larger drops look nearer.
 */
#include "tools/testscenes/RainField.h"

#include <algorithm>

#include "graphics/Dib.h"
#include "graphics/effects/EffectRandom.h"
#include "tools/testscenes/TestSceneCommon.h"

namespace {

constexpr int STREAK_MAX_LENGTH = 48;
constexpr int FIRST_GROUND = 360;  // the farthest drops land here
constexpr int LAST_GROUND = SCENE_HEIGHT - 8;
constexpr int SKY_DEPTH = SCENE_HEIGHT;  // drops start up to this far above the screen
constexpr int SLOWEST_SPEED = 4;         // tenths of a pixel per millisecond
constexpr int SPEED_SPREAD = 6;

int RandomBelow(int n) { return EffectRand() % n; }

// Size 0 lands at 360 and size 20 at 400, until the limit near the bottom edge is reached.
int Ground(int size) { return std::min(FIRST_GROUND + size * 2, LAST_GROUND); }

// Splash cells are drawn at (64 + size) / 128 of their size.
int SplashScale(int cell, int size) { return cell * (64 + size) / 128; }

void DrawStreak(CDib* dst, const CDib* streak, const RainDrop& drop)
{
    // A streak picture shorter than the wanted length limits the rows; the rows taken are its
    // lowest, so its tip stays at the drop's position.
    const int rows = std::min(StreakLength(drop.size), HeightOf(streak));
    if (rows <= 0) return;
    const int bottom = static_cast<int>(drop.tenths / 10);
    CDib::AlphaBlendRect(dst, drop.x, bottom - rows, streak, 0, HeightOf(streak) - rows, WidthOf(streak), rows,
                         DropLevel(drop.size));
}

void DrawSplash(CDib* dst, const CDib* splash, const RainDrop& drop, uint32_t now)
{
    const int frame = static_cast<int>((now - drop.splashStart) / SPLASH_FRAME_MS);
    // Drawing may come later than the last Advance, when the splash has run out but the drop has
    // not yet restarted; no cell exists for that frame.
    if (frame >= SPLASH_FRAMES) return;
    const int dw = SplashScale(SPLASH_CELL_W, drop.size);
    const int dh = SplashScale(SPLASH_CELL_H, drop.size);
    CDib::StretchAlphaBlendRect(dst, drop.x - dw / 2, drop.ground - dh, dw, dh, splash, frame * SPLASH_CELL_W, 0,
                                SPLASH_CELL_W, SPLASH_CELL_H, DropLevel(drop.size));
}

}  // namespace

// Multiplies before dividing, as the integer quotient of the two sums alone would be 0 for sizes
// below RAIN_SIZES.
int StreakLength(int size) { return STREAK_MAX_LENGTH * (32 + size) / (32 + RAIN_SIZES); }

int DropLevel(int size) { return 96 + size; }

void CRainField::Respawn(RainDrop& drop, int highestStart)
{
    drop.x = RandomBelow(SCENE_WIDTH);
    drop.size = RandomBelow(RAIN_SIZES);
    drop.speed = SLOWEST_SPEED + RandomBelow(SPEED_SPREAD) + drop.size / 32;
    // Positions are in tenths of a pixel, so slow drops keep their fractions between frames: at
    // speed 4, 16 ms add 64 tenths, or 6.4 pixels. The start is 1 to highestStart pixels above the
    // screen.
    drop.tenths = -10 * static_cast<int64_t>(RandomBelow(highestStart) + 1);
    drop.ground = Ground(drop.size);
    drop.splashing = false;
}

void CRainField::Start(uint32_t now)
{
    for (RainDrop& drop : drops) Respawn(drop, SKY_DEPTH);
    lastTime = now;
}

void CRainField::Advance(uint32_t now)
{
    // Unsigned subtraction stays right across a wrap of the clock: from 0xFFFFFFF0 to 0x10 is 32
    // ms.
    const uint32_t elapsed = now - lastTime;
    lastTime = now;
    for (RainDrop& drop : drops) {
        if (drop.splashing) {
            // A used drop restarts within a quarter of the first height, so it is back on the
            // screen sooner.
            if (now - drop.splashStart >= SPLASH_FRAMES * SPLASH_FRAME_MS) Respawn(drop, SKY_DEPTH / 4);
            continue;
        }
        drop.tenths += static_cast<int64_t>(drop.speed) * elapsed;
        if (drop.tenths >= 10 * static_cast<int64_t>(drop.ground)) {
            // Pulled back to the ground line, so a long gap between calls does not put the drop
            // below it.
            drop.tenths = 10 * static_cast<int64_t>(drop.ground);
            drop.splashing = true;
            drop.splashStart = now;
        }
    }
}

void CRainField::Draw(CDib* dst, const CDib* streak, const CDib* splash, uint32_t now) const
{
    for (const RainDrop& drop : drops) {
        if (drop.splashing)
            DrawSplash(dst, splash, drop, now);
        else
            DrawStreak(dst, streak, drop);
    }
}
