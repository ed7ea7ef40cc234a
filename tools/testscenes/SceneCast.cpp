/*
 * Places pictures by their own sizes and draws them into the caller's picture; the background
 * overwrites the whole scene, so it goes first, then the characters and the window.
 */
#include "tools/testscenes/SceneCast.h"

#include "graphics/Dib.h"
#include "tools/testscenes/TestSceneCommon.h"

int LeftCharaX(const CDib*) { return CHARA_LEFT_X; }

int RightCharaX(const CDib* chara) { return SCENE_WIDTH - CHARA_RIGHT_MARGIN - WidthOf(chara); }

// Goes negative for a picture taller than the screen, which keeps its bottom on the edge.
int CharaY(const CDib* chara) { return SCENE_HEIGHT - HeightOf(chara); }

void ComposeBackground(CDib* dst, const CDib* background)
{
    if (dst == nullptr) return;
    // Clears old pixels wherever the background does not reach.
    dst->FillRect(0, 0, SCENE_WIDTH, SCENE_HEIGHT, 0);
    CDib::CopyRect(dst, 0, 0, background, 0, 0, SCENE_WIDTH, SCENE_HEIGHT);
}

void ComposeChara(CDib* dst, const CDib* chara, int x, const CDib* face)
{
    const int y = CharaY(chara);
    CDib::AlphaRect(dst, x, y, chara, 0, 0, WidthOf(chara), HeightOf(chara));
    if (face == nullptr) return;
    // A 100-wide face on a 300-wide character starts at x + 100.
    CDib::AlphaRect(dst, x + (WidthOf(chara) - WidthOf(face)) / 2, y + FACE_TOP, face, 0, 0, WidthOf(face),
                    HeightOf(face));
}

void DrawTextWindow(CDib* dst, const CDib* window)
{
    CDib::AlphaRect(dst, (SCENE_WIDTH - WidthOf(window)) / 2, SCENE_HEIGHT - HeightOf(window), window, 0, 0,
                    WidthOf(window), HeightOf(window));
}
