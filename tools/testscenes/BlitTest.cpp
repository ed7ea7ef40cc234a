// The blit scene: three characters over a background, drawn with the blit
// that the buttons at the left edge choose (keyed, alpha, blend, alpha
// blend), the text window over them and sample glyphs in it from a glyph
// renderer of the scene's own.
#include <cstdint>
#include <memory>

#include "app/Mouse.h"
#include "graphics/DegreeTables.h"
#include "graphics/Dib.h"
#include "graphics/GlyphFont.h"
#include "platform/Time.h"
#include "tools/testscenes/EffectTestScenes.h"
#include "tools/testscenes/SceneCast.h"
#include "tools/testscenes/TestSceneCommon.h"

namespace {

constexpr int SLOT_BACKGROUND = 1;
constexpr int SLOT_FIRST_SPRITE = 2;  // slots 2 to 4
constexpr int SLOT_WINDOW = 5;
constexpr const char* BACKGROUND_FILE = "bmp\\bg01a.bmp";
constexpr const char* SPRITE_FILES[] = {CHARA_LEFT_FILE, CHARA_RIGHT_FILE, CHARA_THIRD_FILE};
// Must equal the number of entries in SPRITE_FILES; a fourth sprite would also run into
// SLOT_WINDOW.
constexpr int SPRITE_COUNT = 3;
constexpr int SPRITE_X[SPRITE_COUNT] = {120, 320, 520};

// The order is that of the buttons from top to bottom, since a button's index is cast to its kind.
// A new kind goes before BLIT_KIND_COUNT and needs its own case in DrawSprite, or it falls into
// the alpha blend.
enum BlitKind : uint8_t {
    BLIT_KEYED,
    BLIT_ALPHA,
    BLIT_BLEND,
    BLIT_ALPHA_BLEND,
    BLIT_KIND_COUNT,
};

// One small button per blit kind, down the left edge.
constexpr int BUTTON_LEFT = 4;
constexpr int BUTTON_TOP = 40;
constexpr int BUTTON_SIZE = 24;
constexpr int BUTTON_STEP = 32;
constexpr uint32_t BUTTON_ON = 0xFFFFFF;
constexpr uint32_t BUTTON_OFF = 0x606060;

constexpr uint32_t BLEND_HALF = 0x808080;
// The angle grows by one degree every 10 ms, so the sine repeats after 3600 ms.
constexpr uint32_t MS_PER_PULSE_DEGREE = 10;  // the alpha blend's level pulses

// "AaBb123 字体测试。" in the game's text encoding.
constexpr const char SAMPLE_TEXT[] = "AaBb123 \xD7\xD6\xCC\xE5\xB2\xE2\xCA\xD4\xA1\xA3";
constexpr int FONT_HEIGHT = 24;
constexpr int TEXT_LEFT = 40;  // from the text window's top-left corner
constexpr int TEXT_TOP = 36;
constexpr int TEXT_COLOUR = 0xFFFFFF;

enum BlitState : uint8_t {
    BLIT_LOAD,
    BLIT_DRAW,
};

struct BlitScene {
    BlitState state = BLIT_LOAD;
    BlitKind kind = BLIT_KEYED;
    uint32_t startTime = 0;
    // Null until Load has run; DrawSampleText uses it unchecked, which holds because only Load
    // moves the state to BLIT_DRAW.
    std::unique_ptr<CGlyphFont> font;  // the scene's own renderer
};

BlitScene g_blit;

// Repeats the level in the three colour bytes: 128 gives 0x808080, the same as BLEND_HALF.
uint32_t Factor(int level) { return static_cast<uint32_t>(level) * 0x010101u; }

// Button 2 has its top at 40 + 2 * 32 = 104 and covers x 4 to 27 and y 104 to 127, which leaves 8
// rows free before the next one.
RECT ButtonRect(int i)
{
    const int top = BUTTON_TOP + i * BUTTON_STEP;
    return RECT{BUTTON_LEFT, top, BUTTON_LEFT + BUTTON_SIZE, top + BUTTON_SIZE};
}

void Load(platform::HWND window)
{
    LoadScenePicture(SLOT_BACKGROUND, BACKGROUND_FILE);
    for (int i = 0; i < SPRITE_COUNT; ++i) LoadScenePicture(SLOT_FIRST_SPRITE + i, SPRITE_FILES[i]);
    LoadScenePicture(SLOT_WINDOW, WINDOW_FILE);
    g_blit.font = std::make_unique<CGlyphFont>(window);
    g_blit.font->CreateFont(FONT_HEIGHT, 0);
    // Taken after the pictures and the font are made, so loading time does not count towards the
    // pulse.
    g_blit.startTime = platform::NowMs();
    g_blit.state = BLIT_DRAW;
}

void PressButtons()
{
    if (!TakeLeftClick() || g_mouse == nullptr) return;
    for (int i = 0; i < BLIT_KIND_COUNT; ++i) {
        const RECT r = ButtonRect(i);
        // Right and bottom edges are outside, matching the filled square. The squares do not
        // overlap, so at most one matches, and a click between them keeps the current kind.
        if (g_mouse->x >= r.left && g_mouse->x < r.right && g_mouse->y >= r.top && g_mouse->y < r.bottom)
            g_blit.kind = static_cast<BlitKind>(i);
    }
}

void DrawSprite(const CDib* sprite, int x, int pulse)
{
    CDib* screen = ScreenPicture();
    const int y = CharaY(sprite);
    switch (g_blit.kind) {
    case BLIT_KEYED: screen->BltKeyed(sprite, x, y, nullptr, nullptr, nullptr); break;
    case BLIT_ALPHA: screen->BltAlpha(sprite, x, y, nullptr, nullptr, nullptr); break;
    case BLIT_BLEND: screen->BltBlend(sprite, x, y, BLEND_HALF, BLEND_HALF, nullptr, nullptr, nullptr); break;
    // The two factors add up to 255 in each channel: a pulse of 64 gives 0xBFBFBF and 0x404040.
    default: screen->BltAlphaBlend(sprite, x, y, Factor(255 - pulse), Factor(pulse), nullptr, nullptr, nullptr); break;
    }
}

void DrawButtons()
{
    for (int i = 0; i < BLIT_KIND_COUNT; ++i) {
        const RECT r = ButtonRect(i);
        ScreenPicture()->FillRect(r.left, r.top, BUTTON_SIZE, BUTTON_SIZE, i == g_blit.kind ? BUTTON_ON : BUTTON_OFF);
    }
}

void DrawSampleText()
{
    const CDib* window = SlotPicture(SLOT_WINDOW);
    // The text offsets count from a window picture centred along the bottom edge of the screen, so
    // they follow the picture's size.
    int x = (SCENE_WIDTH - WidthOf(window)) / 2 + TEXT_LEFT;
    const int y = SCENE_HEIGHT - HeightOf(window) + TEXT_TOP;
    for (const char* text = SAMPLE_TEXT; *text != '\0';) {
        // The value returned by the draw call is used as the advance to the next character, cut to
        // its low 16 bits.
        x += static_cast<uint16_t>(g_blit.font->DrawCharAlt(ScreenPicture(), x, y, text, TEXT_COLOUR));
        // A two-byte character is stepped over whole. The test of the second byte keeps a lone
        // lead byte at the end from carrying the pointer past the terminator. The sample has 8
        // single bytes and 5 pairs, so the loop draws 13 characters.
        text += IsGbkLeadByte(static_cast<uint8_t>(*text)) && text[1] != '\0' ? 2 : 1;
    }
}

void Draw(platform::HWND window)
{
    // Clicks are handled before anything is drawn, so a new choice shows in this same frame. The
    // background then covers the last frame, and each later layer goes over the earlier ones.
    PressButtons();
    const uint32_t t = platform::NowMs() - g_blit.startTime;
    const int pulse = static_cast<int>(SinDeg(static_cast<int>(t / MS_PER_PULSE_DEGREE)) * 255.0);
    ShowOnScreen(SlotPicture(SLOT_BACKGROUND));
    for (int i = 0; i < SPRITE_COUNT; ++i) DrawSprite(SlotPicture(SLOT_FIRST_SPRITE + i), SPRITE_X[i], pulse);
    DrawTextWindow(ScreenPicture(), SlotPicture(SLOT_WINDOW));
    DrawSampleText();
    DrawButtons();
    InvalidateScreen(window);
}

}  // namespace

void RunBlitTest(platform::HWND window)
{
    // Without a screen picture the state stays as it is, so loading simply waits for a later call.
    if (ScreenPicture() == nullptr) return;
    switch (g_blit.state) {
    case BLIT_LOAD: Load(window); break;
    case BLIT_DRAW: Draw(window); break;
    }
}

void ResetBlitTest()
{
    g_blit.font.reset();
    // Back in BLIT_LOAD with the keyed blit, the scene loads its pictures and makes a new font on
    // the next call.
    g_blit = {};
}
