// The in-text command interpreter and the ruby reading.
#include "scenario/BottomWindow.h"
#include "scenario/MessageCommands.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string_view>
#include <vector>

#include "app/App.h"
#include "app/ConfigData.h"
#include "graphics/Dib.h"
#include "graphics/GlyphFont.h"
#include "platform/MessageBox.h"
#include "scenario/MessageText.h"
#include "scenario/MessageWindow.h"
#include "scenario/Scenario.h"
#include "scenario/SoundSlots.h"
#include "sound/Channels.h"

using namespace message;

// Runs the '#' commands inside message texts and draws the small readings of ruby groups.
// RunTextCommand copies the command into a local buffer, cuts out its arguments and passes them to
// one handler, which parses them with ArgReader before it changes pictures, sounds or records.
// DrawRuby centres a reading over the span that the layout left in rubyX, rubyEndX and rubyY. Both
// return the text index where the walk goes on, even when nothing was run or drawn.
FaceCellSource g_faceCellSource = nullptr;

namespace {

constexpr size_t WORK_BUFFER = 256;
constexpr int NUMBER_LIMIT = 1000000;  // numbers saturate here
constexpr int RUBY_FONT = 12;
constexpr int RUBY_OUTLINE = 0x1F1F1F;

// A reader over the arguments of one command.
struct ArgReader {
    // Views RunTextCommand's local buffer, so it must not be kept after the command returns.
    std::string_view text;
    size_t at = 0;

    bool Take(char c)
    {
        if (at < text.size() && text[at] == c) {
            ++at;
            return true;
        }
        return false;
    }
    // Reads an optional minus and digits, stopping at the first other byte. Without a digit it
    // returns false, though *out is still set and a minus stays consumed.
    bool Number(int* out)
    {
        const bool negative = Take('-');
        size_t digits = 0;
        int64_t value = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            // Capping at every digit keeps long numbers from overflowing while their digits are
            // still consumed: 12345678 ends as 1000000, which the callers' range checks then
            // refuse.
            value = std::min<int64_t>(value * 10 + (text[at] - '0'), NUMBER_LIMIT);
            ++at;
            ++digits;
        }
        *out = static_cast<int>(negative ? -value : value);
        return digits > 0;
    }
    // open number close, such as (3) or [12].
    bool Enclosed(char open, char close, int* out) { return Take(open) && Number(out) && Take(close); }
    std::string_view Rest() const { return text.substr(std::min(at, text.size())); }
    bool AtEnd() const { return at >= text.size(); }
};

// The slot is stopped before its pointer is overwritten; from then on the new object is reached
// through g_se.
void ReplaceSe(int slot, const char* file)
{
    StopSe(slot);
    CSe* se = new CSe();
    se->Load(file);
    se->SetSeVolume(g_config.seVolume);
    se->Play(false);
    g_se[slot] = se;
}

void RunSoundEffect(CScenario& s, ArgReader args)
{
    int channel = 0;
    if (!args.Enclosed('(', ')', &channel) || channel < 0 || channel > TEXT_SE_CHANNEL_MAX) return;
    const std::string_view name = args.Rest();
    char file[SCN_TEXT_BUFFER];
    SoundFileName(file, sizeof file, name.data(), name.size());
    // Channel 2's name is recorded before the skip and sound-off tests, so the record is right
    // even when nothing is played.
    if (channel == 2 && g_app) CopyTextBounded(g_app->loopSeName, sizeof g_app->loopSeName, file, sizeof file);
    if (CtrlSkipping(s) || g_config.seOff != 0) return;
    ReplaceSe(sound_slots::ScriptSeSlot(channel), file);
}

// The slot's face cell, from the face-sheet cell (frame mod 5, frame / 5).
void DrawFaceCell(CScenario& s, int slot, int frame)
{
    const FaceCellRect cell = g_faceCellSource ? g_faceCellSource(slot) : FaceCellRect{};
    const CDib* body = g_charaBody[slot];
    // charaX is the body's centre: at 400 with a body 300 wide the left edge is 250, and a cell
    // offset of 60 gives x 310.
    const int x0 = (g_app ? g_app->charaX[slot] : 0) - (body ? body->GetWidth() / 2 : 0);
    const int x = x0 + cell.x;
    CDib* backup = cdib[CDIB_BACKUP];
    // Both pictures are changed because the overlay copies the scene over the screen; a face drawn
    // only on the screen would be lost there.
    for (CDib* dst : {Screen(), Scene()}) {
        if (dst == nullptr) continue;
        // The cell is reset from the backup first, so the old face does not show through the
        // blended new one.
        if (backup) CDib::CopyRect(dst, x, cell.y, backup, x, cell.y, cell.w, cell.h);
        // The sheet is five frames wide: frame 7 is column 2, row 1.
        if (g_charaFace[slot])
            CDib::AlphaRect(dst, x, cell.y, g_charaFace[slot], cell.w * (frame % 5), cell.h * (frame / 5), cell.w,
                            cell.h);
    }
    if (g_charaFace[slot] == nullptr) platform::ShowMessageBox("Not FaceFrame", "Error:SetScrCharSet", platform::MB_OK);
    DirtyWholeScreen();
    InvalidateMainWindow(s);
}

void RunFace(CScenario& s, ArgReader args)
{
    int slot = 0, frame = 0;
    if (!args.Enclosed('(', ')', &slot) || !args.Enclosed('[', ']', &frame)) return;
    // The frame limit matches the uint8_t record below, so the cast loses nothing.
    if (slot < 0 || slot >= SCN_CHARA_SLOTS || frame < 0 || frame > 255) return;
    if (g_app) g_app->charaFace[slot] = static_cast<uint8_t>(frame);
    DrawFaceCell(s, slot, frame);
}

struct Placement {
    int slot, face, x;
};

// Groups (slot)[face]x separated by ':'; false when one is malformed or out
// of range.
bool ReadPlacements(ArgReader args, std::vector<Placement>* out)
{
    // "(0)[3]200:(1)[0]600" yields two groups. Empty arguments yield none and still succeed, which
    // makes RunMove clear all characters.
    while (!args.AtEnd()) {
        Placement p{};
        if (!args.Enclosed('(', ')', &p.slot) || !args.Enclosed('[', ']', &p.face) || !args.Number(&p.x)) return false;
        if (p.slot < 0 || p.slot >= SCN_CHARA_SLOTS || p.face < 0 || p.face > 255) return false;
        // Checked here because RunMove narrows x to int16_t.
        if (p.x < INT16_MIN || p.x > INT16_MAX) return false;
        out->push_back(p);
        if (!args.Take(':') && !args.AtEnd()) return false;
    }
    return true;
}

void RunMove(CScenario& s, ArgReader args)
{
    std::vector<Placement> groups;
    // The whole list is parsed before anything is drawn, so one bad group leaves pictures and
    // records untouched.
    if (!ReadPlacements(args, &groups)) return;
    CDib* backup = cdib[CDIB_BACKUP];
    if (backup == nullptr) {
        platform::ShowMessageBox("Not BackUp", "error", platform::MB_OK);
        return;
    }
    CopyWhole(Screen(), backup);
    CopyWhole(Scene(), backup);
    // The characters the move leaves out are gone from the scene, so their
    // records read as hidden too (a save taken now brings back only the
    // named ones); their pictures and places stay for a later move.
    if (g_app) std::fill(std::begin(g_app->charaVisible), std::end(g_app->charaVisible), 0);
    // Groups are drawn in text order, so later characters cover earlier ones, and a slot named
    // twice keeps its last record.
    for (const Placement& p : groups) {
        if (g_app) {
            g_app->charaX[p.slot] = static_cast<int16_t>(p.x);
            // The move draws at the top edge; a restored game draws there too.
            g_app->charaY[p.slot] = 0;
            g_app->charaVisible[p.slot] = 1;
            g_app->charaFace[p.slot] = static_cast<uint8_t>(p.face);
        }
        const CDib* body = g_charaBody[p.slot];
        if (body == nullptr) continue;
        for (CDib* dst : {Screen(), Scene()}) {
            if (dst) CDib::AlphaRect(dst, p.x - body->GetWidth() / 2, 0, body, 0, 0, body->GetWidth(), body->GetHeight());
        }
    }
    DirtyWholeScreen();
    InvalidateMainWindow(s);
}

void RunFontSize(ArgReader args)
{
    int height = 0;
    // The number must fill the arguments: "24" is taken, "24x" is ignored.
    if (!args.Number(&height) || !args.AtEnd() || height < TEXT_FONT_MIN || height > TEXT_FONT_MAX) return;
    if (g_font) g_font->CreateFont(height, 0);
}

void RunVoice(CScenario& s, ArgReader args)
{
    ConsumeLeft();
    int ignored = 0;
    // The number must be present for the command to run, but its value is not used.
    if (!args.Enclosed('(', ')', &ignored)) return;
    const std::string_view name = args.Rest();
    // The name is stored before the VoiceMayStart test, so it stays in pendingVoice even if the
    // voice does not start.
    SoundFileName(s.pendingVoice, sizeof s.pendingVoice, name.data(), name.size());
    if (!VoiceMayStart(s)) return;
    if (g_app) g_app->mode = MODE_VOICE_WAIT;
    s.voiceQueued = 1;
    s.phase = 0;
}

// The outline copies of a ruby character: left, right, below, above.
constexpr int RUBY_NEIGHBOURS[4][2] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};

// The four dark copies go first so that the white one lies on top; its advance is the one
// returned. Needs g_font, which DrawRuby checks.
int DrawRubyChar(CDib* dst, int x, int y, const char* ch, bool bold)
{
    auto draw = [bold](CDib* d, int px, int py, const char* c, int colour) {
        return bold ? g_font->DrawCharBold(d, px, py, c, colour) : g_font->DrawChar(d, px, py, c, colour);
    };
    for (const auto& n : RUBY_NEIGHBOURS) draw(dst, x + n[0], y + n[1], ch, RUBY_OUTLINE);
    return draw(dst, x, y, ch, TEXT_WHITE);
}

void DrawReading(const CScenario& s, const char* reading, size_t length)
{
    const bool vertical = s.windowType == WINDOW_VERTICAL;
    g_font->CreateFont(RUBY_FONT, vertical ? 1 : 0);
    // Centres the reading on the span, counting 6 pixels, half a 12-pixel character, per two
    // bytes: a span from 100 to 148 with 6 bytes starts at 100 + 24 - 18 = 106.
    int pen = s.rubyX + (s.rubyEndX - s.rubyX) / 2 - static_cast<int>(length / 2) * 6;
    for (size_t i = 0; i < length;) {
        const int bytes = CharBytes(reading + i, length - i);
        if (bytes == 0) break;
        if (bytes == 2) {
            if (vertical) {
                // In vertical text the fields swap roles: rubyY is the reading's x on the page and
                // the pen runs down.
                pen += DrawRubyChar(Scene(), s.rubyY, pen, reading + i, true);
            } else {
                // g_windowText has its top at WINDOW_Y, so the screen position is shifted up by
                // that much.
                pen += DrawRubyChar(g_windowText, pen, s.rubyY - WINDOW_Y, reading + i, false);
            }
        }
        i += static_cast<size_t>(bytes);
    }
    // g_font is shared with the message text, so the window's font must be selected again after
    // the small one.
    bottom::SelectFont(s.windowType);
}

}  // namespace

int CScenario::RunTextCommand(const char* at, int index, size_t left)
{
    if (at == nullptr) return index + 1;
    char work[WORK_BUFFER] = {};
    // Stops at a zero byte, at the bytes left or at 255, so the zero-filled buffer always stays
    // terminated.
    const size_t length = strnlen(at, std::min(left, WORK_BUFFER - 1));
    std::memcpy(work, at, length);
    if (length < 2) return index + static_cast<int>(length);
    const char letter = work[1];
    // An unknown letter skips just the '#' and that letter; what follows is walked as ordinary
    // text. The zero test is needed because strchr also finds the terminator.
    if (std::strchr("bfpsv", letter) == nullptr || letter == 0) return index + 2;
    // A plain byte search is enough: GBK trail bytes start at 0x40, so '#' (0x23) cannot be half
    // of a character.
    const char* close = static_cast<const char*>(std::memchr(work + 2, TEXT_COMMAND, length - 2));
    if (close == nullptr) return index + static_cast<int>(length);
    const size_t end = static_cast<size_t>(close - work);
    ArgReader args{std::string_view(work + 2, end - 2)};
    switch (letter) {
    case 'b': RunSoundEffect(*this, args); break;
    case 'f': RunFace(*this, args); break;
    case 'p': RunMove(*this, args); break;
    case 's': RunFontSize(args); break;
    case 'v': RunVoice(*this, args); break;
    default: break;
    }
    // Goes on behind the closing mark: "#s24#" at index 10 has end 4 and returns 15.
    return index + static_cast<int>(end) + 1;
}

int CScenario::DrawRuby(const char* at, int index, size_t left)
{
    if (at == nullptr) return index + 1;
    const size_t length = strnlen(at, left);
    const void* close = length > 1 ? std::memchr(at + 1, TEXT_RUBY_END, length - 1) : nullptr;
    // An unclosed reading is skipped to the end of the text and not drawn.
    if (close == nullptr) return index + static_cast<int>(length);
    const size_t end = static_cast<size_t>(static_cast<const char*>(close) - at);
    // When the base text wrapped, its end can lie before its start; the reading is then left out,
    // but the index still moves past it.
    if (rubyX <= rubyEndX && g_font != nullptr) DrawReading(*this, at + 1, end - 1);
    return index + static_cast<int>(end) + 1;
}
