// The screen kit: what every full-screen picture of the game shares, the
// game screens and the scenario engine's own sequences (the back-log, the
// calendar, the eye-catches, the montage, the text card, the character
// select) alike.  The screen picture and its size, the mouse's clicks, the
// timed step (a cross-fade or a hold on the multimedia clock), the hover
// test and highlight of menu items, the sound-effect channel 0 of the
// interface sound, the voice of voice channel 0, the screen music, the picture
// slots a screen makes and frees, and the cursor glide onto a default
// button.
//
// A screen keeps its own fields (start time, elapsed, progress, hover
// numbers, glide points); these helpers read and write them so that every
// screen computes its fades, hovers and glides the same way.
#pragma once

#include <cstdint>

#include "platform/Window.h"

class CDib;

// ---- the screen picture ----

constexpr int SCREEN_W = platform::CLIENT_WIDTH;
constexpr int SCREEN_H = platform::CLIENT_HEIGHT;

// The picture that is painted (cdib slot 64); null before window creation.
CDib* Screen();

// ---- clicks ----

// Whether the mouse record holds a pending left or right click (false
// without a mouse record).
bool LeftClick();
bool RightClick();
// Consumes the pending left click, the right one, or both, so that the next
// state does not take them again.
void ConsumeLeft();
void ConsumeRight();
void ConsumeClicks();

// ---- timed steps ----

// Flags of a timed step.
constexpr uint8_t STEP_CLICK_ENDS = 0x01;  // a left click finishes the step (and is consumed)

// The progress of a step elapsed ms into a step of duration ms: elapsed *
// 255 / duration, computed in 64 bits and clamped to 255, so that a long
// stall (or a clock that ran for weeks) ends a step instead of wrapping back
// to its start.  A duration of 0 gives 255.
uint16_t StepProgress(uint32_t elapsed, uint32_t duration);

// Whether a step is cut short this frame: Ctrl held, the skip-effects
// setting, or (with STEP_CLICK_ENDS) a pending left click.
bool StepCutShort(uint8_t flags);

// One frame of a timed step that began at startTime.  Stores the elapsed
// milliseconds and the progress.  While the step runs and oldPic is given,
// draws the cross-fade from oldPic to newPic into the screen picture; a
// hold passes no oldPic and draws nothing.  When the step finishes (progress
// 255, or cut short) newPic (when given) is copied whole into the screen
// picture, a click that may end the step is consumed, startTime becomes
// now, and the result is true.
bool RunTimedStep(uint32_t& startTime, uint32_t& elapsed, uint16_t& progress, uint32_t duration, CDib* newPic,
                  CDib* oldPic, uint8_t flags = 0);

// ---- hover and highlight ----

// Where an item's highlighted picture lies in its sheet.
struct SheetCell {
    int x;
    int y;
    int w;
    int h;
};

// The number (index + 1) of the first rectangle that holds (x, y), left and
// top inside, right and bottom outside; 0 when none does.
int HitTestRects(const platform::RECT* rects, int count, int x, int y);
// The same for the mouse cursor (0 without a mouse record).
int HitTestCursor(const platform::RECT* rects, int count);

// The arrow keys' step through a menu of count items numbered from 1: up
// from none lights the first item, down from none the last, and each wraps
// round at its end.
void StepHoverUp(uint8_t& hover, int count);
void StepHoverDown(uint8_t& hover, int count);

// Copies an item's area (its rectangle's corner, its cell's size) from the
// background back into the destination.
void RestoreItemArea(CDib* dst, const CDib* background, const platform::RECT& rect, const SheetCell& cell);
// Draws an item's highlight cell from the sheet with its alpha at the
// rectangle's corner.
void DrawItemHighlight(CDib* dst, const CDib* sheet, const platform::RECT& rect, const SheetCell& cell);
// The hover change of a frame on the screen picture: item `previous` (when
// not 0) restored from the background, item `current` (when not 0)
// highlighted from the sheet.  Items are numbered from 1.
void SwapItemHighlight(const CDib* background, const CDib* sheet, const platform::RECT* rects,
                       const SheetCell* cells, int previous, int current);

// ---- sounds ----

// The interface sound itself is sound_slots::PlayInterfaceSound
// (scenario/SoundSlots.h), the one replace of channel 0 that the story's
// sound instructions and every screen share, and that the call log records.
// Deletes sound-effect channel 0 (its fade stopped first).
void DeleteInterfaceSound();
// Stops the fade of every sound-effect channel and deletes each one.
void DeleteAllSeChannels();

// Plays a voice-folder file once on voice channel 0 at the sound-effect
// volume (the title call, the opening voice), replacing what it held.
void PlaySystemVoice(const char* name);
// Stops and deletes voice channel 0.
void StopSystemVoice();

// Stops the music channel (fade, then sound) and deletes it.
void StopBgm();
// Starts a screen's music from its beginning, looped, at the settings'
// music volume, unless music is switched off; either way the scenario's
// current music name becomes `name`.
void PlayScreenMusic(const char* name);

// ---- pictures ----

// Each replaces the picture in a cdib slot (deleting the old one) and
// returns the new one.
CDib* NewSlotPicture(int slot, int w = platform::CLIENT_WIDTH, int h = platform::CLIENT_HEIGHT);
CDib* FillSlotPicture(int slot, uint32_t colour);  // 800x600 of one colour
CDib* LoadSlotPicture(int slot, const char* path);  // a BMP; an empty picture when it fails
CDib* CopyScreenToSlot(int slot);                   // 800x600 copy of the screen picture
// Deletes the pictures of slots first to last.
void DeleteSlotPictures(int first, int last);
// Copies a picture whole into the screen picture.
void ShowWhole(const CDib* picture);

// ---- the ease of a dialog panel ----

// A dialog panel (the exit dialog's, the system menu's end panel, and their
// questions) slides in `travel` pixels down from its top while it grows
// opaque, and after a choice sinks along a sine while it fades out and the
// chosen cell flashes bright and dark again.
int PanelSlideOffset(uint16_t progress, int travel);  // progress * travel / 256
int PanelSlideOpacity(uint16_t progress);             // progress * progress / 256
// travel * sin of (elapsed * 90 / 300) / 2 degrees: along a sine that would
// reach 90 degrees, the whole travel, at 600 ms.
int PanelSinkOffset(uint32_t elapsed, int travel);
// 255 * sin of elapsed * 180 / 150 degrees: up and down in 150 ms, then 0.
int PanelFlashGlow(uint32_t elapsed);

// ---- cursor glide ----

// One frame of a glide of the mouse cursor from start to target that began
// at startTime and takes duration ms along a quarter cosine.  While it runs
// (and Ctrl is not held) the cursor is moved along it and the result is
// false.  At its end, or at once with Ctrl, the cursor is put on the
// target, the pending left click is cleared, startTime becomes now and the
// result is true.
bool GlideCursor(platform::HWND window, uint32_t& startTime, uint32_t duration, const int16_t target[2],
                 const int16_t start[2]);
