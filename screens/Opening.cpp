/*
 * Plays a timed picture sequence as a state machine: each Frame call runs the handler of the
 * current state once. The handlers share one clock (startTime, elapsed, progress) and the pictures
 * in the cdib slots, which MakePictures has to fill before the later states draw from them. The
 * logo and warning states both advance through ShowPage, and the last state frees pictures and
 * passes control to the title mode.
 */
#include "screens/Opening.h"

#include "app/App.h"
#include "app/ScreenSlots.h"
#include "graphics/Dib.h"
#include "platform/Time.h"
#include "screens/ScreenCommon.h"

COpening* g_opening = nullptr;

namespace {

// Picture slots of the opening (app/ScreenSlots.h).
using namespace opening_slots;

constexpr uint32_t WHITE = 0xFFFFFF;

}  // namespace

COpening::COpening()
    : extrasUnlocked(0), state(STATE_MAKE_PICTURES), phase(PHASE_FADE_IN), startTime(0), elapsed(0), progress(0)
{
    if (g_app != nullptr) g_app->dirtyRect = {0, 0, platform::CLIENT_WIDTH, platform::CLIENT_HEIGHT};
}

COpening::~COpening() {}

bool COpening::Frame(platform::HWND)
{
    switch (state) {
    case STATE_MAKE_PICTURES: MakePictures(); break;
    case STATE_LOGO: ShowLogo(); break;
    case STATE_WARNING: ShowWarning(); break;
    case STATE_TITLE_FADE: FadeInTitle(); break;
    case STATE_SETTLE: Settle(); break;
    case STATE_LEAVE: Leave(); break;
    default: break;
    }
    return true;
}

void COpening::MakePictures()
{
    extrasUnlocked = ExtrasUnlocked();
    CopyScreenToSlot(SLOT_START);
    LoadSlotPicture(SLOT_LOGO, "patch2\\logo_01.bmp");
    FillSlotPicture(SLOT_WHITE, WHITE);
    LoadSlotPicture(SLOT_WARNING, "patch2\\warning.bmp");
    LoadSlotPicture(SLOT_TITLE_BG, extrasUnlocked ? "patch2\\title_bg01.bmp" : "patch2\\title_bg.bmp");
    // Taken after the pictures are loaded, so loading time does not eat into the logo's fade-in.
    // The later phases set no start time here and go by what RunTimedStep leaves in startTime.
    startTime = platform::NowMs();
    state = STATE_LOGO;
    phase = PHASE_FADE_IN;
}

// The logo fades in from the starting screen; the opening voice plays from
// the end of the fade-in to the end of the hold, however long it is.
bool COpening::ShowPage(int pageSlot, bool withVoice)
{
    switch (phase) {
    case PHASE_FADE_IN: {
        // The logo's fade-out ends on white, so the warning starts from white without a jump.
        CDib* from = withVoice ? cdib[SLOT_START] : cdib[SLOT_WHITE];
        if (!RunTimedStep(startTime, elapsed, progress, PHASE_MS, cdib[pageSlot], from)) return false;
        if (withVoice) PlaySystemVoice(VOICE_FILE);
        phase = PHASE_HOLD;
        return false;
    }
    case PHASE_HOLD:
        if (!RunTimedStep(startTime, elapsed, progress, PHASE_MS, cdib[pageSlot], nullptr)) return false;
        if (withVoice) StopSystemVoice();
        phase = PHASE_FADE_OUT;
        return false;
    default:
        if (!RunTimedStep(startTime, elapsed, progress, PHASE_MS, cdib[SLOT_WHITE], cdib[pageSlot])) return false;
        // Both pages share phase, so it must be back at the fade-in before the next page starts. A
        // page takes three phases of 2000 ms, 6 seconds unless skipped.
        phase = PHASE_FADE_IN;
        return true;
    }
}

void COpening::ShowLogo()
{
    if (ShowPage(SLOT_LOGO, true)) state = STATE_WARNING;
}

void COpening::ShowWarning()
{
    if (ShowPage(SLOT_WARNING, false)) state = STATE_TITLE_FADE;
}

void COpening::FadeInTitle()
{
    if (RunTimedStep(startTime, elapsed, progress, TITLE_FADE_MS, cdib[SLOT_TITLE_BG], cdib[SLOT_WHITE]))
        state = STATE_SETTLE;
}

// Puts one frame between the end of the title fade and the freeing of the pictures.
void COpening::Settle() { state = STATE_LEAVE; }

// The screen picture keeps the title background; the title menu fades from
// it to the same picture.
void COpening::Leave()
{
    DeleteSlotPictures(SLOT_LOGO, SLOT_LAST);
    // A later Frame call then starts over and reloads the pictures freed above.
    state = STATE_MAKE_PICTURES;
    if (g_app != nullptr) g_app->mode = MODE_TITLE;
}
