/*
 * Decides when a text may be skipped, voiced or left, and swaps the screen between a shown and a
 * hidden window. The functions hold no state of their own: they work on the CScenario passed in
 * and on the program's globals for settings, input, voices and pictures. MarkComplete stamps the
 * time from which AutoAdvance later counts, and Advance marks the block read and hands the mode
 * back to the script. Hide parks a picture in g_screenCopy, which Restore puts back and frees.
 */
#include "scenario/MessageWindow.h"

#include "app/App.h"
#include "app/ConfigData.h"
#include "app/Keyboard.h"
#include "app/Mouse.h"
#include "app/ScreenKit.h"
#include "graphics/Blender.h"
#include "graphics/Dib.h"
#include "graphics/GlyphFont.h"
#include "platform/Time.h"
#include "platform/Window.h"
#include "scenario/BottomWindow.h"
#include "scenario/MessageText.h"
#include "scenario/Scenario.h"
#include "sound/Channels.h"

namespace message {

namespace {
constexpr int64_t AUTO_BASE_MS = 3000;
constexpr int64_t AUTO_STEP_MS = 30;
}  // namespace

bool BlockRead(const CScenario& s) { return g_config.ReadFlag(s.blockId) != 0; }

bool CtrlHeld() { return g_mouse != nullptr && g_mouse->ctrl != 0; }

bool CtrlSkipping(const CScenario& s) { return CtrlHeld() && (g_config.skipUnread == 1 || BlockRead(s)); }

bool VoiceMayStart(const CScenario& s)
{
    if (CtrlSkipping(s) || g_config.voiceOff != 0) return false;
    // With skip mode on, an unread block still gets its voice unless skipUnread is 1, because
    // skipping is about to stop there.
    return s.skipMode == 0 || (!BlockRead(s) && g_config.skipUnread != 1);
}

bool SkipAdvance(const CScenario& s)
{
    const bool read = BlockRead(s);
    const bool unreadSkipped = g_config.skipUnread == 1;
    if (CtrlHeld() && ((read && g_config.skipUnread == 0) || unreadSkipped)) return true;
    if (s.textAtOnce != 0) return true;
    return s.skipMode != 0 && (read || unreadSkipped);
}

void StopSkipAtUnread(CScenario& s)
{
    if (s.skipMode != 0 && g_config.skipUnread == 0 && !BlockRead(s)) {
        s.skipMode = 0;
        s.buttonPending = 0;
        s.pressedButton = 0;
    }
}

bool SpaceKey() { return g_keyboard != nullptr && g_keyboard->space != 0; }

void ConsumeSpace()
{
    if (g_keyboard) g_keyboard->space = 0;
}

bool TakeRestoreInput()
{
    // One input is enough, but all three are consumed, so a click and a Space in the same frame
    // cannot also act on the restored window.
    if (!LeftClick() && !RightClick() && !SpaceKey()) return false;
    ConsumeLeft();
    ConsumeRight();
    ConsumeSpace();
    return true;
}

void ConsumeCtrl()
{
    if (g_mouse) g_mouse->SpendCtrl();
}

uint32_t Now() { return platform::NowMs(); }

bool MoreThan(uint32_t since, int64_t ms)
{
    // The unsigned subtraction survives the clock's wrap: since 0xFFFFFFF0 and now 0x10 give 32
    // ms. Widening afterwards lets a negative ms compare correctly.
    const int64_t elapsed = static_cast<uint32_t>(Now() - since);
    return elapsed > ms;
}

CDib* Scene() { return cdib[CDIB_SCENE]; }

CDib* NewScreenSizedCopy(const CDib* src)
{
    CDib* copy = new CDib();
    copy->Create(nullptr, SCREEN_W, SCREEN_H, 32);
    // Cleared first, so a null src still yields a black picture. The caller owns the result.
    copy->FillRect(0, 0, SCREEN_W, SCREEN_H, 0);
    if (src != nullptr) CDib::CopyRect(copy, 0, 0, src, 0, 0, SCREEN_W, SCREEN_H);
    return copy;
}

void CopyWhole(CDib* dst, const CDib* src)
{
    if (dst != nullptr && src != nullptr) CDib::CopyRect(dst, 0, 0, src, 0, 0, SCREEN_W, SCREEN_H);
}

void DirtyWholeScreen()
{
    if (g_app) g_app->dirtyRect = {0, 0, SCREEN_W, SCREEN_H};
}

void InvalidateMainWindow(const CScenario& s)
{
    if (s.hwnd != nullptr) platform::InvalidateRect(s.hwnd, nullptr, false);
}

void StopVoice(int channel)
{
    DeleteVoiceChannel(channel);
}

void StopSe(int slot)
{
    DeleteSeChannel(slot);
}

void Advance(CScenario& s, AdvanceKind kind, bool stopVoice)
{
    // An automatic advance leaves the click and the sound effect alone, and stopVoice has no
    // effect on it.
    if (kind != AdvanceKind::Auto) {
        ConsumeLeft();
        if (stopVoice || g_config.stopVoiceOnClick != 0) StopVoice(0);
        StopSe(1);
    }
    // The mark is set only on leaving, so BlockRead stays false while a block is shown for the
    // first time.
    g_config.SetReadFlag(s.blockId, 1);
    s.phase = PHASE_START;
    if (g_app) g_app->mode = MODE_SCRIPT;
    CScenario::FreeCopy(s.speakerName);
}

void AutoAdvance(CScenario& s, bool stopVoice)
{
    // A voice replaces the timed delay: while it plays nothing happens, and once it has stopped
    // the text advances without further waiting.
    if (g_voice[0] != nullptr) {
        if (!g_voice[0]->IsStopped()) return;
        StopVoice(0);
        Advance(s, AdvanceKind::Auto, stopVoice);
        return;
    }
    // At autoSpeed 50 the wait is 3000 - 30 * 50 = 1500 ms.
    if (MoreThan(s.pageEndTime, AUTO_BASE_MS - AUTO_STEP_MS * static_cast<int64_t>(g_config.autoSpeed)))
        Advance(s, AdvanceKind::Auto, stopVoice);
}

void TakeSpeaker(CScenario& s, const char* text, size_t length, bool colours)
{
    CScenario::FreeCopy(s.speakerName);
    // Skips the two-byte speaker mark; a text shorter than that gives an empty name.
    s.speakerName = CScenario::HeapCopy(text + 2, length >= 2 ? length - 2 : 0);
    if (colours) s.textColor = bottom::SpeakerColour(s.speakerName, s.textColor);
    ConsumeLeft();
    if (g_app) g_app->mode = MODE_SCRIPT;
}

void Hide(CScenario& s, const CDib* under) { Hide(s, Screen(), under); }

void Hide(CScenario& s, const CDib* keep, const CDib* under)
{
    // The old copy is freed first, so keep must not be g_screenCopy itself. The new copy has to be
    // taken before under overwrites the screen.
    delete g_screenCopy;
    g_screenCopy = NewScreenSizedCopy(keep);
    CopyWhole(Screen(), under);
    DirtyWholeScreen();
    s.windowHidden = 1;
    s.windowDrawn = 0;
}

void Restore(CScenario& s)
{
    CopyWhole(Screen(), g_screenCopy);
    delete g_screenCopy;
    g_screenCopy = nullptr;
    DirtyWholeScreen();
    s.windowHidden = 0;
    s.windowDrawn = 1;
}

void MarkComplete(CScenario& s)
{
    const uint32_t now = Now();
    s.pageEndTime = now;
    s.clickWaitFrame = 0;
    s.clickWaitStart = now;
    s.phase = PHASE_COMPLETE;
}

int DrawOutlined(CDib* dst, int x, int y, const char* ch, int colour, int distance, int outlineColour, bool bold)
{
    if (g_font == nullptr) return 0;
    static constexpr int NEIGHBOURS[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    // The outline goes first so that the character itself lands on top.
    for (const auto& n : NEIGHBOURS) {
        const int nx = x + n[0] * distance;
        const int ny = y + n[1] * distance;
        if (bold) {
            g_font->DrawCharBold(dst, nx, ny, ch, outlineColour);
        } else {
            g_font->DrawChar(dst, nx, ny, ch, outlineColour);
        }
    }
    return bold ? g_font->DrawCharBold(dst, x, y, ch, colour) : g_font->DrawChar(dst, x, y, ch, colour);
}

// Multiplying before dividing keeps the precision: opacity 30 gives 255 - 76 = 179, and 100 gives
// 0.
int WindowLevel() { return 255 - g_config.windowOpacity * 255 / 100; }

void RefreshWindowText()
{
    if (g_windowImage == nullptr || g_windowText == nullptr || g_blender == nullptr) return;
    // Dimming starts from the untouched g_windowImage, so repeated calls do not darken the window
    // further.
    g_blender->DimRect(g_windowText, 0, 0, g_windowImage, 0, 0, g_windowImage->GetWidth(),
                       g_windowImage->GetHeight(), WindowLevel());
}

}  // namespace message
