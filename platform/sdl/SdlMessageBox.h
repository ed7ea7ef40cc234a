// Internal: the SDL implementation of platform/MessageBox.h.
#pragma once

#include <string>

namespace platform::real {
int ShowMessageBox(const std::string& text, const std::string& caption, unsigned type);
}
