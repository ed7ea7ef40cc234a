// Light particles: three groups (small, medium, large) of 32 particles
// scattered at random over CScenario.particleArea and drawn into an event
// picture when it is loaded (OP_CG calls DrawParticles while particles are
// switched on).  The particle picture is made here rather than loaded: a
// 16x16 white dot whose alpha falls off from the centre.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "graphics/Dib.h"
#include "graphics/effects/EffectRandom.h"
#include "scenario/Scenario.h"
#include "scenario/TimedModes.h"

namespace {

constexpr int PARTICLES_USED = 32;
constexpr int LARGE_DRAWN = 4;
constexpr int PARTICLE_SIZE = 16;
constexpr int SMALL_SIZE = 8;
constexpr int MEDIUM_SIZE = 12;
enum ParticleGroupIndex { GROUP_SMALL = 0, GROUP_MEDIUM = 1, GROUP_LARGE = 2 };

// Opacities of the small, medium and large particles per particle level.
struct LevelOpacity {
    int small, medium, large;
};
constexpr LevelOpacity LEVEL_OPACITY[] = {{240, 254, 254}, {128, 180, 200}, {100, 120, 160}};

// A fresh pseudo-random number times the clock, as unsigned 32 bits.
uint32_t Draw(uint32_t now) { return static_cast<uint32_t>(EffectRand()) * now; }

// left + a random offset over left..right.  An area whose width wraps to
// 0 (right = left - 1) has no room: the offset is 0.
int32_t Across(int32_t low, int32_t high, uint32_t now)
{
    const uint32_t span = static_cast<uint32_t>(high) - static_cast<uint32_t>(low) + 1u;
    const uint32_t offset = span ? Draw(now) % span : 0u;
    return static_cast<int32_t>(static_cast<uint32_t>(low) + offset);
}

int32_t Speed(int group, uint32_t now)
{
    switch (group) {
    case GROUP_SMALL: return static_cast<int32_t>(Draw(now) & 1u) + 3;
    case GROUP_MEDIUM: return static_cast<int32_t>(Draw(now) % 3u) + 4;
    default: return static_cast<int32_t>(Draw(now) % 3u) + 6;
    }
}

void ScatterGroup(ParticleGroup& group, int index, const platform::RECT& area, uint32_t now)
{
    for (int i = 0; i < PARTICLES_USED; ++i) {
        group.x[i] = Across(area.left, area.right, now);
        group.y[i] = Across(area.top, area.bottom, now);
        group.step[i] = static_cast<int32_t>(Draw(now) % 3u) - 1;
        group.speed[i] = Speed(index, now);
        group.running[i] = 0;
    }
}

CDib* MakeParticleImage(platform::HWND window)
{
    CDib* dib = new CDib();
    dib->Create(window, PARTICLE_SIZE, PARTICLE_SIZE, 32);
    const double centre = (PARTICLE_SIZE - 1) / 2.0;
    for (int y = 0; y < PARTICLE_SIZE; ++y) {
        for (int x = 0; x < PARTICLE_SIZE; ++x) {
            const double d = std::min(1.0, std::hypot(x - centre, y - centre) / (PARTICLE_SIZE / 2.0));
            const int alpha = std::clamp(static_cast<int>(255.0 * (1.0 - d) * (1.0 - d)), 0, 255);
            dib->SetPixel(x, y, static_cast<uint32_t>(alpha) << 24 | 0xFFFFFFu);
        }
    }
    return dib;
}

void DrawGroupStretched(CDib* target, const ParticleGroup& group, int size, int opacity)
{
    const int w = g_particleImage->GetWidth();
    const int h = g_particleImage->GetHeight();
    for (int i = 0; i < PARTICLES_USED; ++i) {
        CDib::StretchAlphaBlendRect(target, group.x[i], group.y[i], size, size, g_particleImage, 0, 0, w, h,
                                    opacity);
    }
}

void DrawLarge(CDib* target, const ParticleGroup& group, int opacity)
{
    const int w = g_particleImage->GetWidth();
    const int h = g_particleImage->GetHeight();
    for (int i = 0; i < LARGE_DRAWN; ++i) {
        CDib::AlphaBlendRect(target, group.x[i], group.y[i], g_particleImage, 0, 0, w, h, opacity);
    }
}

void ScatterAll(CScenario& s)
{
    const uint32_t now = platform::NowMs();
    for (int g = 0; g < SCN_PARTICLE_GROUPS; ++g) ScatterGroup(s.particles[g], g, s.particleArea, now);
}

}  // namespace

void CScenario::SeedParticles()
{
    ScatterAll(*this);
    if (!g_particleImage) g_particleImage = MakeParticleImage(hwnd);
}

// Only while particles are switched on with exactly 1, and at the three
// known levels.
bool CScenario::DrawParticles(CDib* target)
{
    if (particlesOn != 1 || !g_particleImage || !target) return true;
    ScatterAll(*this);
    if (particleLevel >= std::size(LEVEL_OPACITY)) return true;
    const LevelOpacity& level = LEVEL_OPACITY[particleLevel];
    DrawGroupStretched(target, particles[GROUP_SMALL], SMALL_SIZE, level.small);
    DrawGroupStretched(target, particles[GROUP_MEDIUM], MEDIUM_SIZE, level.medium);
    DrawLarge(target, particles[GROUP_LARGE], level.large);
    return true;
}
