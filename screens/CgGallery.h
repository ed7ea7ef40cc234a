// The CG gallery, the first of the extras: the event pictures seen in play
// as thumbnails on two pages of twelve.  A click on a thumbnail shows its
// first unlocked variant full size and further clicks step through the
// other unlocked variants; a picture larger than the screen is shown from
// its top-left corner and dragged about instead.  Tabs lead to the scene
// replay and the music room, and Back or a right click to the title.
#pragma once

#include <cstdint>

#include "platform/Window.h"
#include "screens/ExtrasCommon.h"
#include "screens/ScreenCommon.h"

class CCgGallery {
public:
    static constexpr int PAGE_COUNT = 2;
    static constexpr int THUMBS_PER_PAGE = 12;
    static constexpr int THUMB_COLUMNS = 4;
    static constexpr int THUMB_WIDTH = 160;
    static constexpr int THUMB_HEIGHT = 120;
    static constexpr int PAGE_BUTTONS = 2;
    static constexpr int TAB_COUNT = EXTRAS_TAB_COUNT;
    static constexpr uint8_t TAB_GALLERY = EXTRAS_TAB_GALLERY;
    static constexpr uint8_t TAB_SCENE_REPLAY = EXTRAS_TAB_SCENE_REPLAY;
    static constexpr uint8_t TAB_MUSIC_ROOM = EXTRAS_TAB_MUSIC_ROOM;
    static constexpr uint8_t TAB_BACK = EXTRAS_TAB_BACK;

    static constexpr uint32_t FADE_MS = 500;         // the fade-in, the viewer's fades, the right-click leave
    static constexpr uint32_t BACK_FLASH_MS = EXTRAS_BACK_FLASH_MS;

    static constexpr const char* MUSIC_FILE = "bgm04.ogg";
    static constexpr const char* CLICK_SOUND = "se\\sys_a002.ogg";
    static constexpr const char* OPEN_SOUND = "se\\sys_g004.ogg";

    static constexpr uint8_t STATE_BUILD = 0;
    static constexpr uint8_t STATE_FADE_IN = 1;
    static constexpr uint8_t STATE_MAIN = 2;
    static constexpr uint8_t STATE_LEAVE = 3;
    static constexpr uint8_t STATE_TO_TITLE = 4;
    static constexpr uint8_t STATE_VIEWER_FADE_IN = 5;
    static constexpr uint8_t STATE_VIEWER = 6;
    static constexpr uint8_t STATE_VIEWER_FADE_OUT = 7;
    static constexpr uint8_t STATE_BACK_FLASH = 8;

    // Indices of viewRect.
    static constexpr int VIEW_DST_X = 0;
    static constexpr int VIEW_DST_Y = 1;
    static constexpr int VIEW_SRC_X = 2;
    static constexpr int VIEW_SRC_Y = 3;
    static constexpr int VIEW_W = 4;
    static constexpr int VIEW_H = 5;

    CCgGallery();
    ~CCgGallery();
    CCgGallery(const CCgGallery&) = delete;
    CCgGallery& operator=(const CCgGallery&) = delete;

    bool Frame(platform::HWND window);

    // The flag index in ConfigData.cgUnlock of variant v of thumbnail s on
    // page p.
    static int UnlockIndex(int page, int thumb, int variant);

    uint8_t state;
    uint8_t hoverThumb;  // 1 to 12; 0 none or locked; while the viewer runs, the one it shows
    uint8_t lastThumb;
    uint8_t hoverPageButton;  // 1, 2; 0 none or the current page
    uint8_t lastPageButton;
    uint8_t hoverTab;  // 2 to 4; 0 none or the gallery tab
    uint8_t lastTab;
    uint8_t scrollable;  // the viewed picture is larger than the screen
    int32_t dragAnchor[2];
    int32_t scrollPos[2];
    uint32_t startTime;
    uint32_t elapsed;
    uint16_t progress;
    int8_t page;
    platform::RECT thumbRects[THUMBS_PER_PAGE];
    platform::RECT pageRects[PAGE_BUTTONS];
    platform::RECT tabRects[TAB_COUNT];
    int32_t viewRect[6];
    uint8_t slotUnlocked[THUMBS_PER_PAGE];
    int32_t variant;     // the next variant to try
    int32_t shownCount;  // variants shown since the viewer opened

private:
    void Build();
    void FadeIn();
    void Main();
    void Leave();
    void ToTitle();
    void ViewerFadeIn();
    void Viewer();
    void ViewerFadeOut();
    void BackFlash();

    void LoadPage();
    void DrawUnlockedThumbs(CDib* dst) const;
    void TestHovers();
    void DrawThumbHover() const;
    bool ChangePage();
    bool OpenViewer();
    bool ChooseTab();
    // The first variant from `from` to the last the gallery shows that is
    // unlocked and named; -1 when there is none.
    int NextVariant(int from) const;
    // Loads the variant, puts it on a black viewer frame and starts the
    // cross-fade to it from the screen.
    void ShowVariant(int v);
    void PlacePicture();
    void Drag();
    void CloseViewer();
};

extern CCgGallery* g_cgGallery;
