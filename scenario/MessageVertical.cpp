// The vertical page: a full-screen page of vertical text drawn straight
// into the scene picture, columns from x 712 leftwards 42 pixels apart,
// each from y 12 down.  Every text starts a new column; a page-end mark
// waits for a click (MODE_PAGE_WAIT) before the text goes on.
#include "app/App.h"
#include "app/ConfigData.h"
#include "graphics/Dib.h"
#include "scenario/BacklogWriter.h"
#include "scenario/BottomWindow.h"
#include "scenario/MessageOutput.h"
#include "scenario/MessageText.h"
#include "scenario/MessageWindow.h"
#include "scenario/Scenario.h"
#include "scenario/TextWalker.h"

using namespace message;

namespace {

// Writes a message text in columns onto the scene picture, one phase per call of
// FrameMessageVertical. The output phase hands CVerticalLayout to OutputFrame, and the layout
// turns pen moves into steps down and column changes. Progress lives in the scenario's fields, and
// textX carries over from one text to the next. At a page end the mode changes to MODE_PAGE_WAIT;
// FramePageWait later sets the output phase again and leaves textIndex alone, so the text goes on
// from there.
constexpr int COLUMN_TOP = 12;
constexpr int COLUMN_STEP = 42;
constexpr int COLUMN_LIMIT = 45;
constexpr int OUTLINE = 1;
constexpr int OUTLINE_COLOUR = 0x1F1F1F;
constexpr int RUBY_COLUMN = 24;
constexpr int RUBY_DOWN = 22;

class CVerticalLayout : public CTextLayout {
public:
    int LineLimit() const override { return COLUMN_LIMIT; }
    int DrawGlyph(CScenario& s, const char* ch) override
    {
        return DrawOutlined(Scene(), s.textX, s.textY, ch, TEXT_WHITE, OUTLINE, OUTLINE_COLOUR, true);
    }
    void AdvancePen(CScenario& s, int advance) override { s.textY = static_cast<int16_t>(s.textY + advance); }
    void DrawGaiji(CScenario& s, int cell) override
    {
        s.textY = static_cast<int16_t>(s.textY + GAIJI_CELL);
        // A cut-off mark gives cell -1, and a cell past the sheet's right edge has no picture: a
        // sheet 240 wide holds cells 0 to 9. Either leaves a gap, as the pen has already moved.
        if (cell >= 0 && g_gaijiSheet && (cell + 1) * GAIJI_CELL <= g_gaijiSheet->GetWidth()) {
            CDib::AlphaRect(Scene(), s.textX - 2, s.textY - 2, g_gaijiSheet, cell * GAIJI_CELL, 0, GAIJI_CELL,
                            GAIJI_CELL);
        }
    }
    void LineBreak(CScenario& s, const char*, size_t, size_t) override { Wrap(s); }
    void Wrap(CScenario& s) override
    {
        s.textX = static_cast<int16_t>(s.textX - COLUMN_STEP);
        s.textY = COLUMN_TOP;
    }
    void RubyStart(CScenario& s) override
    {
        // The ruby fields are used crosswise, as DrawReading expects: with the pen at (712, 100),
        // rubyY becomes the x 736 and rubyX the y 122.
        s.rubyY = static_cast<int16_t>(s.textX + RUBY_COLUMN);
        s.rubyX = static_cast<int16_t>(s.textY + RUBY_DOWN);
    }
    // No offset is added here, so DrawRuby draws the reading only if the base text moved the pen
    // down at least 22 pixels. After a column change the end is usually above the start and the
    // reading is dropped.
    void RubyEnd(CScenario& s) override { s.rubyEndX = s.textY; }
    bool StopsAtPageEnd() const override { return true; }
    bool BreakEndsOutput() const override { return true; }
    bool KeepsFullLineAtEnd() const override { return true; }
};

CVerticalLayout g_verticalLayout;

void VerticalStart(CScenario& s, const char* text, size_t length)
{
    StopSkipAtUnread(s);
    if (IsSpeakerMark(text, length)) {
        TakeSpeaker(s, text, length, false);
        return;
    }
    // Makes DrawMessageOverlay take its vertical branch from now on.
    s.windowDrawn = 1;
    s.phase = PHASE_PLATE;
}

// The pen's x is kept: the text begins in the next column.
void VerticalBegin(CScenario& s)
{
    CScenario::FreeCopy(s.speakerName);
    bottom::KeepPlateName(s, nullptr);
    s.textY = COLUMN_TOP;
    s.textIndex = 0;
    s.lineUnits = 0;
    s.inRuby = 0;
    s.hoverButton = 0;
    s.prevHoverButton = 0;
    if (g_app) CommitBacklogEntry(*g_app);
    // Counts on from the previous text instead of starting at zero.
    ++s.lineCount;
    s.phase = PHASE_OUTPUT;
}

void EnterPageWait(CScenario& s)
{
    s.clickWaitStart = Now();
    s.clickWaitFrame = 0;
    // FramePageWait and DrawClickWaitIcon both act only in this phase.
    s.phase = PHASE_COMPLETE;
    delete g_clickWaitIcon;
    g_clickWaitIcon = new CDib();
    g_clickWaitIcon->LoadFile(s.hwnd, "patch2\\click_wait02.bmp");
    if (g_app) g_app->mode = MODE_PAGE_WAIT;
    // Used up here so that the click or Ctrl that hurried the text along does not also end the
    // wait.
    ConsumeLeft();
    ConsumeCtrl();
}

void VerticalOutput(CScenario& s, const char* text, size_t length)
{
    switch (OutputFrame(s, text, length, g_verticalLayout)) {
    case WalkResult::PageEnd:
        EnterPageWait(s);
        break;
    case WalkResult::Complete:
        // Moves the pen on for the next text, since VerticalBegin keeps x: a text ending in column
        // 712 leaves it at 670. The click-wait icon is placed from this new position.
        s.textX = static_cast<int16_t>(s.textX - COLUMN_STEP);
        DirtyWholeScreen();
        break;
    default:
        break;
    }
}

void VerticalAdvance(CScenario& s, AdvanceKind kind)
{
    // Must run once per text: particlesHeld is cleared, so a second run would switch the particles
    // off.
    s.particlesOn = s.particlesHeld;
    s.particlesHeld = 0;
    Advance(s, kind, false);
}

void VerticalComplete(CScenario& s)
{
    if (s.windowHidden) {
        if (TakeRestoreInput()) {
            // The page's text exists only in the scene picture, so that picture is put back before
            // the window is restored.
            CopyWhole(Scene(), g_screenCopy);
            Restore(s);
            InvalidateMainWindow(s);
        }
        return;
    }
    if (SpaceKey() || (RightClick() && g_config.rightClickHidesWindow != 0)) {
        ConsumeSpace();
        ConsumeRight();
        Hide(s, Scene(), cdib[CDIB_PAGE_SCENE]);
        InvalidateMainWindow(s);
    } else if (ClickForText(s)) {
        VerticalAdvance(s, AdvanceKind::Click);
    } else if (SkipAdvance(s)) {
        VerticalAdvance(s, AdvanceKind::Skip);
    } else if (s.autoMode) {
        AutoAdvance(s, false);
        // AutoAdvance may just go on waiting; the start phase shows that it moved on, and only
        // then are the particles given back.
        if (s.phase == PHASE_START) {
            s.particlesOn = s.particlesHeld;
            s.particlesHeld = 0;
        }
    }
}

}  // namespace

bool CScenario::FrameMessageVertical(const char* text)
{
    const size_t length = MessageLength(text);
    HandlePageWaitInput();
    prevHoverButton = hoverButton;
    // Found before the phase runs, because a click counts for the text only while the cursor is on
    // no button.
    hoverButton = static_cast<uint8_t>(HitWindowButton());
    switch (phase) {
    case PHASE_START: VerticalStart(*this, text, length); break;
    case PHASE_PLATE: VerticalBegin(*this); break;
    case PHASE_OUTPUT: VerticalOutput(*this, text, length); break;
    case PHASE_PAUSE: PauseFrame(*this); break;
    case PHASE_COMPLETE: VerticalComplete(*this); break;
    default: phase = PHASE_START; break;
    }
    return true;
}
