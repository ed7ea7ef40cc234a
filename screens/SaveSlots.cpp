/*
 * Draws and operates a page of save slots for a screen that supplies its sheets, page setting and
 * preview images through SaveSlotsLook. Drawing works in layers: PIC_OLD holds the frame from
 * before the screen opened, PIC_CLEAN adds the base art, and PIC_WORK adds the page marker,
 * thumbnails and panel; areas of PIC_WORK are then copied to the screen, and hover effects are
 * undone by copying again. Build must run first, since it loads the pictures the other steps read.
 * The owner calls the step that matches state and acts on the slot or button that the input
 * methods return; timed steps measure from startTime, which whoever starts one has to set.
 */
#include "screens/SaveSlots.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>

#include "app/App.h"
#include "app/ConfigData.h"
#include "app/Mouse.h"
#include "app/ScreenKit.h"
#include "graphics/Blender.h"
#include "graphics/Dib.h"
#include "graphics/GlyphFont.h"
#include "platform/Time.h"
#include "scenario/BottomWindow.h"
#include "scenario/MessageText.h"
#include "scenario/Scenario.h"

// In the order of the cells of "patch2\s_sam.bmp".
const char* const g_thumbCgNames[THUMB_CG_COUNT] = {
    "e001a.bmp",   "e001b.bmp",   "e001c.bmp",   "e001u.bmp",   "e001s.bmp",   "e001s1.bmp",  "e002a.bmp",
    "e002b.bmp",   "e002u.bmp",   "e002s.bmp",   "e002s1.bmp",  "e003a.bmp",   "e004a.bmp",   "e004b.bmp",
    "e004c.bmp",   "e004d.bmp",   "e005a.bmp",   "e005b.bmp",   "e005c.bmp",   "e005u.bmp",   "e006a.bmp",
    "e006ak1.bmp", "e006b.bmp",   "e006bk1.bmp", "e006u.bmp",   "e007a.bmp",   "e007b.bmp",   "e007c.bmp",
    "e007u.bmp",   "e007s.bmp",   "e008a.bmp",   "e008ak1.bmp", "e008b.bmp",   "e009a.bmp",   "e009b.bmp",
    "e009c.bmp",   "e010a.bmp",   "e010ak1.bmp", "e010ak2.bmp", "e010ak3.bmp", "e011a.bmp",   "e011b.bmp",
    "e011c.bmp",   "e012a.bmp",   "e012b.bmp",   "e013a.bmp",   "e013ak1.bmp", "e013ak2.bmp", "e013ak3.bmp",
    "e013b.bmp",   "e013c.bmp",   "e013ck1.bmp", "e014a.bmp",   "e014ak1.bmp", "e014ak2.bmp", "e014u.bmp",
    "e014b.bmp",   "e014bk1.bmp", "e014bk2.bmp", "e015a.bmp",   "e015u.bmp",   "e015b.bmp",   "e016a.bmp",
    "e016ak1.bmp", "e016b.bmp",   "e016bk1.bmp", "e016c.bmp",   "e016ck1.bmp", "e016d.bmp",   "e016dk1.bmp",
    "e017a.bmp",   "e017b.bmp",   "e017c.bmp",   "e018a.bmp",   "e018b.bmp",   "e018c.bmp",   "e019a.bmp",
    "e019ak1.bmp", "e019b.bmp",   "e020a.bmp",   "e020u.bmp",   "e020b.bmp",   "e020c.bmp",   "e021a.bmp",
    "e021ak1.bmp", "e021ak2.bmp", "e021ak3.bmp", "e022a.bmp",   "e022b.bmp",   "e022u.bmp",   "e023a.bmp",
    "e024a.bmp",   "e024ak1.bmp", "e024ak2.bmp", "e003ak1.bmp",
};

namespace {

using platform::RECT;

// Six columns and four rows of 100 x 74 slots.
constexpr int SLOT_COLUMNS = 6;
constexpr int SLOT_LEFT = 107;
constexpr int SLOT_TOP = 102;
constexpr int SLOT_STEP_X = 106;
constexpr int SLOT_STEP_Y = 80;
constexpr int SLOT_W = 100;
constexpr int SLOT_H = 74;
constexpr int FRAME_OFFSET = 3;  // the highlight frame begins 3 pixels up and left

// Slots run row by row: index 7 is column 1, row 1, giving left 213, top 182, right 313, bottom
// 256. Elsewhere slots are numbered from 1, so slot n uses index n - 1 and 0 is free to mean no
// slot.
constexpr std::array<RECT, CSaveSlots::SLOT_COUNT> MakeSlotRects()
{
    std::array<RECT, CSaveSlots::SLOT_COUNT> rects{};
    for (int k = 0; k < CSaveSlots::SLOT_COUNT; ++k) {
        const int left = SLOT_LEFT + (k % SLOT_COLUMNS) * SLOT_STEP_X;
        const int top = SLOT_TOP + (k / SLOT_COLUMNS) * SLOT_STEP_Y;
        rects[static_cast<size_t>(k)] = RECT{left, top, left + SLOT_W, top + SLOT_H};
    }
    return rects;
}
constexpr std::array<RECT, CSaveSlots::SLOT_COUNT> SLOT_RECTS = MakeSlotRects();

constexpr RECT TAB_RECTS[CSaveSlots::TAB_COUNT] = {
    {55, 114, 75, 133}, {55, 147, 75, 166}, {55, 180, 75, 199}, {55, 213, 75, 232}, {55, 245, 75, 264},
};
constexpr RECT BACK_RECT = {714, 564, 793, 589};
// Only left and top are used; the size comes from MARKER_CELLS. A marker covers the tab of its
// page, and being 33 pixels high at steps of 33 it does not reach into the next marker's place.
constexpr RECT MARKER_POS[CSaveSlots::TAB_COUNT] = {
    {50, 107, 0, 0}, {50, 140, 0, 0}, {50, 173, 0, 0}, {50, 206, 0, 0}, {50, 239, 0, 0},
};
constexpr RECT BUTTON_RECTS[2] = {{506, 510, 588, 536}, {622, 510, 740, 536}};

// Cells of the sheet of parts.
constexpr SheetCell PANEL_CELL = {0, 0, 662, 113};
constexpr SheetCell BUTTON_CELLS[2] = {{0, 113, 82, 26}, {82, 113, 118, 26}};
// The slot's 100 x 74 with 3 pixels more on each side. That equals the slot steps of 106 and 80,
// so neighbouring frames touch without overlapping and restoring one leaves the next alone.
constexpr SheetCell SLOT_FRAME_CELL = {556, 113, 106, 80};
constexpr SheetCell BACK_LIT_CELL = {200, 113, 79, 25};
constexpr SheetCell BACK_GLOW_CELL = {200, 139, 79, 25};
constexpr SheetCell TAB_CELLS[CSaveSlots::TAB_COUNT] = {
    {0, 165, 20, 19}, {20, 165, 20, 19}, {40, 165, 20, 19}, {60, 165, 20, 19}, {80, 165, 20, 19},
};
constexpr SheetCell MARKER_CELLS[CSaveSlots::TAB_COUNT] = {
    {100, 165, 32, 33}, {132, 165, 32, 33}, {164, 165, 32, 33}, {196, 165, 32, 33}, {228, 165, 32, 33},
};

// Areas (x, y, w, h).
constexpr SheetCell INFO_AREA = {90, 430, 662, 113};
constexpr SheetCell INFO_REDRAW_AREA = {40, 424, 572, 156};
constexpr SheetCell SLOT_AREA = {43, 65, 700, 500};
constexpr SheetCell PANEL_POS = {90, 430, 0, 0};

// The slot information.
constexpr int INFO_FONT = 18;
constexpr int DIGIT_CELL = 18;
constexpr int DIGIT_SEPARATOR_X = 180;
constexpr int DIGIT_COLON_X = 196;
constexpr int TIME_Y = 445;
constexpr int YEAR_X[4] = {240, 258, 276, 294};
constexpr int DATE_SEPARATORS_X[3] = {312, 366, 420};
constexpr int MONTH_X = 330;
constexpr int DAY_X = 384;
constexpr int HOUR_X = 438;
constexpr int COLON_X = 474;
constexpr int MINUTE_X = 492;
constexpr int TEXT_X = 226;
constexpr int TEXT_Y = 477;
constexpr size_t TEXT_LAST_START = 42;  // the line ends after a character starting here or later
constexpr int HOVER_TEXT_COLOUR = 0xC8B6C1;
constexpr int PANEL_TEXT_COLOUR = 0xFFFFFF;
// A damaged slot's text, centred in its dark field.
constexpr int DAMAGED_TEXT_COLOUR = 0xF08C8C;

// The back button's glow: a half sine wave over 180 degrees, lit below 90.
constexpr int GLOW_DEGREES = 180;
constexpr int GLOW_LIT_DEGREES = 90;
constexpr double GLOW_PEAK = 180.0;


CDib* Pic(int slot) { return cdib[slot]; }

RECT RectAt(int x, int y) { return RECT{x, y, 0, 0}; }

// The cell (x, 0, 18, 18) of a digit sheet at (x, TIME_Y), cut to the
// sheet so that a sheet narrower than its last cell still shows it.
void DrawDigitCell(CDib* dst, const CDib* sheet, int x, int cellX)
{
    if (sheet == nullptr) return;
    // With a sheet 210 pixels wide, the cell at 196 is drawn 14 pixels wide; a sheet that ends
    // before the cell draws nothing.
    const int w = std::min(DIGIT_CELL, sheet->GetWidth() - cellX);
    const int h = std::min(DIGIT_CELL, sheet->GetHeight());
    if (w <= 0 || h <= 0) return;
    CDib::AlphaRect(dst, x, TIME_Y, sheet, cellX, 0, w, h);
}

// The remainder is taken here, so callers may pass a number with higher digits still in it: 202
// draws the 2 at cell x 36.
void DrawDigit(CDib* dst, const CDib* sheet, int x, int value) { DrawDigitCell(dst, sheet, x, (value % 10) * DIGIT_CELL); }

void DrawTwoDigits(CDib* dst, const CDib* sheet, int x, int value)
{
    DrawDigit(dst, sheet, x, (value / 10) % 10);
    DrawDigit(dst, sheet, x + DIGIT_CELL, value % 10);
}

// The result is the cell number in the sheet of CG thumbnails, so the order of the table must
// follow the sheet; -1 means the name has no cell.
int FindThumbCg(const char* name)
{
    for (int i = 0; i < THUMB_CG_COUNT; ++i) {
        if (EqualsIgnoreCase(name, g_thumbCgNames[i])) return i;
    }
    return -1;
}

// A keyed copy of the screen picture, over black.
void KeyedScreenCopy(int slot)
{
    CDib* copy = FillSlotPicture(slot, 0);
    if (Screen() != nullptr) copy->BltKeyed(Screen(), 0, 0, nullptr, nullptr, nullptr);
}

bool CtrlHeld() { return g_mouse != nullptr && g_mouse->ctrl != 0; }

}  // namespace

CSaveSlots::CSaveSlots(const SaveSlotsLook& screenLook)
    : look(screenLook), state(STATE_BUILD), hoveredSlot(0), hoveredTab(0), hoveredButton(0), page(0), startTime(0),
      elapsed(0), progress(0), confirmOpen(0), chosenSlot(0), backRect(BACK_RECT), glideTarget{0, 0},
      glideStart{0, 0}
{
    const uint8_t setting = look.page != nullptr ? *look.page : 0;
    // The setting is a plain byte, while page indexes the marker tables and picks the file
    // numbers, so a value outside 0 to 4 falls back to the first page.
    page = static_cast<int8_t>(setting < TAB_COUNT ? setting : 0);
    std::copy(SLOT_RECTS.begin(), SLOT_RECTS.end(), slotRects);
    std::copy(std::begin(TAB_RECTS), std::end(TAB_RECTS), tabRects);
    std::copy(std::begin(MARKER_POS), std::end(MARKER_POS), markerPos);
    std::copy(std::begin(BUTTON_RECTS), std::end(BUTTON_RECTS), buttonRects);
}

// ---- states ----

void CSaveSlots::Build()
{
    if (g_app != nullptr) g_app->dirtyRect = {0, 0, SCREEN_W, SCREEN_H};
    CDib* work = CopyScreenToSlot(PIC_WORK);
    LoadSlotPicture(PIC_BASE, look.basePicture);
    LoadSlotPicture(PIC_PARTS, look.partsPicture);
    // Taken while the screen is still untouched: it is the fade's other picture, and HoverSlot
    // later rebuilds the information area from it.
    CopyScreenToSlot(PIC_OLD);
    CDib::AlphaRect(work, 0, 0, Pic(PIC_BASE), 0, 0, Pic(PIC_BASE)->GetWidth(), Pic(PIC_BASE)->GetHeight());
    // Copied before the marker and thumbnails are drawn, so a copy from PIC_CLEAN erases either of
    // them.
    CDib* clean = NewSlotPicture(PIC_CLEAN);
    CDib::CopyRect(clean, 0, 0, work, 0, 0, SCREEN_W, SCREEN_H);
    DrawPageMarker(work);
    LoadSlotPicture(PIC_DIGITS_HOVER, "patch2\\number01.bmp");
    LoadSlotPicture(PIC_DIGITS_PANEL, "patch2\\number.bmp");
    LoadSlotPicture(PIC_CG_THUMBS, "patch2\\s_sam.bmp");
    for (int slot = 1; slot <= SLOT_COUNT; ++slot) std::memset(Preview(slot).Bytes(), 0, SAVE_DATA_SIZE);
    // The font must exist before the page is drawn, because a damaged slot has text in its
    // thumbnail.
    if (g_font != nullptr) g_font->CreateFont(INFO_FONT, 0);
    DrawPageThumbnails();
    state = STATE_FADE_IN;
    // Read last, so the time spent loading pictures and save files does not count towards the
    // fade.
    startTime = platform::NowMs();
}

void CSaveSlots::FadeIn()
{
    if (RunTimedStep(startTime, elapsed, progress, FADE_MS, Pic(PIC_WORK), Pic(PIC_OLD))) state = STATE_INPUT;
}

void CSaveSlots::FadeOut()
{
    // PIC_OLD holds the screen as it was on leaving. Without a screen copy the fade uses the
    // working picture, which a right click has filled with 0.
    CDib* target = g_screenCopy != nullptr ? g_screenCopy : Pic(PIC_WORK);
    if (RunTimedStep(startTime, elapsed, progress, FADE_MS, target, Pic(PIC_OLD))) state = STATE_LEAVE;
}

void CSaveSlots::Leave()
{
    // Set before the pictures go, so the next opening starts by loading them again.
    state = STATE_BUILD;
    DeleteSlotPictures(PIC_WORK, PIC_LAST);
    if (g_app == nullptr) return;
    if (g_scenario != nullptr && g_scenario->openedFromGame != 0) {
        // Build switched the shared font to the size of the slot information; the message window
        // needs its own one back before the game goes on.
        bottom::SelectFont(g_scenario->windowType);
        g_app->mode = g_app->returnMode;
    } else {
        g_app->mode = MODE_TITLE;
    }
}

bool CSaveSlots::BackGlow()
{
    const uint32_t now = platform::NowMs();
    elapsed = now - startTime;
    // Widened to 64 bits so the product cannot overflow. A quarter of GLOW_MS gives 45 degrees, a
    // level of 127 and a lit button; half of it gives 90 degrees, the peak level of 180 and the
    // lit picture gone.
    const uint64_t degrees = static_cast<uint64_t>(elapsed) * GLOW_DEGREES / GLOW_MS;
    const bool cut = CtrlHeld() || (g_scenario != nullptr && g_scenario->skipEffects != 0);
    if (degrees < GLOW_DEGREES && !cut) {
        // The glow is added onto the screen, so the button is restored each frame first; otherwise
        // the brightness would pile up from frame to frame.
        RestoreItemArea(Screen(), Pic(PIC_WORK), backRect, BACK_LIT_CELL);
        if (degrees < GLOW_LIT_DEGREES) DrawItemHighlight(Screen(), Pic(PIC_PARTS), backRect, BACK_LIT_CELL);
        const int level =
            static_cast<int>(std::sin(static_cast<double>(degrees) * std::numbers::pi / 180.0) * GLOW_PEAK);
        // The blender reads its source without clipping: a sheet too small
        // for the glow cell gives no glow.
        const CDib* parts = Pic(PIC_PARTS);
        const bool sheetHoldsGlow = parts != nullptr && parts->GetBits() != nullptr &&
                                    parts->GetWidth() >= BACK_GLOW_CELL.x + BACK_GLOW_CELL.w &&
                                    parts->GetHeight() >= BACK_GLOW_CELL.y + BACK_GLOW_CELL.h;
        if (g_blender != nullptr && Screen() != nullptr && sheetHoldsGlow) {
            g_blender->AddAlphaRect(Screen(), backRect.left, backRect.top, Pic(PIC_PARTS), BACK_GLOW_CELL.x,
                                    BACK_GLOW_CELL.y, BACK_GLOW_CELL.w, BACK_GLOW_CELL.h, level);
        }
        return false;
    }
    // The finished screen becomes the picture to fade from, and the fade's clock starts now.
    // Choosing the next state is left to the caller.
    KeyedScreenCopy(PIC_OLD);
    startTime = now;
    return true;
}

void CSaveSlots::CursorGlide(platform::HWND window)
{
    // Glides towards a slot and towards the panel both end in the input state; confirmOpen then
    // tells which controls answer.
    if (GlideCursor(window, startTime, GLIDE_MS, glideTarget, glideStart)) state = STATE_INPUT;
}

// ---- input pieces ----

int CSaveSlots::HitTab() const
{
    if (g_mouse == nullptr) return 0;
    for (int tab = 1; tab <= TAB_COUNT; ++tab) {
        // The tab of the current page cannot be hit: on page 2 tab 3 is skipped. This also keeps
        // HoverTab from painting over the page marker.
        if (tab == page + 1) continue;
        if (HitTestRects(&tabRects[tab - 1], 1, g_mouse->x, g_mouse->y) != 0) return tab;
    }
    return HitTestRects(&backRect, 1, g_mouse->x, g_mouse->y) != 0 ? TAB_BACK : 0;
}

int CSaveSlots::HitSlot() const { return HitTestCursor(slotRects, SLOT_COUNT); }

int CSaveSlots::HitButton() const { return HitTestCursor(buttonRects, 2); }

void CSaveSlots::HoverSlot(int slot)
{
    // Without a change nothing is read or drawn, so the save file is not opened on every frame the
    // cursor rests on a slot.
    if (slot == hoveredSlot) return;
    if (hoveredSlot != 0) {
        // The frame reaches 3 pixels beyond the slot, so the area restored is that of the frame,
        // not of the slot.
        const RECT& r = slotRects[hoveredSlot - 1];
        CDib::CopyRect(Screen(), r.left - FRAME_OFFSET, r.top - FRAME_OFFSET, Pic(PIC_WORK), r.left - FRAME_OFFSET,
                       r.top - FRAME_OFFSET, SLOT_FRAME_CELL.w, SLOT_FRAME_CELL.h);
    }
    RestoreInfoArea(true);
    hoveredSlot = static_cast<uint8_t>(slot);
    if (slot == 0) return;
    const RECT& r = slotRects[slot - 1];
    DrawItemHighlight(Screen(), Pic(PIC_PARTS), RectAt(r.left - FRAME_OFFSET, r.top - FRAME_OFFSET), SLOT_FRAME_CELL);
    // The order matters: ReadPreview sets the flag that IsDamaged reports. An empty slot stops
    // here with its frame lit and no information.
    if (!ReadPreview(slot) && !IsDamaged(slot)) return;
    const SheetCell& a = INFO_REDRAW_AREA;
    // Old frame plus base art gives the same ground Build made. The information goes on the screen
    // only, so RestoreInfoArea can take it away without a trace in the working picture.
    CDib::CopyRect(Screen(), a.x, a.y, Pic(PIC_OLD), a.x, a.y, a.w, a.h);
    CDib::AlphaRect(Screen(), a.x, a.y, Pic(PIC_BASE), a.x, a.y, a.w, a.h);
    DrawSlotInfoOf(slot, false, Screen());
}

void CSaveSlots::HoverTab(int tab)
{
    if (tab == hoveredTab) return;
    auto draw = [this](int item, bool lit) {
        if (item == TAB_BACK) {
            RestoreItemArea(Screen(), Pic(PIC_WORK), backRect, BACK_LIT_CELL);
            if (lit) DrawItemHighlight(Screen(), Pic(PIC_PARTS), backRect, BACK_LIT_CELL);
        } else if (item >= 1 && item <= TAB_COUNT) {
            // Tabs come back from PIC_CLEAN, the back button from PIC_WORK; the page marker is not
            // at risk because HitTab never reports the tab beneath it.
            RestoreItemArea(Screen(), Pic(PIC_CLEAN), tabRects[item - 1], TAB_CELLS[item - 1]);
            if (lit) DrawItemHighlight(Screen(), Pic(PIC_PARTS), tabRects[item - 1], TAB_CELLS[item - 1]);
        }
    };
    if (hoveredTab != 0) draw(hoveredTab, false);
    if (tab != 0) draw(tab, true);
    hoveredTab = static_cast<uint8_t>(tab);
}

void CSaveSlots::HoverButton(int button)
{
    if (button == hoveredButton) return;
    SwapItemHighlight(Pic(PIC_WORK), Pic(PIC_PARTS), buttonRects, BUTTON_CELLS, hoveredButton, button);
    hoveredButton = static_cast<uint8_t>(button);
}

void CSaveSlots::ChangePage(int tab)
{
    PlayInterfaceSound(PAGE_SOUND);
    CDib* work = Pic(PIC_WORK);
    const RECT& old = markerPos[page];
    const SheetCell& oldCell = MARKER_CELLS[page];
    // The old marker has to be erased before page changes, since both its place and its cell are
    // looked up by page.
    CDib::CopyRect(work, old.left, old.top, Pic(PIC_CLEAN), old.left, old.top, oldCell.w, oldCell.h);
    page = static_cast<int8_t>(tab - 1);
    if (look.page != nullptr) *look.page = static_cast<uint8_t>(page);
    const SheetCell& a = SLOT_AREA;
    // Thumbnails are drawn just for slots with a file, so without this wipe an empty slot would
    // keep the picture of the previous page.
    CDib::CopyRect(work, a.x, a.y, Pic(PIC_CLEAN), a.x, a.y, a.w, a.h);
    DrawPageMarker(work);
    DrawPageThumbnails();
    ShowArea(a.x, a.y, a.w, a.h);
    ConsumeLeft();
    // The copy above has already put the tab back unlit. Were it still noted as hovered, the next
    // HoverTab would restore it from PIC_CLEAN and wipe the new page marker.
    hoveredTab = 0;
}

void CSaveSlots::StartBackGlow()
{
    PlayInterfaceSound(CLICK_SOUND);
    ConsumeClicks();
    state = STATE_BACK_GLOW;
    startTime = platform::NowMs();
}

// Handles tabs, the back button and leaving by itself and returns only a clicked slot, 0
// otherwise. The slot's click stays pending for the caller, which consumes it through OpenPanel.
int CSaveSlots::InputSlots()
{
    const int tab = HitTab();
    const int slot = HitSlot();
    HoverSlot(slot);
    HoverTab(tab);
    if (LeftClick() && slot != 0) {
        return slot;
    } else if (LeftClick() && tab >= 1 && tab <= TAB_COUNT) {
        ChangePage(tab);
    } else if (LeftClick() && tab == TAB_BACK) {
        StartBackGlow();
    } else if (RightClick()) {
        LeaveByRightClick();
    }
    return 0;
}

// Left clicks beside the buttons are ignored while the panel is open. The accepted click is not
// consumed here, so the caller must do it or the slots see it on the next frame.
int CSaveSlots::InputPanel()
{
    const int button = HitButton();
    HoverButton(button);
    if (LeftClick() && (button == BUTTON_YES || button == BUTTON_NO)) return button;
    if (RightClick()) return PANEL_CANCEL;
    return 0;
}

void CSaveSlots::LeaveByRightClick()
{
    PlayInterfaceSound(CLICK_SOUND);
    ConsumeClicks();
    FillSlotPicture(PIC_WORK, 0);
    KeyedScreenCopy(PIC_OLD);
    startTime = platform::NowMs();
    const bool fromGame = g_scenario != nullptr && g_scenario->openedFromGame != 0;
    // Opened from the game, the screen fades back to the scene; otherwise it leaves directly for
    // the title. Neither way shows the back button's glow.
    state = fromGame ? STATE_FADE_OUT : STATE_LEAVE;
}

void CSaveSlots::LayPanel()
{
    // Starting from the clean area removes text and button highlights left in the working picture.
    // Nothing reaches the screen until the caller copies the area there.
    RestoreInfoArea(false);
    DrawItemHighlight(Pic(PIC_WORK), Pic(PIC_PARTS), RectAt(PANEL_POS.x, PANEL_POS.y), PANEL_CELL);
}

// fileRead must be the result of ReadPreview for this same slot, because the preview and the
// damaged flag are used without reading again. The text is drawn after ShowArea, which would cover
// it otherwise.
void CSaveSlots::OpenPanel(int slot, bool fileRead)
{
    LayPanel();
    ShowArea(INFO_AREA.x, INFO_AREA.y, INFO_AREA.w, INFO_AREA.h);
    if (fileRead) {
        DrawSlotInfo(Preview(slot), true, Screen());
    } else if (IsDamaged(slot)) {
        DrawDamagedInfo(true, Screen());
    }
    ConsumeLeft();
    chosenSlot = static_cast<uint8_t>(slot);
    hoveredButton = 0;
    confirmOpen = 1;
}

// Changes the input side only; removing the panel from the pictures is the caller's task.
void CSaveSlots::ClosePanel()
{
    confirmOpen = 0;
    hoveredButton = 0;
}

void CSaveSlots::RestoreInfoArea(bool show)
{
    const SheetCell& a = INFO_AREA;
    CDib::CopyRect(Pic(PIC_WORK), a.x, a.y, Pic(PIC_CLEAN), a.x, a.y, a.w, a.h);
    if (show) ShowArea(a.x, a.y, a.w, a.h);
}

void CSaveSlots::StartGlide(int x, int y)
{
    // Without a mouse the start equals the target, so the glide covers no distance but still
    // passes through its state.
    glideStart[0] = static_cast<int16_t>(g_mouse != nullptr ? g_mouse->x : x);
    glideStart[1] = static_cast<int16_t>(g_mouse != nullptr ? g_mouse->y : y);
    glideTarget[0] = static_cast<int16_t>(x);
    glideTarget[1] = static_cast<int16_t>(y);
    startTime = platform::NowMs();
    state = STATE_CURSOR_GLIDE;
}

void CSaveSlots::GlideToSlot(int slot)
{
    if (slot < 1 || slot > SLOT_COUNT) return;
    const RECT& r = slotRects[slot - 1];
    // The glide ends at the centre of the slot: slot 1 gives (107 + 207) / 2 = 157 and (102 + 176)
    // / 2 = 139.
    StartGlide((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

void CSaveSlots::GlideToYes()
{
    const RECT& r = buttonRects[BUTTON_YES - 1];
    StartGlide((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// ---- drawing ----

int CSaveSlots::FileNumber(int slot) const { return SaveFileNumber(page, slot - 1); }

bool CSaveSlots::ReadPreview(int slot)
{
    if (slot < 1 || slot > SLOT_COUNT) return false;
    SaveData& image = Preview(slot);
    const int number = FileNumber(slot);
    damaged[slot - 1] = false;
    if (ReadSaveFile(number, image)) return true;
    // A failed read leaves the image as it was, so it is cleared to keep another page's save from
    // showing here. A file that exists but was refused counts as damaged, a missing one as empty.
    std::memset(image.Bytes(), 0, SAVE_DATA_SIZE);
    damaged[slot - 1] = SaveFileExists(number);
    return false;
}

void CSaveSlots::DrawDamagedThumbnail(int slot, CDib* dst)
{
    if (dst == nullptr) return;
    const RECT& r = slotRects[slot - 1];
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) dst->SetPixel(x, y, DAMAGED_FIELD_COLOUR);
    }
    if (g_font == nullptr) return;
    // Two bytes make one character of 18 pixels: eight bytes give 72, leaving a margin of 14 on
    // each side. The loop below also steps by two, so the text must consist of whole two-byte
    // characters or it would step past the end.
    const int width = static_cast<int>(std::strlen(DAMAGED_TEXT)) / 2 * INFO_FONT;
    int x = r.left + (SLOT_W - width) / 2;
    for (const char* c = DAMAGED_TEXT; *c != 0; c += 2)
        x += g_font->DrawChar(dst, x, r.top + (SLOT_H - INFO_FONT) / 2, c, DAMAGED_TEXT_COLOUR);
}

// Draws no date, since ReadPreview has cleared the image of a damaged file.
void CSaveSlots::DrawDamagedInfo(bool panelStyle, CDib* dst)
{
    if (g_font == nullptr || dst == nullptr) return;
    const int colour = panelStyle ? PANEL_TEXT_COLOUR : HOVER_TEXT_COLOUR;
    int x = TEXT_X;
    for (const char* c = DAMAGED_TEXT; *c != 0; c += 2) x += g_font->DrawChar(dst, x, TEXT_Y, c, colour);
}

bool CSaveSlots::DrawSlotInfoOf(int slot, bool panelStyle, CDib* dst)
{
    if (ReadPreview(slot)) {
        DrawSlotInfo(Preview(slot), panelStyle, dst);
        return true;
    }
    if (IsDamaged(slot)) DrawDamagedInfo(panelStyle, dst);
    return false;
}

void CSaveSlots::DrawThumbnail(int slot, CDib* dst)
{
    const SaveData& image = Preview(slot);
    const RECT& r = slotRects[slot - 1];
    // A listed CG on layer 1 is shown from the prepared sheet, unless the first animation slot
    // holds a picture; then the saved thumbnail is used.
    const int cg = FindThumbCg(image.layerNames[1]);
    if (cg >= 0 && image.animImageNames[0][0] == 0) {
        // The sheet has five cells to a row, each 100 x 75: index 7 lies at x 200, y 75. The slot
        // is 74 high, so the last row of the cell is left out.
        CDib::CopyRect(dst, r.left, r.top, Pic(PIC_CG_THUMBS), SAVE_THUMB_W * (cg % 5), SAVE_THUMB_H * (cg / 5),
                       SLOT_W, SLOT_H);
        return;
    }
    // Blue, green and red of the slot's own thumbnail; alpha 0.
    CDib* own = NewSlotPicture(PIC_THUMB, SAVE_THUMB_W, SAVE_THUMB_H);
    for (int y = 0; y < SAVE_THUMB_H; ++y) {
        for (int x = 0; x < SAVE_THUMB_W; ++x) {
            const uint8_t* p = &image.thumbnail[(y * SAVE_THUMB_W + x) * 4];
            // Bytes 10, 20, 30 are blue, green and red and become 0x1E140A.
            own->SetPixel(x, y, static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0]);
        }
    }
    CDib::CopyRect(dst, r.left, r.top, own, 0, 0, SLOT_W, SLOT_H);
}

void CSaveSlots::DrawSlotInfo(const SaveData& image, bool panelStyle, CDib* dst)
{
    const CDib* digits = Pic(panelStyle ? PIC_DIGITS_PANEL : PIC_DIGITS_HOVER);
    const int year = image.saveTime[SAVE_YEAR];
    // For 2024 the four calls pass 2, 20, 202 and 2024, and DrawDigit keeps the last digit of
    // each. A year below 1000 leaves the first place blank.
    if (year >= 1000) DrawDigit(dst, digits, YEAR_X[0], year / 1000);
    DrawDigit(dst, digits, YEAR_X[1], year / 100);
    DrawDigit(dst, digits, YEAR_X[2], year / 10);
    DrawDigit(dst, digits, YEAR_X[3], year);
    for (int x : DATE_SEPARATORS_X) DrawDigitCell(dst, digits, x, DIGIT_SEPARATOR_X);
    DrawTwoDigits(dst, digits, MONTH_X, image.saveTime[SAVE_MONTH]);
    DrawTwoDigits(dst, digits, DAY_X, image.saveTime[SAVE_DAY]);
    DrawTwoDigits(dst, digits, HOUR_X, image.saveTime[SAVE_HOUR]);
    DrawDigitCell(dst, digits, COLON_X, DIGIT_COLON_X);
    DrawTwoDigits(dst, digits, MINUTE_X, image.saveTime[SAVE_MINUTE]);

    if (g_font == nullptr) return;
    const int colour = panelStyle ? PANEL_TEXT_COLOUR : HOVER_TEXT_COLOUR;
    const char* text = image.textPlain;
    const size_t length = strnlen(text, SAVE_TEXT_SIZE);
    int x = TEXT_X;
    for (size_t i = 0; i < length;) {
        const size_t left = length - i;
        const int bytes = CharBytes(text + i, left);
        // No whole character is left in the remaining bytes, so the line ends rather than reading
        // beyond the text.
        if (bytes == 0) break;
        // These marks are skipped without moving x, which joins a text of several lines into one.
        if (IsLineBreakMark(text + i, left) || IsDownArrowMark(text + i, left)) {
            i += 2;
            continue;
        }
        x += g_font->DrawChar(dst, x, TEXT_Y, text + i, colour);
        // Tested before i moves on, so the character starting at byte 42 is still drawn and is the
        // last. Plain two-byte text therefore shows 22 characters; skipped marks use up bytes as
        // well.
        const bool last = i >= TEXT_LAST_START;
        i += static_cast<size_t>(bytes);
        if (last) break;
    }
}

void CSaveSlots::DrawPageMarker(CDib* dst)
{
    DrawItemHighlight(dst, Pic(PIC_PARTS), markerPos[page], MARKER_CELLS[page]);
}

// Reads every file of the page and draws into the working picture only. Empty slots are not
// touched, so their places must already be clean.
void CSaveSlots::DrawPageThumbnails()
{
    for (int slot = 1; slot <= SLOT_COUNT; ++slot) {
        if (ReadPreview(slot)) {
            DrawThumbnail(slot, Pic(PIC_WORK));
        } else if (IsDamaged(slot)) {
            DrawDamagedThumbnail(slot, Pic(PIC_WORK));
        }
    }
}

// Overwrites whatever was drawn straight onto the screen in this area, so such drawing has to
// follow this call.
void CSaveSlots::ShowArea(int x, int y, int w, int h) { CDib::CopyRect(Screen(), x, y, Pic(PIC_WORK), x, y, w, h); }
