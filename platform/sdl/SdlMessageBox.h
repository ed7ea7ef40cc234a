// Internal: the SDL implementation of platform/MessageBox.h.
#pragma once

#include <string>

namespace platform::real {

int ShowMessageBox(const std::string& text, const std::string& caption, unsigned type);

// The answer of a box that was closed without a button (its own close
// button) or could not be shown: Cancel for OK/Cancel, No for Yes/No, OK
// for a box that only informs.
int ClosedBoxAnswer(unsigned type);

}  // namespace platform::real
