#include "screens/SaveData.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "app/App.h"
#include "app/ConfigData.h"
#include "app/Mouse.h"
#include "graphics/Dib.h"
#include "graphics/GlyphFont.h"
#include "resource/Folders.h"
#include "scenario/BottomWindow.h"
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

constexpr int SCREEN_W = platform::CLIENT_WIDTH;
constexpr int SCREEN_H = platform::CLIENT_HEIGHT;
constexpr int LOOP_SE_CHANNEL = 2;        // the script's looping channel 1
constexpr int SCRIPT_SE_CHANNEL_0 = 1;    // the script's channel 0
constexpr int ANIM_DARKEN_LEVEL = 220;
constexpr int OVERLAY_RAMP_STEPS = 256;   // two rows a step: rows 0 to 511
constexpr char PAGE_WAIT_ICON[] = "patch2\\click_wait02.bmp";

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

void DeleteSeChannel(int channel)
{
    if (g_se[channel] == nullptr) return;
    g_se[channel]->StopFade();
    delete g_se[channel];
    g_se[channel] = nullptr;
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

// The bottom window comes back with the pictures a story starts with.
void ReloadWindowPictures(platform::HWND window)
{
    const bottom::WindowPictures& names = bottom::START_PICTURES;
    ReloadPicture(g_windowImage, window, names.image);
    bottom::SelectFont(WINDOW_BOTTOM);
    ReloadPicture(g_windowButtons, window, names.buttons);
    ReloadPicture(g_windowFrame, window, names.frame);
    ReloadPicture(g_clickWaitIcon, window, names.clickWait);
    delete g_windowText;
    g_windowText = stage::NewCopy(g_windowImage);
}

// ---- restoring: the message window ----

// The pen and walk fields of the restored text: the redraws below walk
// texts on the scenario's pen, and the text goes on from the saved place.
class CKeptPen {
public:
    explicit CKeptPen(CScenario& scenario)
        : s(scenario), textX(s.textX), textY(s.textY), rubyX(s.rubyX), rubyY(s.rubyY), rubyEndX(s.rubyEndX),
          textIndex(s.textIndex), lineUnits(s.lineUnits), lineCount(s.lineCount), inRuby(s.inRuby)
    {
    }
    ~CKeptPen()
    {
        s.textX = textX;
        s.textY = textY;
        s.rubyX = rubyX;
        s.rubyY = rubyY;
        s.rubyEndX = rubyEndX;
        s.textIndex = textIndex;
        s.lineUnits = lineUnits;
        s.lineCount = lineCount;
        s.inRuby = inRuby;
    }
    CKeptPen(const CKeptPen&) = delete;
    CKeptPen& operator=(const CKeptPen&) = delete;

private:
    CScenario& s;
    int16_t textX, textY, rubyX, rubyY, rubyEndX;
    uint8_t textIndex, lineUnits, lineCount, inRuby;
};

void RedrawMessageWindow(const SaveData& d, CScenario& s)
{
    message::RefreshWindowText();
    // The name on the window comes back with it, for the next save and
    // redraw.
    CopyTextBounded(s.plateName, sizeof s.plateName, d.speakerName, SAVE_NAME_SIZE);
    int colour = TEXT_WHITE;
    if (s.plateName[0] != 0) {
        colour = bottom::SpeakerColour(s.plateName, TEXT_WHITE);
        if (bottom::PlateShown(colour)) bottom::DrawNamePlate(s.plateName, colour);
        if (g_mouse != nullptr) g_mouse->left = 0;
    }
    // The whole text at once, on the scenario's pen, which keeps its
    // restored place.
    if (g_font != nullptr) {
        const CKeptPen pen(s);
        bottom::WalkWholeText(s, d.textCopy, std::min<size_t>(strnlen(d.textCopy, SAVE_TEXT_SIZE), 255), colour);
    }
    bottom::DrawWindow(cdib[CDIB_COMPOSITE]);
}

// The vertical page as window_type sets it up over the restored scene,
// with its columns written again from the back-log as page_redraw writes
// them; the scene picture holds the page, as in play.  A page wait keeps
// its own click-wait icon and the text of its last column stops at the
// mark it waits at.
void RestoreVerticalPage(const SaveData& d, CScenario& s, platform::HWND window)
{
    bottom::SetUpWindow(window, WINDOW_VERTICAL);
    if (d.returnMode == MODE_PAGE_WAIT && g_clickWaitIcon != nullptr)
        g_clickWaitIcon->LoadFile(window, PAGE_WAIT_ICON);
    CDib* scene = cdib[CDIB_COMPOSITE];
    stage::SetSlot(CDIB_PAGE_SCENE, stage::NewScreenCopy(scene));
    delete g_sceneSnapshot;
    g_sceneSnapshot = stage::NewScreenCopy(scene);
    if (stage::HasPixels(scene) && g_windowText != nullptr)
        CDib::AlphaRect(scene, 0, 0, g_windowText, 0, 0, g_windowText->GetWidth(), g_windowText->GetHeight());
    {
        const CKeptPen pen(s);
        message::RedrawPageColumns(s, d.returnMode == MODE_PAGE_WAIT ? s.textIndex : SIZE_MAX);
    }
    stage::SetSlot(CDIB_SCENE, stage::NewScreenCopy(scene));
    s.windowDrawn = 1;
}

// The cinema band with the saved line, where the bottom window would lie.
void RestoreCinemaBand(const SaveData& d, CScenario& s, platform::HWND window)
{
    bottom::SetUpWindow(window, WINDOW_CINEMA);
    const CKeptPen pen(s);
    message::DrawCinemaText(s, cdib[CDIB_COMPOSITE], d.textCopy);
}

// The message window of the saved window type.
void RestoreMessageWindow(const SaveData& d, CScenario& s, platform::HWND window)
{
    switch (s.windowType) {
    case WINDOW_VERTICAL:
        bottom::KeepPlateName(s, nullptr);
        RestoreVerticalPage(d, s, window);
        break;
    case WINDOW_CINEMA:
        bottom::KeepPlateName(s, nullptr);
        RestoreCinemaBand(d, s, window);
        break;
    default:
        ReloadWindowPictures(window);
        RedrawMessageWindow(d, s);
        break;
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

    // The speaker of the text on the window, which stays there under a
    // choice after the line's own name has gone with its click.
    std::memcpy(d.speakerName, s.plateName, strnlen(s.plateName, SAVE_NAME_SIZE - 1));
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
    if (d.returnMode == MODE_PAGE_WAIT) {
        s.textIndex = static_cast<uint8_t>(d.textIndex + 2);
        s.lineUnits = d.lineUnits;
    }
    RestoreMessageWindow(d, s, window);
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
