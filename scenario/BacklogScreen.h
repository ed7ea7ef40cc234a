// The back-log screen: the story's earlier lines four at a time over the
// current scene, with their speakers, scrolled by four buttons and the
// mouse wheel, each line's voice replayed on voice channel 0 when its icon
// is clicked.  The screen object of MODE_BACKLOG: the scene manager makes
// it when the mode becomes current and deletes it once another mode is.
//
// Its opener has already kept the frame on screen in g_screenCopy and the
// mode to go back to in CApp.returnMode.  The screen reads the back-log
// store of CApp and never changes it.  Every text, speaker and voice field
// is read within its 256 bytes, terminated or not.
//
// The window procedure hands each turn of the wheel to Wheel.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/Window.h"

class CDib;

class CBacklog {
public:
    static constexpr int ITEM_COUNT = 9;
    static constexpr int SHOWN_ENTRIES = 4;

    // Items under the cursor (hoverItem): 1-4 the voice icons of the shown
    // entries, then the four scroll buttons and the close button.
    static constexpr uint8_t ITEM_NONE = 0;
    static constexpr uint8_t ITEM_ICON_FIRST = 1;
    static constexpr uint8_t ITEM_ICON_LAST = 4;
    static constexpr uint8_t ITEM_LINE_UP = 5;
    static constexpr uint8_t ITEM_LINE_DOWN = 6;
    static constexpr uint8_t ITEM_PAGE_UP = 7;
    static constexpr uint8_t ITEM_PAGE_DOWN = 8;
    static constexpr uint8_t ITEM_CLOSE = 9;

    static constexpr uint8_t STATE_OPEN = 0;
    static constexpr uint8_t STATE_FADE_IN = 1;
    static constexpr uint8_t STATE_INTERACT = 2;
    static constexpr uint8_t STATE_FADE_OUT = 3;
    static constexpr uint8_t STATE_CLOSE = 4;

    static constexpr int32_t WHEEL_MIN_LAST_ENTRY = 4;

    static constexpr uint32_t FADE_IN_MS = 1000;
    static constexpr uint32_t FADE_OUT_MS = 500;

    // Picture slots: the back-log as first composed (later the fade-out's
    // first picture), the clean base (scene and base picture, no text), the
    // parts sheet, the base picture.  Slots up to SLOT_LAST_FREED go when
    // the screen closes.
    static constexpr int SLOT_COMPOSED = 10;
    static constexpr int SLOT_CLEAN = 11;
    static constexpr int SLOT_PARTS = 12;
    static constexpr int SLOT_BASE = 13;
    static constexpr int SLOT_LAST_FREED = 47;

    static constexpr const char* BASE_PICTURE = "patch2\\backlog_base.bmp";
    static constexpr const char* PARTS_PICTURE = "patch2\\backlog_p.bmp";

    CBacklog();
    ~CBacklog();
    CBacklog(const CBacklog&) = delete;
    CBacklog& operator=(const CBacklog&) = delete;

    bool Frame(platform::HWND window);
    // A turn of the wheel: in the interactive state, and only while
    // lastEntryWheel is more than WHEEL_MIN_LAST_ENTRY, one entry up or
    // down and the page redrawn on the screen at once.
    void Wheel(bool up);

    // The clean base's rectangle (0, 0, 750, 580) onto dst; first is not used.
    void DrawBase(CDib* dst, int first);
    // The four entries from store index first onto dst.
    void DrawEntries(CDib* dst, int first);
    // The normal voice icon of each of the four entries from first that has
    // a voice; the window is not used.
    void DrawVoiceIcons(platform::HWND window, CDib* dst, int first);

    int32_t topEntry;        // store index of the first shown entry
    int32_t maxTop;          // count - 5 at opening; topEntry never passes it (may be negative)
    int32_t lastEntry;       // count - 1 at opening; the buttons scroll only while it is 4 or more
    int32_t lastEntryWheel;  // the same; the wheel scrolls only while it is more than 4
    uint8_t scanOnly;        // a replayed line is being scanned for its commands: nothing is drawn
    uint8_t state;
    platform::HWND hwnd;
    uint8_t hoverItem;
    uint8_t lastHover;
    uint32_t startTime;
    uint32_t textColor;  // 0x00RRGGBB of the entry being drawn
    platform::RECT hitRects[ITEM_COUNT];
    platform::RECT iconPos[SHOWN_ENTRIES];  // top-left corners used
    int16_t rubyX;
    int16_t rubyEndX;
    int16_t rubyY;
    uint8_t inRuby;

private:
    void Open();
    void FadeIn();
    void Interact();
    void FadeOut();
    void Close();

    // The hover change of a frame; true when the frame ends with it.
    bool ShowHover();
    void Highlight(uint8_t item);
    void Unhighlight(uint8_t item);
    void Act(uint8_t item);
    void Scroll(int32_t delta, bool sound);
    void ReplayVoice(int32_t index);
    // Base region, entries and normal icons onto the screen.
    void RedrawPage();
    // Base region and entries onto the screen.
    void RedrawEntries();

    void DrawEntry(CDib* dst, int32_t index, int row);
    void DrawSpeaker(CDib* dst, const char* name, size_t length, int row);
    void DrawCentred(CDib* dst, const char* text, size_t length, int row);
    // Lays the text out from the entry's first line; draws only when dst
    // is given and scanOnly is clear.
    void LayOutText(CDib* dst, const char* text, size_t length, int row);
    // The in-text command at p; returns the position after it.
    size_t SkipCommand(const char* text, size_t p, size_t length);
    // The reading of a ruby group whose second '<' is at p; returns the
    // position after its '>'.
    size_t DrawReading(CDib* dst, const char* text, size_t p, size_t length);
    // Four black copies at the diagonal neighbours, then the character in
    // the entry's colour; returns the advance.
    int DrawOutlinedChar(CDib* dst, int x, int y, const char* ch, uint32_t colour);
    bool Drawing(const CDib* dst) const { return dst != nullptr && scanOnly == 0; }
};

extern CBacklog* g_backlogScreen;
