#include "tools/vndemo/DemoGame.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "resource/PackStages.h"
#include "tools/fixtures/ScriptAssembler.h"
#include "tools/vndemo/DemoFolder.h"
#include "tools/vndemo/DemoPictures.h"
#include "tools/vndemo/DemoSounds.h"

namespace {

bool ReadText(const std::string& path, std::string* text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    *text = buffer.str();
    return true;
}

bool WriteScript(CDemoFolder& folder, const std::string& source, const std::string& name, std::string* error)
{
    std::string text;
    if (!ReadText(source, &text)) {
        *error = "cannot read " + source;
        return false;
    }
    const vnasm::AssembleResult result = vnasm::Assemble(text);
    if (!result.ok) {
        *error = source + ": " + result.error;
        return false;
    }
    return folder.Put("patch1", name, vnasm::Invert(result.bytes));
}

// The story's source becomes "start.s"; every other source beside it
// ("0100h.vns" ...) becomes the script of its own name ("0100h.s"): the
// scenes that the story continues in and the scene replay plays.
bool WriteStory(CDemoFolder& folder, const std::string& storySource, std::string* error)
{
    if (!WriteScript(folder, storySource, "start.s", error)) return false;
    namespace fs = std::filesystem;
    std::error_code fsError;
    const fs::path story = fs::absolute(storySource, fsError);
    for (const fs::directory_entry& entry : fs::directory_iterator(story.parent_path(), fsError)) {
        const fs::path& path = entry.path();
        if (path.extension() != ".vns" || fs::equivalent(path, story, fsError)) continue;
        if (!WriteScript(folder, path.string(), path.stem().string() + ".s", error)) return false;
    }
    return true;
}

}  // namespace

bool BuildDemoGame(const std::string& outDir, const std::string& storySource, std::string* error)
{
    std::error_code fsError;
    std::filesystem::create_directories(outDir, fsError);
    if (fsError) {
        *error = "cannot make " + outDir;
        return false;
    }
    // The settings of an earlier run stay; everything else is made anew.
    for (const char* stale : {"patch1", "patch2", "bmp", "chara", "voice", "bgm", "se", "bmp.dat", "patch2.dat", "se.dat"})
        std::filesystem::remove_all(std::filesystem::path(outDir) / stale, fsError);

    CDemoFolder folder(outDir);
    // Pictures pass through the unpacking stages; sounds are streamed in
    // place from the archive and are stored plain.
    folder.PackFolder("bmp", PACK_LZSS);
    folder.PackFolder("patch2", PACK_LZSS);
    folder.PackFolder("se", 0);
    if (!WriteStory(folder, storySource, error)) return false;
    const bool written = WriteInterfacePictures(folder) && WriteStagePictures(folder) &&
                         WriteCharacterPictures(folder) && WriteDemoSounds(folder);
    if (!written || !folder.Finish()) {
        *error = "cannot write the demo game into " + outDir;
        return false;
    }
    std::filesystem::create_directories(std::filesystem::path(outDir) / "sav2", fsError);
    return true;
}
