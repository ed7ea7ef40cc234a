/*
 * Shared helpers for the game's screens, working on the global picture slots, mouse record and
 * sound channels rather than on state of their own. A screen calls RunTimedStep or GlideCursor
 * once per frame with a start time it keeps itself; false means call again, true means the step is
 * over and the start time has been reset. Hover numbers count from 1, with 0 for no item, and pass
 * unchanged from the hit tests to SwapItemHighlight. Pictures made here belong to their slot, so
 * refilling or deleting a slot ends the life of the earlier picture.
 */
#include "app/ScreenKit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "app/ConfigData.h"
#include "app/Mouse.h"
#include "graphics/DegreeTables.h"
#include "graphics/Dib.h"
#include "graphics/effects/Effects.h"
#include "platform/Time.h"
#include "resource/Folders.h"
#include "scenario/Scenario.h"
#include "sound/Channels.h"

namespace {

constexpr uint16_t STEP_DONE = 255;
constexpr int GLIDE_QUARTER = 90;  // degrees of the glide's cosine

void DeleteSlot(int slot)
{
    delete cdib[slot];
    cdib[slot] = nullptr;
}

std::string FolderPath(uint32_t kind)
{
    if (g_folders != nullptr) return g_folders->GetPath(kind);
    CFolders folders;
    return folders.GetPath(kind);
}

bool CtrlHeld() { return g_mouse != nullptr && g_mouse->ctrl != 0; }

}  // namespace

// ---- the screen picture ----

CDib* Screen() { return cdib[CDIB_SCREEN]; }

// ---- clicks ----

bool LeftClick() { return g_mouse != nullptr && g_mouse->left != 0; }
bool RightClick() { return g_mouse != nullptr && g_mouse->right != 0; }

void ConsumeLeft()
{
    if (g_mouse != nullptr) g_mouse->left = 0;
}

void ConsumeRight()
{
    if (g_mouse != nullptr) g_mouse->right = 0;
}

void ConsumeClicks()
{
    if (g_mouse != nullptr) g_mouse->left = g_mouse->right = 0;
}

// ---- timed steps ----

uint16_t StepProgress(uint32_t elapsed, uint32_t duration)
{
    if (duration == 0) return STEP_DONE;
    // The product is taken in 64 bits because elapsed * 255 can exceed 32 bits. 150 of 300 ms
    // gives 127; 255 is reached only once elapsed equals the duration.
    const uint64_t progress = static_cast<uint64_t>(elapsed) * STEP_DONE / duration;
    return static_cast<uint16_t>(std::min<uint64_t>(progress, STEP_DONE));
}

// Ctrl and the scenario's skipEffects end a step whatever its flags; a left click does so only
// with STEP_CLICK_ENDS. The click is only read here, and RunTimedStep clears it.
bool StepCutShort(uint8_t flags)
{
    if (CtrlHeld()) return true;
    if (g_scenario != nullptr && g_scenario->skipEffects != 0) return true;
    return (flags & STEP_CLICK_ENDS) != 0 && g_mouse != nullptr && g_mouse->left != 0;
}

bool RunTimedStep(uint32_t& startTime, uint32_t& elapsed, uint16_t& progress, uint32_t duration, CDib* newPic,
                  CDib* oldPic, uint8_t flags)
{
    const uint32_t now = platform::NowMs();
    // Unsigned subtraction keeps the interval right even when the 32-bit count wraps between the
    // two readings.
    elapsed = now - startTime;
    progress = StepProgress(elapsed, duration);
    if (progress < STEP_DONE && !StepCutShort(flags)) {
        // Without an old picture nothing is drawn until the step ends, and then the new one
        // appears whole.
        if (oldPic != nullptr)
            RunEffect(EFFECT_CROSSFADE, cdib[CDIB_SCREEN], newPic, oldPic, 0, 0, 0, 0, platform::CLIENT_WIDTH,
                      platform::CLIENT_HEIGHT, progress, 0);
        return false;
    }
    if (newPic != nullptr) ShowWhole(newPic);
    // Cleared even when time ran out, so a click made during the step does not also act on what
    // follows.
    if ((flags & STEP_CLICK_ENDS) != 0 && g_mouse != nullptr) g_mouse->left = 0;
    startTime = now;
    return true;
}

// ---- hover and highlight ----

int HitTestRects(const platform::RECT* rects, int count, int x, int y)
{
    for (int i = 0; i < count; ++i) {
        const platform::RECT& r = rects[i];
        // Right and bottom edges are outside, so adjoining rectangles never both match. Where
        // rectangles overlap, the first in the list wins.
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return i + 1;
    }
    return 0;
}

int HitTestCursor(const platform::RECT* rects, int count)
{
    if (g_mouse == nullptr) return 0;
    return HitTestRects(rects, count, g_mouse->x, g_mouse->y);
}

void StepHoverUp(uint8_t& hover, int count)
{
    // With three items, up goes 3, 2, 1 and back to 3; from no hover it starts at 1, while
    // StepHoverDown starts at the last item.
    if (hover == 0)
        hover = 1;
    else if (--hover < 1)
        hover = static_cast<uint8_t>(count);
}

void StepHoverDown(uint8_t& hover, int count)
{
    if (hover == 0)
        hover = static_cast<uint8_t>(count);
    else if (++hover > count)
        hover = 1;
}

void RestoreItemArea(CDib* dst, const CDib* background, const platform::RECT& rect, const SheetCell& cell)
{
    if (dst == nullptr || background == nullptr) return;
    // Only the corner comes from rect; the size is the cell's. The background must be laid out
    // like the screen, since the same point is read and written.
    CDib::CopyRect(dst, rect.left, rect.top, background, rect.left, rect.top, cell.w, cell.h);
}

void DrawItemHighlight(CDib* dst, const CDib* sheet, const platform::RECT& rect, const SheetCell& cell)
{
    if (dst == nullptr || sheet == nullptr) return;
    CDib::AlphaRect(dst, rect.left, rect.top, sheet, cell.x, cell.y, cell.w, cell.h);
}

void SwapItemHighlight(const CDib* background, const CDib* sheet, const platform::RECT* rects,
                       const SheetCell* cells, int previous, int current)
{
    CDib* screen = cdib[CDIB_SCREEN];
    // Restoring comes first: if the two areas overlap, the reverse order would wipe part of the
    // new highlight.
    if (previous > 0) RestoreItemArea(screen, background, rects[previous - 1], cells[previous - 1]);
    if (current > 0) DrawItemHighlight(screen, sheet, rects[current - 1], cells[current - 1]);
}

// ---- sounds ----

void DeleteInterfaceSound()
{
    DeleteSeChannel(0);
}

void DeleteAllSeChannels()
{
    for (int slot = 0; slot < SE_CHANNELS; ++slot) DeleteSeChannel(slot);
}

void PlaySystemVoice(const char* name)
{
    StopSystemVoice();
    g_voice[0] = new CVoice();
    SetResourceDir(FolderPath(FOLDER_VOICE));
    g_voice[0]->Load(name);
    // System voices follow the sound-effect volume setting.
    g_voice[0]->SetVoiceVolume(g_config.seVolume);
    g_voice[0]->Play(false);
}

void StopSystemVoice()
{
    DeleteVoiceChannel(0);
}

void StopBgm()
{
    DeleteBgmChannel();
}

void PlayScreenMusic(const char* name)
{
    StopBgm();
    if (g_config.bgmOff != 1) {
        g_bgm = new CBgm();
        SetResourceDir(FolderPath(FOLDER_BGM));
        g_bgm->Load(name);
        g_bgm->SetBgmVolume(g_config.bgmVolume);
        g_bgm->Play(true);
    }
    // The name is recorded even with music turned off. It must not point into currentBgm itself,
    // which is released before the name is copied.
    if (g_scenario != nullptr) {
        CScenario::FreeCopy(g_scenario->currentBgm);
        g_scenario->currentBgm = CScenario::HeapCopy(name, std::strlen(name));
    }
}

// ---- pictures ----

CDib* NewSlotPicture(int slot, int w, int h)
{
    DeleteSlot(slot);
    cdib[slot] = new CDib();
    cdib[slot]->Create(nullptr, w, h, 32);
    return cdib[slot];
}

CDib* FillSlotPicture(int slot, uint32_t colour)
{
    CDib* picture = NewSlotPicture(slot);
    picture->FillRect(0, 0, platform::CLIENT_WIDTH, platform::CLIENT_HEIGHT, colour);
    return picture;
}

CDib* LoadSlotPicture(int slot, const char* path)
{
    DeleteSlot(slot);
    cdib[slot] = new CDib();
    cdib[slot]->LoadFile(nullptr, path);
    return cdib[slot];
}

CDib* CopyScreenToSlot(int slot)
{
    // The slot must not be CDIB_SCREEN, because NewSlotPicture deletes the slot's picture before
    // the copy.
    CDib* picture = NewSlotPicture(slot);
    if (cdib[CDIB_SCREEN] != nullptr)
        CDib::CopyRect(picture, 0, 0, cdib[CDIB_SCREEN], 0, 0, platform::CLIENT_WIDTH, platform::CLIENT_HEIGHT);
    else
        picture->FillRect(0, 0, platform::CLIENT_WIDTH, platform::CLIENT_HEIGHT, 0);
    return picture;
}

void DeleteSlotPictures(int first, int last)
{
    for (int slot = std::max(first, 0); slot <= last && slot < CDIB_COUNT; ++slot) DeleteSlot(slot);
}

void ShowWhole(const CDib* picture)
{
    if (picture == nullptr || cdib[CDIB_SCREEN] == nullptr) return;
    CDib::CopyRect(cdib[CDIB_SCREEN], 0, 0, picture, 0, 0, picture->GetWidth(), picture->GetHeight());
}

// ---- the ease of a dialog panel ----

int PanelSlideOffset(uint16_t progress, int travel) { return (progress * travel) >> 8; }

// Squaring makes the opacity lag behind the slide: progress 128 gives 64, and 255 gives 254.
int PanelSlideOpacity(uint16_t progress) { return (progress * progress) >> 8; }

int PanelSinkOffset(uint32_t elapsed, int travel)
{
    // 300 ms gives 45 degrees, about 70 for a travel of 100; the full travel is reached at 600 ms.
    return static_cast<int>(travel * SinDeg(static_cast<int>((elapsed * 90 / 300) >> 1)));
}

int PanelFlashGlow(uint32_t elapsed)
{
    constexpr uint32_t LIGHT_MS = 150;
    // The glow peaks at 75 ms (90 degrees) and is back to 0 at 150 ms. The cap at 180 keeps the
    // sine from going negative afterwards.
    const int angle = static_cast<int>(std::min<uint32_t>(elapsed * 180 / LIGHT_MS, 180));
    return static_cast<int>(255 * SinDeg(angle));
}

// ---- cursor glide ----

bool GlideCursor(platform::HWND window, uint32_t& startTime, uint32_t duration, const int16_t target[2],
                 const int16_t start[2])
{
    const uint32_t now = platform::NowMs();
    const uint64_t t =
        duration == 0 ? GLIDE_QUARTER : static_cast<uint64_t>(now - startTime) * GLIDE_QUARTER / duration;
    if (t < GLIDE_QUARTER && !CtrlHeld()) {
        // Adding 90 degrees turns the sine into a cosine, so s falls from 1 at the start to 0 at
        // the target: the cursor leaves slowly and arrives fast. At t = 60, s is about 0.5,
        // halfway.
        const double s = std::sin((static_cast<double>(t) + GLIDE_QUARTER) * std::numbers::pi / 180.0);
        const int x = target[0] + static_cast<int>(s * (start[0] - target[0]));
        const int y = target[1] + static_cast<int>(s * (start[1] - target[1]));
        MoveCursorToClient(window, x, y);
        return false;
    }
    startTime = now;
    // Sets the exact target, which Ctrl or a late frame would otherwise leave unreached.
    MoveCursorToClient(window, target[0], target[1]);
    ConsumeLeft();
    return true;
}
