// Damaged sound files of the demo game, their page checksums made right
// again so that the damage reaches the decoder: the voice of the opening
// with one bit changed in its setup header, and tables of files with bits
// changed in the setup header and in the audio pages, played through the
// game's own voice and music channels.  None may end the game; a file
// whose setup cannot be decoded safely does not open and stays silent.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/GameMode.h"
#include "platform/Platform.h"
#include "platform/headless/AudioCapture.h"
#include "platform/headless/Clock.h"
#include "platform/headless/Dialogs.h"
#include "resource/Folders.h"
#include "sound/Bgm.h"
#include "sound/Channels.h"
#include "sound/DSound.h"
#include "sound/OggDecoder.h"
#include "sound/OggPage.h"
#include "sound/Voice.h"
#include "tests/tools/support/DemoGame.h"
#include "tools/harness/GameDriver.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The file with one bit changed and every page's checksum made right.
std::vector<uint8_t> Flipped(std::vector<uint8_t> ogg, size_t byte, int bit)
{
    ogg[byte] ^= static_cast<uint8_t>(1u << bit);
    MendOggChecksums(ogg.data(), ogg.size());
    return ogg;
}

// The pages of a file that lie back to back from its start: offsets and
// sizes.
std::vector<std::pair<size_t, size_t>> Pages(const std::vector<uint8_t>& ogg)
{
    std::vector<std::pair<size_t, size_t>> pages;
    OggPage page;
    for (size_t at = 0; at < ogg.size() && ReadOggPage(ogg.data() + at, ogg.size() - at, &page); at += page.size)
        pages.emplace_back(at, page.size);
    return pages;
}

using DamagedSoundTest = DemoGameTest;

// The opening's logo voice with bit 5 of byte 3442 changed (inside a
// codebook of the setup header, on the second page) once made libvorbis
// divide by zero in its first second.
TEST_F(DamagedSoundTest, TheOpeningSurvivesItsVoiceWithOneBitChanged)
{
    const fs::path voice = Dir() / "voice" / "sys_logo.ogg";
    const std::vector<uint8_t> good = ReadBytes(voice);
    ASSERT_GT(good.size(), 3442u);
    const std::vector<uint8_t> bad = Flipped(good, 3442, 5);
    ASSERT_EQ(std::vector<uint8_t>(bad.begin() + 80, bad.begin() + 84), (std::vector<uint8_t>{0xdd, 0x9d, 0xee, 0xee}))
        << "the second page's checksum of the file the damage was found in";
    WriteBytes(voice, bad);
    {
        CGameDriver driver;
        ASSERT_TRUE(driver.Start(Dir().string()));
        COggDecoder decoder;
        EXPECT_FALSE(decoder.Open("voice\\sys_logo.ogg")) << "its setup header is refused";
        driver.RunUntil(3000);
        EXPECT_TRUE(driver.Running());
        EXPECT_EQ(driver.Mode(), MODE_OPENING);
        driver.Shutdown();
    }
    WriteBytes(voice, good);
}

// Bits changed all through a file's setup header or its audio pages.
struct MutantCase {
    const char* name;
    const char* file;  // below the demo folder
    bool setup;        // the setup header's page, else the audio pages
    int count;
    bool voice;  // short enough to have ended when its time is up
};

class DamagedSoundTableTest : public DamagedSoundTest, public ::testing::WithParamInterface<MutantCase> {
protected:
    void SetUp() override
    {
        platform::SelectBackend(platform::Backend::Headless);
        platform::headless::ResetClock(0);
        platform::headless::SetAudioDeviceAvailable(true);
        platform::headless::ClearMessageBoxes();
        previous = fs::current_path();
        platform::SetCurrentDir(Dir().string());
        CFolders().InitPaths();
        ResetResourceDir();
        g_dsound.Release();
        static int window;
        ASSERT_TRUE(InitDirectSound(reinterpret_cast<platform::HWND>(&window)));
    }
    void TearDown() override
    {
        DeleteSoundChannels();
        g_dsound.Release();
        platform::SetCurrentDir(previous.string());
        for (std::string& path : g_folderPaths) path.clear();
    }
    fs::path previous;
};

TEST_P(DamagedSoundTableTest, PlaysEachAsFarAsItDecodesAndNeverEndsTheGame)
{
    const MutantCase& c = GetParam();
    const std::vector<uint8_t> good = ReadBytes(Dir() / c.file);
    const auto pages = Pages(good);
    ASSERT_GE(pages.size(), 3u);
    // The setup header shares the second page with the comment header; the
    // audio pages follow.
    const size_t begin = c.setup ? pages[1].first + 27 : pages[2].first;
    const size_t end = c.setup ? pages[1].first + pages[1].second : good.size();
    const uint64_t bits = uint64_t{end - begin} * 8;
    int opened = 0;
    for (int i = 0; i < c.count; ++i) {
        const uint64_t bit = bits * static_cast<uint64_t>(i) / static_cast<uint64_t>(c.count) + i % 8;
        const std::vector<uint8_t> mutant = Flipped(good, begin + bit / 8, static_cast<int>(bit % 8));
        SCOPED_TRACE("bit " + std::to_string(bit % 8) + " of byte " + std::to_string(begin + bit / 8));
        WriteBytes(Dir() / "voice" / "mutant.ogg", mutant);
        WriteBytes(Dir() / "bgm" / "mutant.ogg", mutant);
        // Once as a voice, then looped as music (the loop seeks back to
        // the start each time the stream ends).
        g_voice[1] = new CVoice;
        const bool loaded = g_voice[1]->Load("mutant.ogg");
        g_voice[1]->Play(false);
        platform::headless::AdvanceClock(2500);
        if (c.voice) {
            EXPECT_TRUE(g_voice[1]->IsStopped()) << "a voice played once ends";
        }
        delete g_voice[1];
        g_voice[1] = nullptr;
        g_bgm = new CBgm;
        EXPECT_EQ(g_bgm->Load("mutant.ogg"), loaded);
        g_bgm->Play(true);
        platform::headless::AdvanceClock(3500);
        delete g_bgm;
        g_bgm = nullptr;
        opened += loaded ? 1 : 0;
    }
    // Most damaged audio pages still open (and decode up to the damage);
    // setup headers changed anywhere mostly do not.
    if (c.setup) {
        EXPECT_LT(opened, c.count);
    } else {
        EXPECT_GT(opened, c.count / 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, DamagedSoundTableTest,
                         ::testing::Values(MutantCase{"logo_setup", "voice/sys_logo.ogg", true, 300, true},
                                           MutantCase{"logo_audio", "voice/sys_logo.ogg", false, 120, true},
                                           MutantCase{"title_setup", "voice/sys_title.ogg", true, 200, true},
                                           MutantCase{"music_setup", "bgm/bgm01.ogg", true, 200, false},
                                           MutantCase{"music_audio", "bgm/bgm01.ogg", false, 60, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
