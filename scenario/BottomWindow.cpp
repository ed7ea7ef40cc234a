/*
 * Keeps the shared window pictures in step with the window type and composes the bottom window
 * from them. SetUpWindow replaces the picture objects, loads the type's set, then builds
 * g_windowText and picks the font. DrawNamePlate and WalkWholeText draw into g_windowText, so what
 * they draw reaches a destination picture only when DrawWindow next lays it there. SetUpWindow
 * discards whatever was drawn before it.
 */
#include "scenario/BottomWindow.h"

#include <cstring>

#include "graphics/Dib.h"
#include "graphics/GlyphFont.h"
#include "scenario/BottomLayout.h"
#include "scenario/MessageText.h"
#include "scenario/MessageWindow.h"
#include "scenario/Scenario.h"
#include "scenario/TextWalker.h"
#include "scenario/WindowButtons.h"

namespace bottom {

namespace {

void Load(CDib* picture, platform::HWND window, const char* name)
{
    // A null name skips the load, so the picture keeps what it held; after Renew that is an empty
    // picture, as for the cinema band's frame.
    if (picture != nullptr && name != nullptr) picture->LoadFile(window, name);
}

void DrawWhole(CDib* dst, const CDib* picture, int x, int y)
{
    if (picture == nullptr) return;
    CDib::AlphaRect(dst, x, y, picture, 0, 0, picture->GetWidth(), picture->GetHeight());
}

void Renew(CDib*& picture)
{
    // The global itself is replaced through the reference, so a pointer copied from it earlier
    // dangles after this.
    delete picture;
    picture = new CDib();
}

// A 32-bit picture of the window picture's size.
void CreateWindowText(platform::HWND window)
{
    const int w = g_windowImage->GetWidth();
    const int h = g_windowImage->GetHeight();
    g_windowText->Create(window, w, h, 32);
    g_windowText->FillRect(0, 0, w, h, 0);
}

}  // namespace

void SetUpWindow(platform::HWND window, int windowType)
{
    Renew(g_windowImage);
    Renew(g_windowFrame);
    Renew(g_windowButtons);
    Renew(g_clickWaitIcon);
    Renew(g_windowText);
    // The loads come before the size is read, because g_windowText takes its width and height from
    // the loaded window picture.
    LoadPictures(window, PicturesOf(windowType));
    const int w = g_windowImage->GetWidth();
    const int h = g_windowImage->GetHeight();
    if (windowType == WINDOW_VERTICAL) {
        CreateWindowText(window);
        CDib::CopyRectSetAlpha(g_windowText, 0, 0, g_windowImage, 0, 0, w, h, message::WindowLevel());
    } else if (windowType == WINDOW_BOTTOM) {
        CreateWindowText(window);
        CDib::CopyRect(g_windowText, 0, 0, g_windowImage, 0, 0, w, h);
    }
    SelectFont(windowType);
}

const WindowPictures& PicturesOf(int windowType)
{
    // Only the two named types index the table directly, so an out-of-range value never reaches
    // it.
    return windowType == WINDOW_VERTICAL || windowType == WINDOW_CINEMA ? TYPE_PICTURES[windowType]
                                                                          : TYPE_PICTURES[WINDOW_BOTTOM];
}

void LoadPictures(platform::HWND window, const WindowPictures& names)
{
    Load(g_windowImage, window, names.image);
    Load(g_windowButtons, window, names.buttons);
    Load(g_windowFrame, window, names.frame);
    Load(g_clickWaitIcon, window, names.clickWait);
}

void SelectFont(int windowType)
{
    if (g_font == nullptr) return;
    if (windowType == WINDOW_VERTICAL) {
        g_font->CreateFont(SMALL_FONT, 1);
    } else {
        g_font->CreateFont(windowType == WINDOW_CINEMA ? SMALL_FONT : NORMAL_FONT, 0);
    }
}

int32_t SpeakerColour(const char* name, int32_t other)
{
    if (EqualsIgnoreCase(name, SPEAKER_HERO)) return TEXT_COLOR_HERO;
    if (EqualsIgnoreCase(name, SPEAKER_HEROINE)) return TEXT_COLOR_HEROINE;
    return other;
}

// The test is on colour, not name: a speaker whose fallback colour equals the hero's has no plate
// either.
bool PlateShown(int32_t colour) { return colour != TEXT_COLOR_HERO; }

void KeepPlateName(CScenario& s, const char* name)
{
    CopyTextBounded(s.plateName, sizeof s.plateName, name, name != nullptr ? std::strlen(name) : 0);
}

int DrawNamePlate(const char* name, int32_t colour)
{
    if (name == nullptr) return 0;
    const size_t length = std::strlen(name);
    if (g_windowText == nullptr) return static_cast<int>(length);
    // Centres by byte length in steps of 12 pixels: 6 bytes give (5 - 2) * 12 = 36, 12 bytes give
    // 0, and longer names start left of the picture. The cast keeps length - 2 signed for names
    // under 2 bytes.
    int x = (5 - (static_cast<int>(length) - 2) / 2) * PLATE_CELL;
    for (size_t i = 0; i < length;) {
        const int bytes = CharBytes(name + i, length - i);
        // A zero step would leave i where it is and loop forever.
        if (bytes == 0) break;
        if (bytes == 2)
            x += message::DrawOutlined(g_windowText, x, PLATE_Y - message::WINDOW_Y, name + i, colour, OUTLINE, 0,
                                       false);
        i += static_cast<size_t>(bytes);
    }
    return static_cast<int>(length);
}

void WalkWholeText(CScenario& s, const char* text, size_t length, int32_t colour)
{
    s.textIndex = 0;
    s.lineUnits = 0;
    s.inRuby = 0;
    s.textX = TEXT_LEFT;
    s.textY = TEXT_TOP;
    const int32_t kept = s.textColor;
    s.textColor = colour;
    CBottomLayout layout;
    // Each pass resumes at the stop the last one made; clearing voiceQueued drops the queued
    // voice. The bound of length + 1 walks ends the loop even if every walk stops.
    for (size_t walks = 0; walks <= length; ++walks) {
        const WalkResult result = WalkToStop(s, text, length, layout);
        s.voiceQueued = 0;
        if (result != WalkResult::VoiceQueued) break;
    }
    s.textColor = kept;
}

void DrawWindow(CDib* dst)
{
    if (dst == nullptr) return;
    // The order is the stacking: text at the bottom, frame over it, strip on top.
    DrawWhole(dst, g_windowText, message::WINDOW_X, message::WINDOW_Y);
    DrawWhole(dst, g_windowFrame, message::WINDOW_X, message::WINDOW_Y);
    if (g_windowButtons != nullptr)
        CDib::AlphaRect(dst, STRIP_X, STRIP_Y, g_windowButtons, 0, 0, g_windowButtons->GetWidth(), STRIP_ROWS);
}

void DrawStripCell(CDib* dst, int button, int rowOffset)
{
    // Buttons count from 1, the tables from 0.
    if (dst == nullptr || g_windowButtons == nullptr || button < 1 || button > WINDOW_BUTTON_COUNT) return;
    const ButtonCell& cell = g_buttonCellsBottom[button - 1];
    const ButtonPos& pos = g_buttonPosBottom[button - 1];
    CDib::AlphaRect(dst, pos.x, pos.y, g_windowButtons, cell.x, cell.y + rowOffset, cell.w, cell.h);
}

}  // namespace bottom
