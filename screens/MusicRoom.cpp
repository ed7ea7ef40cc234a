#include "screens/MusicRoom.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "app/App.h"
#include "app/ConfigData.h"
#include "app/Mouse.h"
#include "app/ScreenKit.h"
#include "app/ScreenSlots.h"
#include "graphics/Dib.h"
#include "platform/Time.h"
#include "scenario/Scenario.h"
#include "screens/ExtrasCommon.h"
#include "screens/ScreenCommon.h"
#include "sound/Channels.h"

CMusicRoom* g_musicRoom = nullptr;

const char* const g_musicTracks[CMusicRoom::TRACK_COUNT] = {
    "bgm01.ogg", "bgm02.ogg", "bgm03.ogg", "bgm04.ogg", "bgm05.ogg", "bgm06.ogg", "bgm07.ogg", "bgm08.ogg",
};

namespace {

// Picture slots of the room (app/ScreenSlots.h).
using namespace music_room_slots;

// Two columns of four tracks, 330 x 56 each; the track sheets hold one
// cell of that size per track, one below the other.
constexpr int TRACK_W = 330;
constexpr int TRACK_H = 56;
// Track i lies in column i / 4 and row i % 4.
constexpr int TRACKS_PER_COLUMN = 4;
constexpr int TRACK_LEFT = 38;   // the first column
constexpr int TRACK_TOP = 148;   // the first row
constexpr int TRACK_COLUMN_STEP = 386;
constexpr int TRACK_ROW_STEP = 70;
constexpr std::array<platform::RECT, CMusicRoom::TRACK_COUNT> TRACK_RECTS = [] {
    std::array<platform::RECT, CMusicRoom::TRACK_COUNT> rects{};
    for (int i = 0; i < CMusicRoom::TRACK_COUNT; ++i) {
        const int x = TRACK_COLUMN_STEP * (i / TRACKS_PER_COLUMN) + TRACK_LEFT;
        const int y = TRACK_ROW_STEP * (i % TRACKS_PER_COLUMN) + TRACK_TOP;
        rects[i] = {x, y, x + TRACK_W, y + TRACK_H};
    }
    return rects;
}();

// Tab highlights in "patch2\music_p.bmp".  The room's own tab never lights;
// its entry is the mark that shows it chosen, drawn into the room.
constexpr SheetCell TAB_CELLS[CMusicRoom::TAB_COUNT] = {
    {0, 0, 129, 19}, {0, 19, 162, 19}, {158, 38, 158, 19}, {0, 58, 78, 23}};
constexpr SheetCell BACK_GLOW = {78, 58, 78, 23};

constexpr platform::RECT BUTTON_RECTS[CMusicRoom::BUTTON_COUNT] = {
    {240, 482, 308, 517}, {373, 482, 441, 517}, {506, 482, 574, 517}};
constexpr int BUTTON_W = 68;
constexpr int BUTTON_H = 35;
constexpr int PREVIOUS_LIT_X = 330;
constexpr int NEXT_LIT_X = 466;
constexpr int PLAY_STOP_LIT_X = 398;     // while playing
constexpr int PLAY_STOP_STOPPED_X = 534;  // while stopped; the row below is its unlit look
constexpr int PLAY_STOP_STOPPED_Y = 35;

// The list area, restored whole when the current track changes.
constexpr int LIST_X = TRACK_LEFT;
constexpr int LIST_Y = TRACK_TOP;
constexpr int LIST_W = 716;
constexpr int LIST_H = 372;

constexpr int SHEET_X = 190;  // where the sheet stands while the room fades out
constexpr int SHEET_Y = 198;

void Restore(int x, int y, int w, int h)
{
    if (Screen() == nullptr || cdib[SLOT_CLEAN] == nullptr) return;
    CDib::CopyRect(Screen(), x, y, cdib[SLOT_CLEAN], x, y, w, h);
}

void DrawTrackCell(CDib* dst, const CDib* sheet, int index)
{
    const platform::RECT& r = TRACK_RECTS[index];
    CDib::AlphaRect(dst, r.left, r.top, sheet, 0, TRACK_H * index, TRACK_W, TRACK_H);
}

// A track from its beginning, looped, replacing what the music channel
// played; the caller has checked that music is on.
void PlayTrack(int index) { PlayScreenMusic(g_musicTracks[index]); }

}  // namespace

CMusicRoom::CMusicRoom()
    : state(STATE_BUILD), hoverTrack(0), lastTrack(0), hoverTab(0), lastTab(0), hoverButton(0), lastButton(0),
      playing(0), startTime(0), elapsed(0), progress(0), track(FIRST_TRACK)
{
    std::copy(TRACK_RECTS.begin(), TRACK_RECTS.end(), trackRects);
    std::memcpy(tabRects, EXTRAS_TAB_RECTS, sizeof tabRects);
    std::memcpy(buttonRects, BUTTON_RECTS, sizeof buttonRects);
    if (g_app != nullptr) g_app->dirtyRect = {0, 0, SCREEN_W, SCREEN_H};
}

CMusicRoom::~CMusicRoom() {}

bool CMusicRoom::Frame(platform::HWND)
{
    switch (state) {
    case STATE_BUILD: Build(); break;
    case STATE_FADE_IN: FadeIn(); break;
    case STATE_INPUT: Input(); break;
    case STATE_LEAVE: Leave(); break;
    case STATE_TO_TITLE: ToTitle(); break;
    case STATE_BACK_FLASH: FlashBackButton(); break;
    default: break;
    }
    return true;
}

void CMusicRoom::Build()
{
    if (g_app != nullptr) g_app->dirtyRect = {0, 0, SCREEN_W, SCREEN_H};
    CopyScreenToSlot(SLOT_FADE);
    CDib* room = LoadSlotPicture(SLOT_ROOM, "patch2\\music_base.bmp");
    const CDib* sheet = LoadSlotPicture(SLOT_SHEET, "patch2\\music_p.bmp");
    CDib* clean = FillSlotPicture(SLOT_CLEAN, 0);
    CDib::CopyRect(clean, 0, 0, room, 0, 0, room->GetWidth(), room->GetHeight());
    LoadSlotPicture(SLOT_LIT, "patch2\\music_p2.bmp");
    const CDib* playingLook = LoadSlotPicture(SLOT_PLAYING, "patch2\\music_p3.bmp");
    DrawItemHighlight(room, sheet, tabRects[TAB_MUSIC_ROOM - 1], TAB_CELLS[TAB_MUSIC_ROOM - 1]);
    // The title music goes on; any other music gives way to it.
    StartExtrasMusic(TITLE_MUSIC);
    DrawTrackCell(room, playingLook, track);
    playing = 1;
    startTime = platform::NowMs();
    state = STATE_FADE_IN;
}

void CMusicRoom::FadeIn()
{
    if (RunTimedStep(startTime, elapsed, progress, FADE_IN_MS, cdib[SLOT_ROOM], cdib[SLOT_FADE]))
        state = STATE_INPUT;
}

void CMusicRoom::Input()
{
    lastTrack = hoverTrack;
    hoverTrack = static_cast<uint8_t>(HitTestCursor(trackRects, TRACK_COUNT));
    lastTab = hoverTab;
    hoverTab = static_cast<uint8_t>(HitTestCursor(tabRects, TAB_COUNT));
    if (hoverTab == TAB_MUSIC_ROOM) hoverTab = 0;
    lastButton = hoverButton;
    hoverButton = static_cast<uint8_t>(HitTestCursor(buttonRects, BUTTON_COUNT));

    if (hoverTrack != lastTrack) SwapTrackHighlight();
    if (hoverTab != lastTab) SwapItemHighlight(cdib[SLOT_CLEAN], cdib[SLOT_SHEET], tabRects, TAB_CELLS, lastTab, hoverTab);
    if (hoverButton != lastButton) SwapButtonHighlight();

    if (LeftClick()) {
        if (hoverTab != 0) {
            g_mouse->left = 0;
            ClickTab();
            return;
        }
        if (hoverButton != 0) {
            g_mouse->left = 0;
            PressButton();
            return;
        }
        if (hoverTrack != 0) {
            g_mouse->left = 0;
            ChooseTrack();
            return;
        }
    }
    if (RightClick()) {
        g_mouse->right = 0;
        startTime = platform::NowMs();
        state = STATE_LEAVE;
    }
}

// The current track keeps its mark; any other shows its highlighted look
// while the cursor is on it.
void CMusicRoom::SwapTrackHighlight()
{
    if (lastTrack != 0 && lastTrack - 1 != track) {
        const platform::RECT& r = trackRects[lastTrack - 1];
        Restore(r.left, r.top, TRACK_W, TRACK_H);
    }
    if (hoverTrack != 0 && hoverTrack - 1 != track) DrawTrackCell(Screen(), cdib[SLOT_LIT], hoverTrack - 1);
}

void CMusicRoom::SwapButtonHighlight()
{
    if (hoverButton != 0) {
        const platform::RECT& r = buttonRects[hoverButton - 1];
        Restore(r.left, r.top, BUTTON_W, BUTTON_H);
        DrawButtonLook(hoverButton);
    }
    if (lastButton != 0) {
        const platform::RECT& r = buttonRects[lastButton - 1];
        Restore(r.left, r.top, BUTTON_W, BUTTON_H);
        if (lastButton == BUTTON_PLAY_STOP && playing == 0)
            CDib::AlphaRect(Screen(), r.left, r.top, cdib[SLOT_SHEET], PLAY_STOP_STOPPED_X, PLAY_STOP_STOPPED_Y,
                            BUTTON_W, BUTTON_H);
    }
}

// A button's highlighted look; play/stop shows what a press would do.
void CMusicRoom::DrawButtonLook(int button)
{
    int x = PREVIOUS_LIT_X;
    if (button == BUTTON_NEXT) x = NEXT_LIT_X;
    if (button == BUTTON_PLAY_STOP) x = playing != 0 ? PLAY_STOP_LIT_X : PLAY_STOP_STOPPED_X;
    const platform::RECT& r = buttonRects[button - 1];
    CDib::AlphaRect(Screen(), r.left, r.top, cdib[SLOT_SHEET], x, 0, BUTTON_W, BUTTON_H);
}

void CMusicRoom::ClickTab()
{
    if (ChooseExtrasTab(hoverTab)) {
        state = STATE_BUILD;
    } else {
        startTime = platform::NowMs();
        state = STATE_BACK_FLASH;
    }
}

void CMusicRoom::PressButton()
{
    switch (hoverButton) {
    case BUTTON_PREVIOUS: StepTrack(-1); break;
    case BUTTON_NEXT: StepTrack(+1); break;
    default: {
        PlayInterfaceSound(CLICK_SOUND);
        if (playing != 0) {
            StopBgm();
            if (g_scenario != nullptr) CScenario::FreeCopy(g_scenario->currentBgm);
            playing = 0;
        } else {
            playing = 1;
            if (g_config.bgmOff == 0) PlayTrack(track);
        }
        const platform::RECT& r = buttonRects[BUTTON_PLAY_STOP - 1];
        Restore(r.left, r.top, BUTTON_W, BUTTON_H);
        DrawButtonLook(BUTTON_PLAY_STOP);
        break;
    }
    }
    RedrawList();
    hoverButton = 0;
}

// Previous and next wrap around the eight tracks.  While the room plays,
// the new track starts at once; while it is stopped only the mark moves.
void CMusicRoom::StepTrack(int step)
{
    track = static_cast<int8_t>((track + step + TRACK_COUNT) % TRACK_COUNT);
    if (playing != 0) {
        if (g_config.bgmOff == 0) PlayTrack(track);
    } else {
        PlayInterfaceSound(CLICK_SOUND);
    }
}

// A track plays from its beginning even when it is the one playing.
void CMusicRoom::ChooseTrack()
{
    if (g_config.bgmOff == 0) PlayTrack(hoverTrack - 1);
    playing = 1;
    track = static_cast<int8_t>(hoverTrack - 1);
    RedrawList();
}

void CMusicRoom::RedrawList()
{
    Restore(LIST_X, LIST_Y, LIST_W, LIST_H);
    DrawTrackCell(Screen(), cdib[playing != 0 ? SLOT_PLAYING : SLOT_LIT], track);
    if (playing == 0) {
        const platform::RECT& r = buttonRects[BUTTON_PLAY_STOP - 1];
        CDib::AlphaRect(Screen(), r.left, r.top, cdib[SLOT_SHEET], PLAY_STOP_STOPPED_X, PLAY_STOP_STOPPED_Y, BUTTON_W,
                        BUTTON_H);
    }
}

// The room as it opened shows while the whole sheet fades away over it.
void CMusicRoom::Leave()
{
    const CDib* room = cdib[SLOT_ROOM];
    if (RunTimedStep(startTime, elapsed, progress, LEAVE_MS, nullptr, nullptr)) {
        ShowWhole(room);
        state = STATE_TO_TITLE;
        return;
    }
    const CDib* sheet = cdib[SLOT_SHEET];
    ShowWhole(room);
    CDib::AlphaBlendRect(Screen(), SHEET_X, SHEET_Y, sheet, 0, 0, sheet->GetWidth(), sheet->GetHeight(),
                         255 - progress);
}

void CMusicRoom::FlashBackButton()
{
    if (RunExtrasBackFlash(startTime, elapsed, progress, cdib[SLOT_CLEAN], cdib[SLOT_SHEET], tabRects[TAB_BACK - 1],
                           TAB_CELLS[TAB_BACK - 1], BACK_GLOW))
        state = STATE_TO_TITLE;
}

void CMusicRoom::ToTitle()
{
    state = STATE_BUILD;
    LeaveExtrasToTitle(SLOT_ROOM, SLOT_LAST_FREED);
}
