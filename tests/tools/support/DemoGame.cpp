#include "tests/tools/support/DemoGame.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <vector>

#include "tools/fixtures/ScriptAssembler.h"

std::filesystem::path WriteDemoGame(const std::string& name)
{
    const std::string vndemo = std::string(VN_BINARY_DIR) + "/bin/vndemo";
    const std::string story = std::string(VN_SOURCE_DIR) + "/demo/start.vns";
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    std::error_code error;
    std::filesystem::remove_all(dir, error);
    if (!std::filesystem::exists(vndemo, error)) return {};
    const std::string command = vndemo + " " + dir.string() + " " + story + " > /dev/null";
    if (std::system(command.c_str()) != 0) return {};
    return dir;
}

namespace {

std::filesystem::path g_demoDir;

}  // namespace

void DemoGameTest::SetUpTestSuite()
{
    g_demoDir = WriteDemoGame("vn-demo-game");
    ASSERT_FALSE(g_demoDir.empty()) << "vndemo is not built or failed";
}

void DemoGameTest::TearDownTestSuite()
{
    std::error_code error;
    if (!g_demoDir.empty()) std::filesystem::remove_all(g_demoDir, error);
    g_demoDir.clear();
}

const std::filesystem::path& DemoGameTest::Dir() { return g_demoDir; }

void DemoGameTest::WriteStory(const std::string& name, const std::string& source)
{
    const std::vector<uint8_t> bytes = vnasm::AssembleScriptFile(source);
    std::ofstream out(g_demoDir / "patch1" / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
