#include "screens/SaveData.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "app/App.h"
#include "app/ConfigData.h"
#include "app/Mouse.h"
#include "app/ScreenKit.h"
#include "graphics/Dib.h"
#include "graphics/GlyphFont.h"
#include "resource/Folders.h"
#include "scenario/MessageText.h"
#include "scenario/MessageWindow.h"
#include "scenario/Scenario.h"
#include "scenario/StageLayers.h"
#include "scenario/StagePictures.h"
#include "screens/SaveFile.h"
#include "screens/ScreenCommon.h"
#include "sound/Channels.h"

SaveData g_saveData;
SaveData g_savePreviews[SAVE_PREVIEW_SLOTS];
SaveData g_loadPreviews[SAVE_PREVIEW_SLOTS];

namespace {

constexpr int LOOP_SE_CHANNEL = 2;        // the script's looping channel 1
constexpr int SCRIPT_SE_CHANNEL_0 = 1;    // the script's channel 0
constexpr int ANIM_DARKEN_LEVEL = 220;
constexpr int OVERLAY_RAMP_STEPS = 256;   // two rows a step: rows 0 to 511
constexpr int WINDOW_FONT = 24;

// The message window as the restore draws it (window-picture coordinates).
constexpr int TEXT_LEFT = 84;
constexpr int TEXT_TOP_SCREEN = 473;
constexpr int LINE_HEIGHT = 32;
constexpr int LINE_UNITS = 46;  // a line holding this many half-width units is full
constexpr int OUTLINE = 2;
constexpr int RUBY_RISE = 12;
constexpr int GAIJI_ADVANCE = 26;
constexpr int PLATE_LEFT = 60;
constexpr int PLATE_CELL = 12;
constexpr int PLATE_Y = 8;
constexpr int STRIP_X = 348;
constexpr int STRIP_Y = 570;
constexpr int STRIP_ROWS = 24;

template <size_t N>
void CopyField(char (&dst)[N], const char* src)
{
    std::memcpy(dst, src, N);
}

template <size_t N>
std::string_view FieldText(const char (&field)[N])
{
    return std::string_view(field, strnlen(field, N));
}

// The name's file part written back into its field.
template <size_t N>
void StripField(char (&field)[N])
{
    const std::string stripped = StripDirectory(FieldText(field));
    std::memset(field, 0, N);
    std::memcpy(field, stripped.data(), std::min(stripped.size(), N - 1));
}

// ---- packing ----

const CDib* ThumbnailSource(const CScenario& s)
{
    if (s.windowType == WINDOW_VERTICAL) return cdib[CDIB_PAGE_SCENE];
    for (uint8_t active : s.motionActive) {
        if (active != 0) return g_thumbnail;
    }
    return cdib[CDIB_SCENE];
}

void PackThumbnail(SaveData& d, const CDib* source)
{
    if (source == nullptr || source->GetBits() == nullptr) return;
    for (int ty = 0; ty < SAVE_THUMB_H; ++ty) {
        const int y = ty * SAVE_THUMB_STEP;
        if (y >= source->GetHeight()) break;
        for (int tx = 0; tx < SAVE_THUMB_W; ++tx) {
            const int x = tx * SAVE_THUMB_STEP;
            if (x >= source->GetWidth()) break;
            std::memcpy(&d.thumbnail[(ty * SAVE_THUMB_W + tx) * 4], source->GetPixelAddress(x, y), 4);
        }
    }
}

template <size_t Rows, size_t N>
void Invert(char (&dst)[Rows][N], const char (&src)[Rows][N])
{
    for (size_t r = 0; r < Rows; ++r) {
        for (size_t i = 0; i < N; ++i) dst[r][i] = static_cast<char>(~src[r][i]);
    }
}

// ---- restoring: the script ----

// Loads the named script in place of the running one only to ask whether
// offset lies inside it; the running script, its pointers and the fields
// LoadScript touches are put back.
bool ScriptHoldsOffset(CScenario& s, const char* name, int32_t offset)
{
    uint8_t* const buffer = s.scriptBuffer;
    uint8_t* const base = s.scriptBase;
    uint8_t* const ip = s.ip;
    uint8_t* const resume = s.resumePoint;
    const int32_t size = s.scriptSize;
    const uint8_t faulted = s.scriptFaulted;
    const platform::RECT area = s.particleArea;
    char appName[APP_NAME_SIZE] = {};
    if (g_app != nullptr) std::memcpy(appName, g_app->scriptName, sizeof appName);

    s.scriptBuffer = nullptr;  // LoadScript frees the buffer it finds
    s.LoadScript(name);
    const bool inside = s.IsScriptOffset(offset);
    delete[] s.scriptBuffer;

    s.scriptBuffer = buffer;
    s.scriptBase = base;
    s.ip = ip;
    s.resumePoint = resume;
    s.scriptSize = size;
    s.scriptFaulted = faulted;
    s.particleArea = area;
    if (g_app != nullptr) std::memcpy(g_app->scriptName, appName, sizeof appName);
    return inside;
}

// ---- restoring: the records ----

void RestoreAppNames(const SaveData& d, CApp& app)
{
    for (int k = 0; k < SAVE_LAYERS; ++k) CopyField(app.layerNames[k], d.layerNames[k]);
    for (int i = 0; i < SAVE_ANIM_SLOTS; ++i) {
        CopyField(app.animImageNames[i], d.animImageNames[i]);
        for (int v = 0; v < APP_ANIM_CHANNELS; ++v) app.animEndRect[v][i] = d.animEnd[v][i];
        app.animEndAlpha[i] = d.animEnd[APP_ANIM_CHANNELS][i];
        app.animSaved[0][i] = d.animSaved[0][i];
        app.animSaved[1][i] = d.animSaved[1][i];
    }
    for (int c = 0; c < SAVE_CHARA_SLOTS; ++c) {
        CopyField(app.charaNames[c], d.charaNames[c]);
        app.charaFace[c] = d.charaFace[c];
        app.charaX[c] = d.charaX[c];
        app.charaY[c] = d.charaY[c];
        app.charaVisible[c] = d.charaVisible[c];
    }
    CopyField(app.bgmName, d.bgmName);
    CopyField(app.scriptName, d.scriptName);
    CopyField(app.loopSeName, d.loopSeName);
}

void RestoreScenarioFields(const SaveData& d, CScenario& s)
{
    std::memcpy(s.markState, d.markState, sizeof s.markState);
    std::memcpy(s.markKind, d.markKind, sizeof s.markKind);
    std::memcpy(s.markX, d.markX, sizeof s.markX);
    std::memcpy(s.markY, d.markY, sizeof s.markY);
    std::memcpy(s.markW, d.markW, sizeof s.markW);
    std::memcpy(s.markH, d.markH, sizeof s.markH);
    std::memcpy(s.markStart, d.markStart, sizeof s.markStart);
    std::memcpy(s.markElapsed, d.markElapsed, sizeof s.markElapsed);
    std::memcpy(s.markPhase, d.markPhase, sizeof s.markPhase);
    std::memcpy(s.markAlpha, d.markAlpha, sizeof s.markAlpha);
    std::memcpy(s.markDuration, d.markDuration, sizeof s.markDuration);
    std::memcpy(s.vars, d.vars, sizeof s.vars);
    s.saveByte = d.saveByte;
    s.particlesOn = d.particlesOn;
    s.particleLevel = d.particleLevel;
    s.day = d.day;
    s.eventCgShown = d.eventCgShown;
    s.windowType = d.windowType;
    s.lineCount = d.lineCount;
    s.textX = d.textX;
    s.textY = d.textY;
    s.particleArea = {d.particleParams[0], d.particleParams[1], d.particleParams[2], d.particleParams[3]};
}

// ---- restoring: the scene ----

void RestoreLayers(const SaveData& d, CApp& app)
{
    for (int k = 1; k < SAVE_LAYERS; ++k) {
        if (d.layerNames[k][0] == 0) continue;
        if (d.layerNames[k][0] == STAGE_COLOR_PLANE_NAME && d.layerNames[k][1] == 0) {
            stage::SetSlot(k, stage::NewPlane(SCREEN_W, SCREEN_H, static_cast<uint32_t>(d.fillColor)));
            stage::SetSlot(CDIB_BACKUP, stage::NewCopy(cdib[k]));
        } else {
            StripField(app.layerNames[k]);
            stage::SetSlot(k, stage::LoadFromFolder(FOLDER_BMP, app.layerNames[k]));
            stage::SetSlot(CDIB_BACKUP, stage::NewCopy(cdib[CDIB_COMPOSITE]));
        }
        stage::SetSlot(CDIB_PAGE_SCENE, stage::NewCopy(cdib[k]));
    }
    // Everything below draws onto the composed scene; a save without a
    // background gets a black one.
    if (cdib[CDIB_COMPOSITE] == nullptr) stage::SetSlot(CDIB_COMPOSITE, stage::NewPlane(SCREEN_W, SCREEN_H, 0));
}

void RestoreAnimSlots(const SaveData& d, CApp& app)
{
    CDib* scene = cdib[CDIB_COMPOSITE];
    for (int i = 0; i < SAVE_ANIM_SLOTS; ++i) {
        if (d.animImageNames[i][0] == 0) continue;
        CDib* black = stage::NewPlane(SCREEN_W, SCREEN_H, 0);
        CDib::StretchBlendRect(scene, 0, 0, SCREEN_W, SCREEN_H, black, nullptr, 0, 0, SCREEN_W, SCREEN_H,
                               ANIM_DARKEN_LEVEL);
        delete black;
        StripField(app.animImageNames[i]);
        delete g_animImages[i];
        g_animImages[i] = stage::LoadFromFolder(FOLDER_BMP, app.animImageNames[i]);
        auto end = [&d, i](int v) { return static_cast<int>(d.animEnd[v][i]); };
        CDib::StretchBlendRect(scene, end(0), end(1), end(2), end(3), g_animImages[i], nullptr, end(4), end(5),
                               end(6), end(7), static_cast<uint16_t>(d.animEnd[8][i]));
    }
}

void RestoreMusic(const SaveData& d, CScenario& s, CApp& app)
{
    if (d.bgmName[0] != 0) {
        const std::string file = StripDirectoryAndExtension(FieldText(d.bgmName)) + ".ogg";
        StopBgm();
        if (g_config.bgmOff == 0) {
            g_bgm = new CBgm();
            g_bgm->Load(file);
            g_bgm->SetBgmVolume(g_config.bgmVolume);
            g_bgm->Play(true);
        }
        CopyField(app.bgmName, d.bgmName);
        CScenario::FreeCopy(s.currentBgm);
        s.currentBgm = CScenario::HeapCopy(d.bgmName, strnlen(d.bgmName, SAVE_NAME_SIZE));
    } else {
        StopBgm();
        CScenario::FreeCopy(s.currentBgm);
    }
}

void RestoreLoopSe(const SaveData& d, CApp& app)
{
    if (app.loopSeName[0] == 0) {
        DeleteSeChannel(SCRIPT_SE_CHANNEL_0);
        return;
    }
    StripField(app.loopSeName);
    DeleteSeChannel(LOOP_SE_CHANNEL);
    if (g_config.seOff == 0) {
        g_se[LOOP_SE_CHANNEL] = new CSe();
        g_se[LOOP_SE_CHANNEL]->Load(FieldText(app.loopSeName));
        g_se[LOOP_SE_CHANNEL]->SetSeVolume(g_config.seVolume);
        g_se[LOOP_SE_CHANNEL]->Play(true);
    }
    CopyField(app.loopSeName, d.loopSeName);
}

// The backup overlay: 256 steps of two rows, black at alpha 0 to 255,
// laid over rows 0 to 511 by their alpha.
void LayOverlayRamp(CDib* scene)
{
    CDib* ramp = stage::NewPlane(SCREEN_W, OVERLAY_RAMP_STEPS * 2, 0);
    for (int i = 0; i < OVERLAY_RAMP_STEPS; ++i) {
        ramp->FillRect(0, 2 * i, SCREEN_W, 2, static_cast<uint32_t>(i) << 24);
    }
    CDib::AlphaRect(scene, 0, 0, ramp, 0, 0, SCREEN_W, OVERLAY_RAMP_STEPS * 2);
    delete ramp;
}

void RestoreSceneMarks(const SaveData& d)
{
    CDib* scene = cdib[CDIB_COMPOSITE];
    if (!stage::HasPixels(scene)) return;
    if (d.backupOverlayOn != 0) LayOverlayRamp(scene);
    if (d.tintColor != 0) {
        const uint32_t argb = static_cast<uint32_t>(d.tintColor);
        CDib* plane = stage::NewPlane(SCREEN_W, SCREEN_H, argb);
        CDib::StretchBlendRect(scene, 0, 0, scene->GetWidth(), scene->GetHeight(), plane, nullptr, 0, 0, SCREEN_W,
                               SCREEN_H, static_cast<int>(argb >> 24));
        delete plane;
    }
    if (d.colorFilter == 1) {
        CDib* negative = stage::NewPlane(SCREEN_W, SCREEN_H, 0);
        CDib::InvertRect(negative, 0, 0, scene, 0, 0, SCREEN_W, SCREEN_H);
        CDib::CopyRect(scene, 0, 0, negative, 0, 0, SCREEN_W, SCREEN_H);
        delete negative;
    }
}

void RestoreBacklog(const SaveData& d, CApp& app)
{
    app.backlogCount = d.backlogCount;
    Invert(app.backlogText, d.backlogText);
    Invert(app.backlogSpeaker, d.backlogSpeaker);
    Invert(app.backlogVoice, d.backlogVoice);
}

CDib* ReloadPicture(CDib*& picture, platform::HWND window, const char* path)
{
    delete picture;
    picture = new CDib();
    picture->LoadFile(window, path);
    return picture;
}

void ReloadWindowPictures(platform::HWND window)
{
    ReloadPicture(g_windowImage, window, "patch2\\window.bmp");
    if (g_font != nullptr) g_font->CreateFont(WINDOW_FONT, 0);
    ReloadPicture(g_windowButtons, window, "patch2\\window_m.bmp");
    ReloadPicture(g_windowFrame, window, "patch2\\window_w.bmp");
    ReloadPicture(g_clickWaitIcon, window, "patch2\\click_wait.bmp");
    delete g_windowText;
    g_windowText = stage::NewCopy(g_windowImage);
}

// ---- restoring: the message window ----

int SpeakerColour(const char* name)
{
    if (EqualsIgnoreCase(name, SPEAKER_HERO)) return TEXT_COLOR_HERO;
    if (EqualsIgnoreCase(name, SPEAKER_HEROINE)) return TEXT_COLOR_HEROINE;
    return TEXT_WHITE;
}

void DrawNamePlate(const char* name, int colour)
{
    const int length = static_cast<int>(strnlen(name, SAVE_NAME_SIZE));
    int x = PLATE_LEFT - ((length - 2) / 2) * PLATE_CELL;
    for (int i = 0; i < length;) {
        const int bytes = CharBytes(name + i, static_cast<size_t>(length - i));
        if (bytes == 0) break;
        if (bytes == 2) x += message::DrawOutlined(g_windowText, x, PLATE_Y, name + i, colour, OUTLINE, 0, false);
        i += bytes;
    }
}

// The whole text at once, as the bottom window draws it, on a pen of its
// own: the scenario's pen and text index keep their restored values.
void DrawWholeText(CScenario& s, const char* text, int colour)
{
    const size_t length = strnlen(text, SAVE_TEXT_SIZE);
    int x = TEXT_LEFT;
    int y = TEXT_TOP_SCREEN;
    int units = 0;
    bool inRuby = false;
    auto newLine = [&]() {
        y += LINE_HEIGHT;
        x = TEXT_LEFT;
        units = 0;
    };
    auto draw = [&](size_t at) {
        return message::DrawOutlined(g_windowText, x, y - message::WINDOW_Y, text + at, colour, OUTLINE, 0, false);
    };
    for (size_t i = 0; i < length;) {
        const size_t left = length - i;
        if (text[i] == TEXT_COMMAND) {
            const int next = s.RunTextCommand(text + i, static_cast<int>(i), left);
            i = std::max(static_cast<size_t>(std::max(next, 0)), i + 1);
            continue;
        }
        if (text[i] == TEXT_RUBY) {
            if (!inRuby) {
                s.rubyX = static_cast<int16_t>(x);
                s.rubyY = static_cast<int16_t>(y - RUBY_RISE);
                inRuby = true;
                ++i;
            } else {
                s.rubyEndX = static_cast<int16_t>(x);
                const int next = s.DrawRuby(text + i, static_cast<int>(i), left);
                inRuby = false;
                i = std::max(static_cast<size_t>(std::max(next, 0)), i + 1);
            }
            continue;
        }
        if (IsLineBreakMark(text + i, left)) {
            newLine();
            i += 2;
            continue;
        }
        if (IsGaijiMark(text + i, left)) {
            const int cell = GaijiCell(text + i, left);
            if (cell >= 0 && g_gaijiSheet != nullptr && (cell + 1) * GAIJI_CELL <= g_gaijiSheet->GetWidth()) {
                CDib::CopyRect(g_windowText, x + 2, y - message::WINDOW_Y, g_gaijiSheet, cell * GAIJI_CELL, 0,
                               GAIJI_CELL, GAIJI_CELL);
            }
            x += GAIJI_ADVANCE;
            units += GAIJI_MARK_BYTES;
            i = std::min(i + GAIJI_MARK_BYTES, length);
            continue;
        }
        const int bytes = CharBytes(text + i, left);
        if (bytes == 0) break;
        if (units >= LINE_UNITS) {
            if (IsLineStartForbidden(text + i, left)) {
                x += draw(i);
                i += static_cast<size_t>(bytes);
                newLine();
                continue;
            }
            newLine();
        }
        x += draw(i);
        units += bytes;
        i += static_cast<size_t>(bytes);
    }
}

void RedrawMessageWindow(const SaveData& d, CScenario& s)
{
    message::RefreshWindowText();
    int colour = TEXT_WHITE;
    if (d.speakerName[0] != 0) {
        colour = SpeakerColour(d.speakerName);
        if (colour != TEXT_COLOR_HERO) DrawNamePlate(d.speakerName, colour);
        if (g_mouse != nullptr) g_mouse->left = 0;
    }
    if (g_font != nullptr) DrawWholeText(s, d.textCopy, colour);
    CDib* scene = cdib[CDIB_COMPOSITE];
    if (g_windowText != nullptr) {
        CDib::AlphaRect(scene, message::WINDOW_X, message::WINDOW_Y, g_windowText, 0, 0, g_windowText->GetWidth(),
                        g_windowText->GetHeight());
    }
    if (g_windowFrame != nullptr) {
        CDib::AlphaRect(scene, message::WINDOW_X, message::WINDOW_Y, g_windowFrame, 0, 0, g_windowFrame->GetWidth(),
                        g_windowFrame->GetHeight());
    }
    if (g_windowButtons != nullptr) {
        CDib::AlphaRect(scene, STRIP_X, STRIP_Y, g_windowButtons, 0, 0, g_windowButtons->GetWidth(), STRIP_ROWS);
    }
}

}  // namespace

void PackSaveData()
{
    SaveData& d = g_saveData;
    std::memset(d.Bytes(), 0, SAVE_DATA_SIZE);
    if (g_app == nullptr || g_scenario == nullptr) return;
    const CApp& app = *g_app;
    const CScenario& s = *g_scenario;

    PackThumbnail(d, ThumbnailSource(s));
    d.scriptOffset = s.resumePoint != nullptr && s.scriptBase != nullptr
                         ? static_cast<int32_t>(s.resumePoint - s.scriptBase)
                         : 0;
    d.returnMode = app.returnMode;
    d.textIndex = static_cast<int32_t>(s.textIndex) - 2;
    d.lineUnits = s.lineUnits;

    for (int k = 0; k < SAVE_LAYERS; ++k) CopyField(d.layerNames[k], app.layerNames[k]);
    for (int i = 0; i < SAVE_ANIM_SLOTS; ++i) {
        CopyField(d.animImageNames[i], app.animImageNames[i]);
        for (int v = 0; v < APP_ANIM_CHANNELS; ++v) d.animEnd[v][i] = app.animEndRect[v][i];
        d.animEnd[APP_ANIM_CHANNELS][i] = app.animEndAlpha[i];
        d.animSaved[0][i] = app.animSaved[0][i];
        d.animSaved[1][i] = app.animSaved[1][i];
    }
    for (int c = 0; c < SAVE_CHARA_SLOTS; ++c) {
        CopyField(d.charaNames[c], app.charaNames[c]);
        d.charaFace[c] = app.charaFace[c];
        d.charaX[c] = app.charaX[c];
        d.charaY[c] = app.charaY[c];
        d.charaVisible[c] = app.charaVisible[c];
    }
    CopyField(d.bgmName, app.bgmName);
    CopyField(d.scriptName, app.scriptName);
    CopyField(d.loopSeName, app.loopSeName);

    std::memcpy(d.markState, s.markState, sizeof d.markState);
    std::memcpy(d.markKind, s.markKind, sizeof d.markKind);
    std::memcpy(d.markX, s.markX, sizeof d.markX);
    std::memcpy(d.markY, s.markY, sizeof d.markY);
    std::memcpy(d.markW, s.markW, sizeof d.markW);
    std::memcpy(d.markH, s.markH, sizeof d.markH);
    std::memcpy(d.markStart, s.markStart, sizeof d.markStart);
    std::memcpy(d.markElapsed, s.markElapsed, sizeof d.markElapsed);
    std::memcpy(d.markPhase, s.markPhase, sizeof d.markPhase);
    std::memcpy(d.markAlpha, s.markAlpha, sizeof d.markAlpha);
    std::memcpy(d.markDuration, s.markDuration, sizeof d.markDuration);
    for (int m = 0; m < SAVE_MARKS; ++m) {
        if (d.markState[m] != 0) d.markPhase[m] = 1;
    }

    std::memcpy(d.vars, s.vars, sizeof d.vars);
    std::memcpy(d.textPlain, s.currentTextPlain, sizeof d.textPlain);
    std::memcpy(d.textCopy, s.currentTextCopy, sizeof d.textCopy);
    // The fields hold texts; the last byte stays their terminator.
    d.textPlain[SAVE_TEXT_SIZE - 1] = 0;
    d.textCopy[SAVE_TEXT_SIZE - 1] = 0;
    d.windowType = s.windowType;
    d.configGameByte = g_config.gameByte;
    d.configFlag0 = g_config.flag0;
    d.textX = s.textX;
    d.textY = s.textY;
    d.particleParams[0] = s.particleArea.left;
    d.particleParams[1] = s.particleArea.top;
    d.particleParams[2] = s.particleArea.right;
    d.particleParams[3] = s.particleArea.bottom;

    if (s.speakerName != nullptr) {
        std::memcpy(d.speakerName, s.speakerName, strnlen(s.speakerName, SAVE_NAME_SIZE - 1));
    }
    d.lineCount = s.lineCount;
    d.saveByte = s.saveByte;
    d.particlesOn = s.particlesOn;
    d.eventCgShown = s.eventCgShown;

    Invert(d.backlogText, app.backlogText);
    Invert(d.backlogSpeaker, app.backlogSpeaker);
    Invert(d.backlogVoice, app.backlogVoice);
    // A store entry that runs to its last byte still ends in the file.
    for (int e = 0; e < SAVE_BACKLOG_ENTRIES; ++e) {
        d.backlogText[e][SAVE_BACKLOG_ENTRY_SIZE - 1] = static_cast<char>(0xFF);
        d.backlogSpeaker[e][SAVE_BACKLOG_ENTRY_SIZE - 1] = static_cast<char>(0xFF);
        d.backlogVoice[e][SAVE_BACKLOG_ENTRY_SIZE - 1] = static_cast<char>(0xFF);
    }

    d.backlogCount = app.backlogCount;
    d.fillColor = s.fillColor;
    d.tintColor = s.tintColor;
    d.backupOverlayOn = s.backupOverlayOn;
    d.particleLevel = s.particleLevel;
    d.day = s.day;
    d.sceneByte = s.reservedByte;
    d.colorFilter = s.colorFilter;
    std::memcpy(d.saveTime, s.saveTime, sizeof d.saveTime);
}

bool SaveDataRestorable(const SaveData& image)
{
    if (g_scenario == nullptr || !CheckSaveImage(image)) return false;
    return ScriptHoldsOffset(*g_scenario, image.scriptName, image.scriptOffset);
}

bool RestoreSaveData(platform::HWND window)
{
    if (g_app == nullptr || g_scenario == nullptr || !SaveDataRestorable(g_saveData)) return false;
    const SaveData& d = g_saveData;
    CApp& app = *g_app;
    CScenario& s = *g_scenario;

    RestoreAppNames(d, app);
    // The script first: loading it resets the particle area, which the
    // image then gives back.
    s.LoadScript(d.scriptName);
    s.ip = s.resumePoint = s.scriptBase + d.scriptOffset;
    RestoreScenarioFields(d, s);

    std::memset(s.currentTextCopy, 0, sizeof s.currentTextCopy);
    std::memset(s.currentTextPlain, 0, sizeof s.currentTextPlain);
    std::memcpy(s.currentTextCopy, d.textCopy, sizeof s.currentTextCopy);
    std::memcpy(s.currentTextPlain, d.textPlain, sizeof s.currentTextPlain);
    // The message handlers and the page wait go on with the current text.
    CScenario::FreeCopy(s.currentText);
    s.currentText = CScenario::HeapCopy(d.textCopy, strnlen(d.textCopy, SAVE_TEXT_SIZE));
    g_config.gameByte = d.configGameByte;
    g_config.flag0 = d.configFlag0;

    RestoreLayers(d, app);
    s.RedrawScrChars(cdib[CDIB_COMPOSITE]);
    if (s.windowType == WINDOW_VERTICAL && cdib[CDIB_PAGE_SCENE] != nullptr) s.RedrawScrChars(cdib[CDIB_PAGE_SCENE]);
    RestoreAnimSlots(d, app);
    RestoreMusic(d, s, app);
    RestoreLoopSe(d, app);
    RestoreSceneMarks(d);
    stage::SetSlot(CDIB_SCENE, stage::NewScreenCopy(cdib[CDIB_COMPOSITE]));
    RestoreBacklog(d, app);
    ReloadWindowPictures(window);
    if (d.returnMode == MODE_PAGE_WAIT) {
        s.textIndex = static_cast<uint8_t>(d.textIndex + 2);
        s.lineUnits = d.lineUnits;
    }
    RedrawMessageWindow(d, s);
    if (d.returnMode == MODE_MESSAGE) {
        s.windowDrawn = 1;
        s.SetPhase(3);
    } else if (d.returnMode == MODE_PAGE_WAIT) {
        // The page wait takes its click in phase 3 only.
        s.SetPhase(3);
    } else {
        s.SetPhase(0);
    }
    app.dirtyRect = {0, 0, SCREEN_W, SCREEN_H};
    return true;
}
