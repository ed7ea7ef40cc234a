// What the effect test scenes share: their picture slots, the screen
// picture, invalidation, the window caption and the click flags.
#pragma once

#include <cstdint>

#include "platform/Window.h"

class CDib;

// The whole screen.
constexpr int SCENE_WIDTH = platform::CLIENT_WIDTH;
constexpr int SCENE_HEIGHT = platform::CLIENT_HEIGHT;

// Longest caption the scenes write (with its terminating zero).
constexpr int SCENE_CAPTION_SIZE = 128;

// The picture in a cdib slot, or null.
CDib* SlotPicture(int slot);
// The screen picture, or null before the window made it.
CDib* ScreenPicture();

// Replaces the picture of a slot with one loaded from a BMP file (named
// under the current directory); a file that cannot be read leaves a
// picture without pixels, which every operation treats as empty.
CDib* LoadScenePicture(int slot, const char* path);
// Replaces the picture of a slot with a w x h picture filled with black.
CDib* NewScenePicture(int slot, int w = SCENE_WIDTH, int h = SCENE_HEIGHT);
// Replaces the picture of a slot with a copy of the screen (black without
// one).
CDib* CopyScreenToScenePicture(int slot);

// Copies a picture from its top-left corner over the whole screen.
void ShowOnScreen(const CDib* picture);
// Asks for the whole window to be repainted (the application's window
// when none is given).
void InvalidateScreen(platform::HWND window);

// Sets the window caption; the text is kept for TestSceneCaption.
void SetSceneCaption(platform::HWND window, const char* text);

// The click flags of the mouse record: each Take returns whether the
// button was pressed and consumes the press.
bool TakeLeftClick();
bool TakeRightClick();
bool TakeMiddleClick();
bool CtrlHeld();

// The picture's size, 0 for a missing picture or one without pixels.
int WidthOf(const CDib* picture);
int HeightOf(const CDib* picture);

// Whether the picture has at least the screen's size.  The transitions
// that compute their pixels themselves walk the whole area in every picture
// they are given, so the scenes run them only over pictures that cover it.
bool CoversScreen(const CDib* picture);

// Each scene file's part of ResetEffectTestScenes.
void ResetRainScenes();
void ResetEffectViewer();
void ResetStarfieldTest();
void ResetRotateTest();
void ResetBlitTest();
void ResetBlurTest();
void ResetSineWipeTest();
void ResetSequenceTest();
