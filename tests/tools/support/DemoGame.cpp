/*
 * Clears a scratch folder of this process, then runs vndemo through the shell to fill it from the
 * story source.
 */
#include "tests/tools/support/DemoGame.h"

#include <unistd.h>

#include <cstdlib>

std::filesystem::path WriteDemoGame(const std::string& name)
{
    const std::string vndemo = std::string(VN_BINARY_DIR) + "/bin/vndemo";
    const std::string story = std::string(VN_SOURCE_DIR) + "/demo/start.vns";
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    std::error_code error;
    // With the error code overload a failed removal does not throw; the run goes on.
    std::filesystem::remove_all(dir, error);
    if (!std::filesystem::exists(vndemo, error)) return {};
    const std::string command = vndemo + " " + dir.string() + " " + story + " > /dev/null";
    if (std::system(command.c_str()) != 0) return {};
    return dir;
}
