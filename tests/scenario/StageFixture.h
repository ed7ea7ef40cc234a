// The stage on the scenario fixture: the scene and screen pictures that the
// window procedure makes, solid and coded pictures, BMP files in the game
// folder, and frame helpers that run the timed modes on the virtual clock.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/ConfigData.h"
#include "app/Mouse.h"
#include "graphics/Dib.h"
#include "platform/headless/Clock.h"
#include "scenario/Scenario.h"
#include "tests/scenario/support/ScenarioFixture.h"
#include "tools/fixtures/BmpWriter.h"

namespace stagetest {

constexpr int W = 800;
constexpr int H = 600;

// Colours as the pictures hold them (alpha 0, as loaded from 24-bit BMPs).
constexpr uint32_t OLD_COLOUR = 0x00102030;
constexpr uint32_t NEW_COLOUR = 0x00E0C0A0;

inline CDib* Plane(int w, int h, uint32_t colour)
{
    CDib* dib = new CDib();
    dib->Create(nullptr, w, h, 24);
    dib->FillRect(0, 0, w, h, colour);
    return dib;
}

// A picture whose pixel (x, y) is Code(x, y): every position tells apart.
inline uint32_t Code(int x, int y) { return static_cast<uint32_t>((x & 0xFFF) << 12 | (y & 0xFFF)); }
inline CDib* Coded(int w, int h)
{
    CDib* dib = Plane(w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) dib->SetPixel(x, y, Code(x, y));
    return dib;
}

inline void Put(int slot, CDib* dib)
{
    delete cdib[slot];
    cdib[slot] = dib;
}

inline uint32_t Px(int slot, int x, int y) { return cdib[slot] ? cdib[slot]->GetPixel(x, y) & 0xFFFFFFu : 0xDEAD; }
inline uint32_t Px(const CDib* dib, int x, int y) { return dib->GetPixel(x, y) & 0xFFFFFFu; }

// Whether every pixel of the picture is the colour (alpha left out).
inline bool AllPixels(const CDib* dib, uint32_t colour)
{
    if (dib == nullptr || dib->GetBits() == nullptr) return false;
    for (int y = 0; y < dib->GetHeight(); ++y)
        for (int x = 0; x < dib->GetWidth(); ++x)
            if ((dib->GetPixel(x, y) & 0xFFFFFF) != (colour & 0xFFFFFF)) return false;
    return true;
}

inline bool SamePixels(const CDib* a, const CDib* b)
{
    if (!a || !b || a->GetWidth() != b->GetWidth() || a->GetHeight() != b->GetHeight()) return false;
    for (int y = 0; y < a->GetHeight(); ++y)
        for (int x = 0; x < a->GetWidth(); ++x)
            if ((a->GetPixel(x, y) & 0xFFFFFF) != (b->GetPixel(x, y) & 0xFFFFFF)) return false;
    return true;
}

class StageFixture : public ScenarioFixture {
protected:
    void SetUp() override
    {
        ScenarioFixture::SetUp();
        Put(CDIB_SCENE, Plane(W, H, OLD_COLOUR));
        Put(CDIB_SCREEN, Plane(W, H, OLD_COLOUR));
        g_config.skipEffects = 0;
        g_scenario->skipEffects = 0;
    }

    // A BMP file below the game folder ("bmp/x.bmp").
    void WriteBmp(const std::string& relative, int w, int h, uint32_t colour)
    {
        WriteBmpPixels(relative, w, h, std::vector<uint32_t>(size_t(w) * h, colour));
    }
    void WriteBmpPixels(const std::string& relative, int w, int h, const std::vector<uint32_t>& pixels,
                        int bits = 24)
    {
        std::filesystem::create_directories((dir / relative).parent_path());
        BmpWriterOptions options;
        options.bitCount = bits;
        ASSERT_TRUE(WriteBmpFile((dir / relative).string(), w, h, pixels, options));
    }

    // One frame of the current mode's handler, then the clock moves on.
    void Frame(uint32_t ms = 10)
    {
        CScenario& s = *g_scenario;
        switch (g_app->mode) {
        case MODE_SCRIPT: s.FrameScript(); break;
        case MODE_TRANSITION: s.FrameTransition(s.effectKind, s.effectParam); break;
        case MODE_SCREEN_EFFECT: s.FrameScreenEffect(s.effectKind, s.effectParam); break;
        case MODE_MOVE_IMAGE: s.FrameMoveImage(); break;
        case MODE_WINDOW_FADE: s.FrameWindowFade(); break;
        case MODE_WAIT_SE: s.FrameWaitSe(); break;
        case MODE_FACE_CROSSFADE: s.FrameFaceCrossfade(); break;
        default: break;
        }
        platform::headless::AdvanceClock(ms);
    }
    // Frames until the script mode is back; the number of frames run.
    int RunUntilScript(int maxFrames = 1000, uint32_t ms = 10)
    {
        int n = 0;
        while (g_app->mode != MODE_SCRIPT && n < maxFrames) {
            Frame(ms);
            ++n;
        }
        return n;
    }
    // Starts a mode as its instruction would, with the phase at 0.
    void Enter(GameMode mode, uint8_t kind, int32_t param)
    {
        g_scenario->effectKind = kind;
        g_scenario->effectParam = param;
        g_scenario->phase = 0;
        g_app->mode = mode;
    }
    void Ctrl(bool held) { g_mouse->ctrl = held ? 1 : 0; }
};

}  // namespace stagetest
