/*
 * Runs the character select screen as a state machine on CScenario.phase, one state per frame
 * call. Build puts the shown screen in the scene slot, the base picture in the composite slot and
 * the highlights in the sheet slot, and the fade-in leads to input. From there a portrait goes
 * through blink, fade-out and script load, and the back button through a fade to the title. The
 * composite stays the source for restoring items, so highlights are drawn on the screen picture
 * alone until the blink ends. Both exits free the pictures and set the phase back to STATE_BUILD,
 * so the next visit builds them again.
 */
#include "scenario/CharaSelect.h"

#include "app/App.h"
#include "app/Keyboard.h"
#include "app/Mouse.h"
#include "app/ScreenKit.h"
#include "graphics/Dib.h"
#include "platform/Time.h"
#include "scenario/Scenario.h"
#include "scenario/SoundSlots.h"
#include "sound/Channels.h"

namespace {

using sound_slots::PlayInterfaceSound;

// Cells of the highlight sheet: portrait i (1, 2) highlighted in the top
// row, chosen in the row below; the back button's highlight under both.
constexpr int PORTRAIT_W = 370;
constexpr int PORTRAIT_H = 484;
constexpr SheetCell BACK_CELL = {0, 968, 60, 31};

// Portrait 2 gives {370, 0, 370, 484}. Item 0 would give a negative x, but DrawCell turns that
// item away before the cell is used.
SheetCell HighlightCell(int item)
{
    if (item == CCharaSelect::ITEM_BACK) return BACK_CELL;
    return {(item - 1) * PORTRAIT_W, 0, PORTRAIT_W, PORTRAIT_H};
}

SheetCell ChosenCell(int item) { return {(item - 1) * PORTRAIT_W, PORTRAIT_H, PORTRAIT_W, PORTRAIT_H}; }

bool IsPortrait(int item) { return item == CCharaSelect::ITEM_CHARA_1 || item == CCharaSelect::ITEM_CHARA_2; }

bool CtrlHeld() { return g_mouse != nullptr && g_mouse->ctrl != 0; }

// Whether a picture holds the whole cell; a missing or short sheet draws
// nothing rather than reading past its pixels.
bool Holds(const CDib* picture, const SheetCell& cell)
{
    return picture != nullptr && cell.x >= 0 && cell.y >= 0 && picture->GetWidth() >= cell.x + cell.w &&
           picture->GetHeight() >= cell.y + cell.h;
}

// The item's area of the screen back from the base picture.
void RestoreItem(int item)
{
    // Item 0, nothing selected, arrives here whenever the cursor comes from empty space.
    if (item < 1 || item > CCharaSelect::ITEM_COUNT) return;
    const platform::RECT& r = CCharaSelect::ITEM_RECTS[item - 1];
    const SheetCell area = {r.left, r.top, r.right - r.left, r.bottom - r.top};
    if (cdib[CDIB_SCREEN] == nullptr || !Holds(cdib[CDIB_COMPOSITE], area)) return;
    CDib::CopyRect(cdib[CDIB_SCREEN], r.left, r.top, cdib[CDIB_COMPOSITE], r.left, r.top, area.w, area.h);
}

// A sheet cell drawn with its alpha at the item's corner.
void DrawCell(CDib* dst, int item, const SheetCell& cell)
{
    const CDib* sheet = cdib[CCharaSelect::SLOT_SHEET];
    if (dst == nullptr || item < 1 || item > CCharaSelect::ITEM_COUNT || !Holds(sheet, cell)) return;
    const platform::RECT& r = CCharaSelect::ITEM_RECTS[item - 1];
    CDib::AlphaRect(dst, r.left, r.top, sheet, cell.x, cell.y, cell.w, cell.h);
}

void FadeOutBgm(uint32_t ms)
{
    if (g_bgm != nullptr) g_bgm->FadeOut(ms);
}

void FreePictures()
{
    DeleteSlotPictures(CDIB_COMPOSITE, CDIB_COMPOSITE);
    DeleteSlotPictures(CCharaSelect::SLOT_SHEET, CCharaSelect::SLOT_SHEET);
}

}  // namespace

bool CScenario::FrameCharaSelect()
{
    CCharaSelect::Frame(*this);
    return true;
}

void CCharaSelect::Frame(CScenario& s)
{
    switch (s.phase) {
    case STATE_BUILD: Build(s); break;
    case STATE_FADE_IN: FadeIn(s); break;
    case STATE_INPUT: Input(s); break;
    case STATE_BLINK: Blink(s); break;
    case STATE_FADE_OUT: FadeOut(s); break;
    case STATE_START_ROUTE: StartRoute(s); break;
    case STATE_BACK_FADE: BackFade(s); break;
    case STATE_TO_TITLE: ToTitle(s); break;
    default: break;
    }
}

void CCharaSelect::Build(CScenario& s)
{
    if (g_app != nullptr) g_app->dirtyRect = {0, 0, SCREEN_W, SCREEN_H};
    CopyScreenToSlot(CDIB_SCENE);
    // The base must cover the screen: one that is missing or short stands
    // on black, so the fades and restores never read outside it.
    CDib* base = LoadSlotPicture(CDIB_COMPOSITE, BASE_PICTURE);
    if (base->GetWidth() < SCREEN_W || base->GetHeight() < SCREEN_H) {
        CDib* loaded = base;
        // The slot lets go of the short picture before it is filled again, so the picture can
        // still be copied onto the black one and is deleted here exactly once.
        cdib[CDIB_COMPOSITE] = nullptr;
        base = FillSlotPicture(CDIB_COMPOSITE, 0);
        CDib::CopyRect(base, 0, 0, loaded, 0, 0, loaded->GetWidth(), loaded->GetHeight());
        delete loaded;
    }
    LoadSlotPicture(SLOT_SHEET, SHEET_PICTURE);
    s.choiceSel = 0;
    s.choicePrevSel = 0;
    for (int i = 0; i < ITEM_COUNT; ++i) s.choiceRects[i] = ITEM_RECTS[i];
    // Taken after the pictures are loaded, so loading time does not eat into the fade.
    s.phaseStart = platform::NowMs();
    s.phase = STATE_FADE_IN;
}

// Blends from oldSlot to newSlot by the time since phaseStart, which the state before must have
// set. Returns true once the duration is over.
bool CCharaSelect::Fade(CScenario& s, uint32_t duration, int newSlot, int oldSlot)
{
    uint32_t elapsed = 0;
    uint16_t progress = 0;
    const bool done = RunTimedStep(s.phaseStart, elapsed, progress, duration, cdib[newSlot], cdib[oldSlot]);
    s.fadeLevel = static_cast<int16_t>(progress);
    return done;
}

void CCharaSelect::FadeIn(CScenario& s)
{
    if (Fade(s, FADE_IN_MS, CDIB_COMPOSITE, CDIB_SCENE)) s.phase = STATE_INPUT;
}

void CCharaSelect::Input(CScenario& s)
{
    s.choicePrevSel = s.choiceSel;
    s.choiceSel = static_cast<uint8_t>(HitTestCursor(s.choiceRects, ITEM_COUNT));
    StepByKey(s);
    // Redraws only on a change. Moving off all items restores the old one and draws nothing new.
    if (s.choiceSel != s.choicePrevSel) {
        RestoreItem(s.choicePrevSel);
        DrawCell(cdib[CDIB_SCREEN], s.choiceSel, HighlightCell(s.choiceSel));
    }
    if (g_mouse != nullptr && g_mouse->left != 0 && s.choiceSel != 0) {
        // The click is used up here, so it cannot count again in a later frame.
        g_mouse->left = 0;
        Choose(s);
    }
}

// Left and right step through the three items with wrap-around and put the
// cursor on the new one, so that the next frame's hit test keeps it.
void CCharaSelect::StepByKey(CScenario& s)
{
    if (g_keyboard == nullptr) return;
    int step = 0;
    if (g_keyboard->left) {
        // From no selection, left picks item 1 and right item 3; from item 1, left wraps to 3.
        step = s.choiceSel == 0 ? ITEM_CHARA_1 : (s.choiceSel > ITEM_CHARA_1 ? s.choiceSel - 1 : ITEM_BACK);
        g_keyboard->left = 0;
    } else if (g_keyboard->right) {
        step = s.choiceSel == 0 ? ITEM_BACK : (s.choiceSel < ITEM_BACK ? s.choiceSel + 1 : ITEM_CHARA_1);
        g_keyboard->right = 0;
    }
    if (step == 0) return;
    s.choiceSel = static_cast<uint8_t>(step);
    const platform::RECT& r = s.choiceRects[step - 1];
    MoveCursorToClient(s.hwnd, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

void CCharaSelect::Choose(CScenario& s)
{
    if (s.choiceSel == ITEM_BACK) {
        PlayInterfaceSound(BACK_SOUND);
        // Black becomes the picture that BackFade fades to.
        FillSlotPicture(CDIB_SCENE, 0);
        FadeOutBgm(BACK_BGM_FADE_MS);
        s.phaseStart = platform::NowMs();
        s.phase = STATE_BACK_FADE;
        return;
    }
    PlayInterfaceSound(CHOOSE_SOUND);
    PlaySystemVoice(CHARA_VOICES[s.choiceSel - 1]);
    s.choicePrevSel = 0;  // from here the blink counter
    s.phaseStart = platform::NowMs();
    s.phase = STATE_BLINK;
}

// Each step over 200 ms raises the counter: odd values show the highlight, even ones the chosen
// cell. The blink ends at 7, after at least 1.4 seconds, or at once with Ctrl or skipEffects.
void CCharaSelect::Blink(CScenario& s)
{
    const uint8_t item = IsPortrait(s.choiceSel) ? s.choiceSel : ITEM_CHARA_1;
    const uint32_t now = platform::NowMs();
    if (now - s.phaseStart > BLINK_STEP_MS) {
        s.phaseStart = now;
        ++s.choicePrevSel;
        RestoreItem(item);
        const bool chosen = (s.choicePrevSel % 2) == 0;
        DrawCell(cdib[CDIB_SCREEN], item, chosen ? ChosenCell(item) : HighlightCell(item));
    }
    const bool cut = CtrlHeld() || s.skipEffects != 0;
    if (s.choicePrevSel <= BLINK_LAST && !cut) return;
    // Drawn into the base only now, because RestoreItem copies from it during the blink; the
    // fade-out then starts from the chosen look.
    DrawCell(cdib[CDIB_COMPOSITE], item, ChosenCell(item));
    FillSlotPicture(CDIB_SCENE, 0);
    FadeOutBgm(CHOSEN_BGM_FADE_MS);
    s.phaseStart = platform::NowMs();
    s.phase = STATE_FADE_OUT;
}

void CCharaSelect::FadeOut(CScenario& s)
{
    if (Fade(s, CHOSEN_FADE_MS, CDIB_SCENE, CDIB_COMPOSITE)) s.phase = STATE_START_ROUTE;
}

void CCharaSelect::StartRoute(CScenario& s)
{
    // Keeps the index into the two route scripts at 0 or 1.
    const uint8_t item = IsPortrait(s.choiceSel) ? s.choiceSel : ITEM_CHARA_1;
    StopBgm();
    FreePictures();
    StopSystemVoice();
    s.LoadScript(ROUTE_SCRIPTS[item - 1]);
    if (g_app != nullptr) g_app->mode = MODE_SCRIPT;
    s.phase = STATE_BUILD;
}

void CCharaSelect::BackFade(CScenario& s)
{
    if (Fade(s, BACK_FADE_MS, CDIB_SCENE, CDIB_COMPOSITE)) s.phase = STATE_TO_TITLE;
}

void CCharaSelect::ToTitle(CScenario& s)
{
    FreePictures();
    s.phase = STATE_BUILD;
    // The picture fade lasts 750 ms and the music fade 1000, so the music may still be fading when
    // it is stopped here.
    StopBgm();
    if (g_app != nullptr) g_app->mode = MODE_TITLE;
}
