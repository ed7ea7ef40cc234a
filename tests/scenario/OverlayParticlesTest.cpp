// The overlay picture of OP_OVERLAY / OP_OVERLAY_STOP and the light
// particles drawn into a picture: the scatter over the particle area, the
// opacities of the levels, the switch that must be exactly 1, and areas
// that leave no room.
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "graphics/effects/EffectRandom.h"
#include "platform/headless/Clock.h"
#include "tests/scenario/support/ScenarioFixture.h"
#include "tools/fixtures/BmpWriter.h"
#include "tools/fixtures/PngWriter.h"

namespace {

namespace hl = platform::headless;

// ---- overlay ----

class OverlayTest : public ScenarioFixture {
protected:
    void WriteOverlay(const char* name, uint32_t colour)
    {
        std::filesystem::create_directories(dir / "bmp");
        std::vector<uint32_t> pixels(4 * 2, colour);
        pixels[0] = 0x123456;  // a marked corner
        ASSERT_TRUE(WriteBmpFile((dir / "bmp" / name).string(), 4, 2, pixels, BmpWriterOptions{}));
    }
};

TEST_F(OverlayTest, LoadsNoiseAndCloudAndStops)
{
    WriteOverlay("noise.bmp", 0x808080);
    WriteOverlay("cloud.bmp", 0xE0E0FF);
    hl::AdvanceClock(1234);
    g_scenario->overlayScroll = 99;
    StartSource("overlay 1\noverlay 2\noverlay 0\noverlay_stop\nend\n");
    Step();
    ASSERT_NE(g_overlayImage, nullptr);
    EXPECT_EQ(g_scenario->overlayKind, 1);
    EXPECT_EQ(g_scenario->overlayScroll, 0);
    EXPECT_EQ(g_scenario->overlayStart, 1234);
    EXPECT_EQ(g_overlayImage->GetWidth(), 4);
    EXPECT_EQ(g_overlayImage->GetPixel(0, 0) & 0xFFFFFF, 0x123456u);
    EXPECT_EQ(g_overlayImage->GetPixel(3, 1) & 0xFFFFFF, 0x808080u);

    hl::AdvanceClock(10);
    Step();
    EXPECT_EQ(g_scenario->overlayKind, 2);
    EXPECT_EQ(g_scenario->overlayStart, 1244);
    EXPECT_EQ(g_overlayImage->GetPixel(3, 1) & 0xFFFFFF, 0xE0E0FFu);

    // A kind without a picture keeps the one there is.
    Step();
    EXPECT_EQ(g_scenario->overlayKind, 0);
    ASSERT_NE(g_overlayImage, nullptr);
    EXPECT_EQ(g_overlayImage->GetPixel(3, 1) & 0xFFFFFF, 0xE0E0FFu);

    Step();
    EXPECT_EQ(g_overlayImage, nullptr);
    EXPECT_EQ(g_scenario->overlayKind, 0);
    EXPECT_EQ(g_scenario->overlayStart, 0);
    EXPECT_EQ(g_app->mode, MODE_SCRIPT);
}

TEST_F(OverlayTest, MissingPictureLeavesAnEmptyOverlay)
{
    StartSource("overlay 1\nend\n");
    Step();
    ASSERT_NE(g_overlayImage, nullptr);
    EXPECT_EQ(g_overlayImage->GetWidth(), 0);
    EXPECT_TRUE(Boxes().empty());
}

// ---- particles ----

constexpr int TARGET_W = 64;
constexpr int TARGET_H = 48;
constexpr uint32_t BACKGROUND = 0x00203040;

CDib* NewTarget()
{
    CDib* dib = new CDib();
    dib->Create(nullptr, TARGET_W, TARGET_H, 32);
    dib->FillRect(0, 0, TARGET_W, TARGET_H, BACKGROUND);
    return dib;
}

std::vector<uint32_t> PixelsOf(const CDib& dib)
{
    std::vector<uint32_t> out;
    for (int y = 0; y < dib.GetHeight(); ++y) {
        for (int x = 0; x < dib.GetWidth(); ++x) out.push_back(dib.GetPixel(x, y));
    }
    return out;
}

class ParticleTest : public ScenarioFixture {
protected:
    void SetUp() override
    {
        ScenarioFixture::SetUp();
        target = NewTarget();
        hl::AdvanceClock(777);
        g_scenario->particlesOn = 1;
    }
    void TearDown() override
    {
        delete target;
        ScenarioFixture::TearDown();
    }
    // A coded particle picture: a 4x4 block of 0xFF8040 at alpha 255 in
    // the top-left corner, the rest transparent.
    void UseCodedParticle()
    {
        delete g_particleImage;
        g_particleImage = new CDib();
        g_particleImage->Create(nullptr, 16, 16, 32);
        g_particleImage->FillRect(0, 0, 16, 16, 0x00000000);
        g_particleImage->FillRect(0, 0, 4, 4, 0xFFFF8040);
    }

    CDib* target = nullptr;
};

// The engine's own particle picture: a 16x16 light dot, opaque in the
// middle and clear at the corners.
TEST_F(ParticleTest, ParticlePictureIsALightDot)
{
    ASSERT_NE(g_particleImage, nullptr);
    EXPECT_EQ(g_particleImage->GetWidth(), 16);
    EXPECT_EQ(g_particleImage->GetHeight(), 16);
    EXPECT_EQ(g_particleImage->GetPixel(0, 0) >> 24, 0u);
    EXPECT_GT(g_particleImage->GetPixel(7, 7) >> 24, 200u);
    EXPECT_EQ(g_particleImage->GetPixel(7, 7) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_GT(g_particleImage->GetPixel(7, 7) >> 24, g_particleImage->GetPixel(7, 3) >> 24);
}

struct AreaCase {
    const char* name;
    platform::RECT area;
};

class ParticleAreaTest : public ParticleTest, public ::testing::WithParamInterface<AreaCase> {};

// Every particle lies in the area, right and bottom included; steps and
// speeds are in their ranges; only the first 32 entries are filled.
TEST_P(ParticleAreaTest, ScatterStaysInTheArea)
{
    const platform::RECT a = GetParam().area;
    g_scenario->particleArea = a;
    for (ParticleGroup& group : g_scenario->particles) group.x[40] = -12345;
    g_scenario->DrawParticles(target);
    const int minSpeed[] = {3, 4, 6};
    const int maxSpeed[] = {4, 6, 8};
    for (int g = 0; g < SCN_PARTICLE_GROUPS; ++g) {
        const ParticleGroup& group = g_scenario->particles[g];
        for (int i = 0; i < 32; ++i) {
            EXPECT_GE(group.x[i], a.left);
            EXPECT_LE(group.x[i], a.right);
            EXPECT_GE(group.y[i], a.top);
            EXPECT_LE(group.y[i], a.bottom);
            EXPECT_GE(group.step[i], -1);
            EXPECT_LE(group.step[i], 1);
            EXPECT_GE(group.speed[i], minSpeed[g]);
            EXPECT_LE(group.speed[i], maxSpeed[g]);
            EXPECT_EQ(group.running[i], 0);
        }
        EXPECT_EQ(group.x[40], -12345);
    }
}

INSTANTIATE_TEST_SUITE_P(Areas, ParticleAreaTest,
                         ::testing::Values(AreaCase{"screen", {0, 0, 800, 600}},
                                           AreaCase{"slot", {-30, 200, 120, 260}},
                                           AreaCase{"point", {10, 20, 10, 20}}),
                         [](const auto& info) { return std::string(info.param.name); });

// All particles at one point: the picture must equal the same 32 small,
// 32 medium and 4 large blends made by hand, at the level's opacities.
struct LevelCase {
    uint8_t level;
    int small, medium, large;
};

class ParticleLevelTest : public ParticleTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(ParticleLevelTest, BlendsAtTheLevelsOpacities)
{
    const LevelCase c = GetParam();
    UseCodedParticle();
    g_scenario->particleLevel = c.level;
    g_scenario->particleArea = {10, 20, 10, 20};
    g_scenario->DrawParticles(target);

    CDib* expected = NewTarget();
    for (int i = 0; i < 32; ++i) {
        CDib::StretchAlphaBlendRect(expected, 10, 20, 8, 8, g_particleImage, 0, 0, 16, 16, c.small);
    }
    for (int i = 0; i < 32; ++i) {
        CDib::StretchAlphaBlendRect(expected, 10, 20, 12, 12, g_particleImage, 0, 0, 16, 16, c.medium);
    }
    for (int i = 0; i < 4; ++i) CDib::AlphaBlendRect(expected, 10, 20, g_particleImage, 0, 0, 16, 16, c.large);
    EXPECT_EQ(PixelsOf(*target), PixelsOf(*expected));
    // The coded block is lit; beyond the particles' squares nothing changed.
    EXPECT_NE(target->GetPixel(11, 21) & 0xFFFFFF, BACKGROUND);
    EXPECT_EQ(target->GetPixel(26, 36) & 0xFFFFFF, BACKGROUND);
    EXPECT_EQ(target->GetPixel(9, 19) & 0xFFFFFF, BACKGROUND);
    EXPECT_EQ(target->GetPixel(0, 0) & 0xFFFFFF, BACKGROUND);
    delete expected;
}

INSTANTIATE_TEST_SUITE_P(Levels, ParticleLevelTest,
                         ::testing::Values(LevelCase{0, 240, 254, 254}, LevelCase{1, 128, 180, 200},
                                           LevelCase{2, 100, 120, 160}));

// Switched on means exactly 1; an unknown level, a missing particle
// picture or a missing target draws nothing.
TEST_F(ParticleTest, DrawsNothingUnlessOnAtAKnownLevel)
{
    const std::vector<uint32_t> untouched = PixelsOf(*target);
    struct Case {
        uint8_t on;
        uint8_t level;
        bool picture;
    };
    for (const Case c : {Case{2, 1, true}, Case{0, 1, true}, Case{255, 0, true}, Case{1, 3, true},
                         Case{1, 255, true}, Case{1, 1, false}}) {
        if (!c.picture) {
            delete g_particleImage;
            g_particleImage = nullptr;
        }
        g_scenario->particlesOn = c.on;
        g_scenario->particleLevel = c.level;
        EXPECT_TRUE(g_scenario->DrawParticles(target));
        EXPECT_EQ(PixelsOf(*target), untouched) << int(c.on) << " " << int(c.level);
    }
    g_scenario->particlesOn = 1;
    EXPECT_TRUE(g_scenario->DrawParticles(nullptr));
}

// Areas whose width wraps or is negative, and the widest area: no fault,
// and the picture outside the particles is left alone.
TEST_F(ParticleTest, AreasWithoutRoomAreSafe)
{
    const platform::RECT areas[] = {{5, 5, 4, 4}, {100, 0, 50, 10}, {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
                                    {INT_MAX, INT_MAX, INT_MAX, INT_MAX}, {-5000, -5000, -4000, -4000}};
    for (const platform::RECT& area : areas) {
        g_scenario->particleArea = area;
        EXPECT_TRUE(g_scenario->DrawParticles(target));
    }
    g_scenario->particleArea = {5, 5, 4, 4};  // right = left - 1: no room, each at the corner
    g_scenario->DrawParticles(target);
    EXPECT_EQ(g_scenario->particles[0].x[0], 5);
    EXPECT_EQ(g_scenario->particles[2].y[31], 5);
}

// A look at the particles over a plain picture (VN_X_SHOTS names a folder).
TEST_F(ParticleTest, ShotOfTheParticles)
{
    const char* folder = std::getenv("VN_X_SHOTS");
    if (folder == nullptr || *folder == 0) GTEST_SKIP();
    CDib picture;
    picture.Create(nullptr, 800, 600, 32);
    picture.FillRect(0, 0, 800, 600, 0x00182848);
    g_scenario->particleArea = {0, 0, 800, 600};
    g_scenario->DrawParticles(&picture);
    g_scenario->DrawParticles(&picture);
    WritePng(std::string(folder) + "/particles.png", reinterpret_cast<const uint32_t*>(picture.GetBits()), 800, 600,
             picture.GetPitch() / 4);
}

// An event picture loaded while particles are on gets them drawn into it;
// with the switch at 2 it stays as loaded.
TEST_F(OverlayTest, EventPictureGetsTheParticles)
{
    std::filesystem::create_directories(dir / "bmp");
    ASSERT_TRUE(WriteBmpFile((dir / "bmp" / "ev01.bmp").string(), 800, 600, std::vector<uint32_t>(800 * 600, 0),
                             BmpWriterOptions{}));
    hl::AdvanceClock(86400);  // the scatter multiplies by the clock
    for (const int on : {1, 2}) {
        StartSource("particles " + std::to_string(on) + "\ncg 2 \"ev01.bmp\"\nend\n");
        RunScript(2);
        ASSERT_NE(cdib[2], nullptr);
        int lit = 0;
        for (int y = 0; y < 600; ++y) {
            for (int x = 0; x < 800; ++x) lit += (cdib[2]->GetPixel(x, y) & 0xFFFFFF) != 0;
        }
        if (on == 1) {
            EXPECT_GT(lit, 136 * 8);
        } else {
            EXPECT_EQ(lit, 0);
        }
    }
}

}  // namespace
