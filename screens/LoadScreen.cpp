#include "screens/LoadScreen.h"

#include <cstring>

#include "app/App.h"
#include "app/ConfigData.h"
#include "app/Mouse.h"
#include "graphics/Dib.h"
#include "platform/MessageBox.h"
#include "platform/Time.h"
#include "scenario/Scenario.h"
#include "screens/SaveData.h"
#include "screens/SaveFile.h"
#include "sound/Channels.h"

CLoadScreen* g_loadScreen = nullptr;

namespace {

constexpr int LOOP_SE_CHANNEL = 2;  // the script's looping channel 1
// The yes button's area restored when it is chosen.
constexpr int YES_AREA_W = 85;
constexpr int YES_AREA_H = 40;
// Working pictures of the message window that the fade to the scene frees.
constexpr int PIC_FREED_FIRST = 26;
constexpr int PIC_FREED_LAST = 27;

// The file of the chosen slot, read and checked before anything of the
// running game is touched.
SaveData g_loadCandidate;

}  // namespace

CLoadScreen::CLoadScreen()
    : slots(SaveSlotsLook{"patch2\\load_base.bmp", "patch2\\load_parts.bmp", &g_config.loadPage, g_loadPreviews})
{
}

CLoadScreen::~CLoadScreen() {}

bool CLoadScreen::Frame(platform::HWND window)
{
    switch (slots.state) {
    case CSaveSlots::STATE_BUILD: Build(); break;
    case CSaveSlots::STATE_FADE_IN: FadeIn(); break;
    case CSaveSlots::STATE_INPUT: Input(); break;
    case CSaveSlots::STATE_FADE_OUT: FadeOut(); break;
    case CSaveSlots::STATE_LEAVE: Leave(); break;
    case CSaveSlots::STATE_LOAD: Load(window); break;
    case CSaveSlots::STATE_BACK_GLOW: BackGlow(); break;
    case CSaveSlots::STATE_LOAD_FADE: FadeToScene(); break;
    case CSaveSlots::STATE_RESUME: Resume(); break;
    case CSaveSlots::STATE_CURSOR_GLIDE: CursorGlide(window); break;
    default: break;
    }
    return true;
}

void CLoadScreen::Build() { slots.Build(); }

void CLoadScreen::FadeIn() { slots.FadeIn(); }

void CLoadScreen::Input()
{
    if (slots.confirmOpen != 0)
        InputPanel();
    else
        InputSlots();
}

void CLoadScreen::FadeOut() { slots.FadeOut(); }

void CLoadScreen::Leave() { slots.Leave(); }

// A file that has gone or fails its checks since the page was read
// restores nothing: the panel closes and the screen stays.
void CLoadScreen::Load(platform::HWND window)
{
    const int number = slots.FileNumber(slots.chosenSlot);
    if (!ReadSaveFile(number, g_loadCandidate) || !SaveDataRestorable(g_loadCandidate)) {
        slots.RestoreInfoArea(true);
        slots.ClosePanel();
        slots.state = CSaveSlots::STATE_INPUT;
        return;
    }
    if (g_scenario != nullptr) CScenario::FreeCopy(g_scenario->speakerName);
    DeleteSeChannel(LOOP_SE_CHANNEL);
    if (g_app != nullptr) g_app->loopSeName[0] = 0;
    std::memcpy(g_saveData.Bytes(), g_loadCandidate.Bytes(), SAVE_DATA_SIZE);
    RestoreSaveData(window);
    CopyScreenToSlot(CSaveSlots::PIC_OLD);
    slots.state = CSaveSlots::STATE_LOAD_FADE;
    slots.startTime = platform::NowMs();
}

void CLoadScreen::BackGlow()
{
    if (!slots.BackGlow()) return;
    const bool fromGame = g_scenario != nullptr && g_scenario->openedFromGame != 0;
    slots.state = fromGame ? CSaveSlots::STATE_FADE_OUT : CSaveSlots::STATE_LEAVE;
}

void CLoadScreen::FadeToScene()
{
    CDib* scene = cdib[CDIB_COMPOSITE] != nullptr ? cdib[CDIB_COMPOSITE] : cdib[CSaveSlots::PIC_OLD];
    if (!RunTimedStep(slots.startTime, slots.elapsed, slots.progress, LOAD_FADE_MS, scene, cdib[CSaveSlots::PIC_OLD]))
        return;
    DeleteSlotPictures(PIC_FREED_FIRST, PIC_FREED_LAST);
    slots.state = CSaveSlots::STATE_RESUME;
}

// A story saved in the message window or the page wait goes on there;
// every other mode goes on with the script at the resume point.
void CLoadScreen::Resume()
{
    if (g_app == nullptr) return;
    const GameMode saved = g_saveData.returnMode;
    const bool atText = saved == MODE_MESSAGE || saved == MODE_PAGE_WAIT;
    g_app->mode = atText ? saved : MODE_SCRIPT;
    // The restored line is shown from now on: auto's delay and the click-wait
    // icon count from here, not from when the line was shown before the save.
    if (atText && g_scenario != nullptr) {
        const uint32_t now = platform::NowMs();
        g_scenario->pageEndTime = now;
        g_scenario->clickWaitStart = now;
        g_scenario->clickWaitFrame = 0;
    }
}

void CLoadScreen::CursorGlide(platform::HWND window) { slots.CursorGlide(window); }

void CLoadScreen::InputSlots()
{
    if (const int slot = slots.InputSlots(); slot != 0) ChooseSlot(slot);
}

void CLoadScreen::InputPanel()
{
    switch (slots.InputPanel()) {
    case CSaveSlots::BUTTON_YES: Confirm(); break;
    case CSaveSlots::BUTTON_NO: Decline(); break;
    case CSaveSlots::PANEL_CANCEL: Cancel(); break;
    default: break;
    }
}

// Only a slot with a file opens the panel.
void CLoadScreen::ChooseSlot(int slot)
{
    if (!slots.ReadPreview(slot)) {
        // A file that is there but cannot be loaded says so; an empty slot
        // does nothing.
        if (slots.IsDamaged(slot)) {
            ConsumeClicks();
            platform::ShowMessageBox(DAMAGED_BOX_TEXT, DAMAGED_BOX_CAPTION, platform::MB_OK | platform::MB_ICONERROR);
        }
        return;
    }
    PlayInterfaceSound(CSaveSlots::CLICK_SOUND);
    slots.OpenPanel(slot, true);
    if (g_config.cursorAutoMove != 0) slots.GlideToYes();
}

void CLoadScreen::Confirm()
{
    PlayInterfaceSound(CSaveSlots::CLICK_SOUND);
    const platform::RECT& yes = slots.buttonRects[CSaveSlots::BUTTON_YES - 1];
    CDib::CopyRect(cdib[CDIB_SCREEN], yes.left, yes.top, cdib[CSaveSlots::PIC_WORK], yes.left, yes.top, YES_AREA_W,
                   YES_AREA_H);
    if (g_mouse != nullptr) g_mouse->left = 0;
    slots.startTime = platform::NowMs();
    slots.state = CSaveSlots::STATE_LOAD;
}

void CLoadScreen::Decline()
{
    PlayInterfaceSound(CSaveSlots::CLICK_SOUND);
    slots.RestoreInfoArea(true);
    if (g_config.cursorAutoMove != 0) {
        if (slots.ReadPreview(slots.chosenSlot))
            slots.DrawSlotInfo(slots.Preview(slots.chosenSlot), false, cdib[CDIB_SCREEN]);
        slots.GlideToSlot(slots.chosenSlot);
    }
    ConsumeClicks();
    slots.ClosePanel();
}

void CLoadScreen::Cancel()
{
    PlayInterfaceSound(CSaveSlots::CLICK_SOUND);
    ConsumeClicks();
    slots.ClosePanel();
    slots.RestoreInfoArea(true);
    if (g_config.cursorAutoMove != 0) {
        if (slots.ReadPreview(slots.chosenSlot))
            slots.DrawSlotInfo(slots.Preview(slots.chosenSlot), false, cdib[CDIB_SCREEN]);
        slots.GlideToSlot(slots.chosenSlot);
    }
}
