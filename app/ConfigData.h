// The settings-and-flags block: every setting of the player, the last page
// of three screens and the flag space (choices taken, scene unlocks, route
// clears, event-picture unlocks, read marks of text blocks).
//
// The block is the raw image of "sav2\Config.dat", 60,954 bytes with no
// header, version or checksum, so the struct below is laid out byte for
// byte as the file: every field is a byte or an array of bytes and the
// static_asserts pin each one to its file offset.
//
// Fields that scripts address by index (read marks by block id, voice
// volumes by character number, unlock and route flags) are reached through
// the checked accessors: an index outside the array reads as 0 and a write
// to it is ignored.
#pragma once

#include <cstddef>
#include <cstdint>

// Sizes of the block and of its indexed ranges.
constexpr size_t CONFIG_DATA_SIZE = 60954;
constexpr int CONFIG_VOICE_VOLUMES = 18;
constexpr int CONFIG_FLAG_COUNT = 60631;
constexpr int CONFIG_CHOICE_FLAGS = 256;
constexpr int CONFIG_SCENE_FLAGS = 20;
constexpr int CONFIG_ROUTE_FLAGS = 10;
constexpr int CONFIG_CG_FLAGS = 256;
constexpr int CONFIG_READ_FLAGS = 60000;
constexpr int CONFIG_SCRIPT_CHECKS = 256;

// Defaults of the settings bytes.
constexpr uint8_t CONFIG_DEFAULT_TEXT_SPEED = 50;
constexpr uint8_t CONFIG_DEFAULT_VOLUME = 50;
constexpr uint8_t CONFIG_DEFAULT_AUTO_SPEED = 50;
constexpr uint8_t CONFIG_DEFAULT_WINDOW_OPACITY = 50;
constexpr uint8_t CONFIG_MAX_PERCENT = 100;  // volumes, speeds, opacity
constexpr uint8_t CONFIG_SAVE_PAGES = 5;     // pages 0 to 4
constexpr uint8_t CONFIG_CG_PAGES = 2;       // pages 0 to 1

struct ConfigData {
    uint8_t fullScreen;             // 0x00 1 = full screen
    uint8_t textSpeed;              // 0x01 100 = text at once
    uint8_t skipUnread;             // 0x02 skip mode also passes unread text
    uint8_t reserved03;             // 0x03
    uint8_t bgmVolume;              // 0x04
    uint8_t seVolume;               // 0x05 also the title call and opening voice
    uint8_t muteVoiceChar1;         // 0x06 no voice of character 1
    uint8_t muteVoiceChar14;        // 0x07 no voice of characters 14 and 0
    uint8_t voiceVolume[CONFIG_VOICE_VOLUMES];  // 0x08 per character number
    uint8_t scriptMark;             // 0x1A set by a script, file written at once
    uint8_t skipEffects;            // 0x1B transitions and fades cut short
    uint8_t reserved1c;             // 0x1C
    uint8_t skipWaits;              // 0x1D no shake overlays, timed waits end at once
    uint8_t bgmOff;                 // 0x1E
    uint8_t seOff;                  // 0x1F
    uint8_t voiceOff;               // 0x20
    uint8_t cursorAutoMove;         // 0x21 glide the cursor onto default buttons
    uint8_t autoSpeed;              // 0x22 auto mode waits 3000 - 30 * autoSpeed ms
    uint8_t autoAtStart;            // 0x23 copied into the scenario's auto mode
    uint8_t rightClickHidesWindow;  // 0x24
    uint8_t stopVoiceOnClick;       // 0x25
    uint8_t windowOpacity;          // 0x26
    uint8_t savePage;               // 0x27 0 to 4
    uint8_t loadPage;               // 0x28 0 to 4
    uint8_t cgPage;                 // 0x29 0 to 1
    uint8_t gameByte;               // 0x2A kept in every save file

    // The flag space, flag i at offset 0x2B + i (see Flag/SetFlag).
    uint8_t flag0;                                 // 0x2B kept in every save file
    uint8_t choiceSeen[CONFIG_CHOICE_FLAGS];       // 0x2C flags 1-256: 3 * set + choice
    uint8_t reserved12c[44];                       // 0x12C flags 257-300
    uint8_t sceneUnlock[CONFIG_SCENE_FLAGS];       // 0x158 flags 301-320
    uint8_t routeClear[CONFIG_ROUTE_FLAGS];        // 0x16C flags 321-330
    uint8_t cgUnlock[CONFIG_CG_FLAGS];             // 0x176 flags 331-586
    uint8_t reserved276[44];                       // 0x276 flags 587-630
    uint8_t readFlags[CONFIG_READ_FLAGS];          // 0x2A2 flags 631-60630: block ids

    uint8_t scriptChecks[CONFIG_SCRIPT_CHECKS];    // 0xED02 script check-list marks
    uint8_t reservedTail[24];                      // 0xEE02

    // Flat access to the flag space by flag number 0 to 60,630.
    uint8_t Flag(int index) const;
    void SetFlag(int index, uint8_t value);

    // Checked access to the ranges that scripts and screens index.
    uint8_t ReadFlag(int blockId) const;
    void SetReadFlag(int blockId, uint8_t value);
    uint8_t VoiceVolume(int chara) const;
    void SetVoiceVolume(int chara, uint8_t value);
    uint8_t SceneUnlocked(int scene) const;
    void SetSceneUnlock(int scene, uint8_t value);
    uint8_t RouteCleared(int route) const;
    void SetRouteClear(int route, uint8_t value);
    uint8_t CgUnlocked(int index) const;
    void SetCgUnlock(int index, uint8_t value);
    uint8_t ChoiceSeen(int index) const;  // index into choiceSeen (flag - 1)
    void SetChoiceSeen(int index, uint8_t value);
    uint8_t ScriptCheck(int index) const;
    void SetScriptCheck(int index, uint8_t value);

    // The block as the bytes of the file.
    uint8_t* Bytes() { return reinterpret_cast<uint8_t*>(this); }
    const uint8_t* Bytes() const { return reinterpret_cast<const uint8_t*>(this); }
};

static_assert(sizeof(ConfigData) == CONFIG_DATA_SIZE);
static_assert(alignof(ConfigData) == 1);
static_assert(offsetof(ConfigData, fullScreen) == 0x00);
static_assert(offsetof(ConfigData, textSpeed) == 0x01);
static_assert(offsetof(ConfigData, skipUnread) == 0x02);
static_assert(offsetof(ConfigData, reserved03) == 0x03);
static_assert(offsetof(ConfigData, bgmVolume) == 0x04);
static_assert(offsetof(ConfigData, seVolume) == 0x05);
static_assert(offsetof(ConfigData, muteVoiceChar1) == 0x06);
static_assert(offsetof(ConfigData, muteVoiceChar14) == 0x07);
static_assert(offsetof(ConfigData, voiceVolume) == 0x08);
static_assert(offsetof(ConfigData, scriptMark) == 0x1A);
static_assert(offsetof(ConfigData, skipEffects) == 0x1B);
static_assert(offsetof(ConfigData, reserved1c) == 0x1C);
static_assert(offsetof(ConfigData, skipWaits) == 0x1D);
static_assert(offsetof(ConfigData, bgmOff) == 0x1E);
static_assert(offsetof(ConfigData, seOff) == 0x1F);
static_assert(offsetof(ConfigData, voiceOff) == 0x20);
static_assert(offsetof(ConfigData, cursorAutoMove) == 0x21);
static_assert(offsetof(ConfigData, autoSpeed) == 0x22);
static_assert(offsetof(ConfigData, autoAtStart) == 0x23);
static_assert(offsetof(ConfigData, rightClickHidesWindow) == 0x24);
static_assert(offsetof(ConfigData, stopVoiceOnClick) == 0x25);
static_assert(offsetof(ConfigData, windowOpacity) == 0x26);
static_assert(offsetof(ConfigData, savePage) == 0x27);
static_assert(offsetof(ConfigData, loadPage) == 0x28);
static_assert(offsetof(ConfigData, cgPage) == 0x29);
static_assert(offsetof(ConfigData, gameByte) == 0x2A);
static_assert(offsetof(ConfigData, flag0) == 0x2B);
static_assert(offsetof(ConfigData, choiceSeen) == 0x2C);
static_assert(offsetof(ConfigData, reserved12c) == 0x12C);
static_assert(offsetof(ConfigData, sceneUnlock) == 0x158);
static_assert(offsetof(ConfigData, routeClear) == 0x16C);
static_assert(offsetof(ConfigData, cgUnlock) == 0x176);
static_assert(offsetof(ConfigData, reserved276) == 0x276);
static_assert(offsetof(ConfigData, readFlags) == 0x2A2);
static_assert(offsetof(ConfigData, scriptChecks) == 0xED02);
static_assert(offsetof(ConfigData, reservedTail) == 0xEE02);
static_assert(offsetof(ConfigData, flag0) + CONFIG_FLAG_COUNT == offsetof(ConfigData, scriptChecks));

extern ConfigData g_config;

// The file's name relative to the current directory.
constexpr const char CONFIG_FILE_NAME[] = "sav2\\Config.dat";

// Writes the defaults into every field (flags and other bytes 0) and sets
// the process-wide BGM, sound-effect and voice volumes to 50.
void SetConfigDefaults();

// Defaults, then the file: a missing file leaves the defaults.  A short file
// fills only the bytes it holds, a longer one is read only as far as the
// block reaches; settings bytes out of their ranges are clamped.
// Then applies the BGM volume and copies the skip-effects and auto-at-start
// settings into the scenario object (when it exists).
void LoadConfig();

// Writes the block to the file.  The new contents go to a temporary file in
// the same folder which then replaces the old file, so a failed write keeps
// the previous file.  Returns true when the file was replaced; a file that
// cannot be written is told in a box (CONFIG_SAVE_FAILED_TEXT, "the
// settings could not be saved"), and callers go on as after a write.
bool SaveConfig();
constexpr const char* CONFIG_SAVE_FAILED_TEXT = "设置保存失败";
constexpr const char* CONFIG_SAVE_FAILED_CAPTION = "Error";

// Clamps the settings bytes that have a range (percentages to 100, the
// pages to their screens' page counts); the switches keep whatever byte the
// file holds.  Used on every block read from a file.
void ClampConfigSettings(ConfigData& config);
