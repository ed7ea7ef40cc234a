// A scenario object on the headless backend in a scratch game folder, with
// scripts written by the script assembler, driven one frame at a time.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/App.h"
#include "app/ConfigData.h"
#include "app/Mouse.h"
#include "graphics/Dib.h"
#include "platform/MessageBox.h"
#include "platform/Platform.h"
#include "platform/headless/Clock.h"
#include "platform/headless/Dialogs.h"
#include "resource/Folders.h"
#include "scenario/Opcodes.h"
#include "scenario/Scenario.h"
#include "tools/fixtures/ScriptAssembler.h"

class ScenarioFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::SelectBackend(platform::Backend::Headless);
        platform::headless::ResetClock(0);
        platform::headless::ClearMessageBoxes();
        previous = std::filesystem::current_path();
        dir = std::filesystem::temp_directory_path() /
              ("vn-scenario-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "patch1");
        std::filesystem::create_directories(dir / "sav2");
        std::filesystem::current_path(dir);
        CFolders().InitPaths();
        SetConfigDefaults();
        g_mouse = new CMouse();
        g_app = new CApp(nullptr, nullptr);
        g_app->mode = MODE_SCRIPT;
        g_scenario = new CScenario(nullptr);
    }

    void TearDown() override
    {
        delete g_app;  // deletes the scenario object as well
        g_app = nullptr;
        delete g_mouse;
        g_mouse = nullptr;
        for (CDib*& dib : cdib) {
            delete dib;
            dib = nullptr;
        }
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(dir);
        CFolders().InitPaths();
    }

    // A script file in patch1 from assembler source.
    void WriteScript(const std::string& name, std::string_view source)
    {
        WriteRaw(name, vnasm::AssembleScriptFile(source));
    }
    // A script file from plain instruction bytes (inverted on the way).
    void WritePlain(const std::string& name, const std::vector<uint8_t>& plain)
    {
        WriteRaw(name, vnasm::Invert(plain));
    }
    void WriteRaw(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        std::ofstream out(dir / "patch1" / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    void Start(const char* name)
    {
        g_scenario->LoadScript(name);
        g_app->mode = MODE_SCRIPT;
    }
    // Source assembled, written as "test.s" and started.
    void StartSource(std::string_view source)
    {
        WriteScript("test.s", source);
        Start("test.s");
    }

    // One frame of the script mode.
    void Step() { g_scenario->FrameScript(); }
    // Frames of the script mode while it stays current, at most n.
    int RunScript(int n)
    {
        int frames = 0;
        while (frames < n && g_app->mode == MODE_SCRIPT) {
            Step();
            ++frames;
        }
        return frames;
    }

    // A screen picture of the window's size, filled with one colour.
    static void NewScreen(uint32_t colour)
    {
        cdib[CDIB_SCREEN] = new CDib();
        cdib[CDIB_SCREEN]->Create(nullptr, 800, 600, 32);
        cdib[CDIB_SCREEN]->FillRect(0, 0, 800, 600, colour);
    }

    int64_t Offset() const { return g_scenario->ip - g_scenario->scriptBase; }
    static std::vector<platform::headless::MessageBoxRecord> Boxes()
    {
        return platform::headless::MessageBoxLog();
    }

    std::filesystem::path previous;
    std::filesystem::path dir;
};
