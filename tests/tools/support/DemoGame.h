// The demo game written by vndemo into a scratch folder of the temporary
// directory, for the tests that run it.
#pragma once

#include <filesystem>
#include <string>

// Writes the demo game (story demo/start.vns and its scene scripts) into a
// new folder named after `name` and the process; the empty path when
// vndemo is not built or fails.
std::filesystem::path WriteDemoGame(const std::string& name);
