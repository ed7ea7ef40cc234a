#include "screens/SceneReplay.h"

#include <cstddef>
#include <cstring>

#include "app/App.h"
#include "app/ConfigData.h"
#include "app/Mouse.h"
#include "app/ScreenKit.h"
#include "app/ScreenSlots.h"
#include "graphics/Dib.h"
#include "graphics/GlyphFont.h"
#include "platform/Time.h"
#include "scenario/Scenario.h"
#include "screens/ExtrasCommon.h"
#include "screens/StoryStart.h"

CSceneReplay* g_sceneReplay = nullptr;

const char* const g_replayScripts[CSceneReplay::SCENE_COUNT] = {
    "0100h.s",  "a0201h.s", "a0202h.s", "a0310h.s", "a0521h.s", "a0601h.s", "a0602h.s", "c0300h.s",
    "c0400h.s", "c0500h.s", "d0210h.s", "d0211h.s", "d0300h.s", "d0310h.s", "d0311h.s", "d0510h.s",
};

namespace {

// Picture slots of the list (app/ScreenSlots.h).
using namespace scene_replay_slots;

// Scene i lies in column i % 4 and row i / 4 of the list; its cell in the
// thumbnail sheet in the same column and row.
constexpr int SCENE_STEP_X = 173;
constexpr int SCENE_STEP_Y = 117;
constexpr int SCENE_LEFT = 69;
constexpr int SCENE_TOP = 76;
constexpr int FRAME_MARGIN = 3;  // the highlight frame reaches this far around a thumbnail
constexpr SheetCell SCENE_FRAME_CELL = {330, 0, 151, 116};

// The list's own tab never lights; its entry is the mark that shows it
// chosen, drawn into the list at the tab's corner.
constexpr SheetCell TAB_CELLS[CSceneReplay::TAB_COUNT] = {
    {0, 0, 129, 19}, {162, 19, 162, 19}, {0, 38, 158, 19}, {0, 58, 78, 23}};
constexpr SheetCell BACK_GLOW_CELL = {78, 58, 78, 23};

constexpr int STORY_FONT_SIZE = 24;

int SceneColumn(int index) { return index % CSceneReplay::SCENE_COLUMNS; }
int SceneRow(int index) { return index / CSceneReplay::SCENE_COLUMNS; }
int SceneX(int index) { return SCENE_STEP_X * SceneColumn(index) + SCENE_LEFT; }
int SceneY(int index) { return SCENE_STEP_Y * SceneRow(index) + SCENE_TOP; }

template <class T>
void Zero(T& object)
{
    std::memset(&object, 0, sizeof object);
}

// The frame's area around scene i, restored from the clean list.
void RestoreFrameArea(CDib* dst, int index)
{
    if (dst == nullptr || cdib[SLOT_CLEAN] == nullptr) return;
    const int x = SceneX(index) - FRAME_MARGIN;
    const int y = SceneY(index) - FRAME_MARGIN;
    CDib::CopyRect(dst, x, y, cdib[SLOT_CLEAN], x, y, SCENE_FRAME_CELL.w, SCENE_FRAME_CELL.h);
}

}  // namespace

CSceneReplay::CSceneReplay()
    : state(STATE_BUILD), hoverScene(0), lastScene(0), hoverTab(0), lastTab(0), startTime(0), elapsed(0),
      progress(0)
{
    for (int i = 0; i < SCENE_COUNT; ++i)
        sceneRects[i] = {SceneX(i), SceneY(i), SceneX(i) + THUMB_WIDTH, SceneY(i) + THUMB_HEIGHT};
    std::memcpy(tabRects, EXTRAS_TAB_RECTS, sizeof tabRects);
    if (g_app != nullptr) g_app->dirtyRect = {0, 0, SCREEN_W, SCREEN_H};
}

CSceneReplay::~CSceneReplay() {}

bool CSceneReplay::Frame(platform::HWND)
{
    switch (state) {
    case STATE_BUILD: Build(); break;
    case STATE_FADE_IN: FadeIn(); break;
    case STATE_INPUT: Input(); break;
    case STATE_START_SCENE: StartScene(); break;
    case STATE_TO_TITLE: ToTitle(); break;
    case STATE_BACK_FLASH: BackFlash(); break;
    default: break;
    }
    return true;
}

bool CSceneReplay::SceneUnlocked(int scene)
{
    // Any non-zero flag unlocks; the flag block checks the index.
    return scene >= 1 && scene <= SCENE_COUNT && g_config.SceneUnlocked(scene - 1) != 0;
}

// ---- building ----

void CSceneReplay::Build()
{
    if (g_app != nullptr) g_app->dirtyRect = {0, 0, SCREEN_W, SCREEN_H};
    CopyScreenToSlot(SLOT_FADE);
    CDib* list = LoadSlotPicture(SLOT_LIST, "patch2\\scene_base.bmp");
    LoadSlotPicture(SLOT_SHEET, "patch2\\scene_p.bmp");
    LoadSlotPicture(SLOT_THUMBS, "patch2\\sam_scene01.bmp");
    DrawUnlockedThumbs(list);
    // The clean copy holds the thumbnails but not the tab mark.
    CDib* clean = NewSlotPicture(SLOT_CLEAN, list->GetWidth(), list->GetHeight());
    CDib::CopyRect(clean, 0, 0, list, 0, 0, list->GetWidth(), list->GetHeight());
    PrepareStory();
    DrawItemHighlight(list, cdib[SLOT_SHEET], tabRects[TAB_SCENE_REPLAY - 1], TAB_CELLS[TAB_SCENE_REPLAY - 1]);
    // Coming from the title or another extras screen the title music plays
    // on; after a scene (which stopped the music) or anywhere else it starts
    // again.
    StartExtrasMusic(MUSIC_FILE);
    startTime = platform::NowMs();
    state = STATE_FADE_IN;
}

void CSceneReplay::DrawUnlockedThumbs(CDib* dst) const
{
    const CDib* sheet = cdib[SLOT_THUMBS];
    if (dst == nullptr || sheet == nullptr) return;
    for (int i = 0; i < SCENE_COUNT; ++i) {
        if (!SceneUnlocked(i + 1)) continue;
        CDib::CopyRect(dst, SceneX(i), SceneY(i), sheet, THUMB_WIDTH * SceneColumn(i), THUMB_HEIGHT * SceneRow(i),
                       THUMB_WIDTH, THUMB_HEIGHT);
    }
}

// A scene starts from a clean story state, as a story from the title does;
// the script variables, the back-log and the replay flag stay as they are.
void CSceneReplay::PrepareStory() const
{
    if (g_app != nullptr) {
        Zero(g_app->animEndRect);
        Zero(g_app->animEndAlpha);
        Zero(g_app->animSaved);
        Zero(g_app->animEndAlphaValue);
        Zero(g_app->animImageNames);
    }
    if (g_scenario != nullptr) g_scenario->windowType = WINDOW_BOTTOM;
    ReloadWindowPictures();
    if (g_font != nullptr) g_font->CreateFont(STORY_FONT_SIZE, 0);
    if (g_scenario == nullptr) return;
    CScenario& s = *g_scenario;
    ResetTextPen(s);
    s.phase = 0;
    s.autoMode = 0;
    s.textAtOnce = 0;
    s.skipMode = 0;
    s.hoverButton = 0;
    s.prevHoverButton = 0;
    // The emotion marks and the character motions are the record's first
    // group, up to the zoom.
    ScenarioFields& fields = s;
    std::memset(fields.markState, 0, offsetof(ScenarioFields, zoom) - offsetof(ScenarioFields, markState));
    s.windowOverScene = 0;
}

void CSceneReplay::FadeIn()
{
    if (RunTimedStep(startTime, elapsed, progress, FADE_MS, cdib[SLOT_LIST], cdib[SLOT_FADE])) state = STATE_INPUT;
}

// ---- the list ----

void CSceneReplay::Input()
{
    TestHovers();
    if (hoverScene != lastScene) DrawSceneHover();
    if (hoverTab != lastTab)
        SwapItemHighlight(cdib[SLOT_CLEAN], cdib[SLOT_SHEET], tabRects, TAB_CELLS, lastTab, hoverTab);

    // A click beside every item does nothing.
    if (LeftClick() && !ChooseScene()) ChooseTab();
    if (state == STATE_INPUT && RightClick()) {
        ConsumeRight();
        state = STATE_TO_TITLE;
    }
}

void CSceneReplay::TestHovers()
{
    lastScene = hoverScene;
    lastTab = hoverTab;
    hoverScene = static_cast<uint8_t>(HitTestCursor(sceneRects, SCENE_COUNT));
    if (!SceneUnlocked(hoverScene)) hoverScene = 0;
    hoverTab = static_cast<uint8_t>(HitTestCursor(tabRects, TAB_COUNT));
    if (hoverTab == TAB_SCENE_REPLAY) hoverTab = 0;
}

// Frames do not overlap: the previous one is restored alone, and the new
// one drawn over its thumbnail restored clean.
void CSceneReplay::DrawSceneHover() const
{
    CDib* screen = cdib[CDIB_SCREEN];
    if (lastScene != 0) RestoreFrameArea(screen, lastScene - 1);
    if (hoverScene == 0) return;
    const int i = hoverScene - 1;
    RestoreFrameArea(screen, i);
    if (screen != nullptr && cdib[SLOT_SHEET] != nullptr)
        CDib::AlphaRect(screen, SceneX(i) - FRAME_MARGIN, SceneY(i) - FRAME_MARGIN, cdib[SLOT_SHEET],
                        SCENE_FRAME_CELL.x, SCENE_FRAME_CELL.y, SCENE_FRAME_CELL.w, SCENE_FRAME_CELL.h);
}

bool CSceneReplay::ChooseScene()
{
    if (hoverScene == 0) return false;
    ConsumeLeft();
    PlayInterfaceSound(START_SOUND);
    FillSlotPicture(SLOT_FADE, 0);
    CopyScreenToSlot(SLOT_LIST);
    startTime = platform::NowMs();
    state = STATE_START_SCENE;
    return true;
}

bool CSceneReplay::ChooseTab()
{
    if (hoverTab == 0) return false;
    ConsumeLeft();
    if (!ChooseExtrasTab(hoverTab)) {
        startTime = platform::NowMs();
        state = STATE_BACK_FLASH;
    }
    return true;
}

// ---- leaving ----

// The list fades to black; the scene's script then starts without music of
// the list's, so that its own music instructions choose what plays.
void CSceneReplay::StartScene()
{
    if (!RunTimedStep(startTime, elapsed, progress, FADE_MS, cdib[SLOT_FADE], cdib[SLOT_LIST])) return;
    StopBgm();
    if (g_scenario != nullptr) CScenario::FreeCopy(g_scenario->currentBgm);
    state = STATE_BUILD;
    // Only a click on an unlocked scene leads here; a scene number out of
    // the table starts nothing.
    if (hoverScene < 1 || hoverScene > SCENE_COUNT) return;
    if (g_scenario != nullptr) g_scenario->LoadScript(g_replayScripts[hoverScene - 1]);
    if (g_app != nullptr) g_app->mode = MODE_SCRIPT;
}

void CSceneReplay::BackFlash()
{
    if (RunExtrasBackFlash(startTime, elapsed, progress, cdib[SLOT_CLEAN], cdib[SLOT_SHEET], tabRects[TAB_BACK - 1],
                           TAB_CELLS[TAB_BACK - 1], BACK_GLOW_CELL))
        state = STATE_TO_TITLE;
}

void CSceneReplay::ToTitle()
{
    state = STATE_BUILD;
    LeaveExtrasToTitle(SLOT_LIST, SLOT_LAST_FREED);
}
