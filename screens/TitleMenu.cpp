#include "screens/TitleMenu.h"

#include <cstddef>
#include <cstring>

#include "app/App.h"
#include "app/ConfigData.h"
#include "app/Keyboard.h"
#include "app/Mouse.h"
#include "app/ScreenSlots.h"
#include "graphics/Dib.h"
#include "graphics/GlyphFont.h"
#include "platform/MessageBox.h"
#include "platform/Time.h"
#include "resource/Folders.h"
#include "resource/MemFile.h"
#include "scenario/BottomWindow.h"
#include "scenario/Scenario.h"
#include "sound/Channels.h"

CTitleMenu* g_titleMenu = nullptr;

namespace {

// Picture slots of the title menu (app/ScreenSlots.h).
using namespace title_slots;

// Hit rectangles (left, top, right, bottom) and highlight cells in
// "patch2\title_p.bmp" (x, y, w, h) of New game, Load, Settings, Extra, Exit.
constexpr platform::RECT ITEM_RECTS[CTitleMenu::ITEM_COUNT] = {
    {123, 407, 221, 439}, {147, 447, 248, 475}, {181, 484, 297, 515}, {208, 520, 335, 549}, {674, 551, 752, 584},
};
constexpr SheetCell ITEM_CELLS[CTitleMenu::ITEM_COUNT] = {
    {0, 0, 102, 32}, {0, 32, 112, 28}, {0, 60, 116, 31}, {0, 91, 127, 29}, {0, 120, 78, 33},
};

// A key step puts the cursor this far below an item's top.
constexpr int KEY_POINT_DROP = 15;
constexpr int TITLE_FONT_SIZE = 24;

template <class T>
void Zero(T& object)
{
    std::memset(&object, 0, sizeof object);
}

void ReloadPicture(CDib*& picture, const char* path)
{
    if (picture == nullptr) return;
    delete picture;
    picture = new CDib();
    picture->LoadFile(nullptr, path);
}

bool ScriptPresent(const char* name)
{
    CFolders folders;
    SetResourceDir(g_folders != nullptr ? g_folders->GetPath(FOLDER_PATCH1) : folders.GetPath(FOLDER_PATCH1));
    CMemFile file;
    const bool present = file.Open(name) == MEMFILE_OK && file.GetSize() > 0;
    file.Close();
    return present;
}

}  // namespace

CTitleMenu::CTitleMenu()
    : extrasUnlocked(0), state(STATE_RESET), startTime(0), elapsed(0), progress(0), hoverItem(0), lastHover(0)
{
    std::memcpy(itemRects, ITEM_RECTS, sizeof itemRects);
    std::memcpy(itemCells, ITEM_CELLS, sizeof itemCells);
    if (g_app != nullptr) g_app->dirtyRect = {0, 0, platform::CLIENT_WIDTH, platform::CLIENT_HEIGHT};
}

CTitleMenu::~CTitleMenu() {}

bool CTitleMenu::Frame(platform::HWND window)
{
    switch (state) {
    case STATE_RESET: ResetGame(); break;
    case STATE_FADE_IN: FadeIn(); break;
    case STATE_INPUT: Input(window); break;
    case STATE_FADE_OUT: FadeOut(); break;
    case STATE_ACT: Act(window); break;
    default: break;
    }
    return true;
}

// Everything a story may have left behind is put back, so that the next
// story starts clean.  The layer, character, music and script names and the
// character slots are the script's to set.
void CTitleMenu::ResetGame()
{
    // Every sound-effect channel goes, not only the first four: a loop on a
    // higher channel would otherwise play on under the title.
    DeleteAllSeChannels();
    if (g_app != nullptr) g_app->loopSeName[0] = 0;
    if (g_scenario != nullptr) CScenario::FreeCopy(g_scenario->currentBgm);
    SaveConfig();
    if (g_app != nullptr) {
        Zero(g_app->backlogText);
        Zero(g_app->backlogSpeaker);
        Zero(g_app->backlogVoice);
        g_app->backlogCount = 0;
        Zero(g_app->animEndRect);
        Zero(g_app->animEndAlpha);
        Zero(g_app->animSaved);
        Zero(g_app->animEndAlphaValue);
        Zero(g_app->animImageNames);
    }
    ResetScenario();
    ReloadWindowPictures();
    if (g_font != nullptr) g_font->CreateFont(TITLE_FONT_SIZE, 0);
    if (g_scenario != nullptr) {
        g_scenario->autoMode = 0;
        g_scenario->textAtOnce = 0;
        g_scenario->skipMode = 0;
        g_scenario->buttonPressState = 0;
        g_scenario->buttonPending = 0;
        g_scenario->pressedButton = 0;
        g_scenario->hoverButton = 0;
    }

    extrasUnlocked = ExtrasUnlocked();
    LoadSlotPicture(SLOT_BACKGROUND, extrasUnlocked ? "patch2\\title_bg01.bmp" : "patch2\\title_bg.bmp");
    LoadSlotPicture(SLOT_SHEET, "patch2\\title_p.bmp");
    CopyScreenToSlot(SLOT_FADE);
    PlayScreenMusic(MUSIC_FILE);

    startTime = platform::NowMs();
    progress = 0;
    state = STATE_FADE_IN;
}

void CTitleMenu::ResetScenario()
{
    if (g_scenario == nullptr) {
        ResetResourceDir();
        return;
    }
    CScenario& s = *g_scenario;
    Zero(s.vars);
    s.windowOverScene = 0;
    // The emotion marks and the character motions are the record's first
    // group, up to the zoom.
    ScenarioFields& fields = s;
    std::memset(fields.markState, 0, offsetof(ScenarioFields, zoom) - offsetof(ScenarioFields, markState));
    const uint8_t zoomPhase = s.zoom.phase;
    Zero(s.zoom);
    s.zoom.phase = zoomPhase;
    ResetResourceDir();
    s.phase = 0;
    s.day = 0;
    s.hoverButton = 0;
    s.prevHoverButton = 0;
    s.bgmPlaying = 1;
    s.replayMode = 0;
    s.overlayKind = 0;
    s.windowType = WINDOW_BOTTOM;
}

// Only the window pictures that exist are made again; one that is absent
// stays absent.
void CTitleMenu::ReloadWindowPictures()
{
    ReloadPicture(g_windowImage, bottom::START_PICTURES.image);
    ReloadPicture(g_windowButtons, bottom::START_PICTURES.buttons);
    ReloadPicture(g_windowFrame, bottom::START_PICTURES.frame);
}

void CTitleMenu::FadeIn()
{
    if (!RunTimedStep(startTime, elapsed, progress, FADE_IN_MS, cdib[SLOT_BACKGROUND], cdib[SLOT_FADE],
                      STEP_CLICK_ENDS))
        return;
    PlaySystemVoice(TITLE_CALL_FILE);
    startTime = platform::NowMs();
    state = STATE_INPUT;
}

void CTitleMenu::Input(platform::HWND window)
{
    lastHover = hoverItem;
    hoverItem = static_cast<uint8_t>(HitTestCursor(itemRects, ITEM_COUNT));
    // A locked Extra under the cursor counts as no item, so that the key
    // step after one onto it starts again from none: Up gives New game and
    // Down gives Exit.
    if (extrasUnlocked == 0 && hoverItem == ITEM_EXTRA) hoverItem = 0;
    if (g_keyboard != nullptr && g_keyboard->up) {
        StepUp();
        MoveCursorToItem(window);
        g_keyboard->up = 0;
    }
    if (g_keyboard != nullptr && g_keyboard->down) {
        StepDown();
        MoveCursorToItem(window);
        g_keyboard->down = 0;
    }
    // Extra can be neither lit nor chosen before a route is cleared.
    if (extrasUnlocked == 0 && hoverItem == ITEM_EXTRA) hoverItem = 0;
    if (hoverItem != lastHover)
        SwapItemHighlight(cdib[SLOT_BACKGROUND], cdib[SLOT_SHEET], itemRects, itemCells, lastHover, hoverItem);
    if (hoverItem != 0 && g_mouse != nullptr && g_mouse->left) Choose();
}

void CTitleMenu::StepUp() { StepHoverUp(hoverItem, ITEM_COUNT); }

void CTitleMenu::StepDown() { StepHoverDown(hoverItem, ITEM_COUNT); }

void CTitleMenu::MoveCursorToItem(platform::HWND window)
{
    const platform::RECT& r = itemRects[hoverItem - 1];
    MoveCursorToClient(window, r.left + ((r.right - r.left) >> 1), r.top + KEY_POINT_DROP);
}

// The fade-out starts from the menu with the chosen item lit.
void CTitleMenu::Choose()
{
    PlayInterfaceSound(CLICK_SOUND);
    FillSlotPicture(SLOT_FADE, 0);
    DrawItemHighlight(cdib[SLOT_BACKGROUND], cdib[SLOT_SHEET], itemRects[hoverItem - 1], itemCells[hoverItem - 1]);
    startTime = platform::NowMs();
    if ((hoverItem == ITEM_NEW_GAME || hoverItem == ITEM_EXIT) && g_bgm != nullptr) {
        g_bgm->FadeOut(MUSIC_FADE_MS);
        if (g_scenario != nullptr) g_scenario->bgmPlaying = 0;
    }
    state = STATE_FADE_OUT;
    g_mouse->left = 0;
}

void CTitleMenu::FadeOut()
{
    const bool longFade = hoverItem == ITEM_NEW_GAME || hoverItem == ITEM_EXIT;
    if (RunTimedStep(startTime, elapsed, progress, longFade ? FADE_OUT_LONG_MS : FADE_OUT_MS, cdib[SLOT_FADE],
                     cdib[SLOT_BACKGROUND], STEP_CLICK_ENDS))
        state = STATE_ACT;
}

void CTitleMenu::Act(platform::HWND window)
{
    StopSystemVoice();
    DeleteSlotPictures(SLOT_BACKGROUND, SLOT_LAST_FREED);
    GameMode next = MODE_TITLE;
    switch (hoverItem) {
    case ITEM_NEW_GAME:
        if (!StartStory()) {
            // Back to the menu: the reset builds it again.
            hoverItem = 0;
            lastHover = 0;
            state = STATE_RESET;
            return;
        }
        next = MODE_SCRIPT;
        break;
    case ITEM_LOAD:
        DeleteInterfaceSound();
        if (g_scenario != nullptr) {
            g_scenario->replayMode = 0;
            g_scenario->openedFromGame = 0;
            g_scenario->particlesOn = 0;
        }
        next = MODE_LOAD;
        break;
    case ITEM_SETTINGS:
        DeleteInterfaceSound();
        if (g_scenario != nullptr) g_scenario->openedFromGame = 0;
        next = MODE_CONFIG;
        break;
    case ITEM_EXTRA:
        DeleteInterfaceSound();
        if (g_scenario != nullptr) {
            g_scenario->replayMode = 1;
            g_scenario->openedFromGame = 0;
        }
        next = MODE_CG_GALLERY;
        break;
    default:
        DeleteInterfaceSound();
        StopBgm();
        state = STATE_CLOSING;
        platform::DestroyWindow(window);
        return;
    }
    state = STATE_RESET;
    if (g_app != nullptr) g_app->mode = next;
}

bool CTitleMenu::StartStory()
{
    if (!ScriptPresent(FIRST_SCRIPT)) {
        platform::ShowMessageBox("Not Found start.s", "Error", platform::MB_OK);
        return false;
    }
    DeleteInterfaceSound();
    StopBgm();
    if (g_scenario != nullptr) {
        CScenario::FreeCopy(g_scenario->currentBgm);
        g_scenario->replayMode = 0;
        g_scenario->openedFromGame = 0;
        g_scenario->particlesOn = 0;
        g_scenario->LoadScript(FIRST_SCRIPT);
    }
    if (g_mouse != nullptr) g_mouse->left = 0;
    return true;
}
