// vndemo: writes the demo game.
//
//   vndemo OUTDIR [STORY.vns]
//
// The story's source defaults to demo/start.vns of the source tree, found
// beside the build folder the program lies in, or under the current
// directory; the other sources beside it become the scripts it continues
// in.
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/Platform.h"
#include "tools/vndemo/DemoGame.h"

namespace {

std::string DefaultStory()
{
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", error);
    if (!error) {
        const std::filesystem::path beside = exe.parent_path().parent_path().parent_path() / "demo" / "start.vns";
        if (std::filesystem::exists(beside, error)) return beside.string();
    }
    return "demo/start.vns";
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: vndemo OUTDIR [STORY.vns]\n  writes the demo game into OUTDIR\n");
        return 2;
    }
    platform::SelectBackend(platform::Backend::Headless);
    const std::string story = argc == 3 ? argv[2] : DefaultStory();
    std::string error;
    if (!BuildDemoGame(argv[1], story, &error)) {
        std::fprintf(stderr, "vndemo: %s\n", error.c_str());
        return 1;
    }
    std::printf("vndemo: demo game written to %s\n", argv[1]);
    return 0;
}
