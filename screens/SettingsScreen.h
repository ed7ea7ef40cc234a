// The settings screen: six sliders (music, sound effects, text speed, auto
// speed, the lead's voice and the window opacity), five pairs of radio
// buttons (stop the voice on a click, skip unread text, cursor glide, full
// screen, skip effects), a voice test and the Default, OK and Cancel
// buttons, drawn over the frame that was on screen when it opened.
//
// Every change takes effect in memory at once; the settings file is not
// written here.  Cancel puts back the settings kept when the screen opened
// (all but the display mode, which was already switched).  The screen goes
// back to the story when the story opened it, else to the title.
#pragma once

#include <cstdint>

#include "app/ConfigData.h"
#include "platform/Window.h"

class CConfigScreen {
public:
    static constexpr int BUTTON_COUNT = 3;
    static constexpr uint8_t BUTTON_DEFAULT = 1;
    static constexpr uint8_t BUTTON_OK = 2;
    static constexpr uint8_t BUTTON_CANCEL = 3;
    static constexpr int CONTROL_COUNT = 21;
    static constexpr uint8_t CONTROL_VOICE_TEST = 20;

    static constexpr uint32_t FADE_IN_MS = 500;
    static constexpr uint32_t FADE_OUT_MS = 750;
    static constexpr uint32_t PRESS_MS = 200;  // each of the glow's rise and fall
    static constexpr const char* CLICK_SOUND = "sys_a002.ogg";
    static constexpr const char* RADIO_SOUND = "se\\sys_f003.ogg";
    // Opened into the script's sound-effect channel 2 and never played.
    static constexpr const char* CHANNEL_SOUND = "sys_e002.ogg";
    static constexpr int OWN_SE_CHANNEL = 3;

    static constexpr uint8_t STATE_BUILD = 0;
    static constexpr uint8_t STATE_FADE_IN = 1;
    static constexpr uint8_t STATE_INPUT = 3;
    static constexpr uint8_t STATE_FADE_OUT = 4;
    static constexpr uint8_t STATE_CLOSE = 5;
    static constexpr uint8_t STATE_PRESS = 8;
    static constexpr uint8_t STATE_BUTTON_ACTION = 9;

    // The settings Cancel puts back.
    struct KeptSettings {
        uint8_t fullScreen;
        uint8_t textSpeed;
        uint8_t skipUnread;
        uint8_t reserved03;
        uint8_t bgmVolume;
        uint8_t seVolume;
        uint8_t muteVoiceChar1;
        uint8_t muteVoiceChar14;
        uint8_t rightClickHidesWindow;
        uint8_t stopVoiceOnClick;
        uint8_t windowOpacity;
        uint8_t voiceVolume[CONFIG_VOICE_VOLUMES];
        uint8_t gameByte;
        uint8_t flag0;
        uint8_t skipEffectsToCursor[7];  // skipEffects through cursorAutoMove
        uint8_t autoSpeed;
        uint8_t autoAtStart;
    };

    CConfigScreen();
    ~CConfigScreen();
    CConfigScreen(const CConfigScreen&) = delete;
    CConfigScreen& operator=(const CConfigScreen&) = delete;

    bool Frame(platform::HWND window);

    uint8_t state;
    uint8_t hoverButton;
    uint8_t lastHoverButton;
    uint8_t hoverControl;
    uint8_t lastHoverControl;
    uint8_t pressedButton;
    uint32_t startTime;
    uint8_t testVoiceChara;
    platform::RECT buttonRects[BUTTON_COUNT];
    platform::RECT controlRects[CONTROL_COUNT];
    int16_t hoverMarks[CONTROL_COUNT][2];
    int32_t plateColour;
    KeptSettings kept;

private:
    void Build();
    void FadeIn();
    void Input(platform::HWND window);
    void Press();
    void ButtonAction();
    void FadeOut();
    void Close();

    void KeepSettings();
    void PutBackSettings();
    void UpdateHover();
    void DragSlider(int control);
    void ClickRadio(platform::HWND window, int control);
    void TestVoice();
    void PressButton(uint8_t button, const char* sound);
    // The pressed button's highlight with its glow at the level.
    void DrawButtonGlow(int level);
    void SetDefaults();
    void Confirm();
    void Cancel();
    // The story's message window drawn again at the new opacity with its
    // speaker plate and the latest text, as it stood when the screen opened.
    void RebuildMessageWindow();
};

extern CConfigScreen* g_configScreen;

// The voice samples of the voice test: two sets of 18 file names of the
// voice folder, indexed by character number.
constexpr int VOICE_SAMPLE_SETS = 2;
extern const char* const VOICE_SAMPLES[VOICE_SAMPLE_SETS * CONFIG_VOICE_VOLUMES];
