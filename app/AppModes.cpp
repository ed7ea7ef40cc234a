// The mode table of the scene manager: per game mode its per-frame handler,
// its screen object, its after-frame work and its pause.
//
// A mode whose handler is not listed in CallHandler only pauses and
// repaints.  A screen of its own is added as one SCREEN_ROW of
// SCREEN_TABLE; the row order is the order of DeleteAllScreens.
#include <array>

#include "app/App.h"
#include "app/ModeTable.h"
#include "app/MoviePlayer.h"
#include "scenario/BacklogScreen.h"
#include "scenario/Scenario.h"
#include "screens/ExitDialog.h"
#include "screens/CgGallery.h"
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

constexpr std::array<ModeInfo, MODE_COUNT> BuildModeInfo() {
    std::array<ModeInfo, MODE_COUNT> table{};
    for (ModeInfo& info : table) info = ModeInfo{AFTER_NONE, PauseKind::Frame};
    auto set = [&table](GameMode mode, uint8_t work, PauseKind pause) { table[mode] = ModeInfo{work, pause}; };
    set(MODE_SCRIPT, AFTER_WINDOW_BUTTONS, PauseKind::None);
    set(MODE_MESSAGE, AFTER_WINDOW_BUTTONS | AFTER_OVERLAY, PauseKind::Text);
    set(MODE_TRANSITION, AFTER_OVERLAY, PauseKind::None);
    set(MODE_WINDOW_FADE, AFTER_WINDOW_BUTTONS | AFTER_OVERLAY, PauseKind::None);
    set(MODE_VOICE_WAIT, AFTER_OVERLAY, PauseKind::Frame);
    set(MODE_OPENING_MOVIE, AFTER_NONE, PauseKind::Movie);
    set(MODE_MOVE_IMAGE, AFTER_OVERLAY, PauseKind::None);
    set(MODE_SILENT_TEXT, AFTER_NONE, PauseKind::None);
    set(MODE_TIMED_WAIT, AFTER_WINDOW_BUTTONS | AFTER_SLOT_REDRAW, PauseKind::None);
    set(MODE_FACE_CROSSFADE, AFTER_OVERLAY, PauseKind::None);
    set(MODE_SLOT_ANIMATION, AFTER_OVERLAY, PauseKind::None);
    set(MODE_STAFF_MOVIE, AFTER_NONE, PauseKind::Movie);
    set(MODE_PAGE_WAIT, AFTER_WINDOW_BUTTONS | AFTER_OVERLAY, PauseKind::Text);
    set(MODE_ZOOM, AFTER_NONE, PauseKind::None);
    set(MODE_WAIT_SE, AFTER_WINDOW_BUTTONS | AFTER_OVERLAY, PauseKind::None);
    return table;
}

constexpr std::array<ModeInfo, MODE_COUNT> MODE_INFO = BuildModeInfo();

std::array<ModeHandlerOverride, MODE_COUNT> g_handlerOverrides{};

// The screen objects: one global pointer each, created at the first frame
// of their mode and deleted at the end of the first frame of another mode.
struct ScreenRow {
    GameMode mode;
    bool (*exists)();
    void (*create)(CApp& app);
    void (*destroy)();
    void (*frame)(platform::HWND window);
};

template <class Screen, Screen*& pointer>
struct ScreenOps {
    static bool Exists() { return pointer != nullptr; }
    static void Create(CApp&) { pointer = new Screen(); }
    static void Destroy() {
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

[[maybe_unused]] constexpr char OPENING_MOVIE_FILE[] = "pp_op.mpg";
[[maybe_unused]] constexpr char STAFF_MOVIE_FILE[] = "staffroll.mpg";

#define SCREEN_ROW(mode, Screen, pointer)                                                            \
    ScreenRow {                                                                                      \
        mode, &ScreenOps<Screen, pointer>::Exists, &ScreenOps<Screen, pointer>::Create,             \
            &ScreenOps<Screen, pointer>::Destroy, &ScreenOps<Screen, pointer>::Frame                 \
    }
#define MOVIE_ROW(mode, Player, pointer, file)                                                       \
    ScreenRow {                                                                                      \
        mode, &MovieOps<Player, pointer, file>::Exists, &MovieOps<Player, pointer, file>::Create,   \
            &MovieOps<Player, pointer, file>::Destroy, &MovieOps<Player, pointer, file>::Frame       \
    }
// A screen that is not built yet: its mode only pauses and repaints.
#define PENDING_ROW(mode) \
    ScreenRow { mode, nullptr, nullptr, nullptr, nullptr }

constexpr ScreenRow SCREEN_TABLE[] = {
    SCREEN_ROW(MODE_OPENING, COpening, g_opening),
    SCREEN_ROW(MODE_TITLE, CTitleMenu, g_titleMenu),
    SCREEN_ROW(MODE_CONFIG, CConfigScreen, g_configScreen),
    SCREEN_ROW(MODE_EXIT_DIALOG, CExitDialog, g_exitDialog),
    SCREEN_ROW(MODE_SYSTEM_MENU, CSystemMenu, g_systemMenu),
    SCREEN_ROW(MODE_SAVE, CSaveScreen, g_saveScreen),
    SCREEN_ROW(MODE_LOAD, CLoadScreen, g_loadScreen),
    SCREEN_ROW(MODE_BACKLOG, CBacklog, g_backlogScreen),
    SCREEN_ROW(MODE_SCENE_REPLAY, CSceneReplay, g_sceneReplay),
    SCREEN_ROW(MODE_CG_GALLERY, CCgGallery, g_cgGallery),
    SCREEN_ROW(MODE_MUSIC_ROOM, CMusicRoom, g_musicRoom),
    SCREEN_ROW(MODE_STAFF_ROLL, CStaffRoll, g_staffRoll),
    MOVIE_ROW(MODE_OPENING_MOVIE, CMoviePlayer, g_openingMovie, OPENING_MOVIE_FILE),
    MOVIE_ROW(MODE_STAFF_MOVIE, CMoviePlayer, g_staffMovie, STAFF_MOVIE_FILE),
};

#undef SCREEN_ROW
#undef MOVIE_ROW
#undef PENDING_ROW

const ScreenRow* ScreenOf(GameMode mode) {
    for (const ScreenRow& row : SCREEN_TABLE) {
        if (row.mode == mode && row.exists != nullptr) return &row;
    }
    return nullptr;
}

void RunScreen(GameMode mode, platform::HWND window) {
    const ScreenRow* row = ScreenOf(mode);
    if (row != nullptr && row->exists()) row->frame(window);
}

// The message window's handler follows its layout; an unknown layout
// runs the bottom window.
void RunMessage(CScenario& s) {
    switch (s.windowType) {
    case WINDOW_CINEMA:
        s.FrameMessageCinema(s.currentText);
        break;
    case WINDOW_VERTICAL:
        s.FrameMessageVertical(s.currentText);
        break;
    default:
        s.FrameMessageBottom(s.currentText);
        break;
    }
}

// The scenario engine's modes; false when the mode is not one of them.
bool RunScenarioMode(GameMode mode, CScenario& s) {
    switch (mode) {
    case MODE_SCRIPT: s.FrameScript(); break;
    case MODE_MESSAGE: RunMessage(s); break;
    case MODE_TRANSITION: s.FrameTransition(s.effectKind, s.effectParam); break;
    case MODE_SCREEN_EFFECT: s.FrameScreenEffect(s.effectKind, s.effectParam); break;
    case MODE_CHOICE: s.FrameChoice(); break;
    case MODE_WINDOW_FADE: s.FrameWindowFade(); break;
    case MODE_EYECATCH: s.FrameEyecatch(); break;
    case MODE_VOICE_WAIT: s.FrameVoiceWait(); break;
    case MODE_MOVE_IMAGE: s.FrameMoveImage(); break;
    case MODE_CG_MONTAGE: s.FrameCgMontage(); break;
    case MODE_COLOR_FADE: s.FrameColorFade(); break;
    case MODE_SILENT_TEXT: s.FrameSilentText(s.currentText); break;
    case MODE_WINDOW_SHOW: s.FrameWindowShow(); break;
    case MODE_TIMED_WAIT: s.FrameTimedWait(); break;
    case MODE_FACE_CROSSFADE: s.FrameFaceCrossfade(); break;
    case MODE_SLOT_ANIMATION: s.FrameSlotAnimation(); break;
    case MODE_PAGE_FADE: s.FramePageFade(); break;
    case MODE_CALENDAR: s.FrameCalendar(); break;
    case MODE_EYECATCH2: s.FrameEyecatch2(); break;
    case MODE_ANN_CARD: s.FrameAnnCard(); break;
    case MODE_WAIT_CLICK: s.FrameWaitClick(); break;
    case MODE_WAIT_VOICE: s.FrameWaitVoice(); break;
    case MODE_STOP_VOICE: s.FrameStopVoice(); break;
    case MODE_PAGE_WAIT: s.FramePageWait(); break;
    case MODE_ZOOM: s.FrameZoom(); break;
    case MODE_FLASH: s.FrameFlash(); break;
    case MODE_WAIT_SE: s.FrameWaitSe(); break;
    default: return false;
    }
    return true;
}

}  // namespace

void OverrideModeHandler(GameMode mode, ModeHandlerOverride handler) {
    if (mode <= MODE_LAST) g_handlerOverrides[mode] = handler;
}

ModeInfo ModeInfoOf(GameMode mode) {
    return mode <= MODE_LAST ? MODE_INFO[mode] : ModeInfo{AFTER_NONE, PauseKind::Frame};
}

// A screen's per-frame method runs only while its object exists, a
// scenario handler only while the scenario object does.
void CApp::CallHandler(GameMode current) {
    if (g_handlerOverrides[current] != nullptr) {
        g_handlerOverrides[current](hwnd);
        return;
    }
    if (ScreenOf(current) != nullptr) {
        RunScreen(current, hwnd);
        return;
    }
    if (g_scenario != nullptr) RunScenarioMode(current, *g_scenario);
}

void CApp::CreateScreen() {
    const ScreenRow* row = ScreenOf(mode);
    if (row != nullptr && !row->exists()) row->create(*this);
}

void CApp::DeleteOtherScreens() {
    for (const ScreenRow& row : SCREEN_TABLE) {
        if (row.exists != nullptr && row.mode != mode && row.exists()) row.destroy();
    }
}

void CApp::DeleteAllScreens() {
    for (const ScreenRow& row : SCREEN_TABLE) {
        if (row.exists != nullptr && row.exists()) row.destroy();
    }
}
