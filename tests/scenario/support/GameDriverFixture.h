// The whole game on the headless driver over a scratch game folder (named
// for the process and the test that runs) with a patch1 folder for the
// story scripts a test writes.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tools/fixtures/ScriptAssembler.h"
#include "tools/harness/GameDriver.h"

class GameDriverFixture : public ::testing::Test {
protected:
    explicit GameDriverFixture(std::string folderPrefix) : prefix(std::move(folderPrefix)) {}

    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() /
              (prefix + "-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "patch1");
    }
    void TearDown() override
    {
        driver.Shutdown();
        std::filesystem::remove_all(dir);
    }
    // A script file in patch1 from assembler source.
    void WriteScript(const std::string& name, const std::string& source)
    {
        const std::vector<uint8_t> bytes = vnasm::AssembleScriptFile(source);
        std::ofstream out(dir / "patch1" / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    std::string prefix;
    std::filesystem::path dir;
    CGameDriver driver;
};
