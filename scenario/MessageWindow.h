// What the three message windows, the page wait and the window buttons
// share: the skip rules, the advance to the next instruction, hiding and
// restoring the window, the pictures they draw into and the input flags
// they consume.
#pragma once

#include <cstddef>
#include <cstdint>

#include "app/ScreenKit.h"

class CDib;
class CScenario;

namespace message {

using ::SCREEN_H;
using ::SCREEN_W;
// Top-left corner of the bottom window on the screen.
constexpr int WINDOW_X = 21;
constexpr int WINDOW_Y = 437;

// Phases of the message handlers.
constexpr uint8_t PHASE_START = 0;
constexpr uint8_t PHASE_PLATE = 1;
constexpr uint8_t PHASE_OUTPUT = 2;
constexpr uint8_t PHASE_COMPLETE = 3;
constexpr uint8_t PHASE_PAUSE = 4;

// The read mark of the current block.
bool BlockRead(const CScenario& s);
bool CtrlHeld();
// Hold-to-skip: Ctrl is held and unread text may be skipped or the block
// is read.
bool CtrlSkipping(const CScenario& s);
// Whether a voice may start now: not skipped with Ctrl, voices on, and
// skip mode off or passing an unread block it does not skip.
bool VoiceMayStart(const CScenario& s);
// The text shows at once and advances at once: Ctrl over read text or with
// unread text skipped, the at-once flag, skip mode over read text or with
// unread text skipped.
bool SkipAdvance(const CScenario& s);
// Skip mode stops at the first unread block unless unread text may be
// skipped; then the pending button press goes too.
void StopSkipAtUnread(CScenario& s);

// Input flags (0 without the records); the clicks are the screen kit's.
using ::ConsumeLeft;
using ::ConsumeRight;
using ::LeftClick;
using ::RightClick;
bool SpaceKey();
void ConsumeSpace();
// Spends Ctrl: a Ctrl still held goes on reading as held (CMouse::SpendCtrl).
void ConsumeCtrl();
// A hidden window comes back on any click or Space: true when one came,
// which is then consumed.
bool TakeRestoreInput();

uint32_t Now();
// Whether more than ms milliseconds have passed since `since` on the
// wrapping millisecond clock; the sum is worked in 64 bits.
bool MoreThan(uint32_t since, int64_t ms);

using ::Screen;
CDib* Scene();
// A new 800x600 copy of a picture (black where it has none).
CDib* NewScreenSizedCopy(const CDib* src);
// Copies the whole of src onto dst when both exist.
void CopyWhole(CDib* dst, const CDib* src);
void DirtyWholeScreen();
void InvalidateMainWindow(const CScenario& s);
// g_screenCopy := the screen as the system screens show it behind them and
// return to: the shown screen with the message window's area taken from
// the scene picture (the cinema band's screen as it is shown).
void KeepStoryForSystemScreens();

// The picture a hidden window leaves on the screen: the scene without the
// vertical page, or the scene under the bottom window and the band.
const CDib* UnderWindow(const CScenario& s);

// The page's columns written again onto the composite picture: the newest
// lineCount back-log entries from the first column, the last of them no
// further than lastLimit bytes (where its page wait stopped it).  The pen
// ends left of the last column.
void RedrawPageColumns(CScenario& s, size_t lastLimit);
// The cinema band on a picture with the text laid out and drawn whole on
// it, as the cinema window shows a text.
void DrawCinemaText(CScenario& s, CDib* dst, const char* text);

// Stops and deletes a voice channel and a sound-effect slot.
void StopVoice(int channel);
void StopSe(int slot);

enum class AdvanceKind { Click, Skip, Auto };
// The block is read, phase 0, back to the script, the speaker name gone.
// A click or skip advance first consumes the left click, stops voice 0
// when the settings say so (always when stopVoice is set) and stops the
// script's sound-effect channel 0.
void Advance(CScenario& s, AdvanceKind kind, bool stopVoice);

// Auto mode in phase 3: a text with a voice on channel 0 goes on once the
// voice has ended, one without more than 3000 - 30 x auto speed ms after
// it became complete.
void AutoAdvance(CScenario& s, bool stopVoice);

// A speaker line (the speaker mark and a name): the name is kept for the
// next text, which "主人公" and the heroine's name colour when `colours`
// is set; the click is consumed and the script goes on.
void TakeSpeaker(CScenario& s, const char* text, size_t length, bool colours);

// Keeps a copy of the screen and shows `under` instead; the window is
// hidden until Restore.
void Hide(CScenario& s, const CDib* under);
// The same keeping a copy of `keep` instead of the screen.
void Hide(CScenario& s, const CDib* keep, const CDib* under);
// The screen kept by Hide comes back and is released.
void Restore(CScenario& s);

// The text became complete now: the auto delay and the click-wait icon
// count from here.
void MarkComplete(CScenario& s);

// Draws a character eight times in outlineColour at the eight neighbours
// `distance` pixels away, then in colour at (x, y); returns the advance of
// that last drawing (DrawCharBold's for bold, else DrawChar's).
int DrawOutlined(CDib* dst, int x, int y, const char* ch, int colour, int distance, int outlineColour, bool bold);

// Level at which the empty window is laid over the scene:
// 255 - opacity x 255 / 100.
int WindowLevel();
// g_windowText := g_windowImage with all four bytes dimmed to the window
// level (both pictures clip the copy).
void RefreshWindowText();

}  // namespace message
