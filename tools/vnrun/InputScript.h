// The input script of vnrun: one timed event a line.
//
//   MS click X Y       left click at client point (X, Y)
//   MS rclick X Y      right click
//   MS key NAME        key down (enter, escape, space, pageup, pagedown,
//                      up, down, left, right, f1..f12, ctrl, alt, shift,
//                      tab, kp0..kp9, a..z, 0..9)
//   MS keyup NAME      key up
//   MS wheel up|down   one notch of the wheel
//   MS ctrl on|off     Ctrl down or up
//   MS close           the window's close box
//   MS answer ok|cancel|yes|no   the answer to the next message box
//
// Blank lines and lines starting with '#' are skipped; a '#' after the
// fields starts a comment too.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ScriptEvent {
    enum class Kind { Click, RightClick, KeyDown, KeyUp, Wheel, Close, Answer };
    uint64_t atMs = 0;
    Kind kind = Kind::Click;
    int x = 0;
    int y = 0;
    int key = 0;     // virtual key
    int delta = 0;   // wheel
    int answer = 0;  // message-box answer
};

// Parses the script text.  On a bad line returns false with *error naming
// the line number and the fault.
bool ParseInputScript(const std::string& text, std::vector<ScriptEvent>* events, std::string* error);

// The virtual key of a key name, 0 when unknown.
int KeyByName(const std::string& name);
