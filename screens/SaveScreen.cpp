/*
 * Drives the save screen one state per frame: CSaveSlots holds the state, the pictures and the hit
 * tests, while the code here decides what a chosen slot and an answered panel lead to. A click on
 * a slot opens the panel; confirming packs the running story into g_saveData, writes it and reads
 * the file back for display. Panel and slots share one input state, and slots.confirmOpen picks
 * which of the two gets the input.
 */
#include "screens/SaveScreen.h"

#include <cstring>
#include <ctime>

#include "app/App.h"
#include "app/ConfigData.h"
#include "app/Mouse.h"
#include "graphics/Dib.h"
#include "platform/MessageBox.h"
#include "scenario/Scenario.h"
#include "screens/SaveData.h"
#include "screens/SaveFile.h"

CSaveScreen* g_saveScreen = nullptr;
char g_saveComment[SAVE_COMMENT_SIZE] = {};

namespace {

// The area of the working picture shown after a slot was written: the
// slots and the information under them.
constexpr int WRITTEN_AREA_X = 40;
constexpr int WRITTEN_AREA_Y = 94;
constexpr int WRITTEN_AREA_W = 652;
constexpr int WRITTEN_AREA_H = 450;

// Told when a slot's file cannot be written.
constexpr const char* SAVE_FAILED_TEXT = "存档失败";
constexpr const char* SAVE_FAILED_CAPTION = "Error";

}  // namespace

// The page pointer leads straight into the settings, so a page change made here is kept in
// g_config.savePage.
CSaveScreen::CSaveScreen()
    : slots(SaveSlotsLook{"patch2\\save_base.bmp", "patch2\\save_parts.bmp", &g_config.savePage, g_savePreviews})
{
}

CSaveScreen::~CSaveScreen() {}

bool CSaveScreen::Frame(platform::HWND window)
{
    switch (slots.state) {
    case CSaveSlots::STATE_BUILD: Build(); break;
    case CSaveSlots::STATE_FADE_IN: FadeIn(); break;
    case CSaveSlots::STATE_INPUT: Input(); break;
    case CSaveSlots::STATE_FADE_OUT: FadeOut(); break;
    case CSaveSlots::STATE_LEAVE: Leave(); break;
    case CSaveSlots::STATE_BACK_GLOW: BackGlow(); break;
    case CSaveSlots::STATE_CURSOR_GLIDE: CursorGlide(window); break;
    default: break;
    }
    return true;
}

void CSaveScreen::Build()
{
    slots.Build();
    // A comment belongs to one visit; one left from before must not end up in the next save.
    g_saveComment[0] = 0;
}

void CSaveScreen::FadeIn() { slots.FadeIn(); }

void CSaveScreen::Input()
{
    if (slots.confirmOpen != 0)
        InputPanel();
    else
        InputSlots();
}

void CSaveScreen::FadeOut() { slots.FadeOut(); }

void CSaveScreen::Leave() { slots.Leave(); }

void CSaveScreen::BackGlow()
{
    if (slots.BackGlow()) slots.state = CSaveSlots::STATE_FADE_OUT;
}

void CSaveScreen::CursorGlide(platform::HWND window) { slots.CursorGlide(window); }

void CSaveScreen::InputSlots()
{
    if (const int slot = slots.InputSlots(); slot != 0) ChooseSlot(slot);
}

void CSaveScreen::InputPanel()
{
    switch (slots.InputPanel()) {
    case CSaveSlots::BUTTON_YES: Confirm(); break;
    case CSaveSlots::BUTTON_NO: Decline(); break;
    case CSaveSlots::PANEL_CANCEL: Cancel(); break;
    default: break;
    }
}

// An empty slot opens the panel too: confirming writes a new file.  So
// does a damaged one, its panel saying so: confirming writes over it.
void CSaveScreen::ChooseSlot(int slot)
{
    PlayInterfaceSound(CSaveSlots::CLICK_SOUND);
    // ReadPreview runs before OpenPanel is entered, so the slot's damaged flag is fresh when the
    // panel looks at it.
    slots.OpenPanel(slot, slots.ReadPreview(slot));
    if (g_config.cursorAutoMove != 0) slots.GlideToYes();
}

void CSaveScreen::Confirm()
{
    PlayInterfaceSound(CSaveSlots::CLICK_SOUND);
    const int slot = slots.chosenSlot;
    // A file that cannot be written is left as it was, so the slot shows
    // what it showed before.
    if (!WriteSlot(slot))
        platform::ShowMessageBox(SAVE_FAILED_TEXT, SAVE_FAILED_CAPTION, platform::MB_OK | platform::MB_ICONERROR);
    g_saveComment[0] = 0;
    slots.LayPanel();
    // The new information and thumbnail go into the working picture because later hover changes
    // repaint the screen from it; drawn on the screen alone they would be lost.
    CDib* work = cdib[CSaveSlots::PIC_WORK];
    if (slots.ReadPreview(slot)) {
        slots.DrawSlotInfo(slots.Preview(slot), false, work);
        slots.DrawThumbnail(slot, work);
    }
    slots.ShowArea(WRITTEN_AREA_X, WRITTEN_AREA_Y, WRITTEN_AREA_W, WRITTEN_AREA_H);
    slots.ClosePanel();
    if (g_mouse != nullptr) g_mouse->left = 0;
    if (g_config.cursorAutoMove != 0) slots.GlideToSlot(slot);
}

void CSaveScreen::Decline()
{
    PlayInterfaceSound(CSaveSlots::CLICK_SOUND);
    slots.RestoreInfoArea(true);
    if (g_config.cursorAutoMove != 0) {
        // hoveredSlot still names this slot, so HoverSlot sees no change when the cursor lands on
        // it again and draws nothing; the information has to be drawn here.
        slots.DrawSlotInfoOf(slots.chosenSlot, false, cdib[CDIB_SCREEN]);
        slots.GlideToSlot(slots.chosenSlot);
    }
    ConsumeClicks();
    slots.ClosePanel();
}

void CSaveScreen::Cancel()
{
    PlayInterfaceSound(CSaveSlots::CLICK_SOUND);
    ConsumeClicks();
    slots.ClosePanel();
    slots.RestoreInfoArea(true);
    if (g_config.cursorAutoMove != 0) {
        slots.DrawSlotInfoOf(slots.chosenSlot, false, cdib[CDIB_SCREEN]);
        slots.GlideToSlot(slots.chosenSlot);
    }
}

bool CSaveScreen::WriteSlot(int slot)
{
    if (g_scenario != nullptr) {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        uint16_t* t = g_scenario->saveTime;
        // The tm fields count years from 1900 and months from 0: 125 and 0 become 2025 and 1.
        t[SAVE_YEAR] = static_cast<uint16_t>(local.tm_year + 1900);
        t[SAVE_MONTH] = static_cast<uint16_t>(local.tm_mon + 1);
        t[SAVE_DAY] = static_cast<uint16_t>(local.tm_mday);
        t[SAVE_HOUR] = static_cast<uint16_t>(local.tm_hour);
        t[SAVE_MINUTE] = static_cast<uint16_t>(local.tm_min);
    }
    PackSaveData();
    // Packing fills textPlain, so the comment goes in afterwards. Clearing the whole field first
    // leaves no tail of the packed text and ends the comment with a zero.
    if (g_saveComment[0] != 0) {
        std::memset(g_saveData.textPlain, 0, sizeof g_saveData.textPlain);
        std::memcpy(g_saveData.textPlain, g_saveComment, strnlen(g_saveComment, SAVE_COMMENT_SIZE - 1));
    }
    return WriteSaveFile(slots.FileNumber(slot), g_saveData);
}
