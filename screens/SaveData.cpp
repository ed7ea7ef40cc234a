#include "screens/SaveData.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "app/App.h"
#include "app/ConfigData.h"
#include "app/Mouse.h"
#include "app/ScreenKit.h"
#include "graphics/Dib.h"
#include "graphics/GlyphFont.h"
#include "resource/Folders.h"
#include "scenario/BottomWindow.h"
#include "scenario/MessageText.h"
#include "scenario/MessageWindow.h"
#include "scenario/Opcodes.h"
#include "scenario/Scenario.h"
#include "scenario/ScriptReader.h"
#include "scenario/StageLayers.h"
#include "scenario/StagePictures.h"
#include "screens/SaveFile.h"
#include "screens/ScreenCommon.h"
#include "sound/Channels.h"

// The one image both directions work on: PackSaveData overwrites it completely, and
// RestoreSaveData expects the image to be restored to be in it already.
SaveData g_saveData;
SaveData g_savePreviews[SAVE_PREVIEW_SLOTS];
SaveData g_loadPreviews[SAVE_PREVIEW_SLOTS];

namespace {

constexpr int LOOP_SE_CHANNEL = 2;        // the script's looping channel 1
constexpr int SCRIPT_SE_CHANNEL_0 = 1;    // the script's channel 0
constexpr int ANIM_DARKEN_LEVEL = 220;
constexpr int OVERLAY_RAMP_STEPS = 256;   // two rows a step: rows 0 to 511
constexpr char PAGE_WAIT_ICON[] = "patch2\\click_wait02.bmp";

// Copies all N bytes, including whatever follows the terminator, and adds no terminator. N comes
// from the destination alone, so src must point at a field of at least the same size.
template <size_t N>
void CopyField(char (&dst)[N], const char* src)
{
    std::memcpy(dst, src, N);
}

// The length is bounded by the field, so a name that fills it to the last byte without a
// terminator is still read within its limits.
template <size_t N>
std::string_view FieldText(const char (&field)[N])
{
    return std::string_view(field, strnlen(field, N));
}

// The name's file part written back into its field.
template <size_t N>
void StripField(char (&field)[N])
{
    // The result is held in a string of its own because the next step clears the field it was
    // taken from. Copying at most N - 1 bytes leaves the last zero as terminator.
    const std::string stripped = StripDirectory(FieldText(field));
    std::memset(field, 0, N);
    std::memcpy(field, stripped.data(), std::min(stripped.size(), N - 1));
}

// ---- packing ----

const CDib* ThumbnailSource(const CScenario& s)
{
    // The vertical window is tested first, so its page scene is chosen even while a motion is
    // active. Otherwise a single active motion is enough to take g_thumbnail.
    if (s.windowType == WINDOW_VERTICAL) return cdib[CDIB_PAGE_SCENE];
    for (uint8_t active : s.motionActive) {
        if (active != 0) return g_thumbnail;
    }
    return cdib[CDIB_SCENE];
}

// Shrinks by picking one pixel out of each SAVE_THUMB_STEP square, without averaging: thumbnail
// pixel (3, 2) is the source pixel at (3 * step, 2 * step), stored at byte (2 * SAVE_THUMB_W + 3)
// * 4. Pixels are copied as four bytes, so the source must be 32 bits deep. With no source, or
// past its edges, the thumbnail keeps the zeros PackSaveData put there.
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

// Flips all bits of each byte. Doing it twice gives the text back, so the same helper packs and
// restores: 'A' is 0x41, is stored as 0xBE and returns as 0x41. A terminating zero is stored as
// 0xFF.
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
    // Asked while the probed script is still in place; after the fields are put back the answer
    // would be about the running script.
    const bool inside = s.IsScriptOffset(offset);
    // The probe's buffer must be freed here, because the next assignment drops the last pointer to
    // it.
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

// ---- the field list ----

// Copies a field between the image and memory: element by element over
// the image's count (a live array may hold a spare entry after the ones
// the file keeps), each element of one type in both.
template <class To, class From>
void CopyOver(To& to, const From& from)
{
    if constexpr (std::is_array_v<To>) {
        static_assert(std::is_array_v<From>, "a field is an array in both places or in neither");
        constexpr size_t count = std::min(std::extent_v<To>, std::extent_v<From>);
        for (size_t i = 0; i < count; ++i) CopyOver(to[i], from[i]);
    } else {
        static_assert(std::is_same_v<To, From>, "a field has one type in the image and in memory");
        to = from;
    }
}

// The two directions of the walk: live -> file packs, file -> live restores.
struct ToFile {
    template <class File, class Live>
    void operator()(File& file, const Live& live) const
    {
        static_assert(std::extent_v<File> <= std::extent_v<Live>);
        CopyOver(file, live);
    }
};
struct ToLive {
    template <class File, class Live>
    void operator()(const File& file, Live& live) const
    {
        static_assert(std::extent_v<File> <= std::extent_v<Live>);
        CopyOver(live, file);
    }
};

// Every field the image keeps as it is in memory and puts back as it was,
// in file order, listed once for both directions.  What is only packed or
// changes on the way stands beside the walk: PackOneWayFields and the steps
// of RestoreSaveData.
template <class Image, class App, class Scenario, class Config, class Copy>
void WalkSaveFields(Image& d, App& app, Scenario& s, Config& config, Copy copy)
{
    copy(d.layerNames, app.layerNames);
    copy(d.charaNames, app.charaNames);
    copy(d.animImageNames, app.animImageNames);
    for (int v = 0; v < APP_ANIM_CHANNELS; ++v) copy(d.animEnd[v], app.animEndRect[v]);
    copy(d.animEnd[APP_ANIM_CHANNELS], app.animEndAlpha);
    copy(d.animSaved, app.animSaved);
    copy(d.bgmName, app.bgmName);
    copy(d.scriptName, app.scriptName);
    copy(d.loopSeName, app.loopSeName);
    copy(d.charaFace, app.charaFace);
    copy(d.charaX, app.charaX);
    copy(d.charaY, app.charaY);
    copy(d.charaVisible, app.charaVisible);
    copy(d.textPlain, s.currentTextPlain);
    copy(d.textCopy, s.currentTextCopy);
    copy(d.vars, s.vars);
    copy(d.particleLevel, s.particleLevel);
    copy(d.day, s.day);
    copy(d.backlogCount, app.backlogCount);
    copy(d.eventCgShown, s.eventCgShown);
    copy(d.saveByte, s.saveByte);
    copy(d.configGameByte, config.gameByte);
    copy(d.configFlag0, config.flag0);
    copy(d.particlesOn, s.particlesOn);
    copy(d.windowType, s.windowType);
    copy(d.textX, s.textX);
    copy(d.textY, s.textY);
    copy(d.lineCount, s.lineCount);
    copy(d.markState, s.markState);
    copy(d.markKind, s.markKind);
    copy(d.markX, s.markX);
    copy(d.markY, s.markY);
    copy(d.markW, s.markW);
    copy(d.markH, s.markH);
    copy(d.markStart, s.markStart);
    copy(d.markElapsed, s.markElapsed);
    copy(d.markPhase, s.markPhase);
    copy(d.markAlpha, s.markAlpha);
    copy(d.markDuration, s.markDuration);
    copy(d.particleParams[0], s.particleArea.left);
    copy(d.particleParams[1], s.particleArea.top);
    copy(d.particleParams[2], s.particleArea.right);
    copy(d.particleParams[3], s.particleArea.bottom);
}

// What only the packer writes: the restore rebuilds the scene from these,
// reads them for the resume, or leaves them (the speaker name is only
// drawn, the save time only shown); and the fields the packer changes on
// the way to the file.
void PackOneWayFields(SaveData& d, const CApp& app, const CScenario& s)
{
    PackThumbnail(d, ThumbnailSource(s));
    d.scriptOffset = s.resumePoint != nullptr && s.scriptBase != nullptr
                         ? static_cast<int32_t>(s.resumePoint - s.scriptBase)
                         : 0;
    d.returnMode = app.returnMode;
    d.textIndex = static_cast<int32_t>(s.textIndex) - SAVE_TEXT_INDEX_BIAS;
    d.lineUnits = s.lineUnits;
    // A mark that runs is stored in its first phase.
    for (int m = 0; m < SAVE_MARKS; ++m) {
        if (d.markState[m] != 0) d.markPhase[m] = 1;
    }
    // The fields hold texts; the last byte stays their terminator.
    d.textPlain[SAVE_TEXT_SIZE - 1] = 0;
    d.textCopy[SAVE_TEXT_SIZE - 1] = 0;
    // The speaker of the text on the window, which stays there under a
    // choice after the line's own name has gone with its click.
    std::memcpy(d.speakerName, s.plateName, strnlen(s.plateName, SAVE_NAME_SIZE - 1));
    Invert(d.backlogText, app.backlogText);
    Invert(d.backlogSpeaker, app.backlogSpeaker);
    Invert(d.backlogVoice, app.backlogVoice);
    // A store entry that runs to its last byte still ends in the file.
    for (int e = 0; e < SAVE_BACKLOG_ENTRIES; ++e) {
        d.backlogText[e][SAVE_BACKLOG_ENTRY_SIZE - 1] = static_cast<char>(0xFF);
        d.backlogSpeaker[e][SAVE_BACKLOG_ENTRY_SIZE - 1] = static_cast<char>(0xFF);
        d.backlogVoice[e][SAVE_BACKLOG_ENTRY_SIZE - 1] = static_cast<char>(0xFF);
    }
    d.fillColor = s.fillColor;
    d.tintColor = s.tintColor;
    d.backupOverlayOn = s.backupOverlayOn;
    d.sceneByte = s.reservedByte;
    d.colorFilter = s.colorFilter;
    std::memcpy(d.saveTime, s.saveTime, sizeof d.saveTime);
}

// The fields the restore puts back changed: the running text as a heap
// copy beside its fixed field, the back-log inverted back.
void RestoreTransformedFields(const SaveData& d, CScenario& s, CApp& app)
{
    // The message handlers and the page wait go on with the current text.
    CScenario::FreeCopy(s.currentText);
    s.currentText = CScenario::HeapCopy(d.textCopy, strnlen(d.textCopy, SAVE_TEXT_SIZE));
    Invert(app.backlogText, d.backlogText);
    Invert(app.backlogSpeaker, d.backlogSpeaker);
    Invert(app.backlogVoice, d.backlogVoice);
}

// ---- restoring: the read mark ----

constexpr int32_t NO_BLOCK = -1;  // outside the read marks: never marked, never read

// The image keeps no block number, so the block of the restored line is
// read from the script: the one the last block instruction before the
// resume point opens (NO_BLOCK without one).  The walk stops at bytes that
// are not a whole instruction.
int32_t BlockBeforeResume(const CScenario& s)
{
    int32_t block = NO_BLOCK;
    if (s.scriptBase == nullptr || s.resumePoint == nullptr) return block;
    const uint8_t* ins = s.scriptBase;
    const uint8_t* const end = s.scriptBase + s.scriptSize;
    while (ins < s.resumePoint && end - ins >= 2 && IsKnownOpcode(ins[0])) {
        const OpcodeLayout& layout = OPCODE_LAYOUTS[ins[0]];
        const int length = script::FixedLength(ins);
        if (length < layout.minLength || length < 2 || length > end - ins) break;
        const int next = length + script::StringLength(ins);
        if (next > end - ins) break;
        if (ins[0] == OP_SET_BLOCK) block = script::W1(ins);
        ins += next;
    }
    return block;
}

// A load marks no block it did not show: the block becomes the restored
// line's own.  A line on screen when the game was saved has been read, so
// skipping passes it after the load as it would once clicked.
void RestoreReadBlock(const SaveData& d, CScenario& s)
{
    s.blockId = BlockBeforeResume(s);
    if (d.returnMode == MODE_MESSAGE || d.returnMode == MODE_PAGE_WAIT) g_config.SetReadFlag(s.blockId, 1);
}

// ---- restoring: the scene ----

void RestoreLayers(const SaveData& d, CApp& app)
{
    // Starts at 1, so the name in entry 0 is carried along but never loaded here. The backup and
    // page scene slots are replaced for each named layer, so they end up as the last one left
    // them.
    for (int k = 1; k < SAVE_LAYERS; ++k) {
        if (d.layerNames[k][0] == 0) continue;
        if (d.layerNames[k][0] == STAGE_COLOR_PLANE_NAME && d.layerNames[k][1] == 0) {
            // A name made of this one character stands for a plain plane in the saved fill colour,
            // and no file is read.
            stage::SetSlot(k, stage::NewPlane(SCREEN_W, SCREEN_H, static_cast<uint32_t>(d.fillColor)));
            stage::SetSlot(CDIB_BACKUP, stage::NewCopy(cdib[k]));
        } else {
            // RestoreAppNames has already put the saved name here; its directory is cut off
            // because LoadFromFolder is given the folder separately.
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

// Replays the end position of each animation slot that has a picture. The scene is darkened once
// per used slot: with slots 0 and 2 in use, the second darkening also covers the picture of slot
// 0. RestoreLayers must have run, since it makes sure there is a composite to draw on.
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
        // Values 0 to 3 place the picture on the scene, 4 to 7 choose the part of it to show, and
        // 8 is its alpha.
        auto end = [&d, i](int v) { return static_cast<int>(d.animEnd[v][i]); };
        CDib::StretchBlendRect(scene, end(0), end(1), end(2), end(3), g_animImages[i], nullptr, end(4), end(5),
                               end(6), end(7), static_cast<uint16_t>(d.animEnd[8][i]));
    }
}

void RestoreMusic(const SaveData& d, CScenario& s, CApp& app)
{
    if (d.bgmName[0] != 0) {
        // The saved name may carry a directory and another extension: "x\\song.wav" becomes
        // "song.ogg".
        const std::string file = StripDirectoryAndExtension(FieldText(d.bgmName)) + ".ogg";
        StopBgm();
        // With music switched off nothing is loaded, but the names below are still set, so a save
        // made afterwards keeps the track.
        if (g_config.bgmOff == 0) {
            g_bgm = new CBgm();
            g_bgm->Load(file);
            g_bgm->SetBgmVolume(g_config.bgmVolume);
            g_bgm->Play(true);
        }
        CopyField(app.bgmName, d.bgmName);
        CScenario::FreeCopy(s.currentBgm);
        // currentBgm owns its heap copy, so the old one is released before the pointer is
        // replaced.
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
    // The bare file name is needed just for loading; the last line of this function puts the saved
    // name back in full, so that the next save stores it unchanged. That also happens when sound
    // effects are off.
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
        // The step number goes into the alpha byte over black: step 128 fills rows 256 and 257
        // with 0x80000000.
        ramp->FillRect(0, 2 * i, SCREEN_W, 2, static_cast<uint32_t>(i) << 24);
    }
    CDib::AlphaRect(scene, 0, 0, ramp, 0, 0, SCREEN_W, OVERLAY_RAMP_STEPS * 2);
    delete ramp;
}

// Applies the full-screen effects in the order overlay, tint, negative. The negative comes last
// and so inverts the other two along with the scene; changing the order changes the picture.
void RestoreSceneMarks(const SaveData& d)
{
    CDib* scene = cdib[CDIB_COMPOSITE];
    if (!stage::HasPixels(scene)) return;
    if (d.backupOverlayOn != 0) LayOverlayRamp(scene);
    if (d.tintColor != 0) {
        // Unsigned, so that the shift below yields 0 to 255 even when the top bit is set:
        // 0x80FF0000 gives a blend level of 128, where a signed shift would give a negative
        // number.
        const uint32_t argb = static_cast<uint32_t>(d.tintColor);
        CDib* plane = stage::NewPlane(SCREEN_W, SCREEN_H, argb);
        CDib::StretchBlendRect(scene, 0, 0, scene->GetWidth(), scene->GetHeight(), plane, nullptr, 0, 0, SCREEN_W,
                               SCREEN_H, static_cast<int>(argb >> 24));
        delete plane;
    }
    // Value 1 is the negative; for other values nothing is drawn here. The inverted picture is
    // built on a separate plane and then copied back.
    if (d.colorFilter == 1) {
        CDib* negative = stage::NewPlane(SCREEN_W, SCREEN_H, 0);
        CDib::InvertRect(negative, 0, 0, scene, 0, 0, SCREEN_W, SCREEN_H);
        CDib::CopyRect(scene, 0, 0, negative, 0, 0, SCREEN_W, SCREEN_H);
        delete negative;
    }
}

// Takes the global pointer by reference and replaces the object behind it, so pointers to the old
// picture kept elsewhere become invalid. Afterwards it points at a new CDib whatever LoadFile did.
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
    const ConfigData& config = g_config;
    WalkSaveFields(d, app, s, config, ToFile{});
    PackOneWayFields(d, app, s);
}

// The image check comes first, so that the script name and offset are used only from an image that
// has passed it. The second test really loads the script, which makes this more than a cheap look
// at a few fields.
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

    // The script first: loading it resets the particle area, which the
    // image then gives back.
    s.LoadScript(d.scriptName);
    s.ip = s.resumePoint = s.scriptBase + d.scriptOffset;
    WalkSaveFields(d, app, s, g_config, ToLive{});
    RestoreTransformedFields(d, s, app);
    RestoreReadBlock(d, s);

    RestoreLayers(d, app);
    s.RedrawScrChars(cdib[CDIB_COMPOSITE]);
    if (s.windowType == WINDOW_VERTICAL && cdib[CDIB_PAGE_SCENE] != nullptr) s.RedrawScrChars(cdib[CDIB_PAGE_SCENE]);
    RestoreAnimSlots(d, app);
    RestoreMusic(d, s, app);
    RestoreLoopSe(d, app);
    RestoreSceneMarks(d);
    stage::SetSlot(CDIB_SCENE, stage::NewScreenCopy(cdib[CDIB_COMPOSITE]));
    if (d.returnMode == MODE_PAGE_WAIT) {
        s.textIndex = static_cast<uint8_t>(d.textIndex + SAVE_TEXT_INDEX_BIAS);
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
