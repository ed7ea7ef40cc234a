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
    const std::vector<BoxButton> buttons = ButtonsOfBox(type);
    for (size_t i = 0; i < buttons.size(); ++i) {
        Uint32 flags = 0;
        if (i == 0) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        if (i + 1 == buttons.size()) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        data[i] = {flags, buttons[i].id, buttons[i].label};
    }
    return static_cast<int>(buttons.size());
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

// The buttons speak the game's language, as the boxes of the desktop the
// game was made for do, whatever the language of the text above them.
std::vector<BoxButton> ButtonsOfBox(unsigned type) {
    switch (type & 0xF) {
    case MB_YESNO:
        return {{IDYES, "\xE6\x98\xAF"}, {IDNO, "\xE5\x90\xA6"}};  // 是, 否
    case MB_OKCANCEL:
        return {{IDOK, "\xE7\xA1\xAE\xE5\xAE\x9A"}, {IDCANCEL, "\xE5\x8F\x96\xE6\xB6\x88"}};  // 确定, 取消
    default:
        return {{IDOK, "\xE7\xA1\xAE\xE5\xAE\x9A"}};  // 确定
    }
}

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
