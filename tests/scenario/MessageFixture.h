// The game on the headless driver with the test glyph source, a game folder
// holding small window pictures made by the BMP writer, and a story script
// made by the assembler; helpers to run the message window frame by frame
// and to read what the glyph log drew.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/ConfigData.h"
#include "app/Mouse.h"
#include "graphics/Dib.h"
#include "graphics/GlyphFont.h"
#include "platform/Window.h"
#include "platform/headless/TestGlyphs.h"
#include "scenario/Scenario.h"
#include "tools/fixtures/BmpWriter.h"
#include "tools/fixtures/PngWriter.h"
#include "tools/fixtures/ScriptAssembler.h"
#include "tools/harness/GameDriver.h"

namespace msgtest {

namespace tg = platform::headless;

// Colours of the fixture pictures (0xAARRGGBB).
constexpr uint32_t WINDOW_COLOUR = 0xFF203858;
constexpr uint32_t FRAME_COLOUR = 0xFFC0C0C0;
constexpr uint32_t STRIP_COLOUR = 0xFF404040;
constexpr uint32_t HOVER_COLOUR = 0xFF00C0FF;
constexpr uint32_t LIT_COLOUR = 0xFFFF8000;
constexpr uint32_t ICON_COLOUR = 0xFFFF2020;
constexpr uint32_t GAIJI_COLOUR = 0xFF20FF20;
constexpr uint32_t SCENE_COLOUR = 0xFF305020;
constexpr int WINDOW_W = 758;
constexpr int WINDOW_H = 163;

inline std::vector<uint32_t> Solid(int w, int h, uint32_t colour) { return std::vector<uint32_t>(size_t(w) * h, colour); }

// Assembler source of a text instruction with these exact bytes and a
// closing zero.
inline std::string TextOp(const std::string& bytes, const char* op = "text")
{
    static const char* HEX = "0123456789ABCDEF";
    std::string out = std::string(op) + " x\"";
    for (unsigned char c : bytes) {
        out += HEX[c >> 4];
        out += HEX[c & 15];
        out += ' ';
    }
    return out + "00\"\n";
}
// n different two-byte characters (B0 A1, B0 A2, ...).
inline std::string Chars(int n, int first = 0)
{
    std::string out;
    for (int i = first; i < first + n; ++i) {
        out += static_cast<char>(0xB0 + i / 94);
        out += static_cast<char>(0xA1 + i % 94);
    }
    return out;
}
inline uint16_t CodeOf(int i) { return static_cast<uint16_t>(((0xB0 + i / 94) << 8) | (0xA1 + i % 94)); }

class MessageFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() /
              ("vn-msg-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "patch1");
        std::filesystem::create_directories(dir / "patch2");
        WritePictures();
    }
    void TearDown() override
    {
        driver.Shutdown();
        std::filesystem::remove_all(dir);
    }

    void WriteBmp32(const std::string& name, int w, int h, const std::vector<uint32_t>& pixels)
    {
        BmpWriterOptions options;
        options.bitCount = 32;
        ASSERT_TRUE(WriteBmpFile((dir / "patch2" / name).string(), w, h, pixels, options));
    }

    // The window with a frame line along its top, the button strip with its
    // normal, highlight and lit rows, the click-wait icons and the extra
    // glyph sheet.
    void WritePictures()
    {
        WriteBmp32("window.bmp", WINDOW_W, WINDOW_H, Solid(WINDOW_W, WINDOW_H, WINDOW_COLOUR));
        std::vector<uint32_t> frame = Solid(WINDOW_W, WINDOW_H, 0x00000000);
        for (int x = 0; x < WINDOW_W; ++x) frame[x] = frame[size_t(WINDOW_W) + x] = FRAME_COLOUR;
        WriteBmp32("window_w.bmp", WINDOW_W, WINDOW_H, frame);
        std::vector<uint32_t> strip(440 * 72);
        for (int y = 0; y < 72; ++y) {
            for (int x = 0; x < 440; ++x) {
                strip[size_t(y) * 440 + x] = y < 24 ? STRIP_COLOUR : y < 48 ? HOVER_COLOUR : LIT_COLOUR;
            }
        }
        WriteBmp32("window_m.bmp", 440, 72, strip);
        WriteBmp32("click_wait.bmp", 276, 44, Solid(276, 44, ICON_COLOUR));
        WriteBmp32("click_wait02.bmp", 276, 44, Solid(276, 44, ICON_COLOUR));
        WriteBmp32("click_wait00.bmp", 140, 18, Solid(140, 18, ICON_COLOUR));
        WriteBmp32("gaiji.bmp", 240, 24, Solid(240, 24, GAIJI_COLOUR));
    }

    void WriteScript(const std::string& name, const std::string& source)
    {
        const std::vector<uint8_t> bytes = vnasm::AssembleScriptFile(source);
        std::ofstream out(dir / "patch1" / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // Starts the game, fills the scene, and puts the story at the script's
    // start as the title menu does.
    void StartStory(const std::string& source)
    {
        WriteScript("start.s", source);
        ASSERT_TRUE(driver.Start(dir.string()));
        ASSERT_NE(g_scenario, nullptr);
        cdib[CDIB_SCENE]->FillRect(0, 0, 800, 600, SCENE_COLOUR);
        g_scenario->LoadScript("start.s");
        g_app->mode = MODE_SCRIPT;
        tg::ClearGlyphDrawLog();
    }

    // Frames until the mode is current (false after maxFrames).
    bool RunUntilMode(GameMode mode, int maxFrames = 2000) { return driver.RunUntilMode(mode, maxFrames); }
    // Frames until the message is complete and waiting (phase 3).
    bool RunUntilWaiting(int maxFrames = 5000)
    {
        for (int i = 0; i < maxFrames; ++i) {
            if (driver.Mode() == MODE_MESSAGE && g_scenario->phase == 3) return true;
            if (driver.RunFrames(1) != 1) return false;
        }
        return false;
    }
    void ClickAt(int x, int y)
    {
        driver.MoveMouse(x, y);
        driver.Click(x, y);
    }
    // A left click on the scene, away from every button.
    void ClickScene() { ClickAt(400, 200); }

    // The draws of the glyph log in one colour (the character itself, not
    // its outline copies).
    static std::vector<tg::GlyphDrawRecord> DrawsIn(uint32_t colour)
    {
        std::vector<tg::GlyphDrawRecord> out;
        for (const auto& r : tg::GlyphDrawLog()) {
            if (r.colour == colour) out.push_back(r);
        }
        return out;
    }

    uint32_t ScreenPixel(int x, int y) const { return cdib[CDIB_SCREEN]->GetPixel(x, y) & 0xFFFFFF; }

    // Writes the screen picture as a PNG when VN_MESSAGE_SHOTS names a
    // folder (for a look at the windows).
    void Shot(const std::string& name) const
    {
        const char* folder = std::getenv("VN_MESSAGE_SHOTS");
        if (folder == nullptr || *folder == 0) return;
        const CDib* screen = cdib[CDIB_SCREEN];
        WritePng(std::string(folder) + "/" + name + ".png", reinterpret_cast<const uint32_t*>(screen->GetBits()),
                 800, 600, screen->GetPitch() / 4);
    }

    tg::CTestGlyphsScope glyphs;
    std::filesystem::path dir;
    CGameDriver driver;
};

}  // namespace msgtest
