#include "screens/CgGallery.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/App.h"
#include "app/ConfigData.h"
#include "app/Mouse.h"
#include "app/ScreenKit.h"
#include "app/ScreenSlots.h"
#include "graphics/Dib.h"
#include "platform/Time.h"
#include "scenario/EventCgNames.h"
#include "scenario/Scenario.h"
#include "screens/ExtrasCommon.h"

CCgGallery* g_cgGallery = nullptr;

namespace {

// Picture slots of the gallery (app/ScreenSlots.h).
using namespace gallery_slots;

// Thumbnail s lies in column s % 4 and row s / 4 of the page and of the
// thumbnail sheet.
constexpr int THUMB_STEP_X = 171;
constexpr int THUMB_STEP_Y = 130;
constexpr int THUMB_LEFT = 83;
constexpr int THUMB_TOP = 128;
constexpr int FRAME_MARGIN = 3;  // the highlight frame reaches this far around a thumbnail
constexpr SheetCell THUMB_FRAME_CELL = {0, 0, 166, 126};
// The area of all thumbnails and their frames, restored when the hover
// moves from one thumbnail to another.
constexpr SheetCell THUMB_AREA = {75, 124, 690, 406};

constexpr platform::RECT PAGE_RECTS[CCgGallery::PAGE_BUTTONS] = {{694, 95, 712, 113}, {727, 95, 745, 113}};
constexpr SheetCell PAGE_CELLS[CCgGallery::PAGE_BUTTONS] = {{0, 130, 18, 18}, {18, 130, 18, 18}};

// The gallery's own tab never lights; its entry is the mark that shows it
// chosen, drawn into the page.
constexpr SheetCell TAB_CELLS[CCgGallery::TAB_COUNT] = {
    {295, 0, 129, 19}, {167, 19, 162, 19}, {167, 38, 158, 19}, {167, 58, 78, 23}};
constexpr SheetCell BACK_GLOW_CELL = {245, 58, 78, 23};

constexpr int PATH_SIZE = 64;

int ThumbColumn(int thumb) { return thumb % CCgGallery::THUMB_COLUMNS; }
int ThumbRow(int thumb) { return thumb / CCgGallery::THUMB_COLUMNS; }
int ThumbX(int thumb) { return THUMB_STEP_X * ThumbColumn(thumb) + THUMB_LEFT; }
int ThumbY(int thumb) { return THUMB_STEP_Y * ThumbRow(thumb) + THUMB_TOP; }

// A copy of a whole picture in a new slot picture of its size.
CDib* CopyToSlot(int slot, const CDib* source)
{
    const int w = source != nullptr ? source->GetWidth() : 0;
    const int h = source != nullptr ? source->GetHeight() : 0;
    CDib* copy = NewSlotPicture(slot, w, h);
    if (source != nullptr) CDib::CopyRect(copy, 0, 0, source, 0, 0, w, h);
    return copy;
}

// The screen-sized part of one dimension of the viewed picture: where it
// goes, and how many pixels of it show.  A picture larger than the screen
// starts at its corner; a smaller one is centred.
void PlaceSpan(int size, int screen, int32_t& dst, int32_t& length, uint8_t& scrollable)
{
    if (size > screen) {
        dst = 0;
        length = screen;
        scrollable = 1;
    } else {
        dst = (screen >> 1) - (size >> 1);
        length = size;
    }
}

}  // namespace

CCgGallery::CCgGallery()
    : state(STATE_BUILD), hoverThumb(0), lastThumb(0), hoverPageButton(0), lastPageButton(0), hoverTab(0),
      lastTab(0), scrollable(0), dragAnchor{0, 0}, scrollPos{0, 0}, startTime(0), elapsed(0), progress(0),
      // The page indexes the picture table: one out of range starts on the first.
      page(static_cast<int8_t>(g_config.cgPage < PAGE_COUNT ? g_config.cgPage : 0)), viewRect{}, slotUnlocked{},
      variant(0), shownCount(0)
{
    for (int s = 0; s < THUMBS_PER_PAGE; ++s)
        thumbRects[s] = {ThumbX(s), ThumbY(s), ThumbX(s) + THUMB_WIDTH, ThumbY(s) + THUMB_HEIGHT};
    std::memcpy(pageRects, PAGE_RECTS, sizeof pageRects);
    std::memcpy(tabRects, EXTRAS_TAB_RECTS, sizeof tabRects);
    if (g_app != nullptr) g_app->dirtyRect = {0, 0, SCREEN_W, SCREEN_H};
}

CCgGallery::~CCgGallery() {}

bool CCgGallery::Frame(platform::HWND)
{
    switch (state) {
    case STATE_BUILD: Build(); break;
    case STATE_FADE_IN: FadeIn(); break;
    case STATE_MAIN: Main(); break;
    case STATE_LEAVE: Leave(); break;
    case STATE_TO_TITLE: ToTitle(); break;
    case STATE_VIEWER_FADE_IN: ViewerFadeIn(); break;
    case STATE_VIEWER: Viewer(); break;
    case STATE_VIEWER_FADE_OUT: ViewerFadeOut(); break;
    case STATE_BACK_FLASH: BackFlash(); break;
    default: break;
    }
    return true;
}

int CCgGallery::UnlockIndex(int page, int thumb, int variant)
{
    return (page * THUMBS_PER_PAGE + thumb) * EVENT_CG_ENTRIES + variant;
}

// ---- building ----

void CCgGallery::Build()
{
    if (g_app != nullptr) g_app->dirtyRect = {0, 0, SCREEN_W, SCREEN_H};
    CopyScreenToSlot(SLOT_FADE);
    LoadSlotPicture(SLOT_SHEET, "patch2\\cg_p.bmp");
    LoadPage();
    // Coming from the title the title music plays on; from anywhere else the
    // extras' music starts again.
    StartExtrasMusic(MUSIC_FILE);
    startTime = platform::NowMs();
    state = STATE_FADE_IN;
}

// The page background, its clean copy and its thumbnail sheet; the unlocked
// thumbnails and the gallery tab's mark drawn into the page.
void CCgGallery::LoadPage()
{
    char path[PATH_SIZE];
    std::snprintf(path, sizeof path, "patch2\\cg_base%02d.bmp", page + 1);
    CDib* pagePicture = LoadSlotPicture(SLOT_PAGE, path);
    std::snprintf(path, sizeof path, "patch2\\sam_cg%02d.bmp", page + 1);
    LoadSlotPicture(SLOT_THUMBS, path);
    CopyToSlot(SLOT_CLEAN, pagePicture);
    // A thumbnail shows when any of its variants is unlocked.
    for (int s = 0; s < THUMBS_PER_PAGE; ++s) {
        slotUnlocked[s] = 0;
        for (int v = 0; v < EVENT_CG_GALLERY_ENTRIES; ++v) {
            if (g_config.CgUnlocked(UnlockIndex(page, s, v)) != 0) slotUnlocked[s] = 1;
        }
    }
    DrawUnlockedThumbs(pagePicture);
    DrawItemHighlight(pagePicture, cdib[SLOT_SHEET], tabRects[TAB_GALLERY - 1], TAB_CELLS[TAB_GALLERY - 1]);
}

void CCgGallery::DrawUnlockedThumbs(CDib* dst) const
{
    const CDib* sheet = cdib[SLOT_THUMBS];
    if (dst == nullptr || sheet == nullptr) return;
    for (int s = 0; s < THUMBS_PER_PAGE; ++s) {
        if (slotUnlocked[s] == 0) continue;
        CDib::CopyRect(dst, ThumbX(s), ThumbY(s), sheet, THUMB_WIDTH * ThumbColumn(s), THUMB_HEIGHT * ThumbRow(s),
                       THUMB_WIDTH, THUMB_HEIGHT);
    }
}

void CCgGallery::FadeIn()
{
    if (RunTimedStep(startTime, elapsed, progress, FADE_MS, cdib[SLOT_PAGE], cdib[SLOT_FADE])) state = STATE_MAIN;
}

// ---- the page ----

void CCgGallery::Main()
{
    TestHovers();
    if (hoverThumb != lastThumb) DrawThumbHover();
    if (hoverPageButton != lastPageButton)
        SwapItemHighlight(cdib[SLOT_CLEAN], cdib[SLOT_SHEET], pageRects, PAGE_CELLS, lastPageButton,
                          hoverPageButton);
    if (hoverTab != lastTab)
        SwapItemHighlight(cdib[SLOT_CLEAN], cdib[SLOT_SHEET], tabRects, TAB_CELLS, lastTab, hoverTab);

    // A click beside every item does nothing.
    if (LeftClick() && !ChangePage() && !OpenViewer()) ChooseTab();
    if (state == STATE_MAIN && RightClick()) {
        ConsumeRight();
        startTime = platform::NowMs();
        state = STATE_LEAVE;
    }
}

void CCgGallery::TestHovers()
{
    lastThumb = hoverThumb;
    lastPageButton = hoverPageButton;
    lastTab = hoverTab;
    hoverThumb = static_cast<uint8_t>(HitTestCursor(thumbRects, THUMBS_PER_PAGE));
    if (hoverThumb != 0 && slotUnlocked[hoverThumb - 1] == 0) hoverThumb = 0;
    hoverPageButton = static_cast<uint8_t>(HitTestCursor(pageRects, PAGE_BUTTONS));
    if (hoverPageButton == page + 1) hoverPageButton = 0;
    hoverTab = static_cast<uint8_t>(HitTestCursor(tabRects, TAB_COUNT));
    if (hoverTab == TAB_GALLERY) hoverTab = 0;
}

// The frame goes around the thumbnail under the cursor; the thumbnails are
// drawn again over the frames' area so that only the border shows.
void CCgGallery::DrawThumbHover() const
{
    CDib* screen = cdib[CDIB_SCREEN];
    CDib::CopyRect(screen, THUMB_AREA.x, THUMB_AREA.y, cdib[SLOT_CLEAN], THUMB_AREA.x, THUMB_AREA.y, THUMB_AREA.w,
                   THUMB_AREA.h);
    if (hoverThumb != 0) {
        const int s = hoverThumb - 1;
        CDib::AlphaRect(screen, ThumbX(s) - FRAME_MARGIN, ThumbY(s) - FRAME_MARGIN, cdib[SLOT_SHEET],
                        THUMB_FRAME_CELL.x, THUMB_FRAME_CELL.y, THUMB_FRAME_CELL.w, THUMB_FRAME_CELL.h);
    }
    DrawUnlockedThumbs(screen);
}

bool CCgGallery::ChangePage()
{
    if (hoverPageButton == 0) return false;
    PlayInterfaceSound(CLICK_SOUND);
    page = static_cast<int8_t>(hoverPageButton - 1);
    g_config.cgPage = static_cast<uint8_t>(page);
    LoadPage();
    ShowWhole(cdib[SLOT_PAGE]);
    ConsumeLeft();
    return true;
}

bool CCgGallery::OpenViewer()
{
    if (hoverThumb == 0) return false;
    ConsumeLeft();
    const int v = NextVariant(0);
    // A thumbnail lit only by flags of unnamed entries has nothing to show.
    if (v < 0) return true;
    PlayInterfaceSound(OPEN_SOUND);
    shownCount = 0;
    CopyScreenToSlot(SLOT_GALLERY);
    ShowVariant(v);
    return true;
}

bool CCgGallery::ChooseTab()
{
    if (hoverTab == 0) return false;
    ConsumeLeft();
    if (!ChooseExtrasTab(hoverTab)) {
        startTime = platform::NowMs();
        state = STATE_BACK_FLASH;
    }
    return true;
}

// ---- the viewer ----

int CCgGallery::NextVariant(int from) const
{
    if (hoverThumb == 0) return -1;
    const int thumb = hoverThumb - 1;
    const int row = page * THUMBS_PER_PAGE + thumb;
    for (int v = std::max(from, 0); v < EVENT_CG_GALLERY_ENTRIES; ++v) {
        if (g_config.CgUnlocked(UnlockIndex(page, thumb, v)) == 0) continue;
        if (g_eventCgNames[row][v] == nullptr) continue;
        return v;
    }
    return -1;
}

void CCgGallery::ShowVariant(int v)
{
    const int row = page * THUMBS_PER_PAGE + hoverThumb - 1;
    char path[PATH_SIZE];
    std::snprintf(path, sizeof path, "bmp\\%s", g_eventCgNames[row][v]);
    LoadSlotPicture(SLOT_PICTURE, path);
    CopyScreenToSlot(SLOT_VIEWER_OLD);
    FillSlotPicture(SLOT_VIEWER, 0);
    PlacePicture();
    startTime = platform::NowMs();
    ++shownCount;
    variant = v + 1;
    state = STATE_VIEWER_FADE_IN;
}

void CCgGallery::PlacePicture()
{
    const CDib* picture = cdib[SLOT_PICTURE];
    scrollable = 0;
    PlaceSpan(picture->GetWidth(), SCREEN_W, viewRect[VIEW_DST_X], viewRect[VIEW_W], scrollable);
    PlaceSpan(picture->GetHeight(), SCREEN_H, viewRect[VIEW_DST_Y], viewRect[VIEW_H], scrollable);
    viewRect[VIEW_SRC_X] = 0;
    viewRect[VIEW_SRC_Y] = 0;
    dragAnchor[0] = dragAnchor[1] = 0;
    scrollPos[0] = scrollPos[1] = 0;
    CDib::CopyRect(cdib[SLOT_VIEWER], viewRect[VIEW_DST_X], viewRect[VIEW_DST_Y], picture, 0, 0, viewRect[VIEW_W],
                   viewRect[VIEW_H]);
}

void CCgGallery::ViewerFadeIn()
{
    if (!RunTimedStep(startTime, elapsed, progress, FADE_MS, cdib[SLOT_VIEWER], cdib[SLOT_VIEWER_OLD])) return;
    ConsumeLeft();
    state = STATE_VIEWER;
}

void CCgGallery::Viewer()
{
    if (scrollable != 0) {
        Drag();
        if (!LeftClick() && RightClick()) {
            ConsumeRight();
            CloseViewer();
        }
        return;
    }
    if (LeftClick()) {
        ConsumeLeft();
        const int v = NextVariant(variant);
        if (v >= 0)
            ShowVariant(v);
        else
            CloseViewer();
        return;
    }
    if (RightClick()) {
        ConsumeRight();
        CloseViewer();
    }
}

// A picture larger than the screen follows the cursor while the left button
// is held; its shown part never leaves the picture.  (The platform keeps
// sending the cursor's moves while a button is held outside the window, so
// no capture of our own is needed.)
void CCgGallery::Drag()
{
    const CDib* picture = cdib[SLOT_PICTURE];
    if (LeftClick()) {
        if (dragAnchor[0] == 0 && dragAnchor[1] == 0) {
            dragAnchor[0] = g_mouse->x;
            dragAnchor[1] = g_mouse->y;
        }
        scrollPos[0] += dragAnchor[0] - g_mouse->x;
        scrollPos[1] += dragAnchor[1] - g_mouse->y;
        dragAnchor[0] = g_mouse->x;
        dragAnchor[1] = g_mouse->y;
    } else {
        scrollPos[0] = viewRect[VIEW_SRC_X];
        scrollPos[1] = viewRect[VIEW_SRC_Y];
        dragAnchor[0] = dragAnchor[1] = 0;
    }
    // A dimension that fits the screen does not move.
    viewRect[VIEW_SRC_X] = std::clamp(scrollPos[0], 0, std::max(picture->GetWidth() - SCREEN_W, 0));
    viewRect[VIEW_SRC_Y] = std::clamp(scrollPos[1], 0, std::max(picture->GetHeight() - SCREEN_H, 0));
    CDib::CopyRect(cdib[CDIB_SCREEN], viewRect[VIEW_DST_X], viewRect[VIEW_DST_Y], picture, viewRect[VIEW_SRC_X],
                   viewRect[VIEW_SRC_Y], viewRect[VIEW_W], viewRect[VIEW_H]);
}

void CCgGallery::CloseViewer()
{
    dragAnchor[0] = dragAnchor[1] = 0;
    CopyScreenToSlot(SLOT_VIEWER);
    ConsumeLeft();
    startTime = platform::NowMs();
    state = STATE_VIEWER_FADE_OUT;
}

void CCgGallery::ViewerFadeOut()
{
    if (!RunTimedStep(startTime, elapsed, progress, FADE_MS, cdib[SLOT_GALLERY], cdib[SLOT_VIEWER])) return;
    ConsumeLeft();
    state = STATE_MAIN;
}

// ---- leaving ----

// A right click leaves after the page has stood half a second without its
// highlights.
void CCgGallery::Leave()
{
    ShowWhole(cdib[SLOT_PAGE]);
    if (!RunTimedStep(startTime, elapsed, progress, FADE_MS, nullptr, nullptr)) return;
    g_config.cgPage = static_cast<uint8_t>(page);
    state = STATE_TO_TITLE;
}

void CCgGallery::BackFlash()
{
    if (RunExtrasBackFlash(startTime, elapsed, progress, cdib[SLOT_CLEAN], cdib[SLOT_SHEET], tabRects[TAB_BACK - 1],
                           TAB_CELLS[TAB_BACK - 1], BACK_GLOW_CELL))
        state = STATE_TO_TITLE;
}

void CCgGallery::ToTitle()
{
    state = STATE_BUILD;
    LeaveExtrasToTitle(SLOT_PAGE, SLOT_LAST_FREED);
}
