// The families the message-window overlay draws each frame between the
// scene and the window: the character motions and the emotion marks
// advance and draw themselves onto the screen picture through these.  They
// stay null until those families hand their drawing in; null draws
// nothing.
#pragma once

class CScenario;

using OverlayDrawHook = void (*)(CScenario& s);
extern OverlayDrawHook g_drawCharacterMotions;
extern OverlayDrawHook g_drawEmotionMarks;
