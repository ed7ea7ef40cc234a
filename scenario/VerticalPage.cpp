// The full-screen vertical page: a new page, the page drawn again from the
// back-log after the scene was restored, and the page's fade-out.
//
// While the vertical layout is in use the snapshot holds the scene alone
// and the scene picture the scene with the empty page window, onto which
// the message window writes its columns.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "app/App.h"
#include "graphics/Dib.h"
#include "graphics/effects/Effects.h"
#include "scenario/BottomWindow.h"
#include "scenario/MessageText.h"
#include "scenario/MessageWindow.h"
#include "scenario/Scenario.h"
#include "scenario/ScriptReader.h"
#include "scenario/TextWalker.h"
#include "scenario/TimedModes.h"
#include "scenario/WindowButtons.h"

using namespace message;

namespace {

constexpr int16_t FIRST_COLUMN = bottom::PAGE_FIRST_COLUMN;
constexpr int16_t COLUMN_TOP = 12;
constexpr int COLUMN_STEP = 42;
constexpr int COLUMN_LIMIT = 45;  // one more unit starts the next column
constexpr int OUTLINE = 1;
constexpr int OUTLINE_COLOUR = 0x1F1F1F;
constexpr int GAIJI_DX = -2;
constexpr int GAIJI_DY = 22;
constexpr int RUBY_DOWN = 2;
constexpr int RUBY_COLUMN = 43;
constexpr int64_t LEVEL_DONE = 255;

// The lit cells of skip and auto lie in the strip's second column.
constexpr int LIT_CELL_X = 26;
constexpr int LIT_CELL_W = 25;
constexpr int LIT_DX = -2;
constexpr int LIT_DY = -1;

constexpr uint8_t FADE_START = 0;
constexpr uint8_t FADE_RUN = 1;
constexpr uint8_t FADE_END = 2;

CDib* Composite() { return cdib[CDIB_COMPOSITE]; }

// The empty window over a picture at the window level.
void BlendWindow(CDib* dst)
{
    if (dst == nullptr || g_windowImage == nullptr) return;
    CDib::AlphaBlendRect(dst, 0, 0, g_windowImage, 0, 0, g_windowImage->GetWidth(), g_windowImage->GetHeight(),
                         WindowLevel());
}

void DrawLit(CDib* dst, uint8_t button)
{
    const ButtonCell& cell = g_buttonCellsVertical[button - 1];
    const ButtonPos& pos = g_buttonPosVertical[button - 1];
    CDib::AlphaRect(dst, pos.x + LIT_DX, pos.y + LIT_DY, g_windowButtons, LIT_CELL_X, cell.y, LIT_CELL_W, cell.h);
}

// Skip and auto mode show as lit buttons on the page's strip.
void DrawLitButtons(const CScenario& s, CDib* dst)
{
    if (dst == nullptr || g_windowButtons == nullptr) return;
    if (s.skipMode == 1) DrawLit(dst, BUTTON_SKIP);
    if (s.autoMode == 1) DrawLit(dst, BUTTON_AUTO);
}

// dst := src; a missing scene picture is made.
void CopyInto(int slot, const CDib* src)
{
    if (cdib[slot] == nullptr) {
        cdib[slot] = NewScreenSizedCopy(src);
    } else {
        CopyWhole(cdib[slot], src);
    }
}

// The page's columns as the redraw lays them out onto the composite
// picture: bold white characters with a dark one-pixel outline, down from
// y 12 and leftward 42 pixels a column.
class CPageRedrawLayout : public CTextLayout {
public:
    int LineLimit() const override { return COLUMN_LIMIT; }
    int DrawGlyph(CScenario& s, const char* ch) override
    {
        if (Composite() == nullptr) return 0;
        return DrawOutlined(Composite(), s.textX, s.textY, ch, TEXT_WHITE, OUTLINE, OUTLINE_COLOUR, true);
    }
    void AdvancePen(CScenario& s, int advance) override { s.textY = static_cast<int16_t>(s.textY + advance); }
    void DrawGaiji(CScenario& s, int cell) override
    {
        const CDib* sheet = g_gaijiSheet;
        if (cell >= 0 && sheet != nullptr && Composite() != nullptr && (cell + 1) * GAIJI_CELL <= sheet->GetWidth())
            CDib::AlphaRect(Composite(), s.textX + GAIJI_DX, s.textY + GAIJI_DY, sheet, cell * GAIJI_CELL, 0,
                            GAIJI_CELL, GAIJI_CELL);
        s.textY = static_cast<int16_t>(s.textY + GAIJI_CELL);
    }
    void LineBreak(CScenario& s, const char*, size_t, size_t) override { Wrap(s); }
    void Wrap(CScenario& s) override
    {
        s.textX = static_cast<int16_t>(s.textX - COLUMN_STEP);
        s.textY = COLUMN_TOP;
    }
    void RubyStart(CScenario& s) override
    {
        s.rubyX = static_cast<int16_t>(s.textY + RUBY_DOWN);
        s.rubyY = static_cast<int16_t>(s.textX + RUBY_COLUMN);
    }
    void RubyEnd(CScenario& s) override { s.rubyEndX = s.textY; }
    // The page-end mark is passed over without drawing.
    bool StopsAtPageEnd() const override { return true; }
};

// One back-log entry as a block of columns from the pen; the in-text
// commands run again where they stand.  The walk keeps its place in a byte,
// so at most 255 bytes of the entry are read, and no more than `limit`.
void RedrawEntry(CScenario& s, const char* field, size_t limit)
{
    static CPageRedrawLayout layout;
    const size_t length = strnlen(field, std::min<size_t>({APP_BACKLOG_ENTRY_SIZE, 255, limit}));
    s.textY = COLUMN_TOP;
    s.textIndex = 0;
    s.lineUnits = 0;
    s.inRuby = 0;
    for (;;) {
        const WalkResult result = WalkToStop(s, field, length, layout);
        if (result == WalkResult::Complete) break;
        // A voice command queues its voice as the text shows it; the page
        // has no output to hold up, so the walk goes on.
        if (result == WalkResult::VoiceQueued) s.voiceQueued = 0;
    }
    s.textX = static_cast<int16_t>(s.textX - COLUMN_STEP);
}

}  // namespace

void message::RedrawPageColumns(CScenario& s, size_t lastLimit)
{
    s.textX = FIRST_COLUMN;
    if (g_app == nullptr) return;
    for (int i = 0; i < s.lineCount; ++i) {
        const int64_t index = int64_t{g_app->backlogCount} - s.lineCount + i;
        if (index < 0 || index >= APP_BACKLOG_ENTRIES) continue;
        RedrawEntry(s, g_app->backlogText[index], i + 1 == s.lineCount ? lastLimit : SIZE_MAX);
    }
}

// The page goes back to the scene with the empty window; the pen to the
// first column.
uint8_t* CScenario::OpPageClear(uint8_t* ins)
{
    textX = FIRST_COLUMN;
    lineCount = 0;
    CopyInto(CDIB_SCENE, g_sceneSnapshot);
    BlendWindow(Scene());
    DrawLitButtons(*this, Scene());
    CopyWhole(Screen(), Scene());
    DirtyWholeScreen();
    timed::SetMode(MODE_SCRIPT);
    return script::Next(ins);
}

// The composite picture (a restored scene) keeps the scene under the page
// in slot 66 and the snapshot; then the page's lines, the newest lineCount
// entries of the back-log, are written onto it again.  The next transition
// brings it to the screen.
uint8_t* CScenario::OpPageRedraw(uint8_t* ins)
{
    delete cdib[CDIB_PAGE_SCENE];
    cdib[CDIB_PAGE_SCENE] = NewScreenSizedCopy(Composite());
    delete g_sceneSnapshot;
    g_sceneSnapshot = NewScreenSizedCopy(Composite());
    BlendWindow(Composite());
    message::RedrawPageColumns(*this, SIZE_MAX);
    DrawLitButtons(*this, Composite());
    DrawLitButtons(*this, Scene());
    timed::SetMode(MODE_SCRIPT);
    return script::Next(ins);
}

// The page window fades off the scene over effectParam milliseconds; Ctrl,
// the skip-effects setting and skip mode show the bare scene at once.
bool CScenario::FramePageFade()
{
    switch (phase) {
    case FADE_START: {
        windowDrawn = 0;
        CopyInto(CDIB_SCENE, g_sceneSnapshot);
        CDib* composite = NewScreenSizedCopy(g_sceneSnapshot);
        BlendWindow(composite);
        delete cdib[CDIB_COMPOSITE];
        cdib[CDIB_COMPOSITE] = composite;
        phaseStart = Now();
        DirtyWholeScreen();
        phase = FADE_RUN;
        break;
    }
    case FADE_RUN: {
        const int64_t level = std::min(timed::Progress(phaseStart, effectParam, LEVEL_DONE), LEVEL_DONE);
        fadeLevel = static_cast<int16_t>(level);
        if (level < LEVEL_DONE && !CtrlHeld() && skipEffects == 0 && skipMode == 0) {
            RunEffect(EFFECT_CROSSFADE, Screen(), Scene(), Composite(), 0, 0, 0, 0, SCREEN_W, SCREEN_H,
                      static_cast<int>(level), 0);
            break;
        }
        CopyWhole(Screen(), Scene());
        fadeLevel = static_cast<int16_t>(LEVEL_DONE);
        phase = FADE_END;
        break;
    }
    case FADE_END:
        delete cdib[CDIB_COMPOSITE];
        cdib[CDIB_COMPOSITE] = nullptr;
        phase = FADE_START;
        timed::SetMode(MODE_SCRIPT);
        break;
    default:
        phase = FADE_START;
        break;
    }
    return true;
}
