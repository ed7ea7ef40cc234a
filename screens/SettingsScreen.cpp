/*
 * Shows the settings over the current screen, lets the mouse change them, and keeps or undoes the
 * changes on closing. Frame runs one state per call: Build composes the pictures, FadeIn shows
 * them, Input follows the cursor, Press and ButtonAction play a button's glow up and down before
 * its action, and FadeOut and Close hand back to the title or the story. The CONTROLS table drives
 * hit testing, drawing and editing alike. Edits go straight into g_config; Cancel puts back the
 * copy in kept, which must therefore be taken before Input runs.
 */
#include "screens/SettingsScreen.h"

#include <algorithm>
#include <cstring>

#include "app/App.h"
#include "app/Display.h"
#include "app/Mouse.h"
#include "app/ScreenKit.h"
#include "app/ScreenSlots.h"
#include "graphics/Blender.h"
#include "graphics/Dib.h"
#include "graphics/GlyphFont.h"
#include "platform/Time.h"
#include "scenario/BottomLayout.h"
#include "scenario/BottomWindow.h"
#include "scenario/ChoiceMenu.h"
#include "scenario/MessageText.h"
#include "scenario/MessageWindow.h"
#include "scenario/Scenario.h"
#include "scenario/TextWalker.h"
#include "screens/ScreenCommon.h"
#include "sound/Channels.h"

CConfigScreen* g_configScreen = nullptr;

// The first set holds the test sample of each character, the second a
// second line each; the test plays the first set's sample.
const char* const VOICE_SAMPLES[VOICE_SAMPLE_SETS * CONFIG_VOICE_VOLUMES] = {
    "hro_test01.ogg", "hra_test01.ogg", "hrb_test01.ogg", "hrc_test01.ogg", "hrd_test01.ogg", "hre_test01.ogg",
    "hrf_test01.ogg", "hrg_test01.ogg", "hrh_test01.ogg", "hri_test01.ogg", "hrj_test01.ogg", "hrk_test01.ogg",
    "hrl_test01.ogg", "hrm_test01.ogg", "hrn_test01.ogg", "hrp_test01.ogg", "hrq_test01.ogg", "hrr_test01.ogg",
    "hro_test02.ogg", "hra_test02.ogg", "hrb_test02.ogg", "hrc_test02.ogg", "hrd_test02.ogg", "hre_test02.ogg",
    "hrf_test02.ogg", "hrg_test02.ogg", "hrh_test02.ogg", "hri_test02.ogg", "hrj_test02.ogg", "hrk_test02.ogg",
    "hrl_test02.ogg", "hrm_test02.ogg", "hrn_test02.ogg", "hrp_test02.ogg", "hrq_test02.ogg", "hrr_test02.ogg",
};

namespace {

// Picture slots of the screen (app/ScreenSlots.h).
using namespace settings_slots;

constexpr int FONT_SIZE = 24;

enum class Kind : uint8_t { None, Slider, Radio, VoiceTest };

// What a control edits.
enum class Setting : uint8_t {
    None,
    BgmVolume,
    SeVolume,
    TextSpeed,
    StopVoiceOnClick,
    SkipUnread,
    CursorAutoMove,
    FullScreen,
    SkipEffects,
    AutoSpeed,
    VoiceVolume0,
    VoiceVolume1,
    WindowOpacity,
};

// One row describes a control for hit testing, drawing and editing. Controls are numbered from 1
// in table order, so hoverControl 4 is CONTROLS[3], and 0 means none. Fields that a kind does not
// use stay 0.
struct Control {
    platform::RECT rect;  // empty: never hovered
    Kind kind;
    Setting setting;
    uint8_t value;       // a radio's value
    int16_t markX, markY;  // a radio's hover-mark position
    uint8_t voiceChara;  // a voice test's character
};

// The row order is the control number, so the empty rows 10 and 11 hold their places: without them
// the full-screen pair would no longer be controls 12 and 13. The two radios of a pair share a
// setting and differ in value.
constexpr Control CONTROLS[CConfigScreen::CONTROL_COUNT] = {
    {{169, 135, 337, 148}, Kind::Slider, Setting::BgmVolume, 0, 0, 0, 0},
    {{169, 197, 337, 210}, Kind::Slider, Setting::SeVolume, 0, 0, 0, 0},
    {{169, 298, 337, 311}, Kind::Slider, Setting::TextSpeed, 0, 0, 0, 0},
    {{632, 210, 644, 222}, Kind::Radio, Setting::StopVoiceOnClick, 0, 632, 209, 0},
    {{732, 210, 744, 222}, Kind::Radio, Setting::StopVoiceOnClick, 1, 731, 209, 0},
    {{556, 355, 568, 367}, Kind::Radio, Setting::SkipUnread, 0, 557, 352, 0},
    {{732, 355, 744, 367}, Kind::Radio, Setting::SkipUnread, 1, 731, 352, 0},
    {{228, 469, 240, 481}, Kind::Radio, Setting::CursorAutoMove, 0, 229, 468, 0},
    {{386, 469, 398, 481}, Kind::Radio, Setting::CursorAutoMove, 1, 387, 467, 0},
    {{0, 0, 0, 0}, Kind::None, Setting::None, 0, 0, 0, 0},
    {{0, 0, 0, 0}, Kind::None, Setting::None, 0, 0, 0, 0},
    {{557, 455, 569, 467}, Kind::Radio, Setting::FullScreen, 0, 557, 452, 0},
    {{731, 455, 743, 467}, Kind::Radio, Setting::FullScreen, 1, 731, 452, 0},
    {{631, 499, 643, 511}, Kind::Radio, Setting::SkipEffects, 0, 632, 498, 0},
    {{732, 499, 744, 511}, Kind::Radio, Setting::SkipEffects, 1, 731, 498, 0},
    {{169, 359, 337, 372}, Kind::Slider, Setting::AutoSpeed, 0, 0, 0, 0},
    {{490, 176, 658, 189}, Kind::Slider, Setting::VoiceVolume0, 0, 0, 0, 0},
    {{0, 0, 0, 0}, Kind::Slider, Setting::VoiceVolume1, 0, 0, 0, 0},  // neither hovered nor drawn
    {{490, 298, 658, 311}, Kind::Slider, Setting::WindowOpacity, 0, 0, 0, 0},
    {{470, 153, 560, 166}, Kind::VoiceTest, Setting::None, 0, 0, 0, 0},
    {{0, 0, 0, 0}, Kind::VoiceTest, Setting::None, 0, 0, 0, 1},  // never hovered
};

constexpr platform::RECT BUTTON_RECTS[CConfigScreen::BUTTON_COUNT] = {
    {58, 559, 268, 585}, {564, 559, 616, 584}, {646, 559, 784, 584}};

// Cells of the parts sheet (x, y, w, h).
struct Cell {
    int x, y, w, h;
};
constexpr Cell BUTTON_HIGHLIGHTS[CConfigScreen::BUTTON_COUNT] = {{0, 73, 210, 26}, {210, 73, 52, 25}, {274, 73, 138, 25}};
constexpr Cell BUTTON_GLOWS[CConfigScreen::BUTTON_COUNT] = {{0, 0, 210, 26}, {210, 0, 52, 25}, {262, 0, 138, 25}};
constexpr Cell RADIO_MARK = {466, 73, 27, 17};
constexpr Cell RADIO_HOVER = {450, 73, 16, 16};
constexpr Cell VOICE_TEST_HOVER = {210, 115, 90, 13};
constexpr int BAR_X = 0;
constexpr int BAR_PLAIN_Y = 115;
constexpr int BAR_LIT_Y = 128;
constexpr int BAR_H = 13;
// A 168-pixel bar holds 21 steps of 8 pixels, which gives the values 0 to 100 in fives with both
// ends included.
constexpr int SLIDER_W = 168;
constexpr int SLIDER_STEP_PX = 8;
constexpr int SLIDER_STEP_VALUE = 5;
// The chosen mark lies this far up and left of its radio's rectangle.
constexpr int MARK_DX = -2;
constexpr int MARK_DY = -4;

// The area Default restores before drawing every control again.
constexpr int CONTROLS_AREA_Y = 75;
constexpr int CONTROLS_AREA_H = 525;

constexpr uint8_t DEFAULT_PERCENT = 50;

void DirtyWholeScreen()
{
    if (g_app != nullptr) g_app->dirtyRect = {0, 0, platform::CLIENT_WIDTH, platform::CLIENT_HEIGHT};
}

// Returns a reference, so callers read and write the setting through it. Setting::None gets a
// static scratch byte, set to 0 on every such call, so a write through it reaches no setting and
// is forgotten by the next.
uint8_t& SettingByte(Setting setting)
{
    static uint8_t none = 0;
    switch (setting) {
    case Setting::BgmVolume: return g_config.bgmVolume;
    case Setting::SeVolume: return g_config.seVolume;
    case Setting::TextSpeed: return g_config.textSpeed;
    case Setting::StopVoiceOnClick: return g_config.stopVoiceOnClick;
    case Setting::SkipUnread: return g_config.skipUnread;
    case Setting::CursorAutoMove: return g_config.cursorAutoMove;
    case Setting::FullScreen: return g_config.fullScreen;
    case Setting::SkipEffects: return g_config.skipEffects;
    case Setting::AutoSpeed: return g_config.autoSpeed;
    case Setting::VoiceVolume0: return g_config.voiceVolume[0];
    case Setting::VoiceVolume1: return g_config.voiceVolume[1];
    case Setting::WindowOpacity: return g_config.windowOpacity;
    case Setting::None: break;
    }
    none = 0;
    return none;
}

void DrawSheetCell(CDib* dst, int dx, int dy, const Cell& cell)
{
    if (dst == nullptr || cdib[SLOT_PARTS] == nullptr) return;
    CDib::AlphaRect(dst, dx, dy, cdib[SLOT_PARTS], cell.x, cell.y, cell.w, cell.h);
}

// Called before a cell is drawn with alpha, which would otherwise build up on the look already
// there. Source and target places are the same because the clean copy is a whole screen.
void RestoreFromClean(int x, int y, int w, int h)
{
    if (Screen() == nullptr || cdib[SLOT_CLEAN] == nullptr) return;
    CDib::CopyRect(Screen(), x, y, cdib[SLOT_CLEAN], x, y, w, h);
}

// The first step is always shown: 0 gives 8 pixels, 50 gives 10 * 8 + 8 = 88, and 100 gives 168,
// the whole bar. Values between steps round down, so 52 looks like 50.
int BarWidth(int value) { return value / SLIDER_STEP_VALUE * SLIDER_STEP_PX + SLIDER_STEP_PX; }

void DrawBar(CDib* dst, const Control& c, int value, bool lit)
{
    const int w = BarWidth(std::clamp(value, 0, static_cast<int>(CONFIG_MAX_PERCENT)));
    DrawSheetCell(dst, c.rect.left, c.rect.top, Cell{BAR_X, BAR_PLAIN_Y, w, BAR_H});
    if (lit) DrawSheetCell(dst, c.rect.left, c.rect.top, Cell{BAR_X, BAR_LIT_Y, w, BAR_H});
}

// An empty rectangle keeps the second voice volume's slider off the screen although it has a kind
// and a setting.
bool Drawn(const Control& c) { return c.rect.right > c.rect.left; }

bool RadioChosen(const Control& c) { return SettingByte(c.setting) == c.value; }

void DrawRadioMark(CDib* dst, const Control& c)
{
    DrawSheetCell(dst, c.rect.left + MARK_DX, c.rect.top + MARK_DY, RADIO_MARK);
}

// The radio's whole look (its chosen mark's and its hover mark's areas)
// back from the clean copy.
void RestoreRadio(const Control& c)
{
    // Neither area covers the other: for the radio at (632, 210) the chosen mark spans y 206 to
    // 223 and the hover mark 209 to 225, so restoring one alone could leave a trace of the other.
    RestoreFromClean(c.rect.left + MARK_DX, c.rect.top + MARK_DY, RADIO_MARK.w, RADIO_MARK.h);
    RestoreFromClean(c.markX, c.markY, RADIO_HOVER.w, RADIO_HOVER.h);
}

// Every drawn slider with its plain bar and every pair's chosen mark.
void DrawControls(CDib* dst)
{
    for (const Control& c : CONTROLS) {
        if (!Drawn(c)) continue;
        if (c.kind == Kind::Slider) DrawBar(dst, c, SettingByte(c.setting), false);
        if (c.kind == Kind::Radio && RadioChosen(c)) DrawRadioMark(dst, c);
    }
}

// A control's look without (lit false) or with its hover highlight.
void DrawControlLook(int control, bool lit)
{
    if (control < 1 || control > CConfigScreen::CONTROL_COUNT) return;
    const Control& c = CONTROLS[control - 1];
    switch (c.kind) {
    case Kind::Slider:
        RestoreFromClean(c.rect.left, c.rect.top, SLIDER_W, BAR_H);
        DrawBar(Screen(), c, SettingByte(c.setting), lit);
        break;
    case Kind::VoiceTest:
        RestoreFromClean(c.rect.left, c.rect.top, VOICE_TEST_HOVER.w, VOICE_TEST_HOVER.h);
        if (lit) DrawSheetCell(Screen(), c.rect.left, c.rect.top, VOICE_TEST_HOVER);
        break;
    case Kind::Radio:
        RestoreRadio(c);
        // A chosen radio looks the same hovered or not; the hover mark is only for a radio that a
        // click would newly choose.
        if (RadioChosen(c))
            DrawRadioMark(Screen(), c);
        else if (lit)
            DrawSheetCell(Screen(), c.markX, c.markY, RADIO_HOVER);
        break;
    case Kind::None: break;
    }
}

// Buttons come back from SLOT_WORK, the composed screen. Its controls may be out of date after
// edits, but the button areas lie below them and are not. Confirm and Cancel reuse the slot for
// the closing picture, so no button may be restored after that.
void RestoreButton(int button)
{
    if (button < 1 || button > CConfigScreen::BUTTON_COUNT || Screen() == nullptr || cdib[SLOT_WORK] == nullptr)
        return;
    const platform::RECT& r = BUTTON_RECTS[button - 1];
    const Cell& cell = BUTTON_HIGHLIGHTS[button - 1];
    CDib::CopyRect(Screen(), r.left, r.top, cdib[SLOT_WORK], r.left, r.top, cell.w, cell.h);
}

void HighlightButton(int button)
{
    if (button < 1 || button > CConfigScreen::BUTTON_COUNT) return;
    const platform::RECT& r = BUTTON_RECTS[button - 1];
    DrawSheetCell(Screen(), r.left, r.top, BUTTON_HIGHLIGHTS[button - 1]);
}

// The music follows the setting when the story's music plays.
void ApplyBgmVolume()
{
    // Music that the scenario does not report as playing keeps its volume; while bgmPlaying is 0 a
    // drag changes only the setting.
    if (g_bgm != nullptr && g_scenario != nullptr && g_scenario->bgmPlaying != 0)
        g_bgm->SetBgmVolume(g_config.bgmVolume);
}

void SetSkipEffects(uint8_t value)
{
    if (g_scenario != nullptr) g_scenario->skipEffects = value;
}

// The picture the closing fade ends on: the story without the window when
// the story opened the screen, else black.
void MakeClosingPicture()
{
    const bool fromGame = g_scenario != nullptr && g_scenario->openedFromGame != 0;
    if (fromGame && g_screenCopy != nullptr) {
        CDib* picture = NewSlotPicture(SLOT_WORK);
        CDib::CopyRect(picture, 0, 0, g_screenCopy, 0, 0, platform::CLIENT_WIDTH, platform::CLIENT_HEIGHT);
    } else {
        FillSlotPicture(SLOT_WORK, 0);
    }
}

}  // namespace

CConfigScreen::CConfigScreen()
    : state(STATE_BUILD), hoverButton(0), lastHoverButton(0), hoverControl(0), lastHoverControl(0),
      pressedButton(0), startTime(0), testVoiceChara(0), buttonRects{}, controlRects{}, hoverMarks{},
      plateColour(TEXT_WHITE), kept{}
{
    // HitTestCursor reads these member copies, while the drawing functions read the constants;
    // both must give the same places, or the cursor would light a control beside its picture.
    std::copy(std::begin(BUTTON_RECTS), std::end(BUTTON_RECTS), buttonRects);
    for (int i = 0; i < CONTROL_COUNT; ++i) {
        controlRects[i] = CONTROLS[i].rect;
        hoverMarks[i][0] = CONTROLS[i].markX;
        hoverMarks[i][1] = CONTROLS[i].markY;
    }
    // The script's sound-effect channel 2 is this screen's while it is open.
    DeleteSeChannel(OWN_SE_CHANNEL);
    CSe*& own = g_se[OWN_SE_CHANNEL];
    own = new CSe();
    own->Load(CHANNEL_SOUND);
    KeepSettings();
}

CConfigScreen::~CConfigScreen() {}

bool CConfigScreen::Frame(platform::HWND window)
{
    switch (state) {
    case STATE_BUILD: Build(); break;
    case STATE_FADE_IN: FadeIn(); break;
    case STATE_INPUT: Input(window); break;
    case STATE_FADE_OUT: FadeOut(); break;
    case STATE_CLOSE: Close(); break;
    case STATE_PRESS: Press(); break;
    case STATE_BUTTON_ACTION: ButtonAction(); break;
    default: break;
    }
    return true;
}

// Every field kept here except fullScreen is written back by PutBackSettings, so a setting added
// to the screen needs a line in both.
void CConfigScreen::KeepSettings()
{
    const ConfigData& c = g_config;
    kept.fullScreen = c.fullScreen;
    kept.textSpeed = c.textSpeed;
    kept.skipUnread = c.skipUnread;
    kept.reserved03 = c.reserved03;
    kept.bgmVolume = c.bgmVolume;
    kept.seVolume = c.seVolume;
    kept.muteVoiceChar1 = c.muteVoiceChar1;
    kept.muteVoiceChar14 = c.muteVoiceChar14;
    kept.rightClickHidesWindow = c.rightClickHidesWindow;
    kept.stopVoiceOnClick = c.stopVoiceOnClick;
    kept.windowOpacity = c.windowOpacity;
    std::memcpy(kept.voiceVolume, c.voiceVolume, sizeof kept.voiceVolume);
    kept.gameByte = c.gameByte;
    kept.flag0 = c.flag0;
    // One copy takes the run of bytes that starts at skipEffects, its length set by the kept
    // array. It relies on those members lying side by side in ConfigData, so moving or inserting
    // one there changes what is kept.
    std::memcpy(kept.skipEffectsToCursor, &c.skipEffects, sizeof kept.skipEffectsToCursor);
    kept.autoSpeed = c.autoSpeed;
    kept.autoAtStart = c.autoAtStart;
}

// Everything but the display mode, which was switched already.
void CConfigScreen::PutBackSettings()
{
    ConfigData& c = g_config;
    c.textSpeed = kept.textSpeed;
    c.skipUnread = kept.skipUnread;
    c.reserved03 = kept.reserved03;
    c.bgmVolume = kept.bgmVolume;
    c.seVolume = kept.seVolume;
    c.muteVoiceChar1 = kept.muteVoiceChar1;
    c.muteVoiceChar14 = kept.muteVoiceChar14;
    c.rightClickHidesWindow = kept.rightClickHidesWindow;
    c.stopVoiceOnClick = kept.stopVoiceOnClick;
    c.windowOpacity = kept.windowOpacity;
    std::memcpy(c.voiceVolume, kept.voiceVolume, sizeof kept.voiceVolume);
    c.gameByte = kept.gameByte;
    c.flag0 = kept.flag0;
    std::memcpy(&c.skipEffects, kept.skipEffectsToCursor, sizeof kept.skipEffectsToCursor);
    c.autoSpeed = kept.autoSpeed;
    c.autoAtStart = kept.autoAtStart;
    // Byte 0 of the run is skipEffects itself, because the copy began at that member; the
    // scenario's own copy has to follow it.
    SetSkipEffects(kept.skipEffectsToCursor[0]);
}

// Makes the pictures the later states rely on. SLOT_OLD is the screen as it was, where the fade in
// starts; SLOT_CLEAN is that screen under the base picture but without controls, used for erasing;
// SLOT_WORK has the controls too, and the fade in ends on it.
void CConfigScreen::Build()
{
    DirtyWholeScreen();
    CDib* work = CopyScreenToSlot(SLOT_WORK);
    CDib* base = LoadSlotPicture(SLOT_BASE, "patch2\\config_base.bmp");
    CopyScreenToSlot(SLOT_OLD);
    CDib* clean = CopyScreenToSlot(SLOT_CLEAN);
    LoadSlotPicture(SLOT_PARTS, "patch2\\config_p.bmp");
    if (base->GetWidth() > 0) {
        CDib::AlphaRect(work, 0, 0, base, 0, 0, base->GetWidth(), base->GetHeight());
        CDib::AlphaRect(clean, 0, 0, base, 0, 0, base->GetWidth(), base->GetHeight());
    }
    CDib* copy = NewSlotPicture(SLOT_BASE_COPY);
    CDib::CopyRect(copy, 0, 0, work, 0, 0, platform::CLIENT_WIDTH, platform::CLIENT_HEIGHT);
    DrawControls(work);
    hoverButton = lastHoverButton = 0;
    hoverControl = lastHoverControl = 0;
    state = STATE_FADE_IN;
    startTime = platform::NowMs();
}

void CConfigScreen::FadeIn()
{
    uint32_t elapsed = 0;
    uint16_t progress = 0;
    if (RunTimedStep(startTime, elapsed, progress, FADE_IN_MS, cdib[SLOT_WORK], cdib[SLOT_OLD])) state = STATE_INPUT;
}

void CConfigScreen::UpdateHover()
{
    // The hover of the frame before is kept so that looks are redrawn only on a change. Moving
    // from control 4 to none gives last 4 and hover 0: control 4 is drawn plain, and the call for
    // 0 returns without drawing.
    lastHoverButton = hoverButton;
    hoverButton = static_cast<uint8_t>(HitTestCursor(buttonRects, BUTTON_COUNT));
    lastHoverControl = hoverControl;
    hoverControl = static_cast<uint8_t>(HitTestCursor(controlRects, CONTROL_COUNT));
    if (hoverControl != lastHoverControl) {
        DrawControlLook(lastHoverControl, false);
        DrawControlLook(hoverControl, true);
    }
    if (hoverButton != lastHoverButton) {
        RestoreButton(lastHoverButton);
        HighlightButton(hoverButton);
    }
}

void CConfigScreen::Input(platform::HWND window)
{
    UpdateHover();
    const Kind kind = hoverControl != 0 ? CONTROLS[hoverControl - 1].kind : Kind::None;
    if (LeftClick() && kind == Kind::Slider) {
        // A slider leaves the click unconsumed, so the drag goes on next frame while LeftClick
        // stays true; the other branches consume it. Leaving the bar changes hoverControl and so
        // ends the drag.
        DragSlider(hoverControl);
    } else if (LeftClick() && kind == Kind::Radio) {
        ClickRadio(window, hoverControl);
    } else if (LeftClick() && kind == Kind::VoiceTest) {
        TestVoice();
    } else if (LeftClick() && hoverButton != 0) {
        PressButton(hoverButton, hoverButton == BUTTON_DEFAULT ? RADIO_SOUND : CLICK_SOUND);
    } else if (RightClick()) {
        StopSystemVoice();
        PressButton(BUTTON_CANCEL, CLICK_SOUND);
    }
}

// The value follows the cursor in steps of 5 every 8 pixels while the
// button is held; the effect is at once.
void CConfigScreen::DragSlider(int control)
{
    const Control& c = CONTROLS[control - 1];
    // With the bar's left edge at 169, x = 250 gives 81 / 8 = 10 steps, so the value 50. The clamp
    // holds a cursor past either end within the range before the value is narrowed to a byte.
    const int steps = (g_mouse->x - c.rect.left) / SLIDER_STEP_PX;
    const uint8_t value =
        static_cast<uint8_t>(std::clamp(steps * SLIDER_STEP_VALUE, 0, static_cast<int>(CONFIG_MAX_PERCENT)));
    SettingByte(c.setting) = value;
    RestoreFromClean(c.rect.left, c.rect.top, SLIDER_W, BAR_H);
    DrawBar(Screen(), c, value, true);
    switch (c.setting) {
    case Setting::BgmVolume: ApplyBgmVolume(); break;
    case Setting::SeVolume:
        if (g_scenario != nullptr && g_scenario->seLoopActive != 0) {
            for (int channel = 1; channel < SE_CHANNELS; ++channel)
                if (g_se[channel] != nullptr) g_se[channel]->SetSeVolume(value);
        }
        break;
    case Setting::VoiceVolume0:
        if (g_voice[0] != nullptr && testVoiceChara == 0) g_voice[0]->SetVoiceVolume(value);
        break;
    default: break;
    }
}

void CConfigScreen::ClickRadio(platform::HWND window, int control)
{
    const Control& c = CONTROLS[control - 1];
    PlayInterfaceSound(RADIO_SOUND);
    uint8_t& field = SettingByte(c.setting);
    // The call toggles instead of setting a mode, so the old setting is compared before it is
    // overwritten below; a click on the radio already chosen must not switch the display.
    if (c.setting == Setting::FullScreen && field != c.value && g_display != nullptr)
        g_display->ToggleFullScreen(window);
    // The old mark goes, then the new one is drawn.
    for (const Control& other : CONTROLS) {
        // Both radios of the pair are cleared, the clicked one too, since it may be wearing its
        // hover mark.
        if (other.kind == Kind::Radio && other.setting == c.setting) RestoreRadio(other);
    }
    field = c.value;
    if (c.setting == Setting::SkipEffects) SetSkipEffects(c.value);
    DrawRadioMark(Screen(), c);
    ConsumeLeft();
}

void CConfigScreen::TestVoice()
{
    PlayInterfaceSound(RADIO_SOUND);
    testVoiceChara = 0;
    StopSystemVoice();
    g_voice[0] = new CVoice();
    g_voice[0]->Load(VOICE_SAMPLES[testVoiceChara]);
    g_voice[0]->SetVoiceVolume(g_config.voiceVolume[testVoiceChara]);
    g_voice[0]->Play(false);
    ConsumeLeft();
}

// Starts the glow; the button's action waits for ButtonAction. The button must be 1 to
// BUTTON_COUNT, since DrawButtonGlow uses it as a table index. Both clicks are consumed, so that
// the same one does not press again when Default returns to Input.
void CConfigScreen::PressButton(uint8_t button, const char* sound)
{
    PlayInterfaceSound(sound);
    pressedButton = button;
    ConsumeLeft();
    ConsumeRight();
    startTime = platform::NowMs();
    state = STATE_PRESS;
}

void CConfigScreen::DrawButtonGlow(int level)
{
    // The button is put back and highlighted first, because the glow is added to what the screen
    // holds and would grow brighter with each frame.
    RestoreButton(pressedButton);
    HighlightButton(pressedButton);
    const platform::RECT& r = BUTTON_RECTS[pressedButton - 1];
    const Cell& glow = BUTTON_GLOWS[pressedButton - 1];
    if (g_blender != nullptr && Screen() != nullptr && cdib[SLOT_PARTS] != nullptr)
        g_blender->AddAlphaRect(Screen(), r.left, r.top, cdib[SLOT_PARTS], glow.x, glow.y, glow.w, glow.h, level);
}

void CConfigScreen::Press()
{
    const uint32_t now = platform::NowMs();
    const uint16_t p = StepProgress(now - startTime, PRESS_MS);
    if (p < 255 && !StepCutShort(0)) {
        DrawButtonGlow(p);
        return;
    }
    state = STATE_BUTTON_ACTION;
    startTime = now;
}

void CConfigScreen::ButtonAction()
{
    const uint32_t now = platform::NowMs();
    const uint16_t p = StepProgress(now - startTime, PRESS_MS);
    if (p < 255 && !StepCutShort(0)) {
        // The glow runs backwards: a progress of 100 draws level 155, where Press drew 100.
        DrawButtonGlow(255 - p);
        return;
    }
    switch (pressedButton) {
    case BUTTON_DEFAULT: SetDefaults(); break;
    case BUTTON_OK: Confirm(); break;
    default: Cancel(); break;
    }
}

// fullScreen is not among the fields reset, so the display mode stays as it is and needs no
// toggle. The values in kept are not touched either, so Cancel can still undo the defaults.
void CConfigScreen::SetDefaults()
{
    ConfigData& c = g_config;
    c.textSpeed = c.bgmVolume = c.seVolume = c.windowOpacity = c.autoSpeed = DEFAULT_PERCENT;
    std::memset(c.voiceVolume, DEFAULT_PERCENT, sizeof c.voiceVolume);
    c.skipUnread = c.reserved03 = c.muteVoiceChar1 = c.muteVoiceChar14 = c.cursorAutoMove = 0;
    c.skipEffects = c.reserved1c = c.skipWaits = c.bgmOff = c.seOff = c.voiceOff = 0;
    c.autoAtStart = c.gameByte = c.flag0 = 0;
    c.rightClickHidesWindow = c.stopVoiceOnClick = 1;
    SetSkipEffects(0);
    // The area runs from y 75 to 600 and so takes in the buttons, which is why a highlight is
    // drawn again below.
    RestoreFromClean(0, CONTROLS_AREA_Y, platform::CLIENT_WIDTH, CONTROLS_AREA_H);
    ApplyBgmVolume();
    DrawControls(Screen());
    HighlightButton(BUTTON_DEFAULT);
    // Every control is drawn plain now; the next hover test lights what is
    // under the cursor again.
    hoverControl = lastHoverControl = 0;
    // Default was just drawn highlighted, so it counts as hovered; if the cursor has left it, the
    // next UpdateHover sees the change and restores it.
    hoverButton = lastHoverButton = BUTTON_DEFAULT;
    state = STATE_INPUT;
}

void CConfigScreen::Confirm()
{
    // Copied while the settings still show, as the fade out blends from this picture to the
    // closing one in SLOT_WORK. The edits are in g_config already, so there is nothing to apply
    // here.
    CopyScreenToSlot(SLOT_OLD);
    if (g_scenario != nullptr && g_scenario->openedFromGame != 0) {
        MakeClosingPicture();
        RebuildMessageWindow();
        // An open choice menu stands in the kept screen already, with its
        // boxes where their click areas are; it goes on in its own font.
        if (g_app != nullptr && g_app->returnMode == MODE_CHOICE && g_font != nullptr)
            g_font->CreateFont(FONT_SIZE, 0);
    } else {
        FillSlotPicture(SLOT_WORK, 0);
    }
    ConsumeRight();
    startTime = platform::NowMs();
    state = STATE_FADE_OUT;
}

// Only the bottom window lives in g_windowText; the vertical page and the
// cinema band keep their pen and phase, which the text of the bottom
// window's layout would otherwise overwrite.
void CConfigScreen::RebuildMessageWindow()
{
    CScenario& s = *g_scenario;
    if (g_windowImage == nullptr || s.windowType != WINDOW_BOTTOM) return;
    delete g_windowText;
    g_windowText = new CDib();
    g_windowText->Create(nullptr, g_windowImage->GetWidth(), g_windowImage->GetHeight(), 32);
    message::RefreshWindowText();
    plateColour = TEXT_WHITE;
    // The name on the window, which outlives speakerName when the line
    // stays under a choice.
    if (s.plateName[0] != 0) {
        // The speaker's colour serves both the name plate and the text walked below; white stays
        // when the window has no name.
        plateColour = bottom::SpeakerColour(s.plateName, TEXT_WHITE);
        if (bottom::PlateShown(plateColour)) s.nameLength = bottom::DrawNamePlate(s.plateName, plateColour);
        ConsumeLeft();
    }
    s.textIndex = 0;
    s.lineUnits = 0;
    s.lineCount = 0;
    s.inRuby = 0;
    s.textX = bottom::TEXT_LEFT;
    s.textY = bottom::TEXT_TOP;
    // The newest backlog entry is the one laid out again: with 3 entries that is index 2. With
    // none, or a count beyond the array, no text is walked.
    if (g_app != nullptr && g_app->backlogCount > 0 && g_app->backlogCount <= APP_BACKLOG_ENTRIES) {
        const char* text = g_app->backlogText[g_app->backlogCount - 1];
        bottom::WalkWholeText(s, text, MessageLength(text), plateColour);
    }
    s.phase = message::PHASE_COMPLETE;
}

void CConfigScreen::Cancel()
{
    CopyScreenToSlot(SLOT_OLD);
    MakeClosingPicture();
    ConsumeRight();
    // The controls are not redrawn for the old values, since the fade already has its picture of
    // the screen. The music and effect channels get the old volumes in Close, after the fade.
    PutBackSettings();
    HighlightButton(BUTTON_CANCEL);
    startTime = platform::NowMs();
    state = STATE_FADE_OUT;
}

void CConfigScreen::FadeOut()
{
    DirtyWholeScreen();
    uint32_t elapsed = 0;
    uint16_t progress = 0;
    if (RunTimedStep(startTime, elapsed, progress, FADE_OUT_MS, cdib[SLOT_WORK], cdib[SLOT_OLD])) state = STATE_CLOSE;
}

void CConfigScreen::Close()
{
    state = STATE_BUILD;
    // Runs after OK and Cancel alike, so the channels take whichever values g_config holds by now.
    for (int channel = 0; channel <= 1; ++channel)
        if (g_se[channel] != nullptr) g_se[channel]->SetSeVolume(g_config.seVolume);
    ApplyBgmVolume();
    ConsumeLeft();
    DeleteSlotPictures(SLOT_WORK, SLOT_LAST_FREED);
    DeleteSeChannel(OWN_SE_CHANNEL);
    if (g_app == nullptr) return;
    if (g_scenario != nullptr && g_scenario->openedFromGame != 0) {
        g_app->mode = g_app->returnMode;
        // The choice goes on at its menu; this replaces the phase that RebuildMessageWindow may
        // have set on the way out.
        if (g_app->returnMode == MODE_CHOICE) g_scenario->phase = CHOICE_PHASE_MENU;
    } else {
        g_app->mode = MODE_TITLE;
    }
}
