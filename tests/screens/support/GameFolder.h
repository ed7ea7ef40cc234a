// A scratch game folder for one test: named for the process and the test
// that runs, emptied, and holding the sub-folders the test asks for.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <initializer_list>
#include <string>

inline std::filesystem::path NewGameFolder(const std::string& prefix, std::initializer_list<const char*> subs)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      (prefix + "-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    for (const char* sub : subs) std::filesystem::create_directories(dir / sub);
    return dir;
}
