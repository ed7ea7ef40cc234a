// The empty message window as the timed modes lay it over a picture: the
// window text picture (the dimmed window, refreshed by the caller), the
// frame, the top rows of the button strip, and the lit cells of skip and
// auto while those modes are on.
#pragma once

class CDib;
class CScenario;

namespace timed {

// g_windowText, g_windowFrame at the window's corner and the strip's top
// 24 rows at its place, each by its alpha.
void DrawEmptyWindow(CDib* dst);
// The lit skip cell while skip mode is on, the lit auto cell while auto
// mode is on.
void DrawLitButtons(CDib* dst, const CScenario& s);

}  // namespace timed
