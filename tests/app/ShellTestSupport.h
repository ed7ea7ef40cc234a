// Shared by the shell's tests: a fresh game folder per test and a fixture
// that starts the game in it on the headless backend.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tools/harness/GameDriver.h"

inline std::string FreshGameDir(std::string tag) {
    for (char& c : tag) {
        if (c == '/') c = '_';
    }
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vn-shell-" + std::to_string(getpid()) + "-" + tag);
    std::error_code error;
    std::filesystem::remove_all(dir, error);
    std::filesystem::create_directories(dir, error);
    return dir.string();
}

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = FreshGameDir(std::string(info->test_suite_name()) + "-" + info->name());
        BeforeStart();
        ASSERT_TRUE(driver.Start(dir));
        driver.DrainMessages();
    }
    void TearDown() override {
        driver.Shutdown();
        std::error_code error;
        std::filesystem::remove_all(dir, error);
    }
    // Runs before the game starts (to lay out files in the folder).
    virtual void BeforeStart() {}

    std::string Path(const std::string& name) const { return dir + "/" + name; }

    CGameDriver driver;
    std::string dir;
};
