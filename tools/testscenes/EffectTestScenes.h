// Self-contained test scenes for the picture operations, the blends, the
// transitions and the 3-D camera.  Each is a per-frame routine shaped like a
// game screen's: its state lives in static variables, its first state loads
// fixed pictures into cdib slots 1 to 10 and 20 (replacing what they held),
// and its later states draw into the screen picture and invalidate the
// window.  No game mode, screen or script instruction runs them; they are
// called by hand (for instance as a mode's handler in a test).
#pragma once

#include "platform/Window.h"

// Falling rain with splashes over a background with two characters; a test
// picture and the text window over it.
void RunRainTest(platform::HWND window);
// Steps through the transition effects: a left click replays, the right and
// middle buttons go to the next and previous effect; Ctrl ends a run.
void RunEffectViewer(platform::HWND window);
// 198 points on a sphere seen by the 3-D camera over a background.
void RunStarfieldTest(platform::HWND window);
// A character rotated and warped over a background; a left click changes
// the operation.
void RunRotateTest(platform::HWND window);
// Three sprites drawn with the keyed, alpha and blended blits, switched by
// the buttons at the left edge, and sample glyphs in the text window.
void RunBlitTest(platform::HWND window);
// The rain over two characters with their faces, and a sample line typed
// into the text window.
void RunRainTextTest(platform::HWND window);
// A background drawn once through the vertical box blur.
void RunBlurTest(platform::HWND window);
// A large picture panned along a fading sine path for 2500 ms; a left click
// restarts it.
void RunSineWipeTest(platform::HWND window);
// A scripted sequence of loads, transitions, blends and sound effects.
void RunSequenceTest(platform::HWND window);

// The step the sequence scene runs next (0 to 43).
int SequenceTestStep();

// The window caption the scenes last asked for ("" before any).
const char* TestSceneCaption();

// Puts every scene back to its first state and releases what the scenes
// made for themselves (their own blender, font and sound channels).  The
// pictures they left in the cdib slots stay there.
void ResetEffectTestScenes();
