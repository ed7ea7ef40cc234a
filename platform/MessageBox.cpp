/*
 * Chooses the backend anew for each box, so the mode in force at the call decides; the arguments
 * pass through unchanged.
 */
#include "platform/MessageBox.h"

#include "platform/Platform.h"
#include "platform/headless/HeadlessDialogs.h"
#include "platform/sdl/SdlMessageBox.h"

namespace platform {

int ShowMessageBox(const std::string& text, const std::string& caption, unsigned type) {
    return IsHeadless() ? headless::ShowMessageBox(text, caption, type)
                        : real::ShowMessageBox(text, caption, type);
}

}  // namespace platform
