// The text instructions: OP_TEXT keeps the line for the message window and
// prepares its back-log entry; OP_SILENT_TEXT keeps a line only in the
// back-log.  Also the silent text's mode.
#include <cstring>

#include "app/App.h"
#include "app/ConfigData.h"
#include "scenario/BacklogWriter.h"
#include "scenario/MessageText.h"
#include "scenario/MessageWindow.h"
#include "scenario/Scenario.h"
#include "scenario/ScriptReader.h"
#include "scenario/TextWalker.h"

using namespace message;

namespace {

// A new heap copy of the instruction's text, zero-terminated.
void KeepText(CScenario& s, const uint8_t* ins)
{
    const uint8_t length = script::StringLength(ins);
    CScenario::FreeCopy(s.currentText);
    s.currentText = new char[length + 1]();
    std::memcpy(s.currentText, script::StringBytes(ins), length);
}

// The two-byte characters of a text into a 256-byte field; with `ruby` the
// reading of every ruby group (from its second '<' to its '>') is left
// out.
void TwoByteCharacters(char* field, const char* text, bool ruby)
{
    std::memset(field, 0, SCN_TEXT_BUFFER);
    const size_t length = MessageLength(text);
    size_t out = 0;
    bool inBase = false;
    for (size_t i = 0; i < length;) {
        if (ruby && text[i] == TEXT_RUBY) {
            if (!inBase) {
                inBase = true;
                ++i;
                continue;
            }
            inBase = false;
            const void* close = std::memchr(text + i, TEXT_RUBY_END, length - i);
            i = close ? static_cast<size_t>(static_cast<const char*>(close) - text) + 1 : length;
            continue;
        }
        const int bytes = CharBytes(text + i, length - i);
        if (bytes == 0) break;
        if (bytes == 2 && out + 2 < SCN_TEXT_BUFFER) {
            field[out++] = text[i];
            field[out++] = text[i + 1];
        }
        i += static_cast<size_t>(bytes);
    }
}

}  // namespace

uint8_t* CScenario::OpText(uint8_t* ins)
{
    resumePoint = script::Next(ins);
    KeepText(*this, ins);
    TwoByteCharacters(currentTextPlain, currentText, true);
    CopyTextBounded(currentTextCopy, sizeof currentTextCopy, currentText, MessageLength(currentText));
    if (windowType != WINDOW_CINEMA && g_app) {
        WriteBacklogEntry(*g_app, currentText, speakerName, currentVoice);
        std::memset(currentVoice, 0, sizeof currentVoice);
    }
    if (g_app) g_app->mode = MODE_MESSAGE;
    return script::Next(ins);
}

uint8_t* CScenario::OpSilentText(uint8_t* ins)
{
    KeepText(*this, ins);
    TwoByteCharacters(currentTextPlain, currentText, false);
    TwoByteCharacters(currentTextCopy, currentText, false);
    if (g_app) {
        WriteBacklogEntry(*g_app, currentText, speakerName, currentVoice);
        g_app->mode = MODE_SILENT_TEXT;
    }
    return script::Next(ins);
}

// Nothing is drawn: a speaker line keeps the name, any other text commits
// its back-log entry in the next frame and is read in the frame after.
bool CScenario::FrameSilentText(const char* text)
{
    const size_t length = MessageLength(text);
    switch (phase) {
    case 0:
        if (IsSpeakerMark(text, length)) {
            TakeSpeaker(*this, text, length, false);
            return true;
        }
        phase = 1;
        break;
    case 1:
        if (g_app) CommitBacklogEntry(*g_app);
        phase = 2;
        break;
    default:
        FreeCopy(speakerName);
        g_config.SetReadFlag(blockId, 1);
        phase = 0;
        if (g_app) g_app->mode = MODE_SCRIPT;
        break;
    }
    return true;
}
