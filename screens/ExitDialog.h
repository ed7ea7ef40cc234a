// The exit dialog: over the dimmed story a panel slides in with three
// items, leave the story (to the title, or in replay mode back to the scene
// replay list), quit the game, and back.  The first two ask Yes or No on a
// second panel.  The chosen item flashes while its panel sinks and fades;
// with the cursor-glide setting the cursor glides onto the default button
// after each panel has slid in.  The right button (and Escape) always
// means back on the main panel and No on the question panel.
#pragma once

#include <cstdint>

#include "platform/Window.h"

class CExitDialog {
public:
    static constexpr uint8_t ITEM_LEAVE = 1;
    static constexpr uint8_t ITEM_QUIT = 2;
    static constexpr uint8_t ITEM_BACK = 3;
    static constexpr uint8_t ANSWER_YES = 1;
    static constexpr uint8_t ANSWER_NO = 2;
    static constexpr int ITEM_COUNT = 3;
    static constexpr int ANSWER_COUNT = 2;

    static constexpr uint32_t FADE_MS = 300;
    static constexpr uint32_t SLIDE_MS = 300;
    static constexpr uint32_t FLASH_MS = 500;
    static constexpr uint32_t GLIDE_MS = 150;
    static constexpr const char* CLICK_SOUND = "sys_a002.ogg";

    static constexpr uint8_t STATE_BUILD = 0;
    static constexpr uint8_t STATE_FADE_IN = 1;
    static constexpr uint8_t STATE_SLIDE_MAIN = 2;
    static constexpr uint8_t STATE_MAIN_INPUT = 3;
    static constexpr uint8_t STATE_FLASH_ITEM = 4;
    static constexpr uint8_t STATE_AFTER_ITEM = 5;
    static constexpr uint8_t STATE_BACK_TO_STORY = 6;
    static constexpr uint8_t STATE_QUESTION_INPUT = 10;
    static constexpr uint8_t STATE_FLASH_ANSWER = 11;
    static constexpr uint8_t STATE_ANSWER = 12;
    static constexpr uint8_t STATE_GLIDE = 22;

    CExitDialog();
    ~CExitDialog();
    CExitDialog(const CExitDialog&) = delete;
    CExitDialog& operator=(const CExitDialog&) = delete;

    bool Frame(platform::HWND window);

    uint8_t state;
    uint8_t nextState;
    uint8_t item;
    uint8_t lastItem;
    uint8_t answer;
    uint8_t lastAnswer;
    uint32_t startTime;
    platform::RECT itemRects[ITEM_COUNT];
    platform::RECT answerRects[ANSWER_COUNT];
    int16_t glideTarget[2];
    int16_t glideStart[2];

private:
    void Build();
    void FadeIn();
    void SlideInMain(platform::HWND window);
    void MainInput();
    void FlashItem();
    void AfterItem(platform::HWND window);
    void BackToStory();
    void QuestionInput();
    void FlashAnswer();
    void Act(platform::HWND window);
    void Glide(platform::HWND window);

    // One frame of a panel's slide-in from the sheet cell `panel`; true at
    // its end, with the panel in its place.
    bool SlidePanel(int panel);
    // One frame of a flash of the sheet cell `flash` over the sinking
    // panel `panel`; true at its end, with the dimmed story shown.
    bool FlashPanel(int panel, int flash);
    // After a slide-in: the glide onto the default rectangle when the
    // settings ask for it, else straight to `after`.
    void GlideOrGo(const platform::RECT& target, uint8_t after);
    // The question panel's cell for the chosen item.
    int QuestionPanel() const;
};

extern CExitDialog* g_exitDialog;
