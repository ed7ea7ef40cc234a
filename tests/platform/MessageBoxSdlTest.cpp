// The SDL backend's message boxes without a display to show them on: the
// words go to the standard error stream, and a question is answered as if
// the player had closed it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/MessageBox.h"
#include "platform/Platform.h"
#include "platform/sdl/SdlMessageBox.h"

using namespace platform;

namespace {

struct BoxCase {
    const char* name;
    unsigned type;
    int answer;
};

constexpr BoxCase CASES[] = {
    {"question", MB_OKCANCEL | MB_ICONQUESTION, IDCANCEL},
    {"yes or no", MB_YESNO, IDNO},
    {"error", MB_OK | MB_ICONERROR, IDOK},
    {"information", MB_OK, IDOK},
};

TEST(MessageBoxSdlTest, AClosedBoxAnswersAsItsEscapeButton) {
    for (const BoxCase& c : CASES) EXPECT_EQ(real::ClosedBoxAnswer(c.type), c.answer) << c.name;
}

// The buttons are labelled in the game's language, Enter's first and
// Escape's last.
TEST(MessageBoxSdlTest, ButtonsSpeakTheGamesLanguage) {
    struct ButtonCase {
        const char* name;
        unsigned type;
        std::vector<std::pair<int, std::string>> buttons;
    };
    const ButtonCase cases[] = {
        {"question", MB_OKCANCEL | MB_ICONQUESTION, {{IDOK, "确定"}, {IDCANCEL, "取消"}}},
        {"yes or no", MB_YESNO, {{IDYES, "是"}, {IDNO, "否"}}},
        {"error", MB_OK | MB_ICONERROR, {{IDOK, "确定"}}},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<real::BoxButton> buttons = real::ButtonsOfBox(c.type);
        ASSERT_EQ(buttons.size(), c.buttons.size());
        for (size_t i = 0; i < buttons.size(); ++i) {
            EXPECT_EQ(buttons[i].id, c.buttons[i].first);
            EXPECT_EQ(std::string(buttons[i].label), c.buttons[i].second);
        }
    }
}

TEST(MessageBoxSdlTest, ABoxThatCannotBeShownIsWrittenOutAndAnsweredAsClosed) {
    // No display of any kind: the box cannot be shown (and never blocks).
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    SelectBackend(Backend::Sdl);
    const std::string text = "\xE7\xA1\xAE\xE5\xAE\x9A\xE8\xA6\x81\xE9\x80\x80\xE5\x87\xBA\xE6\xB8\xB8\xE6\x88\x8F"
                             "\xE5\x90\x97\xEF\xBC\x9F";  // the close question, UTF-8
    for (const BoxCase& c : CASES) {
        SCOPED_TRACE(c.name);
        ::testing::internal::CaptureStderr();
        const int answer = ShowMessageBox(text, "Tovaline", c.type);
        const std::string written = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(answer, c.answer);
        EXPECT_NE(written.find("Tovaline: " + text + "\n"), std::string::npos) << written;
    }
    SelectBackend(Backend::Headless);
}

}  // namespace
