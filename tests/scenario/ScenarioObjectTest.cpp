// The scenario object's construction and the script loader.
#include <cstring>

#include "graphics/Blender.h"
#include "graphics/DegreeTables.h"
#include "graphics/Dib.h"
#include "tools/fixtures/BmpWriter.h"
#include "tools/fixtures/PackdatWriter.h"
#include "tests/scenario/support/ScenarioFixture.h"

namespace {

using ScenarioObjectTest = ScenarioFixture;

// The fixture has already built the scenario, so every check reads the state its constructor left
// behind.
TEST_F(ScenarioObjectTest, ConstructionStartsFromItsValues)
{
    const CScenario& s = *g_scenario;
    EXPECT_EQ(s.textColor, 0xFFFFFF);
    EXPECT_EQ(s.day, 6);
    EXPECT_EQ(s.particleLevel, 1);
    EXPECT_EQ(s.particleArea.right, 800);
    EXPECT_EQ(s.particleArea.bottom, 600);
    EXPECT_EQ(s.scriptBuffer, nullptr);
    EXPECT_EQ(s.currentText, nullptr);
    EXPECT_EQ(s.skipMode, 0);
    EXPECT_EQ(s.replayMode, 0);
    EXPECT_EQ(s.shakeActive, 0);
    for (int v : s.vars) EXPECT_EQ(v, 0);
    EXPECT_NE(g_blender, nullptr);
    // The table is indexed in whole degrees, so entry 90 holds sin 90 = 1; a table left unfilled
    // would fail here.
    EXPECT_DOUBLE_EQ(g_sinTable[90], 1.0);
    ASSERT_NE(g_workPicture, nullptr);
    EXPECT_EQ(g_workPicture->GetWidth(), 800);
    EXPECT_EQ(g_workPicture->GetHeight(), 600);
    // The far corner shows that the clearing reached the last row and column. The mask drops the
    // top byte, so just the colour has to be black.
    EXPECT_EQ(g_workPicture->GetPixel(799, 599) & 0xFFFFFFu, 0u);
    // Missing interface pictures stay empty; nothing is reported.
    ASSERT_NE(g_windowImage, nullptr);
    EXPECT_TRUE(Boxes().empty());
    for (CDib* dib : g_animImages) EXPECT_EQ(dib, nullptr);
    for (CDib* dib : g_charaBody) EXPECT_EQ(dib, nullptr);
}

TEST_F(ScenarioObjectTest, WindowTextIsA32BitCopyOfTheWindowPicture)
{
    // The window pictures are read during construction, so the object has to go first and be built
    // again once the file is in place.
    delete g_scenario;
    std::filesystem::create_directories("patch2");
    std::vector<uint32_t> pixels(16 * 4);
    // Each pixel gets its own colour, so a shifted or flipped copy would show. The highest index,
    // 63, takes the low byte from 0x30 to 0x6F without a carry into green.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0x00102030u + static_cast<uint32_t>(i);
    BmpWriterOptions options;
    // The file has 24 bits per pixel, so an equal pixel in the text picture has passed through a
    // change of depth.
    options.bitCount = 24;
    ASSERT_TRUE(WriteBmpFile("patch2/window.bmp", 16, 4, pixels, options));
    g_scenario = new CScenario(nullptr);
    ASSERT_EQ(g_windowText->GetWidth(), 16);
    ASSERT_EQ(g_windowText->GetHeight(), 4);
    EXPECT_EQ(g_windowText->GetPixel(5, 2), g_windowImage->GetPixel(5, 2));
    // Rows are stored one after another: (5, 2) is index 2 * 16 + 5 = 37, colour 0x102055.
    EXPECT_EQ(g_windowText->GetPixel(5, 2) & 0xFFFFFFu, pixels[2 * 16 + 5]);
}

// The slots are filled by hand first, since a null found in a slot that was never set would prove
// nothing about the destructor.
TEST_F(ScenarioObjectTest, DestructionDeletesTheEnginePictures)
{
    cdib[CDIB_BACKUP] = new CDib();
    cdib[CDIB_PAGE_SCENE] = new CDib();
    g_screenCopy = new CDib();
    g_animImages[3] = new CDib();
    g_charaFace[14] = new CDib();
    g_scenario->speakerName = CScenario::HeapCopy("name", 4);
    g_scenario->choiceText[2] = CScenario::HeapCopy("c", 1);
    delete g_scenario;
    // Deleting the object does not clear this pointer; null makes any later delete of it harmless.
    g_scenario = nullptr;
    EXPECT_EQ(cdib[CDIB_BACKUP], nullptr);
    EXPECT_EQ(cdib[CDIB_PAGE_SCENE], nullptr);
    EXPECT_EQ(g_screenCopy, nullptr);
    EXPECT_EQ(g_animImages[3], nullptr);
    EXPECT_EQ(g_charaFace[14], nullptr);
    EXPECT_EQ(g_windowImage, nullptr);
    EXPECT_EQ(g_blender, nullptr);
}

TEST_F(ScenarioObjectTest, LoadInvertsEveryByteAndAddsAZero)
{
    WriteRaw("five.s", {0x00, 0xFF, 0x0F, 0xF0, 0x5A});
    uint8_t* first = g_scenario->LoadScript("five.s");
    EXPECT_EQ(first, g_scenario->scriptBuffer);
    EXPECT_EQ(g_scenario->scriptBase, first);
    EXPECT_EQ(g_scenario->ip, first);
    EXPECT_EQ(g_scenario->resumePoint, first);
    ASSERT_EQ(g_scenario->scriptSize, 5);
    // Each byte is 0xFF minus the stored one, such as 0x5A to 0xA5. The sixth byte is the added
    // zero, which scriptSize does not count.
    const uint8_t expected[6] = {0xFF, 0x00, 0xF0, 0x0F, 0xA5, 0x00};
    EXPECT_EQ(std::memcmp(first, expected, 6), 0);
}

TEST_F(ScenarioObjectTest, SecondLoadReplacesTheFirstAndItsName)
{
    WriteScript("a_rather_long_script_name.s", "set_var 0 1\nend\n");
    WriteScript("b.s", "end\n");
    g_scenario->LoadScript("a_rather_long_script_name.s");
    // Moves the read position off the start, so the second load has to set it back.
    g_scenario->ip += 8;
    g_scenario->LoadScript("b.s");
    EXPECT_EQ(g_scenario->scriptSize, 4);
    EXPECT_EQ(g_scenario->ip, g_scenario->scriptBuffer);
    EXPECT_EQ(g_scenario->ip[0], OP_END);
    EXPECT_STREQ(g_app->scriptName, "b.s");
    // Index 3 is the terminator of "b.s"; the zeros after it show that no tail of the longer name
    // remains.
    for (size_t i = 3; i < sizeof g_app->scriptName; ++i) EXPECT_EQ(g_app->scriptName[i], 0);
}

TEST_F(ScenarioObjectTest, LongNamesKeepTheirFirst127Bytes)
{
    const std::string name(300, 'n');
    // No script of this name was written, yet the name is still recorded, cut to 127 bytes and a
    // terminator.
    g_scenario->LoadScript(name.c_str());
    EXPECT_EQ(std::strlen(g_app->scriptName), 127u);
    // Loading by the name held in the application object itself.
    WriteScript("self.s", "end\n");
    // Source and destination are now the same buffer, so a loader that cleared the name before
    // reading it would lose it.
    std::strcpy(g_app->scriptName, "self.s");
    g_scenario->LoadScript(g_app->scriptName);
    EXPECT_EQ(g_scenario->scriptSize, 4);
    EXPECT_STREQ(g_app->scriptName, "self.s");
}

TEST_F(ScenarioObjectTest, ScriptsAreFoundInTheScriptFolderArchive)
{
    CPackdatWriter archive;
    const std::vector<uint8_t> file = vnasm::AssembleScriptFile("set_var 2 5\nend\n");
    archive.Add("packed.s", ByteVector(file.begin(), file.end()));
    ASSERT_TRUE(archive.WriteTo("patch1.dat"));
    // With the loose folder gone, the script can come from nowhere but the archive.
    std::filesystem::remove_all("patch1");
    Start("packed.s");
    RunScript(5);
    EXPECT_EQ(g_scenario->vars[2], 5);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(ScenarioObjectTest, SettingsFileSetsSkipEffectsAndAutoMode)
{
    g_config.skipEffects = 1;
    g_config.autoAtStart = 1;
    ASSERT_TRUE(SaveConfig());
    // Wipes the values in memory, so the ones found after loading must come from the saved file.
    // Loading also passes them on to the running scenario.
    SetConfigDefaults();
    LoadConfig();
    EXPECT_EQ(g_scenario->skipEffects, 1);
    EXPECT_EQ(g_scenario->autoMode, 1);
}

// Valid offsets run from 0 to scriptSize - 1. This script has 4 bytes, so 3 is the last; 4, where
// the added zero lies, is already outside.
TEST_F(ScenarioObjectTest, ScriptOffsetsInsideTheScript)
{
    WriteScript("t.s", "end\n");
    Start("t.s");
    EXPECT_TRUE(g_scenario->IsScriptOffset(0));
    EXPECT_TRUE(g_scenario->IsScriptOffset(3));
    EXPECT_FALSE(g_scenario->IsScriptOffset(4));
    EXPECT_FALSE(g_scenario->IsScriptOffset(-1));
}

}  // namespace
