// The SDL backend's message boxes.  A question that the player closes with
// the box's own close button (SDL then names no button) is answered as its
// Escape button would be.  A box that cannot be shown at all (no display, no
// font for the X server's box) is written to the standard error stream so
// that its words are not lost, and a question is then answered Cancel or No:
// the game never takes a step the player did not confirm.
#include <SDL.h>

#include <cstdio>

#include "platform/MessageBox.h"
#include "platform/sdl/SdlMessageBox.h"

namespace platform::real {

namespace {

int ButtonsOf(unsigned type, SDL_MessageBoxButtonData* data) {
    const unsigned buttons = type & 0xF;
    if (buttons == MB_YESNO) {
        data[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "Yes"};
        data[1] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, "No"};
        return 2;
    }
    if (buttons == MB_OKCANCEL) {
        data[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDOK, "OK"};
        data[1] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDCANCEL, "Cancel"};
        return 2;
    }
    data[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDOK, "OK"};
    return 1;
}

Uint32 IconOf(unsigned type) {
    switch (type & 0xF0) {
    case MB_ICONERROR:
        return SDL_MESSAGEBOX_ERROR;
    case MB_ICONWARNING:
        return SDL_MESSAGEBOX_WARNING;
    default:
        return SDL_MESSAGEBOX_INFORMATION;
    }
}

}  // namespace

int ClosedBoxAnswer(unsigned type) {
    switch (type & 0xF) {
    case MB_YESNO:
        return IDNO;
    case MB_OKCANCEL:
        return IDCANCEL;
    default:
        return IDOK;
    }
}

int ShowMessageBox(const std::string& text, const std::string& caption, unsigned type) {
    SDL_MessageBoxButtonData data[2];
    SDL_MessageBoxData box{};
    box.flags = IconOf(type);
    box.window = nullptr;
    box.title = caption.c_str();
    box.message = text.c_str();
    box.numbuttons = ButtonsOf(type, data);
    box.buttons = data;
    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        std::fflush(stderr);
        return ClosedBoxAnswer(type);
    }
    return pressed < 0 ? ClosedBoxAnswer(type) : pressed;
}

}  // namespace platform::real
