// What a screen that starts a story script from outside the story (the
// scene replay, the script check-list) puts back first, so that the script
// meets the message window as a fresh story would.
#pragma once

class CScenario;

// The bottom window's pictures are loaded again from the game folder; a
// picture that is absent stays absent.
void ReloadWindowPictures();

// No speaker name, and the text pen at the start of an empty page.
void ResetTextPen(CScenario& s);
