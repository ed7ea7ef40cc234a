#include "screens/SystemMenu.h"

#include <algorithm>
#include <cstring>

#include "app/App.h"
#include "app/ConfigData.h"
#include "app/Keyboard.h"
#include "app/Mouse.h"
#include "app/ScreenKit.h"
#include "app/ScreenSlots.h"
#include "graphics/Blender.h"
#include "graphics/Dib.h"
#include "graphics/effects/Effects.h"
#include "platform/Time.h"
#include "scenario/Scenario.h"
#include "screens/ExitSheet.h"
#include "sound/Channels.h"

CSystemMenu* g_systemMenu = nullptr;

namespace {

// Picture slots of the menu (app/ScreenSlots.h).
using namespace system_menu_slots;

constexpr int DIM_LEVEL = 128;

// Menu items: hit rectangles (left, top, right, bottom), the rows their
// labels and highlights lie on, and the cells of each row in the cell sheet.
constexpr platform::RECT ITEM_RECTS[CSystemMenu::ITEM_COUNT] = {
    {738, 200, 788, 228}, {738, 238, 788, 266}, {708, 276, 788, 304}, {670, 316, 788, 344}, {750, 352, 788, 380},
};
constexpr int ROW_Y[CSystemMenu::ITEM_COUNT] = {195, 233, 271, 309, 347};
constexpr int16_t CELL_Y[CSystemMenu::ITEM_COUNT] = {0, 38, 76, 114, 152};
constexpr int16_t CELL_HEIGHT = 38;
constexpr int LINE_Y[CSystemMenu::LINE_COUNT] = {230, 269, 308, 347};
// The screens the first four items open as if opened from the story.
constexpr GameMode ITEM_MODES[CSystemMenu::ITEM_COUNT - 1] = {MODE_SAVE, MODE_LOAD, MODE_BACKLOG, MODE_CONFIG};

// Columns of the cell sheet.
constexpr int LABEL_X = 190;
constexpr int LABEL_W = 160;
constexpr int BAR_X = 0;
constexpr int BAR_W = 190;
constexpr int GLOW_X = 350;
constexpr int GLOW_W = 159;
constexpr SheetCell LINE_CELL = {150, 224, 360, 4};

// The strip and the panel slide in from the right and from below right.
constexpr int STRIP_W = 140;
constexpr int STRIP_H = 600;
constexpr int STRIP_AREA_W = 134;  // restored each frame; the strip shows at most 132 columns while it slides
constexpr int PANEL_X = 524;
constexpr int PANEL_Y = 330;
constexpr int PANEL_W = 276;
constexpr int PANEL_H = 270;
constexpr int PANEL_TRAVEL = 38;
constexpr uint32_t STRIP_LAST_PROGRESS = 254;

// Labels come in from the right; lines grow leftwards from x 640.
constexpr int LABEL_START_X = 656;
constexpr int LABEL_TRAVEL = 26;
constexpr int LABEL_FINAL_X = 630;
constexpr int LINE_RIGHT_X = 640;
constexpr int LINE_TRAVEL = 200;
constexpr int LINE_NEXT_AT = 128;  // a line this long starts the next one

// The item column and the highlight that slides in over a row.
constexpr int COLUMN_X = 440;
constexpr int COLUMN_Y = 195;
constexpr int COLUMN_W = 359;
constexpr int COLUMN_H = 190;
constexpr int BAR_SLIDE = 12;
constexpr uint32_t HIGHLIGHT_FULL = 254;
constexpr int GLOW_AT_X = 630;
// A key step puts the cursor this far inside the item's top right corner.
constexpr int KEY_POINT_LEFT = 20;
constexpr int KEY_POINT_DROP = 11;

// The end panel on "patch2\EXIT_P.bmp": the exit dialog's cells, places
// and rectangles, since the one sheet must read right in both screens.
constexpr SheetCell SheetPart(int index)
{
    const ExitSheetCell& c = EXIT_SHEET_CELLS[index];
    return {c.x, c.y, c.w, c.h};
}
constexpr auto& END_ITEM_RECTS = EXIT_SHEET_ITEM_RECTS;
constexpr SheetCell END_ITEM_HIGHLIGHTS[CSystemMenu::END_ITEM_COUNT] = {
    SheetPart(EXIT_CELL_HIGHLIGHT_LEAVE), SheetPart(EXIT_CELL_HIGHLIGHT_QUIT), SheetPart(EXIT_CELL_HIGHLIGHT_BACK)};
constexpr SheetCell END_ITEM_FLASHES[CSystemMenu::END_ITEM_COUNT] = {
    SheetPart(EXIT_CELL_FLASH_LEAVE), SheetPart(EXIT_CELL_FLASH_QUIT), SheetPart(EXIT_CELL_FLASH_BACK)};
constexpr SheetCell END_PANEL = SheetPart(EXIT_CELL_MAIN_PANEL);
constexpr SheetCell QUESTION_PANELS[2] = {SheetPart(EXIT_CELL_QUESTION_LEAVE), SheetPart(EXIT_CELL_QUESTION_QUIT)};
constexpr auto& ANSWER_RECTS = EXIT_SHEET_ANSWER_RECTS;
constexpr SheetCell ANSWER_HIGHLIGHTS[CSystemMenu::ANSWER_COUNT] = {SheetPart(EXIT_CELL_HIGHLIGHT_YES),
                                                                    SheetPart(EXIT_CELL_HIGHLIGHT_NO)};
constexpr SheetCell ANSWER_FLASHES[CSystemMenu::ANSWER_COUNT] = {SheetPart(EXIT_CELL_FLASH_YES),
                                                                 SheetPart(EXIT_CELL_FLASH_NO)};
constexpr SheetCell ANSWER_ROW = SheetPart(EXIT_CELL_ANSWER_ROW);
constexpr int ANSWER_ROW_X = EXIT_SHEET_CELLS[EXIT_CELL_ANSWER_ROW].dx;
constexpr int ANSWER_ROW_Y = EXIT_SHEET_CELLS[EXIT_CELL_ANSWER_ROW].dy;
constexpr int END_PANEL_X = EXIT_PANEL_X;
constexpr int END_PANEL_Y = EXIT_PANEL_Y;
constexpr int END_PANEL_TRAVEL = EXIT_PANEL_TRAVEL;
constexpr int END_SLIDE_TOP = END_PANEL_Y - END_PANEL_TRAVEL;

void Restore(const CDib* from, int x, int y, int w, int h)
{
    if (Screen() == nullptr || from == nullptr) return;
    CDib::CopyRect(Screen(), x, y, from, x, y, w, h);
}

void AddGlow(CDib* dst, int x, int y, const CDib* sheet, const SheetCell& cell, int level)
{
    if (g_blender == nullptr || dst == nullptr || sheet == nullptr) return;
    g_blender->AddAlphaRect(dst, x, y, sheet, cell.x, cell.y, cell.w, cell.h, level);
}

platform::RECT Centre(const platform::RECT& r)
{
    const int x = r.left + ((r.right - r.left) >> 1);
    const int y = r.top + ((r.bottom - r.top) >> 1);
    return {x, y, x, y};
}

}  // namespace

CSystemMenu::CSystemMenu()
    : state(STATE_BUILD), nextState(STATE_BUILD), hoverItem(0), lastHover(0), answer(0), lastAnswer(0), endItem(0),
      lastEndItem(0), startTime(0), elapsed(0), progress(0), lineLength{}, lineY{}, lineStart{}, lineStarted{},
      cellHeight{}, cellY{}, highlightPhase(HIGHLIGHT_NONE), highlightStart(0), glideTarget{}, glideStart{}
{
    std::memcpy(itemRects, ITEM_RECTS, sizeof itemRects);
    std::memcpy(endItemRects, END_ITEM_RECTS, sizeof endItemRects);
    std::memcpy(answerRects, ANSWER_RECTS, sizeof answerRects);
    for (int i = 0; i < ITEM_COUNT; ++i) {
        cellHeight[i] = CELL_HEIGHT;
        cellY[i] = CELL_Y[i];
    }
    for (int i = 0; i < LINE_COUNT; ++i) lineY[i] = LINE_Y[i];
    if (g_app != nullptr) g_app->dirtyRect = {0, 0, SCREEN_W, SCREEN_H};
}

CSystemMenu::~CSystemMenu() {}

bool CSystemMenu::Frame(platform::HWND window)
{
    switch (state) {
    case STATE_BUILD: Build(); break;
    case STATE_IRIS_IN: IrisIn(); break;
    case STATE_STRIP_AND_PANEL: SlideInStripAndPanel(); break;
    case STATE_LABELS_AND_LINES: SlideInLabelsAndLines(); break;
    case STATE_INPUT: Input(window); break;
    case STATE_IRIS_OUT: IrisOut(); break;
    case STATE_ACT: Act(); break;
    case STATE_END_BUILD: BuildEndPanel(); break;
    case STATE_END_IRIS: IrisToDimmed(); break;
    case STATE_END_SLIDE: SlideInEndPanel(); break;
    case STATE_END_INPUT: EndPanelInput(); break;
    case STATE_END_FLASH: FlashEndItem(); break;
    case STATE_END_AFTER_ITEM: AfterEndItem(); break;
    case STATE_ANSWER_INPUT: AnswerInput(); break;
    case STATE_ANSWER_FLASH: FlashAnswer(); break;
    case STATE_ANSWER_ACT: ActOnAnswer(window); break;
    case STATE_GLIDE: Glide(window); break;
    default: break;
    }
    return true;
}

// ---- the menu ----

// The finished menu picture is the story with the menu base laid over it;
// the strip, the panel, the labels and the lines are added to it as they
// come to rest.
void CSystemMenu::Build()
{
    if (g_app != nullptr) g_app->dirtyRect = {0, 0, SCREEN_W, SCREEN_H};
    CDib* menu = CopyScreenToSlot(SLOT_MENU);
    const CDib* base = LoadSlotPicture(SLOT_BASE, "patch2\\sys_m_base.bmp");
    CDib::AlphaRect(menu, 0, 0, base, 0, 0, base->GetWidth(), base->GetHeight());
    LoadSlotPicture(SLOT_STRIP, "patch2\\sys_m_moji.bmp");
    CopyScreenToSlot(SLOT_STORY);
    LoadSlotPicture(SLOT_PANEL, "patch2\\sys_m_p01.bmp");
    LoadSlotPicture(SLOT_CELLS, "patch2\\sys_m_p02.bmp");
    ConsumeRight();
    startTime = platform::NowMs();
    state = STATE_IRIS_IN;
}

bool CSystemMenu::IrisStep(uint32_t duration, CDib* newPic, CDib* oldPic)
{
    // The timed step as a hold: it measures and, at its end, shows the new
    // picture whole; the iris itself is drawn here.
    if (RunTimedStep(startTime, elapsed, progress, duration, newPic, nullptr)) return true;
    RunEffect(EFFECT_IRIS, Screen(), newPic, oldPic, 0, 0, 0, 0, SCREEN_W, SCREEN_H, progress, 0);
    return false;
}

void CSystemMenu::IrisIn()
{
    if (IrisStep(IRIS_IN_MS, cdib[SLOT_MENU], cdib[SLOT_STORY])) state = STATE_STRIP_AND_PANEL;
}

// The strip is revealed from its right end while it fades in; the panel
// comes up from below right while it fades in.
void CSystemMenu::SlideInStripAndPanel()
{
    CDib* menu = cdib[SLOT_MENU];
    const CDib* strip = cdib[SLOT_STRIP];
    const CDib* panel = cdib[SLOT_PANEL];
    if (RunTimedStep(startTime, elapsed, progress, STRIP_MS, nullptr, nullptr)) {
        CDib::AlphaRect(menu, 0, 0, strip, 0, 0, STRIP_W, STRIP_H);
        CDib::AlphaRect(menu, PANEL_X, PANEL_Y, panel, 0, 0, PANEL_W, PANEL_H);
        ShowWhole(menu);
        lineStarted[0] = 1;
        lineStart[0] = startTime;
        state = STATE_LABELS_AND_LINES;
        return;
    }
    const int p = static_cast<int>(
        std::min<uint64_t>(static_cast<uint64_t>(elapsed) * STRIP_LAST_PROGRESS / STRIP_MS, STRIP_LAST_PROGRESS));
    Restore(menu, 0, 0, STRIP_AREA_W, SCREEN_H);
    Restore(menu, PANEL_X, PANEL_Y, PANEL_W, PANEL_H);
    const int columns = (p * STRIP_AREA_W) >> 8;
    CDib::AlphaBlendRect(Screen(), 0, 0, strip, STRIP_W - columns, 0, columns, STRIP_H, (p * p) >> 8);
    const int d = (p * PANEL_TRAVEL) >> 8;
    CDib::AlphaBlendRect(Screen(), PANEL_X + PANEL_TRAVEL - d, PANEL_Y + PANEL_TRAVEL - d, panel, 0, 0, PANEL_W,
                         PANEL_H, p);
}

void CSystemMenu::SlideInLabelsAndLines()
{
    CDib* menu = cdib[SLOT_MENU];
    const CDib* cells = cdib[SLOT_CELLS];
    const uint32_t now = platform::NowMs();
    if (RunTimedStep(startTime, elapsed, progress, LABELS_MS, nullptr, nullptr)) {
        for (int i = 0; i < LINE_COUNT; ++i) {
            lineLength[i] = LINE_TRAVEL;
            CDib::AlphaRect(menu, LINE_RIGHT_X - LINE_TRAVEL, lineY[i], cells, LINE_CELL.x, LINE_CELL.y, LINE_CELL.w,
                            LINE_CELL.h);
        }
        DrawLabels(menu, LABEL_FINAL_X, 255);
        ShowWhole(menu);
        ConsumeRight();
        hoverItem = 0;
        lastHover = 0;
        GlideOrGo(itemRects[0], STATE_INPUT);
        return;
    }
    ShowWhole(menu);
    DrawLabels(Screen(), LABEL_START_X - ((progress * LABEL_TRAVEL) >> 8), progress);
    UpdateLines(now);
    DrawLines(Screen(), progress);
}

void CSystemMenu::DrawLabels(CDib* dst, int x, int opacity)
{
    const CDib* cells = cdib[SLOT_CELLS];
    for (int i = 0; i < ITEM_COUNT; ++i)
        CDib::AlphaBlendRect(dst, x, ROW_Y[i], cells, LABEL_X, cellY[i], LABEL_W, cellHeight[i], opacity);
}

// Each line that has begun grows to 200 pixels in about 100 ms; when one
// is 128 long the next begins.  The run is counted in 64 bits and clamped,
// so a long stall gives full lines rather than lines that wrap back short.
void CSystemMenu::UpdateLines(uint32_t now)
{
    for (int i = 0; i < LINE_COUNT; ++i) {
        if (lineStarted[i] == 0) {
            lineLength[i] = 0;
            continue;
        }
        const uint64_t run = static_cast<uint64_t>(now - lineStart[i]) * 255 / LINE_MS;
        lineLength[i] = static_cast<int32_t>(std::min<uint64_t>((run * LINE_TRAVEL) >> 8, LINE_TRAVEL));
        if (lineLength[i] >= LINE_NEXT_AT && i + 1 < LINE_COUNT && lineStarted[i + 1] == 0) {
            lineStarted[i + 1] = 1;
            lineStart[i + 1] = now;
        }
    }
}

void CSystemMenu::DrawLines(CDib* dst, int opacity)
{
    const CDib* cells = cdib[SLOT_CELLS];
    for (int i = 0; i < LINE_COUNT; ++i)
        CDib::AlphaBlendRect(dst, LINE_RIGHT_X - lineLength[i], lineY[i], cells, LINE_CELL.x, LINE_CELL.y,
                             LINE_CELL.w, LINE_CELL.h, opacity);
}

void CSystemMenu::Input(platform::HWND window)
{
    const uint32_t now = platform::NowMs();
    lastHover = hoverItem;
    hoverItem = static_cast<uint8_t>(HitTestCursor(itemRects, ITEM_COUNT));
    if (g_keyboard != nullptr && g_keyboard->up) {
        StepUp();
        MoveCursorToItem(window);
        g_keyboard->up = 0;
    }
    if (g_keyboard != nullptr && g_keyboard->down) {
        StepDown();
        MoveCursorToItem(window);
        g_keyboard->down = 0;
    }
    if (hoverItem != lastHover) {
        Restore(cdib[SLOT_MENU], COLUMN_X, COLUMN_Y, COLUMN_W, COLUMN_H);
        highlightPhase = hoverItem != 0 ? HIGHLIGHT_SLIDING : HIGHLIGHT_NONE;
        highlightStart = now;
    }
    DrawItemHighlightFrame(now);
    if (hoverItem != 0 && LeftClick()) {
        PlayInterfaceSound(CLICK_SOUND);
        ConsumeLeft();
        state = STATE_ACT;
        return;
    }
    if (RightClick()) {
        ConsumeRight();
        hoverItem = 0;
        startTime = now;
        state = STATE_IRIS_OUT;
    }
}

void CSystemMenu::StepUp() { StepHoverUp(hoverItem, ITEM_COUNT); }

void CSystemMenu::StepDown() { StepHoverDown(hoverItem, ITEM_COUNT); }

void CSystemMenu::MoveCursorToItem(platform::HWND window)
{
    const platform::RECT& r = itemRects[hoverItem - 1];
    MoveCursorToClient(window, r.right - KEY_POINT_LEFT, r.top + KEY_POINT_DROP);
}

// The hovered row's highlight bar slides 12 pixels left while it and the
// glow behind the label fade in over 150 ms; then it stands, redrawn each
// frame.
void CSystemMenu::DrawItemHighlightFrame(uint32_t now)
{
    if (highlightPhase == HIGHLIGHT_NONE || hoverItem == 0) return;
    const int i = hoverItem - 1;
    const int row = ROW_Y[i];
    const CDib* menu = cdib[SLOT_MENU];
    const CDib* cells = cdib[SLOT_CELLS];
    const SheetCell bar = {BAR_X, cellY[i], BAR_W, cellHeight[i]};
    const SheetCell glow = {GLOW_X, cellY[i], GLOW_W, cellHeight[i]};
    if (highlightPhase == HIGHLIGHT_SLIDING) {
        const uint64_t run = now - highlightStart;
        const uint64_t slid = run * BAR_SLIDE / HIGHLIGHT_MS;
        if (slid < static_cast<uint64_t>(BAR_SLIDE)) {
            const int level = static_cast<int>(std::min<uint64_t>(run * HIGHLIGHT_FULL / HIGHLIGHT_MS, HIGHLIGHT_FULL));
            Restore(menu, COLUMN_X, row, COLUMN_W, cellHeight[i]);
            CDib::AlphaBlendRect(Screen(), COLUMN_X + BAR_SLIDE - static_cast<int>(slid), row, cells, bar.x, bar.y,
                                 bar.w, bar.h, level);
            AddGlow(Screen(), GLOW_AT_X, row, cells, glow, level);
            return;
        }
        highlightPhase = HIGHLIGHT_STEADY;
    }
    Restore(menu, COLUMN_X, row, COLUMN_W, cellHeight[i]);
    CDib::AlphaRect(Screen(), COLUMN_X, row, cells, bar.x, bar.y, bar.w, bar.h);
    AddGlow(Screen(), GLOW_AT_X, row, cells, glow, HIGHLIGHT_FULL);
}

// Back to the story picture last kept for the system screens.  Without
// one the story as it was when the menu opened stands in, so the menu does
// not stay on screen over the story.
void CSystemMenu::IrisOut()
{
    CDib* story = g_screenCopy != nullptr ? g_screenCopy : cdib[SLOT_STORY];
    if (IrisStep(IRIS_OUT_MS, story, cdib[SLOT_MENU])) state = STATE_ACT;
}

void CSystemMenu::Act()
{
    if (hoverItem == ITEM_END) {
        state = STATE_END_BUILD;
        return;
    }
    state = STATE_BUILD;
    DeleteMenuPictures();
    if (g_app == nullptr) return;
    if (hoverItem >= ITEM_SAVE && hoverItem <= ITEM_SETTINGS) {
        if (g_scenario != nullptr) g_scenario->openedFromGame = 1;
        g_app->mode = ITEM_MODES[hoverItem - 1];
    } else {
        g_app->mode = g_app->returnMode;
    }
}

void CSystemMenu::DeleteMenuPictures() { DeleteSlotPictures(SLOT_MENU, SLOT_LAST_MENU); }

// ---- the end panel ----

void CSystemMenu::BuildEndPanel()
{
    CopyScreenToSlot(SLOT_END_STORY);
    LoadSlotPicture(SLOT_END_SHEET, "patch2\\EXIT_P.bmp");
    CDib* dimmed = CopyScreenToSlot(SLOT_END_DIMMED);
    CDib black;
    black.Create(nullptr, SCREEN_W, SCREEN_H, 32);
    black.FillRect(0, 0, SCREEN_W, SCREEN_H, 0);
    CDib::StretchBlendRect(dimmed, 0, 0, SCREEN_W, SCREEN_H, &black, nullptr, 0, 0, SCREEN_W, SCREEN_H, DIM_LEVEL);
    std::memcpy(endItemRects, END_ITEM_RECTS, sizeof endItemRects);
    std::memcpy(answerRects, ANSWER_RECTS, sizeof answerRects);
    endItem = 0;
    lastEndItem = 0;
    highlightPhase = HIGHLIGHT_NONE;
    startTime = platform::NowMs();
    state = STATE_END_IRIS;
}

void CSystemMenu::IrisToDimmed()
{
    if (IrisStep(END_IRIS_MS, cdib[SLOT_END_DIMMED], cdib[SLOT_END_STORY])) state = STATE_END_SLIDE;
}

// The panel slides in afresh (also after No), so the item under the
// cursor is found and lit anew.
void CSystemMenu::SlideInEndPanel()
{
    if (!SlidePanel(END_PANEL)) return;
    endItem = 0;
    lastEndItem = 0;
    GlideOrGo(endItemRects[0], STATE_END_INPUT);
}

bool CSystemMenu::SlidePanel(const SheetCell& panel)
{
    const CDib* dimmed = cdib[SLOT_END_DIMMED];
    const CDib* sheet = cdib[SLOT_END_SHEET];
    if (RunTimedStep(startTime, elapsed, progress, PANEL_SLIDE_MS, nullptr, nullptr)) {
        ShowWhole(dimmed);
        CDib::AlphaRect(Screen(), END_PANEL_X, END_PANEL_Y, sheet, panel.x, panel.y, panel.w, panel.h);
        return true;
    }
    Restore(dimmed, END_PANEL_X, END_SLIDE_TOP, panel.w, panel.h + END_PANEL_TRAVEL);
    CDib::AlphaBlendRect(Screen(), END_PANEL_X, END_SLIDE_TOP + PanelSlideOffset(progress, END_PANEL_TRAVEL), sheet,
                         panel.x, panel.y, panel.w, panel.h, PanelSlideOpacity(progress));
    return false;
}

void CSystemMenu::EndPanelInput()
{
    const CDib* sheet = cdib[SLOT_END_SHEET];
    lastEndItem = endItem;
    endItem = static_cast<uint8_t>(HitTestCursor(endItemRects, END_ITEM_COUNT));
    if (endItem != lastEndItem) {
        if (lastEndItem != 0) {
            Restore(cdib[SLOT_END_DIMMED], END_PANEL_X, END_PANEL_Y, END_PANEL.w, END_PANEL.h);
            CDib::AlphaRect(Screen(), END_PANEL_X, END_PANEL_Y, sheet, END_PANEL.x, END_PANEL.y, END_PANEL.w,
                            END_PANEL.h);
        }
        if (endItem != 0)
            DrawItemHighlight(Screen(), sheet, endItemRects[endItem - 1], END_ITEM_HIGHLIGHTS[endItem - 1]);
    }
    if (endItem != 0 && LeftClick()) {
        ConsumeLeft();
    } else if (RightClick()) {
        ConsumeRight();
        endItem = END_ITEM_BACK;
    } else {
        return;
    }
    PlayInterfaceSound(END_CLICK_SOUND);
    startTime = platform::NowMs();
    state = STATE_END_FLASH;
}

// The chosen cell flashes bright for 150 ms while the panel sinks 34
// pixels and fades out.
bool CSystemMenu::FlashPanel(const SheetCell& panel, const SheetCell& flash, int x, int y)
{
    const CDib* dimmed = cdib[SLOT_END_DIMMED];
    const CDib* sheet = cdib[SLOT_END_SHEET];
    if (RunTimedStep(startTime, elapsed, progress, FLASH_MS, nullptr, nullptr)) {
        ShowWhole(dimmed);
        return true;
    }
    const int d = PanelSinkOffset(elapsed, END_PANEL_TRAVEL);
    Restore(dimmed, END_PANEL_X, END_PANEL_Y, panel.w, panel.h + END_PANEL_TRAVEL);
    CDib::AlphaBlendRect(Screen(), END_PANEL_X, END_PANEL_Y + d, sheet, panel.x, panel.y, panel.w, panel.h,
                         255 - progress);
    AddGlow(Screen(), x, y + d, sheet, flash, PanelFlashGlow(elapsed));
    return false;
}

void CSystemMenu::FlashEndItem()
{
    const platform::RECT& r = endItemRects[endItem - 1];
    if (FlashPanel(END_PANEL, END_ITEM_FLASHES[endItem - 1], r.left, r.top)) state = STATE_END_AFTER_ITEM;
}

// Leave and quit ask their question; back irises from the dimmed picture
// to the menu and gives the menu its input again.
void CSystemMenu::AfterEndItem()
{
    if (endItem == END_ITEM_BACK) {
        if (!IrisStep(END_IRIS_MS, cdib[SLOT_END_STORY], cdib[SLOT_END_DIMMED])) return;
        DeleteSlotPictures(SLOT_END_STORY, SLOT_LAST_END_BACK);
        state = STATE_INPUT;
        return;
    }
    if (!SlidePanel(QUESTION_PANELS[endItem - 1])) return;
    answer = 0;
    lastAnswer = 0;
    GlideOrGo(answerRects[0], STATE_ANSWER_INPUT);
}

void CSystemMenu::AnswerInput()
{
    const CDib* sheet = cdib[SLOT_END_SHEET];
    lastAnswer = answer;
    answer = static_cast<uint8_t>(HitTestCursor(answerRects, ANSWER_COUNT));
    if (answer != lastAnswer) {
        if (lastAnswer != 0)
            CDib::AlphaRect(Screen(), ANSWER_ROW_X, ANSWER_ROW_Y, sheet, ANSWER_ROW.x, ANSWER_ROW.y, ANSWER_ROW.w,
                            ANSWER_ROW.h);
        if (answer != 0) DrawItemHighlight(Screen(), sheet, answerRects[answer - 1], ANSWER_HIGHLIGHTS[answer - 1]);
    }
    if (answer != 0 && LeftClick()) {
        ConsumeLeft();
    } else if (RightClick()) {
        ConsumeRight();
        answer = ANSWER_NO;
    } else {
        return;
    }
    PlayInterfaceSound(END_CLICK_SOUND);
    startTime = platform::NowMs();
    state = STATE_ANSWER_FLASH;
}

void CSystemMenu::FlashAnswer()
{
    const platform::RECT& r = answerRects[answer - 1];
    if (FlashPanel(QUESTION_PANELS[endItem - 1], ANSWER_FLASHES[answer - 1], r.left, r.top))
        state = STATE_ANSWER_ACT;
}

void CSystemMenu::ActOnAnswer(platform::HWND window)
{
    if (answer == ANSWER_NO) {
        ShowWhole(cdib[SLOT_END_DIMMED]);
        startTime = platform::NowMs();
        state = STATE_END_SLIDE;
        return;
    }
    if (endItem == END_ITEM_QUIT) {
        // The window's teardown deletes this screen: nothing of it is
        // touched after the call.
        state = STATE_CLOSING;
        platform::DestroyWindow(window);
        return;
    }
    // Leave to the title: the story's looping sound effect ends here, the
    // music is left to the title's reset.
    state = STATE_BUILD;
    DeleteSlotPictures(SLOT_END_STORY, SLOT_LAST_END_LEAVE);
    DeleteSeChannel(1);
    if (g_app != nullptr) g_app->loopSeName[0] = 0;
    if (g_app != nullptr) g_app->mode = MODE_TITLE;
}

// ---- the cursor glide ----

void CSystemMenu::GlideOrGo(const platform::RECT& target, uint8_t next)
{
    if (g_config.cursorAutoMove == 0) {
        state = next;
        return;
    }
    const platform::RECT centre = Centre(target);
    glideTarget[0] = static_cast<int16_t>(centre.left);
    glideTarget[1] = static_cast<int16_t>(centre.top);
    glideStart[0] = static_cast<int16_t>(g_mouse != nullptr ? g_mouse->x : 0);
    glideStart[1] = static_cast<int16_t>(g_mouse != nullptr ? g_mouse->y : 0);
    nextState = next;
    startTime = platform::NowMs();
    state = STATE_GLIDE;
}

void CSystemMenu::Glide(platform::HWND window)
{
    if (GlideCursor(window, startTime, GLIDE_MS, glideTarget, glideStart)) state = nextState;
}
