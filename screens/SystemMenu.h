// The system menu: opened over the story by the script alone.  An iris
// opens on the menu picture, a decorated strip and a panel slide in, then
// five labels and four separator lines; the items save, load, back-log and
// settings open those screens as if opened from the story, and end opens
// an end panel (leave to the title, quit, back) with a Yes/No question for
// the first two.  The menu keeps no return mode of its own: the script's
// instruction that opens it keeps the script as CApp.returnMode and the
// story picture, and a right click irises back to that picture and
// returns to CApp.returnMode.
#pragma once

#include <cstdint>

#include "platform/Window.h"
#include "screens/ScreenCommon.h"

class CDib;

class CSystemMenu {
public:
    static constexpr int ITEM_COUNT = 5;
    static constexpr int LINE_COUNT = 4;
    static constexpr int END_ITEM_COUNT = 3;
    static constexpr int ANSWER_COUNT = 2;

    static constexpr uint8_t ITEM_SAVE = 1;
    static constexpr uint8_t ITEM_LOAD = 2;
    static constexpr uint8_t ITEM_BACKLOG = 3;
    static constexpr uint8_t ITEM_SETTINGS = 4;
    static constexpr uint8_t ITEM_END = 5;
    static constexpr uint8_t END_ITEM_TITLE = 1;
    static constexpr uint8_t END_ITEM_QUIT = 2;
    static constexpr uint8_t END_ITEM_BACK = 3;
    static constexpr uint8_t ANSWER_YES = 1;
    static constexpr uint8_t ANSWER_NO = 2;

    static constexpr uint32_t IRIS_IN_MS = 300;
    static constexpr uint32_t STRIP_MS = 200;
    static constexpr uint32_t LABELS_MS = 300;
    static constexpr uint32_t LINE_MS = 100;  // a line's length runs from 0 to 255 (of 200 pixels) in this time
    static constexpr uint32_t IRIS_OUT_MS = 500;
    static constexpr uint32_t HIGHLIGHT_MS = 150;
    static constexpr uint32_t END_IRIS_MS = 300;
    static constexpr uint32_t PANEL_SLIDE_MS = 300;
    static constexpr uint32_t FLASH_MS = 500;
    static constexpr uint32_t GLIDE_MS = 150;
    static constexpr const char* CLICK_SOUND = "se\\sys_010.ogg";
    static constexpr const char* END_CLICK_SOUND = "sys_a002.ogg";

    static constexpr uint8_t STATE_BUILD = 0;
    static constexpr uint8_t STATE_IRIS_IN = 1;
    static constexpr uint8_t STATE_STRIP_AND_PANEL = 2;
    static constexpr uint8_t STATE_LABELS_AND_LINES = 3;
    static constexpr uint8_t STATE_INPUT = 4;
    static constexpr uint8_t STATE_IRIS_OUT = 5;
    static constexpr uint8_t STATE_ACT = 6;
    static constexpr uint8_t STATE_END_BUILD = 10;
    static constexpr uint8_t STATE_END_IRIS = 11;
    static constexpr uint8_t STATE_END_SLIDE = 12;
    static constexpr uint8_t STATE_END_INPUT = 13;
    static constexpr uint8_t STATE_END_FLASH = 14;
    static constexpr uint8_t STATE_END_AFTER_ITEM = 15;
    static constexpr uint8_t STATE_ANSWER_INPUT = 20;
    static constexpr uint8_t STATE_ANSWER_FLASH = 21;
    static constexpr uint8_t STATE_ANSWER_ACT = 22;
    static constexpr uint8_t STATE_CLOSING = 23;  // the window is being destroyed
    static constexpr uint8_t STATE_GLIDE = 30;

    static constexpr uint8_t HIGHLIGHT_NONE = 0;
    static constexpr uint8_t HIGHLIGHT_SLIDING = 1;
    static constexpr uint8_t HIGHLIGHT_STEADY = 2;

    CSystemMenu();
    ~CSystemMenu();
    CSystemMenu(const CSystemMenu&) = delete;
    CSystemMenu& operator=(const CSystemMenu&) = delete;

    bool Frame(platform::HWND window);

    uint8_t state;
    uint8_t nextState;
    uint8_t hoverItem;
    uint8_t lastHover;
    uint8_t answer;
    uint8_t lastAnswer;
    uint8_t endItem;
    uint8_t lastEndItem;
    uint32_t startTime;
    uint32_t elapsed;   // milliseconds into the current timed state
    uint16_t progress;  // 0 to 255 of the current timed state
    int32_t lineLength[LINE_COUNT];
    int32_t lineY[LINE_COUNT];
    uint32_t lineStart[LINE_COUNT];
    uint8_t lineStarted[LINE_COUNT];
    platform::RECT itemRects[ITEM_COUNT];
    platform::RECT endItemRects[END_ITEM_COUNT];
    platform::RECT answerRects[ANSWER_COUNT];
    int16_t cellHeight[ITEM_COUNT];
    int16_t cellY[ITEM_COUNT];
    uint8_t highlightPhase;
    uint32_t highlightStart;
    int16_t glideTarget[2];
    int16_t glideStart[2];

private:
    // The menu.
    void Build();
    void IrisIn();
    void SlideInStripAndPanel();
    void SlideInLabelsAndLines();
    void Input(platform::HWND window);
    void IrisOut();
    void Act();
    // The end panel.
    void BuildEndPanel();
    void IrisToDimmed();
    void SlideInEndPanel();
    void EndPanelInput();
    void FlashEndItem();
    void AfterEndItem();
    void AnswerInput();
    void FlashAnswer();
    void ActOnAnswer(platform::HWND window);
    void Glide(platform::HWND window);

    // One frame of an iris from oldPic to newPic; true (newPic shown whole)
    // at its end.
    bool IrisStep(uint32_t duration, CDib* newPic, CDib* oldPic);
    void StepUp();
    void StepDown();
    void MoveCursorToItem(platform::HWND window);
    void DrawLabels(CDib* dst, int x, int opacity);
    void UpdateLines(uint32_t now);
    void DrawLines(CDib* dst, int opacity);
    void DrawItemHighlightFrame(uint32_t now);
    // One frame of a panel's slide-in from the sheet cell; true at its end,
    // with the dimmed picture shown and the panel in its place.
    bool SlidePanel(const SheetCell& panel);
    // One frame of the flash of a sheet cell drawn at (x, y) over the
    // sinking panel; true at its end, with the dimmed picture shown.
    bool FlashPanel(const SheetCell& panel, const SheetCell& flash, int x, int y);
    // After a slide-in: the glide onto the rectangle's centre with the
    // cursor-glide setting, else the next state at once.
    void GlideOrGo(const platform::RECT& target, uint8_t next);
    void DeleteMenuPictures();
};

extern CSystemMenu* g_systemMenu;
