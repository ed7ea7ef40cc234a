// Modal message boxes.  Text and caption are UTF-8: callers convert the
// game's GBK or Shift-JIS strings with platform/Text.h first.
//
// The headless backend shows nothing: it records every box and answers
// from a queue (OK when the queue is empty); see platform/headless/Dialogs.h.
#pragma once

#include <string>

namespace platform {

// Button sets and results, with the values of the system they stand for.
constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_OKCANCEL = 0x1;
constexpr unsigned MB_YESNO = 0x4;
constexpr unsigned MB_ICONERROR = 0x10;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONWARNING = 0x30;
constexpr unsigned MB_ICONINFORMATION = 0x40;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Shows a modal box and returns the button pressed.  A box closed with its
// own close button answers as its Escape button: IDCANCEL for MB_OKCANCEL,
// IDNO for MB_YESNO, IDOK for MB_OK.  A box that cannot be shown is written
// to the standard error stream (caption and text) and answers the same.
int ShowMessageBox(const std::string& text, const std::string& caption, unsigned type);

}  // namespace platform
