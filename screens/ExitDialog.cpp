/*
 * Runs the exit dialog as a state machine: each call of Frame advances one state by one step and
 * draws straight onto the screen picture. Build takes two copies of the screen, one untouched and
 * one dimmed, and later steps erase by copying back from the dimmed one, so both must live until
 * the dialog ends. Both panels go through the same cycle of slide, optional cursor glide, input
 * and flash, with item and answer carrying the choice from the input states to Act. The timed
 * steps share startTime, so whatever ends one step must set it for the next.
 */
#include "screens/ExitDialog.h"

#include <algorithm>

#include "app/App.h"
#include "app/ConfigData.h"
#include "app/Mouse.h"
#include "app/ScreenKit.h"
#include "app/ScreenSlots.h"
#include "graphics/Blender.h"
#include "graphics/Dib.h"
#include "platform/Time.h"
#include "scenario/Scenario.h"
#include "screens/ExitSheet.h"
#include "screens/ScreenCommon.h"
#include "sound/Channels.h"

CExitDialog* g_exitDialog = nullptr;

namespace {

// Picture slots of the dialog (app/ScreenSlots.h).
using namespace exit_dialog_slots;

constexpr int DIM_LEVEL = 128;
// Frame has no case for this value, so a frame that still arrives after the quit does nothing.
constexpr uint8_t STATE_CLOSING = 13;  // the window is being destroyed

using DialogCell = ExitSheetCell;
constexpr const ExitSheetCell* CELLS = EXIT_SHEET_CELLS;
// Bound by reference so that the array type is kept and std::begin and std::end work on it in
// Build.
constexpr auto& ITEM_RECTS = EXIT_SHEET_ITEM_RECTS;
constexpr platform::RECT LEAVE_RECT_REPLAY = EXIT_SHEET_LEAVE_RECT_REPLAY;
constexpr auto& ANSWER_RECTS = EXIT_SHEET_ANSWER_RECTS;

// The panel area the animations restore each frame: the panel with the
// 34 pixels it slides or sinks.
constexpr int PANEL_X = EXIT_PANEL_X;
constexpr int PANEL_Y = EXIT_PANEL_Y;
constexpr int PANEL_W = EXIT_PANEL_W;
constexpr int PANEL_H = EXIT_PANEL_H;
constexpr int PANEL_TRAVEL = EXIT_PANEL_TRAVEL;
// With the panel at 228 and a travel of 34, the slide starts at 194. The restored height is 189 +
// 34 = 223 rows, so a slide covers rows 194 to 416 and a sink rows 228 to 450.
constexpr int SLIDE_TOP = PANEL_Y - PANEL_TRAVEL;
constexpr int ANIMATION_H = PANEL_H + PANEL_TRAVEL;

// Without a sheet nothing is drawn, but the hit rectangles do not depend on it and the dialog
// still takes input.
void DrawCell(int index)
{
    const DialogCell& c = CELLS[index];
    if (Screen() == nullptr || cdib[SLOT_SHEET] == nullptr) return;
    CDib::AlphaRect(Screen(), c.dx, c.dy, cdib[SLOT_SHEET], c.x, c.y, c.w, c.h);
}

void RestoreArea(int x, int y, int w, int h)
{
    if (Screen() == nullptr || cdib[SLOT_DIMMED] == nullptr) return;
    CDib::CopyRect(Screen(), x, y, cdib[SLOT_DIMMED], x, y, w, h);
}

// The panel's cell blended at (229, y) with the given opacity.
void DrawPanelAt(int panel, int y, int opacity)
{
    const DialogCell& c = CELLS[panel];
    if (Screen() == nullptr || cdib[SLOT_SHEET] == nullptr) return;
    CDib::AlphaBlendRect(Screen(), c.dx, y, cdib[SLOT_SHEET], c.x, c.y, c.w, c.h, opacity);
}

// The step is over at full progress or when Ctrl or the skip-effects
// setting cut it short (a click does not).
bool StepOver(uint16_t progress) { return progress >= 255 || StepCutShort(0); }

void DirtyWholeScreen()
{
    if (g_app != nullptr) g_app->dirtyRect = {0, 0, platform::CLIENT_WIDTH, platform::CLIENT_HEIGHT};
}

}  // namespace

CExitDialog::CExitDialog()
    : state(STATE_BUILD), nextState(0), item(0), lastItem(0), answer(0), lastAnswer(0), startTime(0),
      itemRects{}, answerRects{}, glideTarget{0, 0}, glideStart{0, 0}
{
}

CExitDialog::~CExitDialog() {}

bool CExitDialog::Frame(platform::HWND window)
{
    switch (state) {
    case STATE_BUILD: Build(); break;
    case STATE_FADE_IN: FadeIn(); break;
    case STATE_SLIDE_MAIN: SlideInMain(window); break;
    case STATE_MAIN_INPUT: MainInput(); break;
    case STATE_FLASH_ITEM: FlashItem(); break;
    case STATE_AFTER_ITEM: AfterItem(window); break;
    case STATE_BACK_TO_STORY: BackToStory(); break;
    case STATE_QUESTION_INPUT: QuestionInput(); break;
    case STATE_FLASH_ANSWER: FlashAnswer(); break;
    case STATE_ANSWER: Act(window); break;
    case STATE_GLIDE: Glide(window); break;
    default: break;
    }
    return true;
}

// The story as it stands, the sheet of the mode, the dimmed story; item 1
// reaches further in replay mode, whose sheet names the replay list.
void CExitDialog::Build()
{
    DirtyWholeScreen();
    const bool replay = g_scenario != nullptr && g_scenario->replayMode != 0;
    // Both copies have to be taken before the dialog draws anything, as BackToStory later shows
    // this one as the unchanged story.
    CopyScreenToSlot(SLOT_STORY);
    LoadSlotPicture(SLOT_SHEET, replay ? "patch2\\EXIT_P01.bmp" : "patch2\\EXIT_P.bmp");
    CDib* dimmed = CopyScreenToSlot(SLOT_DIMMED);
    CDib black;
    black.Create(nullptr, platform::CLIENT_WIDTH, platform::CLIENT_HEIGHT, 32);
    black.FillRect(0, 0, platform::CLIENT_WIDTH, platform::CLIENT_HEIGHT, 0);
    CDib::StretchBlendRect(dimmed, 0, 0, platform::CLIENT_WIDTH, platform::CLIENT_HEIGHT, &black, nullptr, 0, 0,
                           platform::CLIENT_WIDTH, platform::CLIENT_HEIGHT, DIM_LEVEL);
    std::copy(std::begin(ITEM_RECTS), std::end(ITEM_RECTS), itemRects);
    // The replay rectangle ends at 535, which is 303 plus the 232 pixels of the highlight cell;
    // the normal one ends at 509.
    if (replay) itemRects[ITEM_LEAVE - 1] = LEAVE_RECT_REPLAY;
    std::copy(std::begin(ANSWER_RECTS), std::end(ANSWER_RECTS), answerRects);
    startTime = platform::NowMs();
    state = STATE_FADE_IN;
}

void CExitDialog::FadeIn()
{
    uint32_t elapsed = 0;
    uint16_t progress = 0;
    if (RunTimedStep(startTime, elapsed, progress, FADE_MS, cdib[SLOT_DIMMED], cdib[SLOT_STORY]))
        state = STATE_SLIDE_MAIN;
}

// Counts from the startTime left by the step before. At the end it sets startTime again, so a
// fade, slide or flash that follows directly starts from zero.
bool CExitDialog::SlidePanel(int panel)
{
    const uint32_t now = platform::NowMs();
    const uint16_t p = StepProgress(now - startTime, SLIDE_MS);
    if (!StepOver(p)) {
        // The panel is blended at a new height each frame, so the whole strip it can cover is
        // wiped first; otherwise the earlier positions would show through.
        RestoreArea(PANEL_X, SLIDE_TOP, PANEL_W, ANIMATION_H);
        DrawPanelAt(panel, SLIDE_TOP + PanelSlideOffset(p, PANEL_TRAVEL), PanelSlideOpacity(p));
        return false;
    }
    // A step cut short may stop with the panel halfway and translucent, so the last frame is
    // rebuilt from the dimmed story with the panel at its table position.
    ShowWhole(cdib[SLOT_DIMMED]);
    DrawCell(panel);
    startTime = now;
    return true;
}

// The panel loses opacity as 255 - p while the flash cell is added on top, shifted by the same d
// so that it stays on its item. The caller moves on only when this returns true.
bool CExitDialog::FlashPanel(int panel, int flash)
{
    const uint32_t now = platform::NowMs();
    const uint32_t e = now - startTime;
    const uint16_t p = StepProgress(e, FLASH_MS);
    if (!StepOver(p)) {
        // e is below 500 here, so the angles stay small.
        const int d = PanelSinkOffset(e, PANEL_TRAVEL);
        RestoreArea(PANEL_X, PANEL_Y, PANEL_W, ANIMATION_H);
        DrawPanelAt(panel, PANEL_Y + d, 255 - p);
        const DialogCell& c = CELLS[flash];
        if (g_blender != nullptr && Screen() != nullptr && cdib[SLOT_SHEET] != nullptr)
            g_blender->AddAlphaRect(Screen(), c.dx, c.dy + d, cdib[SLOT_SHEET], c.x, c.y, c.w, c.h,
                                    PanelFlashGlow(e));
        return false;
    }
    ShowWhole(cdib[SLOT_DIMMED]);
    startTime = now;
    return true;
}

// Aims at the middle of the rectangle: for the normal leave item, 303 + (206 >> 1) = 406 across
// and 277 + (28 >> 1) = 291 down. The state to enter afterwards waits in nextState until Glide has
// finished.
void CExitDialog::GlideOrGo(const platform::RECT& target, uint8_t after)
{
    if (g_config.cursorAutoMove == 0) {
        state = after;
        return;
    }
    glideTarget[0] = static_cast<int16_t>(target.left + ((target.right - target.left) >> 1));
    glideTarget[1] = static_cast<int16_t>(target.top + ((target.bottom - target.top) >> 1));
    glideStart[0] = static_cast<int16_t>(g_mouse != nullptr ? g_mouse->x : 0);
    glideStart[1] = static_cast<int16_t>(g_mouse != nullptr ? g_mouse->y : 0);
    nextState = after;
    startTime = platform::NowMs();
    state = STATE_GLIDE;
}

void CExitDialog::SlideInMain(platform::HWND)
{
    if (SlidePanel(EXIT_CELL_MAIN_PANEL)) GlideOrGo(itemRects[ITEM_LEAVE - 1], STATE_MAIN_INPUT);
}

void CExitDialog::MainInput()
{
    // The screen is redrawn only when the hovered item changes. The highlights are blended cells,
    // so the old one is removed by restoring the dimmed area and drawing the panel anew.
    lastItem = item;
    item = static_cast<uint8_t>(HitTestCursor(itemRects, ITEM_COUNT));
    if (item != lastItem) {
        if (lastItem != 0) {
            RestoreArea(PANEL_X, PANEL_Y, PANEL_W, PANEL_H);
            DrawCell(EXIT_CELL_MAIN_PANEL);
        }
        // Relies on the highlight cells standing in the order of the item numbers: item 2 gives
        // EXIT_CELL_HIGHLIGHT_LEAVE + 1, the quit highlight. The flash cells and the answers are
        // indexed the same way.
        if (item != 0) DrawCell(EXIT_CELL_HIGHLIGHT_LEAVE + item - 1);
    }
    // A left click beside the items is ignored. If both buttons report a click while an item is
    // hovered, the left one decides.
    const bool left = LeftClick() && item != 0;
    if (!left && !RightClick()) return;
    if (!left) item = ITEM_BACK;
    PlayInterfaceSound(CLICK_SOUND);
    ConsumeClicks();
    startTime = platform::NowMs();
    state = STATE_FLASH_ITEM;
}

void CExitDialog::FlashItem()
{
    if (!FlashPanel(EXIT_CELL_MAIN_PANEL, EXIT_CELL_FLASH_LEAVE + item - 1)) return;
    // The question panel starts with no answer lit, however the last one
    // ended.
    answer = 0;
    lastAnswer = 0;
    state = STATE_AFTER_ITEM;
}

// Anything but quit gives the leave question, so this is meant for items 1 and 2 only; AfterItem
// handles back before asking. The item must stay unchanged until the answer has flashed, because
// FlashAnswer picks its panel here again.
int CExitDialog::QuestionPanel() const { return item == ITEM_QUIT ? EXIT_CELL_QUESTION_QUIT : EXIT_CELL_QUESTION_LEAVE; }

void CExitDialog::AfterItem(platform::HWND)
{
    if (item != ITEM_BACK) {
        if (SlidePanel(QuestionPanel())) GlideOrGo(answerRects[ANSWER_YES - 1], STATE_QUESTION_INPUT);
        return;
    }
    uint32_t elapsed = 0;
    uint16_t progress = 0;
    // The reverse of FadeIn: the two pictures are swapped, so the dimmed story brightens again.
    // The state stays the same until the fade is over.
    if (!RunTimedStep(startTime, elapsed, progress, FADE_MS, cdib[SLOT_STORY], cdib[SLOT_DIMMED])) return;
    DirtyWholeScreen();
    ShowWhole(cdib[SLOT_STORY]);
    state = STATE_BACK_TO_STORY;
}

void CExitDialog::BackToStory()
{
    // The story is put back before its slot is freed. Resetting the state makes the next opening
    // capture the screen afresh.
    ShowWhole(cdib[SLOT_STORY]);
    DeleteSlotPictures(SLOT_STORY, SLOT_LAST_OWN);
    state = STATE_BUILD;
    if (g_app != nullptr) g_app->mode = g_app->returnMode;
}

void CExitDialog::QuestionInput()
{
    lastAnswer = answer;
    answer = static_cast<uint8_t>(HitTestCursor(answerRects, ANSWER_COUNT));
    if (answer != lastAnswer) {
        // One cell clears either highlight: the row spans 297 to 522 and 333 to 371, which
        // encloses both the Yes and the No cell.
        if (lastAnswer != 0) DrawCell(EXIT_CELL_ANSWER_ROW);
        if (answer != 0) DrawCell(EXIT_CELL_HIGHLIGHT_YES + answer - 1);
    }
    const bool left = LeftClick() && answer != 0;
    if (!left && !RightClick()) return;
    if (!left) answer = ANSWER_NO;
    PlayInterfaceSound(CLICK_SOUND);
    ConsumeClicks();
    startTime = platform::NowMs();
    state = STATE_FLASH_ANSWER;
}

void CExitDialog::FlashAnswer()
{
    if (FlashPanel(QuestionPanel(), EXIT_CELL_FLASH_YES + answer - 1)) state = STATE_ANSWER;
}

void CExitDialog::Act(platform::HWND window)
{
    // No returns to the main panel without a new Build, reusing the dimmed copy and the sheet. The
    // slide needs a fresh startTime.
    if (answer != ANSWER_YES) {
        ShowWhole(cdib[SLOT_DIMMED]);
        startTime = platform::NowMs();
        // The main panel comes back with no item lit.
        item = 0;
        lastItem = 0;
        state = STATE_SLIDE_MAIN;
        return;
    }
    if (item == ITEM_QUIT) {
        // Set before the window is destroyed, so that a frame run from then on cannot repeat the
        // quit.
        state = STATE_CLOSING;
        platform::DestroyWindow(window);
        return;
    }
    // Leaving the story: its looping sound effect ends here; the music is
    // left to the screen that follows.
    state = STATE_BUILD;
    // The state is already back at build, so the freed pictures are loaded again before a later
    // opening uses them.
    DeleteSlotPictures(SLOT_STORY, SLOT_LAST_FREED_ON_LEAVE);
    DeleteSeChannel(1);
    if (g_app != nullptr) g_app->loopSeName[0] = 0;
    const bool replay = g_scenario != nullptr && g_scenario->replayMode != 0;
    if (g_app != nullptr) g_app->mode = replay ? MODE_SCENE_REPLAY : MODE_TITLE;
}

void CExitDialog::Glide(platform::HWND window)
{
    if (GlideCursor(window, startTime, GLIDE_MS, glideTarget, glideStart)) state = nextState;
}
