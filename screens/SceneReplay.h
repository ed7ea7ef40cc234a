// The scene replay, one of the three extras: sixteen scenes of the story as
// thumbnails, those the player has unlocked in play drawn in.  A click on
// an unlocked one fades to black and runs its script in replay mode; the
// end of that script (or the exit dialog's first item) brings the game back
// here, to a new list.  Tabs lead to the CG gallery and the music room, and
// Back or a right click to the title.
#pragma once

#include <cstdint>

#include "platform/Window.h"
#include "screens/ExtrasCommon.h"
#include "screens/ScreenCommon.h"

class CSceneReplay {
public:
    static constexpr int SCENE_COUNT = 16;
    static constexpr int SCENE_COLUMNS = 4;
    static constexpr int THUMB_WIDTH = 145;
    static constexpr int THUMB_HEIGHT = 110;
    static constexpr int TAB_COUNT = EXTRAS_TAB_COUNT;
    static constexpr uint8_t TAB_GALLERY = EXTRAS_TAB_GALLERY;
    static constexpr uint8_t TAB_SCENE_REPLAY = EXTRAS_TAB_SCENE_REPLAY;  // the list's own tab: never hovered
    static constexpr uint8_t TAB_MUSIC_ROOM = EXTRAS_TAB_MUSIC_ROOM;
    static constexpr uint8_t TAB_BACK = EXTRAS_TAB_BACK;

    static constexpr uint32_t FADE_MS = 500;  // the fade-in and the fade to a scene
    static constexpr uint32_t BACK_FLASH_MS = EXTRAS_BACK_FLASH_MS;

    static constexpr const char* MUSIC_FILE = "bgm04.ogg";
    static constexpr const char* START_SOUND = "sys_g004.ogg";

    static constexpr uint8_t STATE_BUILD = 0;
    static constexpr uint8_t STATE_FADE_IN = 1;
    static constexpr uint8_t STATE_INPUT = 2;
    static constexpr uint8_t STATE_START_SCENE = 3;
    static constexpr uint8_t STATE_TO_TITLE = 4;
    static constexpr uint8_t STATE_BACK_FLASH = 5;

    CSceneReplay();
    ~CSceneReplay();
    CSceneReplay(const CSceneReplay&) = delete;
    CSceneReplay& operator=(const CSceneReplay&) = delete;

    bool Frame(platform::HWND window);

    // Whether scene 1 to 16 may be chosen: its unlock flag is set.
    static bool SceneUnlocked(int scene);

    uint8_t state;
    uint8_t hoverScene;  // 1 to 16; 0 none or locked; from a click on, the scene being started
    uint8_t lastScene;
    uint8_t hoverTab;  // 1, 3, 4; 0 none or the list's own tab
    uint8_t lastTab;
    uint32_t startTime;
    uint32_t elapsed;
    uint16_t progress;
    platform::RECT sceneRects[SCENE_COUNT];
    platform::RECT tabRects[TAB_COUNT];

private:
    void Build();
    void FadeIn();
    void Input();
    void StartScene();
    void ToTitle();
    void BackFlash();

    void DrawUnlockedThumbs(CDib* dst) const;
    void PrepareStory() const;
    void TestHovers();
    void DrawSceneHover() const;
    bool ChooseScene();
    bool ChooseTab();
};

// The scripts of the sixteen scenes, in the script folder: scene n is
// entry n - 1.
extern const char* const g_replayScripts[CSceneReplay::SCENE_COUNT];

extern CSceneReplay* g_sceneReplay;
