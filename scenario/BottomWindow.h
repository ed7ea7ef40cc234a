// The message window's kit, shared by the message handlers, the choice
// menu, the timed modes, the settings screen and the restore of a saved
// game: the pictures of each window type, the speaker's colour and name
// plate, the bottom window laid over a picture, and the vertical page's
// first column.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/Window.h"

class CDib;
class CScenario;

namespace bottom {

// The pictures of one window type, in loading order; null leaves the
// picture empty.
struct WindowPictures {
    const char* image;
    const char* frame;
    const char* buttons;
    const char* clickWait;
};
// What window_type loads for each type (WindowType order).
constexpr WindowPictures TYPE_PICTURES[3] = {
    {"patch2\\window.bmp", "patch2\\window_w.bmp", "patch2\\window_p.bmp", "patch2\\click_wait.bmp"},
    {"patch2\\window3.bmp", "patch2\\window3_w.bmp", "patch2\\window_p3.bmp", "patch2\\click_wait03.bmp"},
    {"patch2\\window.bmp", nullptr, "patch2\\window_p.bmp", "patch2\\click_wait01.bmp"},
};
// The bottom window as the engine starts a story with it (its own strip
// picture), before any window_type.
constexpr WindowPictures START_PICTURES = {"patch2\\window.bmp", "patch2\\window_w.bmp", "patch2\\window_m.bmp",
                                           "patch2\\click_wait.bmp"};
// The picture set of a window type; an unknown type has the bottom set.
const WindowPictures& PicturesOf(int windowType);
// Loads the four pictures of a set into the existing window pictures.
void LoadPictures(platform::HWND window, const WindowPictures& names);

// The five window pictures made anew for a window type, as window_type
// does: the type's set loaded, the window text picture (the vertical
// page's carries the window level in its alpha, the bottom window's starts
// as a plain copy of the window, the cinema band has none) and the font.
void SetUpWindow(platform::HWND window, int windowType);

// Glyph font of each type: the bottom window's 24 pixels, the others' 22
// (vertical for the page).
constexpr int NORMAL_FONT = 24;
constexpr int SMALL_FONT = 22;
void SelectFont(int windowType);

// The vertical page's first column, where a new page starts its pen.
constexpr int16_t PAGE_FIRST_COLUMN = 712;

// The colour of a speaker's text: "主人公" and the heroine have their
// own; any other name keeps `other`.
int32_t SpeakerColour(const char* name, int32_t other);
// Whether the plate shows a name of this colour (the hero's line has none).
bool PlateShown(int32_t colour);
// The speaker of the text now on the window (null or empty for none), kept
// in CScenario.plateName, cut to what a save holds.
void KeepPlateName(CScenario& s, const char* name);
// The name centred over the plate of g_windowText, its two-byte
// characters outlined like text; returns the name's length in bytes.
int DrawNamePlate(const char* name, int32_t colour);

// The whole of a text drawn at once into g_windowText in `colour`, walked
// as the bottom window walks it from the first line's start; an in-text
// voice command does not stop it.  The pen is left at the text's end.
void WalkWholeText(CScenario& s, const char* text, size_t length, int32_t colour);

// The bottom window over a picture: g_windowText and g_windowFrame at the
// window's corner and the strip's top rows, each by its alpha.
void DrawWindow(CDib* dst);
// The lit cell of a bottom-strip button (skip and auto), or its highlight
// (rowOffset 0), drawn over a picture.
void DrawStripCell(CDib* dst, int button, int rowOffset);

}  // namespace bottom
