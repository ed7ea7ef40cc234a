// The sparkles over the highlighted choice box: 64 small lights that rise
// from the bottom of the box, swing sideways along a sine and pulse with
// it, and are reborn at the bottom when they leave the box's inner area.
//
// Every random value is worked in unsigned 32 bits: the product of the
// random number, the clock and the sparkle's number wraps instead of
// overflowing.
#include "graphics/Blender.h"
#include "graphics/DegreeTables.h"
#include "graphics/Dib.h"
#include "graphics/effects/EffectRandom.h"
#include "platform/Time.h"
#include "scenario/ChoiceMenu.h"
#include "scenario/Scenario.h"

ChoiceSparkles g_choiceSparkles = {};

namespace {

constexpr int SEED_X_RANGE = 490;
constexpr int SEED_Y_RANGE = 70;
constexpr int SEED_ANGLE_RANGE = 90;
constexpr int REBORN_X_MIN = 20;
constexpr int REBORN_X_RANGE = 480;
constexpr int REBORN_Y = 70;
constexpr int AREA_X_MIN = 15;
constexpr int AREA_X_MAX = 509;
constexpr int AREA_Y_MIN = 6;
constexpr int ANGLE_MAX = 179;
constexpr double FULL_LEVEL = 255.0;

int32_t Size(uint32_t r) { return static_cast<int32_t>(r & 15) + 1; }
int32_t Drift(uint32_t r) { return static_cast<int32_t>(r & 31) - 16; }
int32_t Speed(uint32_t r) { return static_cast<int32_t>(r % 3) + 1; }

// Size, drift and speed: drawn anew at the start and at every rebirth.
void NewMotion(ChoiceSparkle& sparkle, int number)
{
    sparkle.size = Size(ChoiceSparkleRandom(number));
    sparkle.drift = Drift(ChoiceSparkleRandom(number));
    sparkle.speed = Speed(ChoiceSparkleRandom(number));
}

void Reborn(ChoiceSparkle& sparkle, int number)
{
    sparkle.y = REBORN_Y;
    sparkle.x = REBORN_X_MIN + static_cast<int32_t>(ChoiceSparkleRandom(number) % REBORN_X_RANGE);
    NewMotion(sparkle, number);
    sparkle.angle = 0;
}

bool OutsideArea(const ChoiceSparkle& sparkle)
{
    return sparkle.x < AREA_X_MIN || sparkle.x > AREA_X_MAX || sparkle.y < AREA_Y_MIN;
}

}  // namespace

uint32_t ChoiceSparkleRandom(int number)
{
    return static_cast<uint32_t>(EffectRand()) * platform::NowMs() * static_cast<uint32_t>(number);
}

void SeedChoiceSparkles()
{
    for (int i = 0; i < CHOICE_SPARKLE_COUNT; ++i) {
        ChoiceSparkle& sparkle = g_choiceSparkles.items[i];
        const int number = i + 1;
        sparkle.x = static_cast<int32_t>(ChoiceSparkleRandom(number) % SEED_X_RANGE);
        sparkle.y = static_cast<int32_t>(ChoiceSparkleRandom(number) % SEED_Y_RANGE);
        NewMotion(sparkle, number);
        sparkle.angle = static_cast<int32_t>(ChoiceSparkleRandom(number) % SEED_ANGLE_RANGE);
    }
}

void StepChoiceSparkles()
{
    for (int i = 0; i < CHOICE_SPARKLE_COUNT; ++i) {
        ChoiceSparkle& sparkle = g_choiceSparkles.items[i];
        sparkle.angle += sparkle.speed;
        if (sparkle.angle > ANGLE_MAX || sparkle.angle < 0) sparkle.angle = 0;
        sparkle.y -= 1;
        if (OutsideArea(sparkle)) Reborn(sparkle, i + 1);
    }
}

// Each sparkle at (left + x + drift sin(angle), top + y), as bright as
// sin(angle): it fades in and out over its half-wave.
void DrawChoiceSparkles(CDib* dst, int left, int top)
{
    if (!dst || !g_blender || !g_choiceSparkleImage) return;
    for (const ChoiceSparkle& sparkle : g_choiceSparkles.items) {
        const double wave = SinDeg(sparkle.angle);
        const int x = left + static_cast<int>(sparkle.x + sparkle.drift * wave);
        const int level = static_cast<int>(wave * FULL_LEVEL);
        g_blender->StretchAddAlphaRect(dst, x, top + sparkle.y, sparkle.size, sparkle.size, g_choiceSparkleImage,
                                       CHOICE_SPARKLE_CELL_X, CHOICE_SPARKLE_CELL_Y, CHOICE_SPARKLE_CELL_W,
                                       CHOICE_SPARKLE_CELL_H, level);
    }
}
