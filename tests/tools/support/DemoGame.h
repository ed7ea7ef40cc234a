// The demo game written by vndemo into a scratch folder of the temporary
// directory, for the tests that run it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class CGameDriver;
class CSaveSlots;

// Writes the demo game (story demo/start.vns and its scene scripts) into a
// new folder named after `name` and the process; the empty path when
// vndemo is not built or fails.
std::filesystem::path WriteDemoGame(const std::string& name);

// A suite over the demo game: the game is written once before the suite's
// first test and removed after its last.
class DemoGameTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

public:
    static const std::filesystem::path& Dir();
    // Assembles `source` into the story folder (patch1) as `name`.
    static void WriteStory(const std::string& name, const std::string& source);

    // Starts the game, runs the opening with Ctrl held and waits until the
    // title menu takes input.
    static void StartToTheTitleMenu(CGameDriver& driver);
    // Starts the game straight into a story script, past the opening, as
    // vnrun's --script does.
    static void StartStoryScript(CGameDriver& driver, const std::string& name);
    // Waits until the open save or load screen's slots take input.
    static void RunToSlotsInput(CGameDriver& driver, CSaveSlots* (*slots)());
    static CSaveSlots* SaveScreenSlots();
    static CSaveSlots* LoadScreenSlots();
};
