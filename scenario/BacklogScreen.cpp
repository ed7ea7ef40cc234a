#include "scenario/BacklogScreen.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "app/App.h"
#include "app/ConfigData.h"
#include "app/Mouse.h"
#include "app/ScreenKit.h"
#include "graphics/Dib.h"
#include "graphics/GlyphFont.h"
#include "graphics/effects/Effects.h"
#include "platform/Time.h"
#include "scenario/BottomWindow.h"
#include "scenario/MessageCommands.h"
#include "scenario/MessageText.h"
#include "scenario/MessageWindow.h"
#include "scenario/Scenario.h"
#include "scenario/SoundSlots.h"
#include "scenario/WindowButtons.h"
#include "sound/Channels.h"

CBacklog* g_backlogScreen = nullptr;

namespace {

using sound_slots::PlayInterfaceSound;

// Hit rectangles (left, top, right, bottom) of the items 1 to 9.
constexpr platform::RECT HIT_RECTS[CBacklog::ITEM_COUNT] = {
    {128, 12, 160, 36},   {128, 162, 160, 186}, {128, 312, 160, 336}, {128, 462, 160, 486}, {770, 455, 789, 475},
    {770, 490, 789, 510}, {770, 399, 789, 436}, {770, 524, 789, 561}, {773, 583, 787, 597},
};
// Where the voice icons of the four shown entries go.
constexpr platform::RECT ICON_POS[CBacklog::SHOWN_ENTRIES] = {
    {128, 8, 160, 32}, {128, 158, 160, 182}, {128, 308, 160, 332}, {128, 458, 160, 482}};
// Cells of the parts sheet: the voice icon, normal and highlighted, and the
// highlights of the items 5 to 9 (drawn at their rectangles' corners).
constexpr SheetCell ICON_CELL = {19, 14, 32, 24};
constexpr SheetCell ICON_LIT_CELL = {19, 38, 32, 24};
constexpr SheetCell BUTTON_CELLS[CBacklog::ITEM_COUNT] = {
    {0, 0, 0, 0},    {0, 0, 0, 0},   {0, 0, 0, 0},    {0, 0, 0, 0},    {0, 37, 19, 20},
    {0, 57, 19, 20}, {0, 0, 19, 37}, {0, 77, 19, 37}, {19, 0, 14, 14},
};

// The clean base region under the entries, and the button column.
constexpr int BASE_W = 750;
constexpr int BASE_H = 580;
constexpr int COLUMN_X = 770;
constexpr int COLUMN_W = 30;

// Entry layout; entry k of the four shown lies 150k lower.
constexpr int ROW_STEP = 150;
constexpr int NAME_CENTRE_X = 68;
constexpr int NAME_Y = 10;
constexpr int NAME_BYTE_STEP = 12;
constexpr int CENTRED_X = 378;
constexpr int CENTRED_Y = 66;
constexpr int CENTRED_BYTE_STEP = 13;
constexpr int CENTRED_SHIFT = 8;
constexpr uint32_t CENTRED_COLOUR = 0xF000FF;
constexpr int TEXT_X = 84;
constexpr int TEXT_Y = 42;
constexpr int LINE_UNITS = 46;
constexpr int LINE_STEP = 28;
constexpr int GAIJI_SHIFT = 6;
constexpr int GAIJI_ADVANCE = 26;
constexpr int RUBY_RISE = 12;
constexpr int RUBY_DROP = 2;
constexpr int RUBY_FONT = 12;
constexpr int RUBY_BYTE_STEP = 6;
constexpr int RUBY_SHIFT = 6;
constexpr uint32_t OUTLINE_COLOUR = 0x000000;
constexpr uint32_t WHITE = 0xFFFFFF;

// A line that begins with these bytes is drawn centred, without outline.
constexpr char CENTRED_MARK[2] = {'\x81', '\xA6'};

constexpr int NORMAL_FONT = 24;

constexpr const char* SCROLL_SOUND = "se\\sys_a002.ogg";
constexpr const char* CLOSE_SOUND = "sys_a002.ogg";
constexpr const char* CANCEL_SOUND = "sys_010.ogg";

// Cast tags of voice file names (their first three letters).  Voices of the
// first tag are replayed at the lead's voice volume, all others at the
// volume of character 14.
constexpr int CAST_TAG_COUNT = 33;
constexpr const char* CAST_TAGS[CAST_TAG_COUNT] = {
    VOICE_TAG_LEAD, "hra", "hrb", "hrc", "hrd", "hre", "hrf", "hrg", "hrh", "hri", "hrj",
    "hrk",          "hrl", "hrm", "hrn", "hrp", "hrq", "hrr", "hrs", "hrt", "hru", "hrv",
    "hrw",          "hrx", "hry", "hrz", "mob", "mbf", "mbm", "nar", "sys", "etc", "ext",
};

constexpr size_t FIELD = APP_BACKLOG_ENTRY_SIZE;

// A field of the store, or null for an index outside it.
const char* Field(const char (*table)[APP_BACKLOG_ENTRY_SIZE], int32_t index)
{
    if (g_app == nullptr || index < 0 || index >= APP_BACKLOG_ENTRIES) return nullptr;
    return table[index];
}
size_t FieldLength(const char* field) { return field != nullptr ? strnlen(field, FIELD) : 0; }

// A terminated copy of a field, for the name comparisons.
struct FieldCopy {
    explicit FieldCopy(const char* field)
    {
        const size_t n = FieldLength(field);
        if (n) std::memcpy(text, field, n);
        text[n] = 0;
    }
    char text[FIELD + 1];
};

const char* TextOf(int32_t index) { return g_app ? Field(g_app->backlogText, index) : nullptr; }
const char* SpeakerOf(int32_t index) { return g_app ? Field(g_app->backlogSpeaker, index) : nullptr; }
const char* VoiceOf(int32_t index) { return g_app ? Field(g_app->backlogVoice, index) : nullptr; }
bool HasVoice(int32_t index) { return FieldLength(VoiceOf(index)) != 0; }

// The committed count as the screen takes it: never outside the store, so
// that no shown index leaves it and no sum overflows.
int32_t StoreCount()
{
    if (g_app == nullptr) return 0;
    return std::clamp<int32_t>(g_app->backlogCount, 0, APP_BACKLOG_ENTRIES);
}

CDib* Slot(int slot) { return cdib[slot]; }

void SetFont(int height, int vertical)
{
    if (g_font != nullptr) g_font->CreateFont(height, vertical);
}

bool IsIcon(uint8_t item) { return item >= CBacklog::ITEM_ICON_FIRST && item <= CBacklog::ITEM_ICON_LAST; }
bool IsScrollButton(uint8_t item) { return item >= CBacklog::ITEM_LINE_UP && item <= CBacklog::ITEM_PAGE_DOWN; }

void ClearCtrl()
{
    if (g_mouse != nullptr) g_mouse->ctrl = 0;
}

}  // namespace

CBacklog::CBacklog()
    : topEntry(0), maxTop(0), lastEntry(0), lastEntryWheel(0), scanOnly(0), state(STATE_OPEN), hwnd(nullptr),
      hoverItem(ITEM_NONE), lastHover(ITEM_NONE), startTime(0), textColor(WHITE), rubyX(0), rubyEndX(0), rubyY(0),
      inRuby(0)
{
    std::memcpy(hitRects, HIT_RECTS, sizeof hitRects);
    std::memcpy(iconPos, ICON_POS, sizeof iconPos);
}

CBacklog::~CBacklog() {}

bool CBacklog::Frame(platform::HWND window)
{
    hwnd = window;
    switch (state) {
    case STATE_OPEN: Open(); break;
    case STATE_FADE_IN: FadeIn(); break;
    case STATE_INTERACT: Interact(); break;
    case STATE_FADE_OUT: FadeOut(); break;
    case STATE_CLOSE: Close(); break;
    default: break;
    }
    return true;
}

// ---- states ----

// The scene with the base picture laid over it by its alpha becomes the
// clean base; the newest four entries but the line on screen go onto a
// copy of it.
void CBacklog::Open()
{
    message::DirtyWholeScreen();
    CDib* composed = NewSlotPicture(SLOT_COMPOSED);
    composed->FillRect(0, 0, SCREEN_W, SCREEN_H, 0);
    if (cdib[CDIB_SCENE] != nullptr) CDib::CopyRect(composed, 0, 0, cdib[CDIB_SCENE], 0, 0, SCREEN_W, SCREEN_H);
    const CDib* base = LoadSlotPicture(SLOT_BASE, BASE_PICTURE);
    CDib::AlphaRect(composed, 0, 0, base, 0, 0, base->GetWidth(), base->GetHeight());
    CDib::CopyRect(NewSlotPicture(SLOT_CLEAN), 0, 0, composed, 0, 0, SCREEN_W, SCREEN_H);
    LoadSlotPicture(SLOT_PARTS, PARTS_PICTURE);

    const int32_t count = StoreCount();
    lastEntry = count - 1;
    lastEntryWheel = count - 1;
    SetFont(NORMAL_FONT, 0);
    maxTop = count - 5;
    topEntry = std::max(count - 5, 0);
    DrawEntries(composed, topEntry);
    DrawVoiceIcons(hwnd, composed, topEntry);
    startTime = platform::NowMs();
    state = STATE_FADE_IN;
}

// The interlaced fade accumulates on the screen from frame to frame, so a
// late last frame would leave it unfinished: its end shows the composed
// picture whole.
void CBacklog::FadeIn()
{
    CDib* composed = Slot(SLOT_COMPOSED);
    if (StepCutShort(0)) {
        ClearCtrl();
        ShowWhole(composed);
        state = STATE_INTERACT;
        return;
    }
    const uint16_t level = StepProgress(platform::NowMs() - startTime, FADE_IN_MS);
    if (level < 255) {
        RunEffect(EFFECT_INTERLACE_FADE, Screen(), composed, g_screenCopy, 0, 0, 0, 0, SCREEN_W, SCREEN_H, level, 0);
        return;
    }
    ShowWhole(composed);
    state = STATE_INTERACT;
}

void CBacklog::Interact()
{
    if (ShowHover()) return;
    if (g_mouse != nullptr && g_mouse->left != 0) {
        g_mouse->left = 0;
        Act(hoverItem);
    }
    if (g_mouse == nullptr) return;
    g_mouse->left = 0;
    if (g_mouse->right == 0) return;
    PlayInterfaceSound(CANCEL_SOUND);
    StopSystemVoice();
    CopyScreenToSlot(SLOT_COMPOSED);
    g_mouse->right = 0;
    state = STATE_FADE_OUT;
    startTime = platform::NowMs();
}

void CBacklog::FadeOut()
{
    if (StepCutShort(0)) {
        ClearCtrl();
        ShowWhole(g_screenCopy);
        state = STATE_CLOSE;
        return;
    }
    const uint16_t level = StepProgress(platform::NowMs() - startTime, FADE_OUT_MS);
    if (level < 255) {
        RunEffect(EFFECT_CROSSFADE, Screen(), g_screenCopy, Slot(SLOT_COMPOSED), 0, 0, 0, 0, SCREEN_W, SCREEN_H, level,
                  0);
        return;
    }
    ShowWhole(g_screenCopy);
    state = STATE_CLOSE;
}

// The font goes back to the window type's, the screen's pictures go, and
// the story takes over again.
void CBacklog::Close()
{
    state = STATE_OPEN;
    bottom::SelectFont(g_scenario != nullptr ? g_scenario->windowType : uint8_t{WINDOW_BOTTOM});
    DeleteSlotPictures(SLOT_COMPOSED, SLOT_LAST_FREED);
    if (g_app != nullptr) g_app->mode = g_app->returnMode;
}

// ---- interaction ----

// A new voice icon under the cursor redraws the page with that icon lit
// and ends the frame.  Otherwise the previous item goes back to normal and
// the new one lights up (the scroll buttons only while there is something
// to scroll).
bool CBacklog::ShowHover()
{
    lastHover = hoverItem;
    hoverItem = static_cast<uint8_t>(HitTestCursor(hitRects, ITEM_COUNT));
    if (hoverItem == lastHover) return false;
    if (IsIcon(hoverItem)) {
        RedrawPage();
        const int k = hoverItem - ITEM_ICON_FIRST;
        if (HasVoice(topEntry + k)) DrawItemHighlight(Screen(), Slot(SLOT_PARTS), iconPos[k], ICON_LIT_CELL);
        lastHover = ITEM_NONE;
        return true;
    }
    Unhighlight(lastHover);
    Highlight(hoverItem);
    return false;
}

void CBacklog::Highlight(uint8_t item)
{
    if (IsScrollButton(item) && lastEntry >= 4) {
        DrawItemHighlight(Screen(), Slot(SLOT_PARTS), hitRects[item - 1], BUTTON_CELLS[item - 1]);
        DrawVoiceIcons(hwnd, Screen(), topEntry);
    } else if (item == ITEM_CLOSE) {
        DrawItemHighlight(Screen(), Slot(SLOT_PARTS), hitRects[item - 1], BUTTON_CELLS[item - 1]);
    }
}

void CBacklog::Unhighlight(uint8_t item)
{
    if (IsIcon(item)) {
        RedrawPage();
    } else if (item != ITEM_NONE && Screen() != nullptr && Slot(SLOT_CLEAN) != nullptr) {
        CDib::CopyRect(Screen(), COLUMN_X, 0, Slot(SLOT_CLEAN), COLUMN_X, 0, COLUMN_W, SCREEN_H);
    }
}

void CBacklog::Act(uint8_t item)
{
    if (IsIcon(item)) {
        ReplayVoice(topEntry + item - ITEM_ICON_FIRST);
        return;
    }
    if (IsScrollButton(item)) {
        if (lastEntry < 4) return;
        switch (item) {
        case ITEM_LINE_UP: Scroll(-1, topEntry > 0); break;
        case ITEM_LINE_DOWN: Scroll(1, topEntry < maxTop); break;
        case ITEM_PAGE_UP: Scroll(-4, topEntry > 0); break;
        default: Scroll(4, topEntry < maxTop); break;
        }
        return;
    }
    if (item == ITEM_CLOSE) {
        PlayInterfaceSound(CLOSE_SOUND);
        state = STATE_FADE_OUT;
        startTime = platform::NowMs();
    }
}

// The sound plays only when there is room to move; the page is redrawn and
// the hover forgotten either way, so the next frame lights the button again.
void CBacklog::Scroll(int32_t delta, bool sound)
{
    if (sound) PlayInterfaceSound(SCROLL_SOUND);
    topEntry = delta < 0 ? std::max(topEntry + delta, 0) : std::min(topEntry + delta, maxTop);
    RedrawEntries();
    hoverItem = ITEM_NONE;
}

// The wheel moves one entry without a sound.  The hover is left on the
// first icon and the last one forgotten, so that the next frame's hover
// change draws whatever the cursor is over on the new page.
void CBacklog::Wheel(bool up)
{
    if (state != STATE_INTERACT || lastEntryWheel <= WHEEL_MIN_LAST_ENTRY) return;
    topEntry = up ? std::max(topEntry - 1, 0) : std::min(topEntry + 1, maxTop);
    RedrawPage();
    hoverItem = ITEM_ICON_FIRST;
    lastHover = ITEM_NONE;
}

// The voice of the entry plays once on voice channel 0, unless voices are
// off; its text is then walked without drawing, so that a size command in
// it takes effect as it did when the line was shown.
void CBacklog::ReplayVoice(int32_t index)
{
    const char* voice = VoiceOf(index);
    const size_t length = FieldLength(voice);
    if (length == 0 || g_config.voiceOff != 0) return;
    const FieldCopy name(voice);
    const int volume =
        EqualsIgnoreCaseN(name.text, CAST_TAGS[0], VOICE_TAG_LETTERS) ? VOICE_VOLUME_LEAD : VOICE_VOLUME_OTHERS;
    message::StopVoice(0);
    CVoice* channel = new CVoice();
    channel->Load(std::string_view(voice, length));
    channel->SetVoiceVolume(g_config.VoiceVolume(volume));
    channel->Play(false);
    g_voice[0] = channel;

    const char* text = TextOf(index);
    scanOnly = 1;
    LayOutText(nullptr, text, FieldLength(text), 0);
    scanOnly = 0;
}

void CBacklog::RedrawPage()
{
    DrawBase(Screen(), topEntry);
    DrawEntries(Screen(), topEntry);
    DrawVoiceIcons(hwnd, Screen(), topEntry);
}

void CBacklog::RedrawEntries()
{
    DrawBase(Screen(), topEntry);
    DrawEntries(Screen(), topEntry);
}

// ---- drawing ----

void CBacklog::DrawBase(CDib* dst, int)
{
    if (dst == nullptr || Slot(SLOT_CLEAN) == nullptr) return;
    CDib::CopyRect(dst, 0, 0, Slot(SLOT_CLEAN), 0, 0, BASE_W, BASE_H);
}

void CBacklog::DrawEntries(CDib* dst, int first)
{
    for (int k = 0; k < SHOWN_ENTRIES; ++k) DrawEntry(dst, static_cast<int32_t>(first) + k, k);
}

void CBacklog::DrawVoiceIcons(platform::HWND, CDib* dst, int first)
{
    for (int k = 0; k < SHOWN_ENTRIES; ++k) {
        if (HasVoice(static_cast<int32_t>(first) + k)) DrawItemHighlight(dst, Slot(SLOT_PARTS), iconPos[k], ICON_CELL);
    }
}

// Speaker first (its name on the left, and the colour of the text), then
// the text, centred when it begins with the centring mark.
void CBacklog::DrawEntry(CDib* dst, int32_t index, int row)
{
    const char* speaker = SpeakerOf(index);
    const size_t speakerLength = FieldLength(speaker);
    if (speakerLength != 0) DrawSpeaker(dst, speaker, speakerLength, row);
    const char* text = TextOf(index);
    const size_t length = FieldLength(text);
    if (length >= 2 && text[0] == CENTRED_MARK[0] && text[1] == CENTRED_MARK[1]) {
        DrawCentred(dst, text, length, row);
    } else if (length != 0) {
        LayOutText(dst, text, length, row);
    }
    textColor = WHITE;
}

// The lead's lines are told by their colour alone: his name is not drawn.
void CBacklog::DrawSpeaker(CDib* dst, const char* name, size_t length, int row)
{
    const FieldCopy copy(name);
    textColor = bottom::SpeakerColour(copy.text, WHITE);
    if (g_mouse != nullptr) g_mouse->left = 0;
    if (textColor == TEXT_COLOR_HERO || !Drawing(dst)) return;
    int x = NAME_CENTRE_X - ((static_cast<int>(length) - 2) / 2) * NAME_BYTE_STEP;
    const int y = ROW_STEP * row + NAME_Y;
    for (size_t p = 0; p < length;) {
        const int bytes = CharBytes(name + p, length - p);
        if (bytes == 0) break;
        if (bytes == 2) x += DrawOutlinedChar(dst, x, y, name + p, textColor);
        p += static_cast<size_t>(bytes);
    }
}

void CBacklog::DrawCentred(CDib* dst, const char* text, size_t length, int row)
{
    if (!Drawing(dst) || g_font == nullptr) return;
    int x = CENTRED_X - ((static_cast<int>(length) - 2) / 2) * CENTRED_BYTE_STEP;
    const int y = ROW_STEP * row + CENTRED_Y;
    for (size_t p = 0; p < length;) {
        const int bytes = CharBytes(text + p, length - p);
        if (bytes == 0) break;
        if (bytes == 2) x += g_font->DrawChar(dst, x - CENTRED_SHIFT, y, text + p, CENTRED_COLOUR);
        p += static_cast<size_t>(bytes);
    }
}

// 46 half-width units to a line, lines 28 pixels apart.  After a two-byte
// character come, in this order, its extra glyph, a line break, and the
// wrap of a full line, which keeps a character that may not begin a line
// at the end of this one.
void CBacklog::LayOutText(CDib* dst, const char* text, size_t length, int row)
{
    if (text == nullptr) return;
    int x = TEXT_X;
    int y = ROW_STEP * row + TEXT_Y;
    int units = 0;
    inRuby = 0;
    auto newLine = [&] {
        x = TEXT_X;
        y += LINE_STEP;
        units = 0;
    };
    for (size_t p = 0; p < length;) {
        const char* at = text + p;
        const size_t left = length - p;
        if (*at == TEXT_COMMAND) {
            p = SkipCommand(text, p, length);
            continue;
        }
        if (*at == TEXT_RUBY) {
            if (inRuby == 0) {
                rubyX = static_cast<int16_t>(x);
                rubyY = static_cast<int16_t>(y - RUBY_RISE);
                inRuby = 1;
                ++p;
            } else {
                rubyEndX = static_cast<int16_t>(x);
                p = DrawReading(dst, text, p, length);
                inRuby = 0;
            }
            continue;
        }
        const int bytes = CharBytes(at, left);
        if (bytes == 0) break;  // a lead byte without its trail byte
        if (bytes == 1) {
            x += DrawOutlinedChar(dst, x, y, at, textColor);
            ++p;
            ++units;
            continue;
        }
        if (IsDownArrowMark(at, left)) {
            p += 2;
            continue;
        }
        x += DrawOutlinedChar(dst, x, y, at, textColor);
        p += 2;
        units += 2;
        const int cell = GaijiCell(text + p, length - p);
        if (cell >= 0) {
            const CDib* sheet = g_gaijiSheet;
            if (Drawing(dst) && sheet != nullptr && (cell + 1) * GAIJI_CELL <= sheet->GetWidth())
                CDib::AlphaRect(dst, x - GAIJI_SHIFT, y, sheet, cell * GAIJI_CELL, 0, GAIJI_CELL, GAIJI_CELL);
            x += GAIJI_ADVANCE;
            units += GAIJI_MARK_BYTES;
            p += GAIJI_MARK_BYTES;
        }
        if (IsLineBreakMark(text + p, length - p)) {
            p += 2;
            newLine();
        }
        if (units >= LINE_UNITS) {
            if (IsLineStartForbidden(text + p, length - p)) {
                DrawOutlinedChar(dst, x, y, text + p, textColor);
                p += 2;
            }
            newLine();
        }
    }
}

// Only the size command acts here (#sN#: the font becomes N pixels high for
// the rest of the drawing); the sound, face, move and voice commands are
// passed over to their closing '#', any other letter with the '#'.
size_t CBacklog::SkipCommand(const char* text, size_t p, size_t length)
{
    if (p + 1 >= length) return length;
    const char letter = text[p + 1];
    if (std::strchr("sfbvp", letter) == nullptr || letter == 0) return p + 2;
    const void* close = std::memchr(text + p + 2, TEXT_COMMAND, length - p - 2);
    if (close == nullptr) return length;
    const size_t end = static_cast<size_t>(static_cast<const char*>(close) - text);
    if (letter == 's' && end > p + 2) {
        int height = 0;
        bool digits = true;
        for (size_t i = p + 2; i < end && digits; ++i) {
            digits = text[i] >= '0' && text[i] <= '9';
            if (digits) height = std::min(height * 10 + (text[i] - '0'), TEXT_FONT_MAX + 1);
        }
        if (digits && height >= TEXT_FONT_MIN && height <= TEXT_FONT_MAX) SetFont(height, 0);
    }
    return end + 1;
}

// The reading goes small and black over the middle of its base, each
// character twice; the font is the normal one afterwards.
size_t CBacklog::DrawReading(CDib* dst, const char* text, size_t p, size_t length)
{
    const size_t from = p + 1;
    const void* close = from < length ? std::memchr(text + from, TEXT_RUBY_END, length - from) : nullptr;
    const size_t end = close ? static_cast<size_t>(static_cast<const char*>(close) - text) : length;
    if (!Drawing(dst) || g_font == nullptr) return close ? end + 1 : length;
    const int bytes = static_cast<int>(end - from);
    SetFont(RUBY_FONT, 0);
    int x = rubyX + (rubyEndX - rubyX) / 2 - (bytes / 2) * RUBY_BYTE_STEP - RUBY_SHIFT;
    const int y = rubyY + RUBY_DROP;
    for (size_t i = from; i < end;) {
        const int n = CharBytes(text + i, end - i);
        if (n == 0) break;
        g_font->DrawChar(dst, x, y, text + i, OUTLINE_COLOUR);
        x += g_font->DrawChar(dst, x, y, text + i, OUTLINE_COLOUR);
        i += static_cast<size_t>(n);
    }
    SetFont(NORMAL_FONT, 0);
    return close ? end + 1 : length;
}

int CBacklog::DrawOutlinedChar(CDib* dst, int x, int y, const char* ch, uint32_t colour)
{
    if (!Drawing(dst) || g_font == nullptr) return 0;
    static constexpr int DIAGONALS[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (const auto& d : DIAGONALS) g_font->DrawChar(dst, x + d[0], y + d[1], ch, OUTLINE_COLOUR);
    return g_font->DrawChar(dst, x, y, ch, static_cast<int>(colour));
}
