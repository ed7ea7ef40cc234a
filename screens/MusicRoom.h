// The music room, one of the three extras screens: eight tracks in two
// columns, a click on one plays it looped; previous, play/stop and next
// buttons below; tabs to the CG gallery and the scene replay, and back to
// the title by the back tab or a right click.  The room opens with the
// title music (track 4) marked as playing.
#pragma once

#include <cstdint>

#include "platform/Window.h"
#include "screens/ExtrasCommon.h"

class CMusicRoom {
public:
    static constexpr int TRACK_COUNT = 8;
    static constexpr int TAB_COUNT = EXTRAS_TAB_COUNT;
    static constexpr int BUTTON_COUNT = 3;

    static constexpr uint8_t TAB_GALLERY = EXTRAS_TAB_GALLERY;
    static constexpr uint8_t TAB_SCENE_REPLAY = EXTRAS_TAB_SCENE_REPLAY;
    static constexpr uint8_t TAB_MUSIC_ROOM = EXTRAS_TAB_MUSIC_ROOM;  // the room's own tab: never hovered
    static constexpr uint8_t TAB_BACK = EXTRAS_TAB_BACK;
    static constexpr uint8_t BUTTON_PREVIOUS = 1;
    static constexpr uint8_t BUTTON_PLAY_STOP = 2;
    static constexpr uint8_t BUTTON_NEXT = 3;

    static constexpr int8_t FIRST_TRACK = 3;  // the title music
    static constexpr uint32_t FADE_IN_MS = 500;
    static constexpr uint32_t LEAVE_MS = 500;
    static constexpr uint32_t BACK_FLASH_MS = EXTRAS_BACK_FLASH_MS;
    static constexpr const char* TITLE_MUSIC = "bgm04.ogg";
    static constexpr const char* CLICK_SOUND = "se\\sys_a002.ogg";

    static constexpr uint8_t STATE_BUILD = 0;
    static constexpr uint8_t STATE_FADE_IN = 1;
    static constexpr uint8_t STATE_INPUT = 2;
    static constexpr uint8_t STATE_LEAVE = 3;
    static constexpr uint8_t STATE_TO_TITLE = 4;
    static constexpr uint8_t STATE_BACK_FLASH = 5;

    CMusicRoom();
    ~CMusicRoom();
    CMusicRoom(const CMusicRoom&) = delete;
    CMusicRoom& operator=(const CMusicRoom&) = delete;

    bool Frame(platform::HWND window);

    uint8_t state;
    uint8_t hoverTrack;
    uint8_t lastTrack;
    uint8_t hoverTab;
    uint8_t lastTab;
    uint8_t hoverButton;
    uint8_t lastButton;
    uint8_t playing;
    uint32_t startTime;
    uint32_t elapsed;   // milliseconds into the current timed state
    uint16_t progress;  // 0 to 255 of the current timed state
    platform::RECT trackRects[TRACK_COUNT];
    platform::RECT tabRects[TAB_COUNT];
    platform::RECT buttonRects[BUTTON_COUNT];
    int8_t track;  // current track, 0 to 7

private:
    void Build();
    void FadeIn();
    void Input();
    void Leave();
    void ToTitle();
    void FlashBackButton();

    void SwapTrackHighlight();
    void SwapButtonHighlight();
    void DrawButtonLook(int button);
    void ClickTab();
    void PressButton();
    void ChooseTrack();
    void StepTrack(int step);
    void RedrawList();
};

// The room's music, track n in entry n - 1 (files of the music folder).
extern const char* const g_musicTracks[CMusicRoom::TRACK_COUNT];

extern CMusicRoom* g_musicRoom;
