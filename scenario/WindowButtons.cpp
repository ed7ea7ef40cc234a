// Window buttons of the message window: the hit test, the registration of
// a press with its click sound, the performing of a press, the highlight,
// the variants used while a choice menu is open, and the end of skip and
// auto mode on a click.
#include "scenario/WindowButtons.h"

#include "app/App.h"
#include "app/ConfigData.h"
#include "app/Mouse.h"
#include "graphics/Dib.h"
#include "scenario/ChoiceMenu.h"
#include "scenario/MessageText.h"
#include "scenario/MessageWindow.h"
#include "scenario/Scenario.h"
#include "sound/Channels.h"

using namespace message;

namespace {

bool Inside(const platform::RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

int ButtonAtCursor(const platform::RECT (&table)[WINDOW_BUTTON_COUNT])
{
    if (g_mouse == nullptr) return BUTTON_NONE;
    for (int i = 0; i < WINDOW_BUTTON_COUNT; ++i) {
        if (Inside(table[i], g_mouse->x, g_mouse->y)) return i + 1;
    }
    return BUTTON_NONE;
}

GameMode Mode() { return g_app ? g_app->mode : MODE_SCRIPT; }

// The voice of the last committed back-log entry, or null.
const char* LastVoice()
{
    if (g_app == nullptr || g_app->backlogCount <= 0 || g_app->backlogCount > APP_BACKLOG_ENTRIES) return nullptr;
    const char* voice = g_app->backlogVoice[g_app->backlogCount - 1];
    return voice[0] != 0 ? voice : nullptr;
}

bool SkipAllowed(const CScenario& s) { return BlockRead(s) || g_config.skipUnread != 0; }

// The hide button outside replay mode by the mode and the phase: in a
// message once the text is complete, in the choice menu once the menu
// stands; the choice menu's strip asks only this, whatever the window type.
bool HideAllowedByMode(const CScenario& s)
{
    if (Mode() == MODE_MESSAGE) return s.phase == 3;
    if (Mode() == MODE_CHOICE) return s.phase == CHOICE_PHASE_MENU;
    return true;
}

// The hide button of the message window's strip: the vertical window only
// once its text is complete.
bool HideAllowed(const CScenario& s)
{
    if (s.replayMode) return s.phase == 3;
    if (s.windowType == WINDOW_VERTICAL) return s.phase == 3;
    return HideAllowedByMode(s);
}

bool Silent(const CScenario& s, int button)
{
    if (button == BUTTON_VOICE) return true;
    return s.replayMode && (button == BUTTON_SAVE || button == BUTTON_LOAD || button == BUTTON_CONFIG);
}

void PlayClick()
{
    StopSe(0);
    CSe* se = new CSe();
    se->Load(BUTTON_CLICK_SOUND);
    se->SetSeVolume(g_config.seVolume);
    se->Play(false);
    g_se[0] = se;
}

void RegisterPress(CScenario& s, int button)
{
    s.pressedButton = static_cast<uint8_t>(button);
    s.buttonPending = 1;
    ConsumeLeft();
    if (!Silent(s, button)) PlayClick();
}

void ClearPress(CScenario& s)
{
    s.buttonPending = 0;
    s.pressedButton = 0;
    ConsumeLeft();
    ConsumeRight();
}

// Save, load, settings, back-log: the screen behind the system screen is
// the scene without the window; the save keeps the screen with it as its
// thumbnail.
void OpenSystemScreen(CScenario& s, int button)
{
    static constexpr GameMode SCREENS[] = {MODE_SAVE, MODE_LOAD, MODE_CONFIG, MODE_BACKLOG};
    ClearPress(s);
    StopVoice(0);
    StopSe(1);
    message::KeepStoryForSystemScreens();
    if (button == BUTTON_SAVE) {
        delete g_thumbnail;
        g_thumbnail = NewScreenSizedCopy(Screen());
    }
    if (g_app) {
        g_app->returnMode = g_app->mode;
        g_app->mode = SCREENS[button - BUTTON_SAVE];
    }
    s.openedFromGame = 1;
    ConsumeRight();
    s.hoverButton = 0;
}

void OpenExitDialog(CScenario& s)
{
    ClearPress(s);
    StopVoice(0);
    StopSe(1);
    if (g_app) {
        g_app->returnMode = g_app->mode;
        g_app->mode = MODE_EXIT_DIALOG;
    }
    ConsumeRight();
    s.hoverButton = 0;
}

void ReplayVoice(CScenario& s)
{
    ClearPress(s);
    const char* name = LastVoice();
    if (name == nullptr) return;
    const int index = EqualsIgnoreCaseN(name, VOICE_TAG_LEAD, VOICE_TAG_LETTERS) ? VOICE_VOLUME_LEAD : VOICE_VOLUME_OTHERS;
    StopVoice(0);
    CVoice* voice = new CVoice();
    voice->Load(name);
    voice->SetVoiceVolume(g_config.VoiceVolume(index));
    voice->Play(false);
    g_voice[0] = voice;
}

// The vertical page hides its text and keeps the scene; everywhere else,
// and over the choice menu, the screen as shown is kept and the picture
// under the window stands in for it.
void HideWindow(CScenario& s, bool verticalPage, bool inChoice)
{
    ClearPress(s);
    delete g_screenCopy;
    if (inChoice) {
        g_screenCopy = NewScreenSizedCopy(Screen());
        CopyWhole(Screen(), message::UnderWindow(s));
        DirtyWholeScreen();
    } else if (verticalPage) {
        DirtyWholeScreen();
        g_screenCopy = NewScreenSizedCopy(Scene());
        CopyWhole(Screen(), cdib[CDIB_PAGE_SCENE]);
        InvalidateMainWindow(s);
    } else {
        g_screenCopy = NewScreenSizedCopy(Screen());
        CopyWhole(Screen(), Scene());
        DirtyWholeScreen();
    }
    s.windowHidden = 1;
    s.windowDrawn = 0;
    ConsumeSpace();
}

// Buttons 3 to 9, shared by the message window and the choice menu.
void PerformPress(CScenario& s, int button, bool inChoice)
{
    switch (button) {
    case BUTTON_SAVE:
    case BUTTON_LOAD:
    case BUTTON_CONFIG:
    case BUTTON_BACKLOG: OpenSystemScreen(s, button); break;
    case BUTTON_EXIT: OpenExitDialog(s); break;
    case BUTTON_VOICE: ReplayVoice(s); break;
    case BUTTON_HIDE: HideWindow(s, s.windowType == WINDOW_VERTICAL, inChoice); break;
    default: ClearPress(s); break;
    }
}

}  // namespace

// Only the bottom window is laid again over the kept screen when the story
// comes back; the cinema band stays in it as it stands, since nothing draws
// it again before the next line.
void message::KeepStoryForSystemScreens()
{
    delete g_screenCopy;
    g_screenCopy = NewScreenSizedCopy(Screen());
    if (g_scenario != nullptr && g_scenario->windowType == WINDOW_CINEMA) return;
    if (g_windowImage && Scene()) {
        CDib::CopyRect(g_screenCopy, WINDOW_X, WINDOW_Y, Scene(), WINDOW_X, WINDOW_Y, g_windowImage->GetWidth(),
                       g_windowImage->GetHeight());
    }
}

const CDib* message::UnderWindow(const CScenario& s)
{
    if (s.windowType == WINDOW_VERTICAL && cdib[CDIB_PAGE_SCENE] != nullptr) return cdib[CDIB_PAGE_SCENE];
    return Scene();
}

// The six tables are constant data (WindowButtons.h).
void CScenario::InitWindowButtonRects() {}

int CScenario::HitWindowButton()
{
    if (skipMode || autoMode) return BUTTON_NONE;
    const int button = ButtonAtCursor(windowType == WINDOW_VERTICAL ? g_buttonHitVertical : g_buttonHitBottom);
    switch (button) {
    case BUTTON_VOICE: return LastVoice() ? button : BUTTON_NONE;
    case BUTTON_HIDE: return HideAllowed(*this) ? button : BUTTON_NONE;
    case BUTTON_SAVE:
    case BUTTON_LOAD: return replayMode ? BUTTON_NONE : button;
    case BUTTON_SKIP: return (replayMode || SkipAllowed(*this)) ? button : BUTTON_NONE;
    default: return button;
    }
}

int CScenario::HitWindowButtonInChoice()
{
    const int button = ButtonAtCursor(windowType == WINDOW_VERTICAL ? g_buttonHitVertical : g_buttonHitBottom);
    if (replayMode) {
        if (button == BUTTON_SAVE || button == BUTTON_LOAD || button == BUTTON_VOICE) return BUTTON_NONE;
        if (button == BUTTON_HIDE) return phase == 3 ? button : BUTTON_NONE;
        return button;
    }
    switch (button) {
    case BUTTON_VOICE: return BUTTON_NONE;
    case BUTTON_HIDE: return HideAllowedByMode(*this) ? button : BUTTON_NONE;
    case BUTTON_SKIP: return SkipAllowed(*this) ? button : BUTTON_NONE;
    default: return button;
    }
}

bool CScenario::PressWindowButton(uint8_t button)
{
    if (buttonPending && RightClick()) {
        if (pressedButton == BUTTON_SKIP) skipMode = 0;
        if (pressedButton == BUTTON_AUTO) autoMode = 0;
        ClearPress(*this);
        hoverButton = 0;
    }
    if (button == BUTTON_NONE || button > WINDOW_BUTTON_COUNT || !LeftClick() || buttonPending) return true;
    if (button == BUTTON_BACKLOG && phase != 3) {
        ConsumeLeft();
        return true;
    }
    RegisterPress(*this, button);
    return true;
}

bool CScenario::PressWindowButtonInChoice(int button)
{
    if (button <= BUTTON_NONE || button > WINDOW_BUTTON_COUNT || !LeftClick()) return true;
    RegisterPress(*this, button);
    if (replayMode || (button != BUTTON_SKIP && button != BUTTON_AUTO)) return true;
    uint8_t& mode = button == BUTTON_SKIP ? skipMode : autoMode;
    if (mode == 0) {
        mode = 1;
    } else {
        mode = 0;
        ClearPress(*this);
    }
    return true;
}

bool CScenario::DoWindowButton()
{
    switch (pressedButton) {
    case BUTTON_SKIP: skipMode = 1; break;
    case BUTTON_AUTO: autoMode = 1; break;
    default: PerformPress(*this, pressedButton, false); break;
    }
    return true;
}

bool CScenario::DoWindowButtonInChoice()
{
    const int button = pressedButton;
    if (button == BUTTON_SKIP || button == BUTTON_AUTO) return true;
    PerformPress(*this, button, true);
    if (button == BUTTON_HIDE) openedFromGame = 1;
    return true;
}

bool CScenario::DrawButtonHover(int button)
{
    if (button < 1 || button > WINDOW_BUTTON_COUNT || g_windowButtons == nullptr || Screen() == nullptr) return false;
    const bool vertical = windowType == WINDOW_VERTICAL;
    const ButtonCell& cell = (vertical ? g_buttonCellsVertical : g_buttonCellsBottom)[button - 1];
    const ButtonPos& pos = (vertical ? g_buttonPosVertical : g_buttonPosBottom)[button - 1];
    CDib::AlphaRect(Screen(), pos.x, pos.y, g_windowButtons, cell.x, cell.y, cell.w, cell.h);
    return true;
}

bool CScenario::CancelSkipAuto()
{
    if (skipMode && (LeftClick() || RightClick())) {
        skipMode = 0;
        buttonPending = 0;
        pressedButton = 0;
        ConsumeLeft();
        ConsumeRight();
    }
    if (autoMode && (LeftClick() || RightClick())) {
        autoMode = 0;
        buttonPending = 0;
        pressedButton = 0;
        ConsumeLeft();
        ConsumeRight();
    }
    return true;
}
