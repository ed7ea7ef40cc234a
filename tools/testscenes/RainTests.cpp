// The two rain scenes.  The rain scene composes a background with two
// characters once, then each frame lays the rain, a test picture (added as
// light by a blender of its own) and the text window over it.  The rain
// text scene has the characters' face overlays too and types a sample line
// into the text window, one character every TYPE_MS.
#include <cstdint>
#include <memory>

#include "graphics/Blender.h"
#include "graphics/Dib.h"
#include "graphics/GlyphFont.h"
#include "platform/Time.h"
#include "tools/testscenes/EffectTestScenes.h"
#include "tools/testscenes/RainField.h"
#include "tools/testscenes/SceneCast.h"
#include "tools/testscenes/TestSceneCommon.h"

namespace {

constexpr int SLOT_BACKGROUND = 1;
constexpr int SLOT_CHARA_LEFT = 2;
constexpr int SLOT_CHARA_RIGHT = 3;
constexpr int SLOT_SCENE = 4;  // background and characters, composed once
constexpr int SLOT_STREAK = 5;
constexpr int SLOT_SPLASH = 6;
constexpr int SLOT_TEST = 7;
constexpr int SLOT_WINDOW = 8;
constexpr int SLOT_FACE_LEFT = 9;
constexpr int SLOT_FACE_RIGHT = 10;

constexpr const char* RAIN_BACKGROUND_FILE = "bmp\\bg13a.bmp";
constexpr const char* TEXT_BACKGROUND_FILE = "bmp\\bg01a.bmp";
constexpr const char* STREAK_FILE = "bmp\\rain.bmp";
constexpr const char* SPLASH_FILE = "bmp\\rain-drop01.bmp";
constexpr const char* TEST_FILE = "bmp\\test.bmp";

constexpr int TEST_MARGIN = 16;  // the test picture sits in the top-right corner
constexpr int TEST_LIGHT = 160;

// The sample line, in the game's text encoding: "雨が降っている。今日は家にいよう。"
constexpr const char SAMPLE_LINE[] = "\xD3\xEA\xA4\xAC\xBD\xB5\xA4\xC3\xA4\xC6\xA4\xA4\xA4\xEB\xA1\xA3"
                                     "\xBD\xF1\xC8\xD5\xA4\xCF\xBC\xD2\xA4\xCB\xA4\xA4\xA4\xE8\xA4\xA6\xA1\xA3";
constexpr uint32_t TYPE_MS = 80;
constexpr int TEXT_LEFT = 40;  // within the window picture
constexpr int TEXT_TOP = 36;
constexpr int TEXT_LINE = 30;
constexpr int TEXT_COLOUR = 0xFFFFFF;

enum RainState : uint8_t {
    RAIN_LOAD,
    RAIN_FALL,
};

struct RainScene {
    RainState state = RAIN_LOAD;
    CRainField rain;
    std::unique_ptr<CBlender> blender;  // the rain scene's own
};

struct RainTextScene {
    RainState state = RAIN_LOAD;
    CRainField rain;
    int typed = 0;  // bytes of SAMPLE_LINE already drawn
    int penX = TEXT_LEFT;
    int penY = TEXT_TOP;
    uint32_t lastType = 0;
};

RainScene g_rainScene;
RainTextScene g_rainText;

void LoadRainPictures(const char* background)
{
    LoadScenePicture(SLOT_BACKGROUND, background);
    LoadScenePicture(SLOT_CHARA_LEFT, CHARA_LEFT_FILE);
    LoadScenePicture(SLOT_CHARA_RIGHT, CHARA_RIGHT_FILE);
    LoadScenePicture(SLOT_STREAK, STREAK_FILE);
    LoadScenePicture(SLOT_SPLASH, SPLASH_FILE);
    LoadScenePicture(SLOT_WINDOW, WINDOW_FILE);
}

void ComposeScene(const CDib* faceLeft, const CDib* faceRight)
{
    CDib* scene = NewScenePicture(SLOT_SCENE);
    ComposeBackground(scene, SlotPicture(SLOT_BACKGROUND));
    const CDib* left = SlotPicture(SLOT_CHARA_LEFT);
    const CDib* right = SlotPicture(SLOT_CHARA_RIGHT);
    ComposeChara(scene, left, LeftCharaX(left), faceLeft);
    ComposeChara(scene, right, RightCharaX(right), faceRight);
}

// The composed scene with the rain over it, on the screen.
void DrawRain(CRainField& rain)
{
    const uint32_t now = platform::NowMs();
    rain.Advance(now);
    ShowOnScreen(SlotPicture(SLOT_SCENE));
    rain.Draw(ScreenPicture(), SlotPicture(SLOT_STREAK), SlotPicture(SLOT_SPLASH), now);
}

// ---- the rain scene ----

void LoadRain()
{
    LoadRainPictures(RAIN_BACKGROUND_FILE);
    LoadScenePicture(SLOT_TEST, TEST_FILE);
    ComposeScene(nullptr, nullptr);
    g_rainScene.blender = std::make_unique<CBlender>();
    g_rainScene.rain.Start(platform::NowMs());
    g_rainScene.state = RAIN_FALL;
}

void FallRain(platform::HWND window)
{
    DrawRain(g_rainScene.rain);
    CDib* test = SlotPicture(SLOT_TEST);
    g_rainScene.blender->AddRect(ScreenPicture(), SCENE_WIDTH - TEST_MARGIN - WidthOf(test), TEST_MARGIN, test, 0, 0,
                                 WidthOf(test), HeightOf(test), TEST_LIGHT);
    DrawTextWindow(ScreenPicture(), SlotPicture(SLOT_WINDOW));
    InvalidateScreen(window);
}

// ---- the rain text scene ----

void LoadRainText()
{
    LoadRainPictures(TEXT_BACKGROUND_FILE);
    LoadScenePicture(SLOT_FACE_LEFT, FACE_LEFT_FILE);
    LoadScenePicture(SLOT_FACE_RIGHT, FACE_RIGHT_FILE);
    ComposeScene(SlotPicture(SLOT_FACE_LEFT), SlotPicture(SLOT_FACE_RIGHT));
    g_rainText.rain.Start(platform::NowMs());
    g_rainText.typed = 0;
    g_rainText.penX = TEXT_LEFT;
    g_rainText.penY = TEXT_TOP;
    g_rainText.lastType = platform::NowMs();
    g_rainText.state = RAIN_FALL;
}

int CharacterBytes(const char* text) { return IsGbkLeadByte(static_cast<uint8_t>(text[0])) && text[1] != '\0' ? 2 : 1; }

// Draws the next character of the sample line into the window picture;
// the pen goes to the next line before a character that would not fit.
void TypeNextCharacter()
{
    if (g_font == nullptr || SAMPLE_LINE[g_rainText.typed] == '\0') return;
    CDib* window = SlotPicture(SLOT_WINDOW);
    const char* text = SAMPLE_LINE + g_rainText.typed;
    if (g_rainText.penX + g_font->GetHeight() > WidthOf(window) - TEXT_LEFT) {
        g_rainText.penX = TEXT_LEFT;
        g_rainText.penY += TEXT_LINE;
    }
    const int advance = g_font->DrawChar(window, g_rainText.penX, g_rainText.penY, text, TEXT_COLOUR);
    g_rainText.penX += static_cast<uint16_t>(advance);
    g_rainText.typed += CharacterBytes(text);
}

void FallRainText(platform::HWND window)
{
    const uint32_t now = platform::NowMs();
    while (now - g_rainText.lastType >= TYPE_MS && SAMPLE_LINE[g_rainText.typed] != '\0') {
        g_rainText.lastType += TYPE_MS;
        TypeNextCharacter();
        if (g_font == nullptr) break;
    }
    DrawRain(g_rainText.rain);
    DrawTextWindow(ScreenPicture(), SlotPicture(SLOT_WINDOW));
    InvalidateScreen(window);
}

}  // namespace

void RunRainTest(platform::HWND window)
{
    if (ScreenPicture() == nullptr) return;
    switch (g_rainScene.state) {
    case RAIN_LOAD: LoadRain(); break;
    case RAIN_FALL: FallRain(window); break;
    }
}

void RunRainTextTest(platform::HWND window)
{
    if (ScreenPicture() == nullptr) return;
    switch (g_rainText.state) {
    case RAIN_LOAD: LoadRainText(); break;
    case RAIN_FALL: FallRainText(window); break;
    }
}

void ResetRainScenes()
{
    g_rainScene.state = RAIN_LOAD;
    g_rainScene.blender.reset();
    g_rainText.state = RAIN_LOAD;
}
