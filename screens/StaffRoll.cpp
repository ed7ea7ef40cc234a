#include "screens/StaffRoll.h"

#include <algorithm>
#include <cstring>

#include "app/App.h"
#include "app/ConfigData.h"
#include "app/Mouse.h"
#include "app/ScreenSlots.h"
#include "graphics/Dib.h"
#include "graphics/effects/Effects.h"
#include "platform/Time.h"
#include "resource/Folders.h"
#include "scenario/Scenario.h"
#include "screens/ScreenCommon.h"
#include "sound/Channels.h"

CStaffRoll* g_staffRoll = nullptr;

namespace {

// Picture slots of the staff roll (app/ScreenSlots.h).
using namespace staff_roll_slots;

constexpr uint32_t WHITE = 0xFFFFFF;
constexpr uint16_t STEP_DONE = 255;

// The first three routes open the skip.
constexpr int ROUTES_THAT_SKIP = 3;

bool SkipAllowed()
{
    for (int route = 0; route < ROUTES_THAT_SKIP; ++route) {
        if (g_config.routeClear[route] != 0) return true;
    }
    return false;
}

void ClearCtrl()
{
    if (g_mouse != nullptr) g_mouse->ctrl = 0;
}

std::string BgmFolderPath()
{
    if (g_folders != nullptr) return g_folders->GetPath(FOLDER_BGM);
    CFolders folders;
    return folders.GetPath(FOLDER_BGM);
}

// Draws a whole picture with its alpha at (x, y) of the screen.
void AlphaWhole(const CDib* picture, int x, int y)
{
    if (picture == nullptr) return;
    CDib::AlphaRect(cdib[CDIB_SCREEN], x, y, picture, 0, 0, picture->GetWidth(), picture->GetHeight());
}

}  // namespace

CStaffRoll::CStaffRoll() : state(STATE_BUILD), startTime(0), elapsed(0), progress(0)
{
    if (g_app != nullptr) g_app->dirtyRect = {0, 0, platform::CLIENT_WIDTH, platform::CLIENT_HEIGHT};
}

CStaffRoll::~CStaffRoll() {}

bool CStaffRoll::Frame(platform::HWND)
{
    CheckSkip();
    switch (state) {
    case STATE_BUILD: Build(); break;
    case STATE_HOLD: Hold(); break;
    case STATE_FADE_IN: FadeIn(); break;
    case STATE_SCROLL: Scroll(); break;
    case STATE_END_FADE: FadeToEndPicture(); break;
    case STATE_END_WAIT: WaitAtEnd(); break;
    case STATE_WHITE_FADE: FadeToWhite(); break;
    case STATE_SKIP: Skip(); break;
    default: break;
    }
    return true;
}

uint32_t CStaffRoll::ScrollPosition(uint32_t elapsed)
{
    const uint64_t position = static_cast<uint64_t>(elapsed) * SCROLL_END / SCROLL_MS;
    return static_cast<uint32_t>(std::min<uint64_t>(position, SCROLL_END));
}

// A player who has seen one of the first three endings may leave the roll
// at any moment with either button or Ctrl.
void CStaffRoll::CheckSkip()
{
    if (g_mouse == nullptr || !SkipAllowed()) return;
    if (g_mouse->right == 0 && g_mouse->ctrl == 0 && g_mouse->left == 0) return;
    g_mouse->right = 0;
    g_mouse->ctrl = 0;
    g_mouse->left = 0;
    state = STATE_SKIP;
}

void CStaffRoll::Build()
{
    if (g_app != nullptr) g_app->dirtyRect = {0, 0, platform::CLIENT_WIDTH, platform::CLIENT_HEIGHT};
    CopyScreenToSlot(SLOT_START);
    CDib* background = LoadSlotPicture(SLOT_BACKGROUND, "patch2\\s_r_base.bmp");
    LoadSlotPicture(SLOT_CREDITS, "patch2\\s_r_font01.bmp");
    LoadSlotPicture(SLOT_END_PICTURE, "patch2\\s_r_base02.bmp");
    const CDib* overlay = LoadSlotPicture(SLOT_OVERLAY, "patch2\\s_r_base01.bmp");
    CDib* roll = NewSlotPicture(SLOT_ROLL);
    roll->FillRect(0, 0, platform::CLIENT_WIDTH, platform::CLIENT_HEIGHT, 0);
    CDib::CopyRect(roll, 0, 0, background, 0, 0, background->GetWidth(), background->GetHeight());
    CDib::AlphaRect(roll, 0, 0, overlay, 0, 0, overlay->GetWidth(), overlay->GetHeight());
    StartMusic();
    startTime = platform::NowMs();
    state = STATE_HOLD;
}

// The roll's music plays once, from its start; with music off the name is
// still recorded, as the story's music would be.
void CStaffRoll::StartMusic()
{
    StopBgm();
    if (g_config.bgmOff != 1) {
        g_bgm = new CBgm();
        SetResourceDir(BgmFolderPath());
        g_bgm->Load(MUSIC_FILE);
        g_bgm->SetBgmVolume(g_config.bgmVolume);
        g_bgm->Play(false);
    }
    if (g_scenario != nullptr) {
        CScenario::FreeCopy(g_scenario->currentBgm);
        g_scenario->currentBgm = CScenario::HeapCopy(MUSIC_FILE, std::strlen(MUSIC_FILE));
    }
}

// The story's last picture stays a second while the music begins.
void CStaffRoll::Hold()
{
    const uint32_t now = platform::NowMs();
    if (StepProgress(now - startTime, HOLD_MS) < STEP_DONE) return;
    startTime = now;
    state = STATE_FADE_IN;
}

bool CStaffRoll::FullCrossFade(uint32_t duration, int newSlot, int oldSlot)
{
    const uint32_t now = platform::NowMs();
    progress = StepProgress(now - startTime, duration);
    if (progress < STEP_DONE) {
        RunEffect(EFFECT_CROSSFADE, cdib[CDIB_SCREEN], cdib[newSlot], cdib[oldSlot], 0, 0, 0, 0,
                  platform::CLIENT_WIDTH, platform::CLIENT_HEIGHT, progress, 0);
        return false;
    }
    ShowWhole(cdib[newSlot]);
    startTime = now;
    return true;
}

void CStaffRoll::FadeIn()
{
    if (!FullCrossFade(FADE_IN_MS, SLOT_ROLL, SLOT_START)) return;
    ClearCtrl();
    elapsed = 0;
    state = STATE_SCROLL;
}

void CStaffRoll::Scroll()
{
    elapsed = platform::NowMs() - startTime;
    const uint32_t position = ScrollPosition(elapsed);
    if (position >= SCROLL_END) {
        startTime = platform::NowMs();
        state = STATE_END_FADE;
        return;
    }
    ShowWhole(cdib[SLOT_BACKGROUND]);
    DrawCredits(position);
    AlphaWhole(cdib[SLOT_OVERLAY], 0, 0);
}

// The credits enter at the bottom edge, fill the screen, and leave at the
// top; `position` is how far their top row has risen above the bottom.
void CStaffRoll::DrawCredits(uint32_t position)
{
    const int p = static_cast<uint16_t>(position);
    constexpr int H = platform::CLIENT_HEIGHT;
    int dy = 0;
    int sy = p - H;
    int h = H;
    if (p < H) {
        dy = H - p;
        sy = 0;
        h = p;
    } else if (p >= CREDITS_HEIGHT) {
        h = CREDITS_HEIGHT + H - p;
    }
    if (h <= 0) return;
    CDib::AlphaRect(cdib[CDIB_SCREEN], CREDITS_X, dy, cdib[SLOT_CREDITS], 0, sy, CREDITS_WIDTH, h);
}

void CStaffRoll::FadeToEndPicture()
{
    if (!FullCrossFade(END_FADE_MS, SLOT_END_PICTURE, SLOT_ROLL)) return;
    if (g_bgm != nullptr && (g_config.bgmVolume != 0 || g_config.bgmOff == 0)) {
        g_bgm->FadeOut(MUSIC_FADE_MS);
        if (g_scenario != nullptr) g_scenario->bgmPlaying = 0;
    }
    ClearCtrl();
    elapsed = 0;
    state = STATE_END_WAIT;
}

// Only a left click ends the wait early; Ctrl and the skip-effects
// setting do not.
void CStaffRoll::WaitAtEnd()
{
    const uint32_t now = platform::NowMs();
    elapsed = now - startTime;
    const bool clicked = g_mouse != nullptr && g_mouse->left != 0;
    if (StepProgress(elapsed, END_WAIT_MS) < STEP_DONE && !clicked) return;
    StopBgm();
    if (g_scenario != nullptr) CScenario::FreeCopy(g_scenario->currentBgm);
    CopyScreenToSlot(SLOT_START);
    FillSlotPicture(SLOT_BACKGROUND, WHITE);
    if (g_mouse != nullptr) g_mouse->left = 0;
    startTime = now;
    state = STATE_WHITE_FADE;
}

// The story goes on from white: the scene picture becomes the white
// screen, so the script's next transition starts from it.
void CStaffRoll::FadeToWhite()
{
    if (!RunTimedStep(startTime, elapsed, progress, WHITE_FADE_MS, cdib[SLOT_BACKGROUND], cdib[SLOT_START])) return;
    ClearCtrl();
    CopyScreenToSlot(SLOT_START);
    state = STATE_BUILD;
    if (g_app != nullptr) g_app->mode = MODE_SCRIPT;
}

// The skip goes to white at once and leaves the music playing.  The scene
// picture becomes white too, as after the full roll, so that the script's
// next transition does not start from the story's picture of before the
// roll.
void CStaffRoll::Skip()
{
    DeleteSlotPictures(SLOT_BACKGROUND, SLOT_LAST_SKIPPED);
    if (cdib[CDIB_SCREEN] != nullptr)
        cdib[CDIB_SCREEN]->FillRect(0, 0, platform::CLIENT_WIDTH, platform::CLIENT_HEIGHT, WHITE);
    CopyScreenToSlot(SLOT_START);
    state = STATE_BUILD;
    if (g_app != nullptr) g_app->mode = MODE_SCRIPT;
}
