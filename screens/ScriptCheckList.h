// The script check-list, a tester's screen: every scenario script of the
// story by file name in a grid; a left click starts a script (in replay
// mode, so that its end comes back to the scene replay), a right click on
// a name ticks it and a middle click clears its tick (each after a
// question), and a right click beside the names goes back to the title.
// The ticks live in ConfigData.scriptChecks.  No game mode opens the
// screen: a tester's build constructs it and calls Frame every frame.
#pragma once

#include <cstdint>

#include "platform/Window.h"

class CDib;

class CScriptCheckList {
public:
    static constexpr int SCRIPT_COUNT = 51;
    static constexpr uint16_t ITEM_LEAVE = 282;  // hoverItem when leaving for the title

    static constexpr uint8_t STATE_BUILD = 0;
    static constexpr uint8_t STATE_FADE_IN = 1;
    static constexpr uint8_t STATE_INPUT = 2;
    static constexpr uint8_t STATE_FADE_OUT = 3;
    static constexpr uint8_t STATE_LEAVE = 4;

    static constexpr int CELL_W = 132;
    static constexpr int CELL_H = 19;
    static constexpr int COLUMNS = 6;
    static constexpr int NAME_DX = 2;  // a name's place in its cell
    static constexpr int NAME_DY = 2;
    static constexpr int NAME_AREA_W = 100;  // what is restored under a name
    static constexpr int NAME_AREA_H = 17;
    static constexpr int LIST_FONT = 18;
    static constexpr int WINDOW_FONT = 24;
    static constexpr uint32_t COLOUR_TICKED = 0xFFFF00;
    static constexpr uint32_t COLOUR_PLAIN = 0xFFFFFF;
    static constexpr uint32_t COLOUR_HOVER = 0xFF0000;
    static constexpr uint32_t FADE_IN_MS = 1000;
    static constexpr uint32_t FADE_OUT_MS = 1500;

    // Picture slots: the screen as it was, black, the list, and the black
    // that is laid under a name before it is drawn again.
    static constexpr int SLOT_FADE = 0;
    static constexpr int SLOT_BLACK = 1;
    static constexpr int SLOT_LIST = 2;
    static constexpr int SLOT_CLEAN = 3;

    // The question boxes (UTF-8).
    static constexpr const char* ASK_CAPTION = "確認！？";
    static constexpr const char* ASK_TICK = "チェックをＯＮにしますか？";
    static constexpr const char* ASK_CLEAR = "チェックをＯＦＦにしますか？";

    CScriptCheckList();
    ~CScriptCheckList();
    CScriptCheckList(const CScriptCheckList&) = delete;
    CScriptCheckList& operator=(const CScriptCheckList&) = delete;

    bool Frame(platform::HWND window);

    uint8_t state;
    uint16_t hoverItem;  // 1 to 51 an entry, 0 none, ITEM_LEAVE leaving
    uint16_t lastItem;   // the entry drawn red, 0 none
    uint32_t startTime;
    uint32_t elapsed;
    uint16_t progress;
    platform::RECT itemRects[SCRIPT_COUNT];

private:
    void Build();
    void FadeIn();
    void Input();
    void FadeOut();
    void Leave();

    void ResetMessageWindow();
    void DrawList();
    void DrawName(CDib* dst, int item, uint32_t colour);
    void RestoreName(int item);
    void StartFadeOut();
    bool Ask(const char* text);
};

// The scripts of the list (script folder), entry n in index n - 1.
extern const char* const g_checkListScripts[CScriptCheckList::SCRIPT_COUNT];
