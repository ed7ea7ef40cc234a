// Internal: the SDL implementation of platform/MessageBox.h.
#pragma once

#include <string>
#include <vector>

namespace platform::real {

// A button of a box: the answer it gives and its label (UTF-8), the
// Enter button first and the Escape button last.
struct BoxButton {
    int id;
    const char* label;
};
std::vector<BoxButton> ButtonsOfBox(unsigned type);

int ShowMessageBox(const std::string& text, const std::string& caption, unsigned type);

// The answer of a box that was closed without a button (its own close
// button) or could not be shown: Cancel for OK/Cancel, No for Yes/No, OK
// for a box that only informs.
int ClosedBoxAnswer(unsigned type);

}  // namespace platform::real
