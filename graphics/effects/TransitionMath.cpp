/*
 * Ends a transition with one same-place copy, reporting failure as 0.
 */
#include "graphics/effects/TransitionMath.h"

#include "graphics/Dib.h"

int FinishTransition(CDib* dst, const CDib* newPic, int x, int y, int w, int h)
{
    return CDib::CopyRect(dst, x, y, newPic, x, y, w, h) ? 1 : 0;
}
