// Internal: the headless implementation of platform/MessageBox.h.
#pragma once

#include <string>

namespace platform::headless {
int ShowMessageBox(const std::string& text, const std::string& caption, unsigned type);
}
