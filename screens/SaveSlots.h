// What the save and the load screen share: five pages of 24 slots over the
// frame that was on screen when the screen opened, a thumbnail per used
// slot, the time and text line of a slot, the page tabs, the back button
// with its glow, the confirmation panel, the fades and the cursor glide.
//
// Each screen holds one CSaveSlots with its own pictures, page setting and
// preview images, and runs its own input and its own road after a
// confirmed slot; the states both have are the methods here.
//
// Pictures (cdib slots): 20 the working picture (the frame with the base
// picture, the page marker and the thumbnails), 21 the base picture, 22 the
// sheet of parts, 23 the old frame (later the last frame before the closing
// fade), 24 the clean copy (the frame with the base picture only), 32 and
// 33 the digit sheets, 34 the event-picture thumbnails, 51 a slot's own
// thumbnail.
#pragma once

#include <cstdint>

#include "platform/Window.h"
#include "screens/SaveData.h"
#include "screens/SaveFile.h"
#include "screens/ScreenCommon.h"

class CDib;

// What differs between the two screens.
struct SaveSlotsLook {
    const char* basePicture;   // laid over the frame by its alpha
    const char* partsPicture;  // the sheet: panel, highlights, glow, tabs, markers
    uint8_t* page;             // the page setting, kept in the settings block
    SaveData* previews;        // 24 images: the files of the current page
};

// What a slot whose file is there but cannot be used says (GBK "存档已损坏",
// "the save is damaged"), in the slot and on the information line; the
// load screen's box says the same (DAMAGED_BOX_TEXT, UTF-8).
constexpr const char* DAMAGED_TEXT = "\xB4\xE6\xB5\xB5\xD2\xD1\xCB\xF0\xBB\xB5";
constexpr const char* DAMAGED_BOX_TEXT = "存档已损坏";
constexpr const char* DAMAGED_BOX_CAPTION = "Error";
constexpr uint32_t DAMAGED_FIELD_COLOUR = 0x281E22;

// The event pictures whose thumbnails "patch2\s_sam.bmp" holds, cell i at
// (100 x (i mod 5), 75 x (i div 5)).
constexpr int THUMB_CG_COUNT = 95;
extern const char* const g_thumbCgNames[THUMB_CG_COUNT];

class CSaveSlots {
public:
    static constexpr int SLOT_COUNT = SAVE_SLOTS_PER_PAGE;
    static constexpr int TAB_COUNT = 5;
    static constexpr uint8_t TAB_BACK = 6;
    static constexpr uint8_t BUTTON_YES = 1;
    static constexpr uint8_t BUTTON_NO = 2;

    static constexpr int PIC_WORK = 20;
    static constexpr int PIC_BASE = 21;
    static constexpr int PIC_PARTS = 22;
    static constexpr int PIC_OLD = 23;
    static constexpr int PIC_CLEAN = 24;
    static constexpr int PIC_DIGITS_HOVER = 32;
    static constexpr int PIC_DIGITS_PANEL = 33;
    static constexpr int PIC_CG_THUMBS = 34;
    static constexpr int PIC_THUMB = 51;
    static constexpr int PIC_LAST = 63;

    static constexpr uint8_t STATE_BUILD = 0;
    static constexpr uint8_t STATE_FADE_IN = 1;
    static constexpr uint8_t STATE_INPUT = 3;
    static constexpr uint8_t STATE_FADE_OUT = 4;
    static constexpr uint8_t STATE_LEAVE = 5;
    static constexpr uint8_t STATE_LOAD = 10;       // the load screen only
    static constexpr uint8_t STATE_BACK_GLOW = 11;
    static constexpr uint8_t STATE_LOAD_FADE = 12;  // the load screen only
    static constexpr uint8_t STATE_RESUME = 13;     // the load screen only
    static constexpr uint8_t STATE_CURSOR_GLIDE = 14;

    static constexpr uint32_t FADE_MS = 500;
    static constexpr uint32_t GLOW_MS = 500;
    static constexpr uint32_t GLIDE_MS = 200;
    static constexpr const char* CLICK_SOUND = "sys_a002.ogg";
    static constexpr const char* PAGE_SOUND = "sys_f003.ogg";

    explicit CSaveSlots(const SaveSlotsLook& look);

    // ---- states both screens have ----
    void Build();
    void FadeIn();
    void FadeOut();
    void Leave();
    // One frame of the back button's glow; true at its end, when picture
    // 23 holds the last frame.
    bool BackGlow();
    void CursorGlide(platform::HWND window);

    // ---- pieces of the input state ----
    // The slot grid's input: the slot and tab hovers, a click on a page tab
    // or on the back button and the right click's leaving are handled here;
    // the slot (1..24) a left click chose is returned for the screen's own
    // choice, else 0.
    int InputSlots();
    // The confirmation panel's input: the button hover is handled here; the
    // answer is returned for the screen to act on: BUTTON_YES, BUTTON_NO,
    // PANEL_CANCEL for a right click, else 0.
    static constexpr int PANEL_CANCEL = 3;
    int InputPanel();
    // The tab under the cursor (the current page's tab skipped), then the
    // back button; 0 for none.
    int HitTab() const;
    int HitSlot() const;
    int HitButton() const;
    // The hover change of a slot and of a tab, both on the screen.
    void HoverSlot(int slot);
    void HoverTab(int tab);
    void HoverButton(int button);
    // A click on a page tab: the new page's marker, files and thumbnails.
    void ChangePage(int tab);
    // The back button: the glow begins.
    void StartBackGlow();
    // A right click with the confirmation closed: the closing fade, or the
    // screen left at once when it was opened from the title.
    void LeaveByRightClick();
    // The panel laid into the working picture over the information area and
    // shown; the slot's information in panel style when its file was read.
    void OpenPanel(int slot, bool fileRead);
    void ClosePanel();
    // The information area of the working picture made clean and the panel
    // laid over it (not shown).
    void LayPanel();
    // The information area of the working picture made clean again;
    // `show` copies it onto the screen.
    void RestoreInfoArea(bool show);
    // The cursor glides to (x, y) from where it is.
    void StartGlide(int x, int y);
    void GlideToSlot(int slot);
    void GlideToYes();

    // ---- drawing ----
    // Reads the slot's file (1..24) into its preview image; a file that
    // does not open or fails its checks leaves the image cleared.  A file
    // that is there but cannot be read or fails its checks marks the slot
    // damaged (IsDamaged) until a read succeeds.
    bool ReadPreview(int slot);
    bool IsDamaged(int slot) const { return slot >= 1 && slot <= SLOT_COUNT && damaged[slot - 1]; }
    // A damaged slot's mark in its rectangle of dst: a dark field with
    // DAMAGED_TEXT.
    void DrawDamagedThumbnail(int slot, CDib* dst);
    // DAMAGED_TEXT on the information line; panel style inside the
    // confirmation.
    void DrawDamagedInfo(bool panelStyle, CDib* dst);
    // The slot's information, or its damage; nothing for an empty slot.
    // False when the file gave no image.
    bool DrawSlotInfoOf(int slot, bool panelStyle, CDib* dst);
    // The slot's thumbnail from its preview, at its rectangle in dst.
    void DrawThumbnail(int slot, CDib* dst);
    // Time and text line of an image; panel style inside the confirmation.
    void DrawSlotInfo(const SaveData& image, bool panelStyle, CDib* dst);
    // Copies the area (x, y, w, h) of the working picture onto the screen.
    void ShowArea(int x, int y, int w, int h);
    // The file number of a slot 1..24 on the current page.
    int FileNumber(int slot) const;
    SaveData& Preview(int slot) { return look.previews[slot - 1]; }

    SaveSlotsLook look;
    uint8_t state;
    uint8_t hoveredSlot;    // 1..24, 0 none
    uint8_t hoveredTab;     // 1..5 the pages, 6 the back button, 0 none
    uint8_t hoveredButton;  // 1 yes, 2 no, 0 none
    int8_t page;            // 0..4
    uint32_t startTime;
    uint32_t elapsed;
    uint16_t progress;
    uint8_t confirmOpen;
    uint8_t chosenSlot;  // the slot whose panel is open, 1..24
    platform::RECT slotRects[SLOT_COUNT];
    platform::RECT tabRects[TAB_COUNT];
    platform::RECT backRect;
    platform::RECT markerPos[TAB_COUNT];  // the page markers' corners
    platform::RECT buttonRects[2];
    int16_t glideTarget[2];
    int16_t glideStart[2];
    bool damaged[SLOT_COUNT] = {};

private:
    void DrawPageMarker(CDib* dst);
    void DrawPageThumbnails();
};
