// The mode registry of the scene manager: every game mode that has a
// per-frame handler is one row, either of SCREEN_TABLE (a screen object of
// its own) or of SCENARIO_TABLE (a handler of the scenario object), with its
// after-frame work and its pause.  Whether a mode has a handler, its
// ModeInfo and what CallHandler runs are all read from these two tables, and
// the checks below them hold the tables together when compiling.
//
// A mode in neither table only pauses and repaints.  The order of
// SCREEN_TABLE is the order of DeleteAllScreens.
#include <array>

#include "app/App.h"
#include "app/ModeTable.h"
#include "app/MoviePlayer.h"
#include "scenario/BacklogScreen.h"
#include "scenario/Scenario.h"
#include "screens/CgGallery.h"
#include "screens/ExitDialog.h"
#include "screens/LoadScreen.h"
#include "screens/MusicRoom.h"
#include "screens/Opening.h"
#include "screens/SaveScreen.h"
#include "screens/SceneReplay.h"
#include "screens/SettingsScreen.h"
#include "screens/StaffRoll.h"
#include "screens/SystemMenu.h"
#include "screens/TitleMenu.h"

namespace {

std::array<ModeHandlerOverride, MODE_COUNT> g_handlerOverrides{};

// The screen objects: one global pointer each, created at the first frame
// of their mode and deleted at the end of the first frame of another mode.
struct ScreenRow {
    GameMode mode;
    bool (*exists)();
    void (*create)(CApp& app);
    void (*destroy)();
    void (*frame)(platform::HWND window);
    ModeInfo info;
    bool built;  // false: the screen is not built yet, its operations are null
};

template <class Screen, Screen*& pointer>
struct ScreenOps {
    static bool Exists() { return pointer != nullptr; }
    static void Create(CApp&) { pointer = new Screen(); }
    static void Destroy()
    {
        delete pointer;
        pointer = nullptr;
    }
    static void Frame(platform::HWND window) { pointer->Frame(window); }
};

// The movie player is made with the main window, the instance, the movie
// file of its mode and the start position 0.
template <class Player, Player*& pointer, const char* file>
struct MovieOps : ScreenOps<Player, pointer> {
    static void Create(CApp& app) { pointer = new Player(app.hwnd, app.hInstance, file, 0); }
};

constexpr char OPENING_MOVIE_FILE[] = "pp_op.mpg";
constexpr char STAFF_MOVIE_FILE[] = "staffroll.mpg";

constexpr ModeInfo PLAIN_FRAME = {AFTER_NONE, PauseKind::Frame};

// A screen runs no after-frame work and pauses a frame; a movie player
// pauses 1 ms.
template <class Screen, Screen*& pointer>
constexpr ScreenRow ScreenRowFor(GameMode mode)
{
    using Ops = ScreenOps<Screen, pointer>;
    return {mode, &Ops::Exists, &Ops::Create, &Ops::Destroy, &Ops::Frame, PLAIN_FRAME, true};
}

template <class Player, Player*& pointer, const char* file>
constexpr ScreenRow MovieRowFor(GameMode mode)
{
    using Ops = MovieOps<Player, pointer, file>;
    return {mode, &Ops::Exists, &Ops::Create, &Ops::Destroy, &Ops::Frame, {AFTER_NONE, PauseKind::Movie}, true};
}

// A screen that is not built yet: its mode only pauses and repaints.
[[maybe_unused]] constexpr ScreenRow PendingRowFor(GameMode mode)
{
    return {mode, nullptr, nullptr, nullptr, nullptr, PLAIN_FRAME, false};
}

constexpr ScreenRow SCREEN_TABLE[] = {
    ScreenRowFor<COpening, g_opening>(MODE_OPENING),
    ScreenRowFor<CTitleMenu, g_titleMenu>(MODE_TITLE),
    ScreenRowFor<CConfigScreen, g_configScreen>(MODE_CONFIG),
    ScreenRowFor<CExitDialog, g_exitDialog>(MODE_EXIT_DIALOG),
    ScreenRowFor<CSystemMenu, g_systemMenu>(MODE_SYSTEM_MENU),
    ScreenRowFor<CSaveScreen, g_saveScreen>(MODE_SAVE),
    ScreenRowFor<CLoadScreen, g_loadScreen>(MODE_LOAD),
    ScreenRowFor<CBacklog, g_backlogScreen>(MODE_BACKLOG),
    ScreenRowFor<CSceneReplay, g_sceneReplay>(MODE_SCENE_REPLAY),
    ScreenRowFor<CCgGallery, g_cgGallery>(MODE_CG_GALLERY),
    ScreenRowFor<CMusicRoom, g_musicRoom>(MODE_MUSIC_ROOM),
    ScreenRowFor<CStaffRoll, g_staffRoll>(MODE_STAFF_ROLL),
    MovieRowFor<CMoviePlayer, g_openingMovie, OPENING_MOVIE_FILE>(MODE_OPENING_MOVIE),
    MovieRowFor<CMoviePlayer, g_staffMovie, STAFF_MOVIE_FILE>(MODE_STAFF_MOVIE),
};

const ScreenRow* ScreenOf(GameMode mode)
{
    for (const ScreenRow& row : SCREEN_TABLE) {
        if (row.mode == mode && row.built) return &row;
    }
    return nullptr;
}

void RunScreen(GameMode mode, platform::HWND window)
{
    const ScreenRow* row = ScreenOf(mode);
    if (row != nullptr && row->exists()) row->frame(window);
}

// The message window's handler follows its layout; an unknown layout
// runs the bottom window.
void RunMessage(CScenario& s)
{
    switch (s.windowType) {
    case WINDOW_CINEMA: s.FrameMessageCinema(s.currentText); break;
    case WINDOW_VERTICAL: s.FrameMessageVertical(s.currentText); break;
    default: s.FrameMessageBottom(s.currentText); break;
    }
}

// The scenario engine's modes: a handler of the scenario object each, run
// only while that object exists.
struct ScenarioRow {
    GameMode mode;
    void (*frame)(CScenario& s);
    ModeInfo info;
};

constexpr uint8_t BUTTONS = AFTER_WINDOW_BUTTONS;
constexpr uint8_t OVERLAY = AFTER_OVERLAY;
constexpr uint8_t SLOTS = AFTER_SLOT_REDRAW;
constexpr uint8_t NONE = AFTER_NONE;
using enum PauseKind;

constexpr ScenarioRow SCENARIO_TABLE[] = {
    {MODE_SCRIPT, [](CScenario& s) { s.FrameScript(); }, {BUTTONS, None}},
    {MODE_MESSAGE, RunMessage, {BUTTONS | OVERLAY, Text}},
    {MODE_TRANSITION, [](CScenario& s) { s.FrameTransition(s.effectKind, s.effectParam); }, {OVERLAY, None}},
    {MODE_SCREEN_EFFECT, [](CScenario& s) { s.FrameScreenEffect(s.effectKind, s.effectParam); }, PLAIN_FRAME},
    {MODE_CHOICE, [](CScenario& s) { s.FrameChoice(); }, PLAIN_FRAME},
    {MODE_WINDOW_FADE, [](CScenario& s) { s.FrameWindowFade(); }, {BUTTONS | OVERLAY, None}},
    {MODE_EYECATCH, [](CScenario& s) { s.FrameEyecatch(); }, PLAIN_FRAME},
    {MODE_VOICE_WAIT, [](CScenario& s) { s.FrameVoiceWait(); }, {OVERLAY, Frame}},
    {MODE_MOVE_IMAGE, [](CScenario& s) { s.FrameMoveImage(); }, {OVERLAY, None}},
    {MODE_CG_MONTAGE, [](CScenario& s) { s.FrameCgMontage(); }, PLAIN_FRAME},
    {MODE_COLOR_FADE, [](CScenario& s) { s.FrameColorFade(); }, PLAIN_FRAME},
    {MODE_SILENT_TEXT, [](CScenario& s) { s.FrameSilentText(s.currentText); }, {NONE, None}},
    {MODE_WINDOW_SHOW, [](CScenario& s) { s.FrameWindowShow(); }, PLAIN_FRAME},
    {MODE_TIMED_WAIT, [](CScenario& s) { s.FrameTimedWait(); }, {BUTTONS | SLOTS, None}},
    {MODE_FACE_CROSSFADE, [](CScenario& s) { s.FrameFaceCrossfade(); }, {OVERLAY, None}},
    {MODE_SLOT_ANIMATION, [](CScenario& s) { s.FrameSlotAnimation(); }, {OVERLAY, None}},
    {MODE_PAGE_FADE, [](CScenario& s) { s.FramePageFade(); }, PLAIN_FRAME},
    {MODE_CALENDAR, [](CScenario& s) { s.FrameCalendar(); }, PLAIN_FRAME},
    {MODE_EYECATCH2, [](CScenario& s) { s.FrameEyecatch2(); }, PLAIN_FRAME},
    {MODE_ANN_CARD, [](CScenario& s) { s.FrameAnnCard(); }, PLAIN_FRAME},
    {MODE_WAIT_CLICK, [](CScenario& s) { s.FrameWaitClick(); }, PLAIN_FRAME},
    {MODE_WAIT_VOICE, [](CScenario& s) { s.FrameWaitVoice(); }, PLAIN_FRAME},
    {MODE_STOP_VOICE, [](CScenario& s) { s.FrameStopVoice(); }, PLAIN_FRAME},
    {MODE_PAGE_WAIT, [](CScenario& s) { s.FramePageWait(); }, {BUTTONS | OVERLAY, Text}},
    {MODE_ZOOM, [](CScenario& s) { s.FrameZoom(); }, {NONE, None}},
    {MODE_FLASH, [](CScenario& s) { s.FrameFlash(); }, PLAIN_FRAME},
    {MODE_WAIT_SE, [](CScenario& s) { s.FrameWaitSe(); }, {BUTTONS | OVERLAY, None}},
};

const ScenarioRow* ScenarioRowOf(GameMode mode)
{
    for (const ScenarioRow& row : SCENARIO_TABLE) {
        if (row.mode == mode) return &row;
    }
    return nullptr;
}

// Per mode number: how many rows of the two tables give it a handler.
constexpr std::array<int, MODE_COUNT> CountHandlers()
{
    std::array<int, MODE_COUNT> count{};
    for (const ScreenRow& row : SCREEN_TABLE) {
        if (row.built && row.mode < MODE_COUNT) ++count[row.mode];
    }
    for (const ScenarioRow& row : SCENARIO_TABLE) {
        if (row.mode < MODE_COUNT) ++count[row.mode];
    }
    return count;
}

constexpr std::array<int, MODE_COUNT> HANDLER_COUNT = CountHandlers();

constexpr bool EveryRowInRange()
{
    for (const ScreenRow& row : SCREEN_TABLE) {
        if (row.mode > MODE_LAST) return false;
    }
    for (const ScenarioRow& row : SCENARIO_TABLE) {
        if (row.mode > MODE_LAST) return false;
    }
    return true;
}

constexpr bool NoModeTwice()
{
    for (int count : HANDLER_COUNT) {
        if (count > 1) return false;
    }
    return true;
}

static_assert(EveryRowInRange(), "a mode row names a value above MODE_LAST");
static_assert(NoModeTwice(), "a mode has more than one handler row");
static_assert(HANDLER_COUNT[MODE_LAST] == 1, "MODE_LAST is the highest mode with a handler");

constexpr std::array<ModeInfo, MODE_COUNT> BuildModeInfo()
{
    std::array<ModeInfo, MODE_COUNT> table{};
    for (ModeInfo& info : table) info = PLAIN_FRAME;
    for (const ScreenRow& row : SCREEN_TABLE) {
        if (row.built) table[row.mode] = row.info;
    }
    for (const ScenarioRow& row : SCENARIO_TABLE) table[row.mode] = row.info;
    return table;
}

constexpr std::array<ModeInfo, MODE_COUNT> MODE_INFO = BuildModeInfo();

}  // namespace

bool ModeHasHandler(unsigned mode) { return mode < MODE_COUNT && HANDLER_COUNT[mode] != 0; }

void OverrideModeHandler(GameMode mode, ModeHandlerOverride handler)
{
    if (mode <= MODE_LAST) g_handlerOverrides[mode] = handler;
}

ModeInfo ModeInfoOf(GameMode mode) { return mode <= MODE_LAST ? MODE_INFO[mode] : PLAIN_FRAME; }

// A screen's per-frame method runs only while its object exists, a
// scenario handler only while the scenario object does.
void CApp::CallHandler(GameMode current)
{
    if (g_handlerOverrides[current] != nullptr) {
        g_handlerOverrides[current](hwnd);
        return;
    }
    if (ScreenOf(current) != nullptr) {
        RunScreen(current, hwnd);
        return;
    }
    const ScenarioRow* row = ScenarioRowOf(current);
    if (g_scenario != nullptr && row != nullptr) row->frame(*g_scenario);
}
void CApp::CreateScreen()
{
    const ScreenRow* row = ScreenOf(mode);
    if (row != nullptr && !row->exists()) row->create(*this);
}

void CApp::DeleteOtherScreens()
{
    for (const ScreenRow& row : SCREEN_TABLE) {
        if (row.built && row.mode != mode && row.exists()) row.destroy();
    }
}

void CApp::DeleteAllScreens()
{
    for (const ScreenRow& row : SCREEN_TABLE) {
        if (row.built && row.exists()) row.destroy();
    }
}
