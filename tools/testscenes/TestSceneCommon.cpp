/*
 * Gives the effect test scenes their shared access to the global cdib table, the mouse flags and
 * the caption. A scene fills a general slot through the Load, New or Copy function, paints a
 * picture over the screen picture with ShowOnScreen, then calls InvalidateScreen, since the copy
 * alone requests no repaint. Pictures belong to their slot, so callers only borrow the pointers
 * they get.
 */
#include "tools/testscenes/TestSceneCommon.h"

#include <cstdio>

#include "app/App.h"
#include "app/Mouse.h"
#include "graphics/Dib.h"
#include "tools/testscenes/EffectTestScenes.h"

namespace {

// The caption text of the last SetSceneCaption, kept for the tests (they
// may run the scenes without a window).
char g_sceneCaption[SCENE_CAPTION_SIZE] = "";

// Deletes the slot's old picture, so a pointer kept from before the call dangles. The new picture
// has no pixels until the caller loads or creates them.
CDib* ReplaceSlot(int slot)
{
    if (slot < 0 || slot >= CDIB_GENERAL_COUNT) return nullptr;
    delete cdib[slot];
    cdib[slot] = new CDib();
    return cdib[slot];
}

// The member pointer selects the button, so one body serves the three Take functions; clearing the
// flag makes a repeated call return false until it is set again.
bool TakeFlag(uint8_t CMouse::*flag)
{
    if (g_mouse == nullptr || g_mouse->*flag == 0) return false;
    g_mouse->*flag = 0;
    return true;
}

}  // namespace

CDib* SlotPicture(int slot)
{
    if (slot < 0 || slot >= CDIB_COUNT) return nullptr;
    return cdib[slot];
}

CDib* ScreenPicture() { return cdib[CDIB_SCREEN]; }

CDib* LoadScenePicture(int slot, const char* path)
{
    CDib* picture = ReplaceSlot(slot);
    if (picture != nullptr) picture->LoadFile(nullptr, path);
    return picture;
}

CDib* NewScenePicture(int slot, int w, int h)
{
    CDib* picture = ReplaceSlot(slot);
    if (picture == nullptr) return nullptr;
    picture->Create(nullptr, w, h, 32);
    picture->FillRect(0, 0, w, h, 0);
    return picture;
}

CDib* CopyScreenToScenePicture(int slot)
{
    CDib* picture = NewScenePicture(slot);
    if (picture != nullptr && ScreenPicture() != nullptr)
        CDib::CopyRect(picture, 0, 0, ScreenPicture(), 0, 0, SCENE_WIDTH, SCENE_HEIGHT);
    return picture;
}

void ShowOnScreen(const CDib* picture)
{
    if (picture == nullptr || ScreenPicture() == nullptr) return;
    CDib::CopyRect(ScreenPicture(), 0, 0, picture, 0, 0, SCENE_WIDTH, SCENE_HEIGHT);
}

void InvalidateScreen(platform::HWND window)
{
    if (window == nullptr && g_app != nullptr) window = g_app->hwnd;
    if (window != nullptr) platform::InvalidateRect(window, nullptr, false);
}

void SetSceneCaption(platform::HWND window, const char* text)
{
    // Text beyond 127 characters is cut, and null becomes an empty caption. The buffer is written
    // before the window check, so it changes even without a window.
    std::snprintf(g_sceneCaption, sizeof g_sceneCaption, "%s", text != nullptr ? text : "");
    if (window != nullptr) platform::SetWindowText(window, g_sceneCaption);
}

const char* TestSceneCaption() { return g_sceneCaption; }

bool TakeLeftClick() { return TakeFlag(&CMouse::left); }
bool TakeRightClick() { return TakeFlag(&CMouse::right); }
bool TakeMiddleClick() { return TakeFlag(&CMouse::middle); }
bool CtrlHeld() { return g_mouse != nullptr && g_mouse->ctrl != 0; }

int WidthOf(const CDib* picture) { return picture != nullptr ? picture->GetWidth() : 0; }
int HeightOf(const CDib* picture) { return picture != nullptr ? picture->GetHeight() : 0; }

bool CoversScreen(const CDib* picture) { return WidthOf(picture) >= SCENE_WIDTH && HeightOf(picture) >= SCENE_HEIGHT; }

void ResetEffectTestScenes()
{
    ResetRainScenes();
    ResetEffectViewer();
    ResetStarfieldTest();
    ResetRotateTest();
    ResetBlitTest();
    ResetBlurTest();
    ResetSineWipeTest();
    ResetSequenceTest();
    // Clears only the kept text; the window's own caption is not touched.
    g_sceneCaption[0] = '\0';
}
