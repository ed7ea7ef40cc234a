// Folder kinds, the resource directory and the file-name helpers.
#include <gtest/gtest.h>

#include <cctype>

#include "platform/File.h"
#include "resource/Folders.h"
#include "support/GameFolder.h"

namespace {

// One row for MakeAbsolutePath: the resource directory to set first, the name to complete against
// it, and the exact bytes expected back.
struct CompleteCase {
    const char* resourceDir;
    const char* name;
    const char* expected;
};

class MakeAbsolutePathTest : public testing::TestWithParam<CompleteCase> {};

// Upper-case letters in the rows sit in both the directory and the name, because the completed
// path is lower-cased as a whole and its slashes become backslashes. A name with a drive or a
// share ignores the resource directory.
TEST_P(MakeAbsolutePathTest, CompletesAgainstTheResourceDirectory) {
    const CompleteCase& c = GetParam();
    SetResourceDir(c.resourceDir);
    EXPECT_EQ(MakeAbsolutePath(c.name), c.expected) << "name " << c.name;
    // The directory is global and would otherwise leak into later tests. EXPECT_EQ does not end
    // the test when it fails, so this line is reached either way.
    g_resourceDir.clear();
}

INSTANTIATE_TEST_SUITE_P(
    Names, MakeAbsolutePathTest,
    testing::Values(CompleteCase{"C:\\g\\patch1\\", "..\\bmp\\X.BMP", "c:\\g\\bmp\\x.bmp"},
                    CompleteCase{"C:\\g\\patch1\\", "../bmp/X.BMP", "c:\\g\\bmp\\x.bmp"},
                    CompleteCase{"C:\\g\\patch1\\", "C:\\Data\\A.bmp", "c:\\data\\a.bmp"},
                    CompleteCase{"C:\\g\\patch1\\", "c:/Data/A.bmp", "c:\\data\\a.bmp"},
                    CompleteCase{"C:\\g\\patch1\\", "\\\\Srv\\Share\\A", "\\\\srv\\share\\a"},
                    CompleteCase{"C:\\g\\patch1\\", ".\\Start.S", "c:\\g\\patch1\\start.s"},
                    CompleteCase{"C:\\g\\patch1\\", "\\/Start.S", "c:\\g\\patch1\\start.s"},
                    CompleteCase{"C:\\g\\patch1\\", "sub/x\\..\\y", "c:\\g\\patch1\\sub\\x\\..\\y"},
                    CompleteCase{"C:\\g\\", "..\\..\\..\\x", "c:\\x"},
                    CompleteCase{"C:\\g\\patch1", "a", "c:\\g\\patch1\\a"},
                    // Bytes of two-byte characters are neither separators nor letters.
                    CompleteCase{"C:\\g\\", "\x82\\A", "c:\\g\\\x82\\a"},
                    CompleteCase{"C:\\g\\", "\x82" "A/B", "c:\\g\\\x82" "A\\b"},
                    CompleteCase{"C:\\g\\", "\xE0/..\\x", "c:\\g\\\xE0/..\\x"},
                    CompleteCase{"C:\\g\\", "", "c:\\g\\"}));

// One row for RemoveLastPathComponent. Result 0 means the path was cut; 1 means nothing could be
// removed, as for an empty path, a drive root or a bare server name, and the path stays as it was.
struct CutCase {
    const char* path;
    const char* expected;
    int result;
};

class RemoveLastPathComponentTest : public testing::TestWithParam<CutCase> {};

TEST_P(RemoveLastPathComponentTest, CutsOneComponent) {
    const CutCase& c = GetParam();
    // The function edits its argument in place, so it needs a copy of the row's text.
    std::string path = c.path;
    EXPECT_EQ(RemoveLastPathComponent(path), c.result) << c.path;
    EXPECT_EQ(path, c.expected) << c.path;
}

INSTANTIATE_TEST_SUITE_P(Paths, RemoveLastPathComponentTest,
                         testing::Values(CutCase{"", "", 1}, CutCase{"C:\\", "C:\\", 1},
                                         CutCase{"C:\\g\\bmp\\", "C:\\g\\", 0},
                                         CutCase{"C:\\g\\bmp\\x.bmp", "C:\\g\\bmp\\", 0},
                                         CutCase{"C:/g/bmp/", "C:/g/", 0}, CutCase{"x.bmp", "x.bmp\\", 0},
                                         CutCase{"\\\\srv\\", "\\\\srv\\", 1},
                                         CutCase{"\\\\srv\\share\\", "\\\\srv\\", 0},
                                         CutCase{"\\\\srv\\share\\a", "\\\\srv\\share\\", 0},
                                         // The last byte is the second byte of a character.
                                         CutCase{"C:\\g\\\x82\\", "C:\\g\\", 0},
                                         CutCase{"C:\\\x82\\g\\", "C:\\", 0}));

// One path with the three parts expected from it: the file name, the file name without extension,
// and the extension without its dot.
struct NameCase {
    const char* path;
    const char* file;
    const char* base;
    const char* extension;
};

class NameHelpersTest : public testing::TestWithParam<NameCase> {};

TEST_P(NameHelpersTest, TakeNamesApart) {
    const NameCase& c = GetParam();
    EXPECT_EQ(StripDirectory(c.path), c.file) << c.path;
    EXPECT_EQ(StripDirectoryAndExtension(c.path), c.base) << c.path;
    EXPECT_EQ(FindExtension(c.path), c.extension) << c.path;
}

INSTANTIATE_TEST_SUITE_P(Paths, NameHelpersTest,
                         testing::Values(NameCase{"se\\sys_a002.ogg", "sys_a002.ogg", "sys_a002", "ogg"},
                                         NameCase{"a/b.c.d", "b.c.d", "b.c", "d"},
                                         NameCase{"noext", "noext", "noext", ""}, NameCase{"", "", "", ""},
                                         NameCase{"dir\\", "", "", ""},
                                         NameCase{"d.x\\name", "name", "name", ""},
                                         NameCase{"ab\x82\\cd.e", "ab\x82\\cd.e", "ab\x82\\cd", "e"}));

TEST(FolderKindTest, EachKindHasItsBitAndName) {
    // The rows must stay in index order and number at least FOLDER_COUNT, since the loop reads row
    // i for bit 1 << i: FOLDER_PATCH1 is 0x01, FOLDER_BMP 0x02, FOLDER_PATCH2 0x40.
    const std::pair<uint32_t, const char*> kinds[] = {
        {FOLDER_PATCH1, "patch1\\"}, {FOLDER_BMP, "bmp\\"}, {FOLDER_CHARA, "chara\\"}, {FOLDER_VOICE, "voice\\"},
        {FOLDER_BGM, "bgm\\"},       {FOLDER_SE, "se\\"},   {FOLDER_PATCH2, "patch2\\"},
    };
    for (int i = 0; i < FOLDER_COUNT; ++i) {
        EXPECT_EQ(kinds[i].first, 1u << i);
        EXPECT_EQ(FolderIndex(kinds[i].first), i);
        EXPECT_EQ(FolderName(kinds[i].first), kinds[i].second);
    }
    // No bit, two bits at once, and single bits above the last kind all map to FOLDER_SPARE.
    for (uint32_t unknown : {0u, 0x03u, 0x80u, 0x100u}) EXPECT_EQ(FolderIndex(unknown), FOLDER_SPARE);
}

TEST(FoldersTest, PathsLieBelowTheCurrentDirectory) {
    // The game folder has to exist before InitPaths runs, because the paths are built on the
    // current directory.
    CGameFolder game;
    CFolders folders;
    folders.InitPaths();
    std::string current = platform::GetCurrentDir();
    EXPECT_EQ(folders.GetPath(FOLDER_BMP), current + "\\bmp\\");
    EXPECT_EQ(folders.GetPath(FOLDER_PATCH2), current + "\\patch2\\");
    // A value that is not exactly one known kind gives an empty path.
    for (uint32_t unknown : {0u, 0x03u, 0x80u}) EXPECT_EQ(folders.GetPath(unknown), "") << unknown;
}

TEST(FoldersTest, GetPathComputesAMissingEntry) {
    CGameFolder game;
    CFolders folders;
    // Slot 5 belongs to FOLDER_SE, which is 1 << 5. It has to be empty here, since InitPaths was
    // not called, or the next line would not show that GetPath computes the path itself.
    EXPECT_EQ(g_folderPaths[5], "");
    EXPECT_EQ(folders.GetPath(FOLDER_SE), platform::GetCurrentDir() + "\\se\\");
}

TEST(FoldersTest, SetPathJoinsBaseAndFolderName) {
    CGameFolder game;
    CFolders folders;
    std::string current = platform::GetCurrentDir();
    // The leading quotation mark is dropped, and a separator is put between the existing directory
    // and "bgm\".
    folders.SetPath(FOLDER_BGM, "\"" + current);
    EXPECT_EQ(folders.GetPath(FOLDER_BGM), current + "\\bgm\\");
    // A base that already ends in a separator, of either kind, gets no second one, and its slash
    // is kept as written.
    folders.SetPath(FOLDER_BGM, current + "/");
    EXPECT_EQ(folders.GetPath(FOLDER_BGM), current + "/bgm\\");
    folders.SetPath(FOLDER_BGM, "C:\\");
    EXPECT_EQ(folders.GetPath(FOLDER_BGM), "C:\\bgm\\");
    // This base names no existing directory and has no closing separator, so the folder name is
    // joined to it directly.
    folders.SetPath(FOLDER_BGM, current + "\\missing");
    EXPECT_EQ(folders.GetPath(FOLDER_BGM), current + "\\missingbgm\\");
}

TEST(ResourceDirTest, SetGetAndReset) {
    CGameFolder game;
    std::string current = platform::GetCurrentDir();
    // Nothing was set yet, so the current directory serves, with a separator added.
    EXPECT_EQ(GetResourceDir(), current + "\\");
    SetResourceDir("C:\\a");
    EXPECT_EQ(GetResourceDir(), "C:\\a\\");
    SetResourceDir("C:\\a/");
    // A closing slash counts as a separator: none is added, and it is not turned into a backslash
    // at this point.
    EXPECT_EQ(g_resourceDir, "C:\\a/");
    SetResourceDir("");  // an empty directory means the current one
    EXPECT_EQ(g_resourceDir, current + "\\");
    // A directory other than the current one is set first, so that the reset has something to
    // undo.
    SetResourceDir("C:\\b\\");
    ResetResourceDir();
    EXPECT_EQ(g_resourceDir, current + "\\");
}

}  // namespace

// ---- the game folder's own name is the host's text ----

// Game folders whose names end in bytes that would start a two-byte
// character (中文 ends in 0x87, 游戏 in 0x8F, ゲーム in 0xA0), one in
// capitals, and one more than 300 characters deep.
struct HostFolderCase {
    // Becomes the last part of the test's name, where GoogleTest accepts only ASCII letters,
    // digits and underscores; the folder names themselves would not do.
    const char* name;
    std::string leaf;
};

std::string DeepLeaf() {
    std::string leaf;
    // Five directories of 64 equal letters, "a" to "e", joined by slashes: 5 * 64 + 4 = 324
    // characters, and "/Game" makes 329.
    for (int i = 0; i < 5; ++i) leaf += (i ? "/" : "") + std::string(64, static_cast<char>('a' + i));
    return leaf + "/Game";
}

class HostFolderTest : public testing::TestWithParam<HostFolderCase> {
protected:
    // The current directory with its drive letter lower-cased: the form
    // every completed name begins with.
    static std::string Completed(const std::string& current) { return "c" + current.substr(1); }
};

TEST_P(HostFolderTest, HelpersTakeTheFolderAsItIs) {
    CGameFolder game(GetParam().leaf);
    CFolders folders;
    folders.InitPaths();
    const std::string current = platform::GetCurrentDir();
    const std::string parent = current.substr(0, current.rfind('\\') + 1);
    // The end is the index of the separator that follows the folder, which equals the length of
    // the folder's path.
    EXPECT_EQ(GameFolderEnd(current + "\\x"), current.size());
    // The whole game folder counts as a bare "C:", so the length is 12 however deep the folder
    // lies.
    EXPECT_EQ(LengthBelowHost(current + "\\bmp\\x.bmp"), std::string("C:\\bmp\\x.bmp").size());

    // ".." leaves the scripts folder, not the game folder; the folder's
    // letters keep their case.
    SetResourceDir(folders.GetPath(FOLDER_PATCH1));
    // The patch1 folder is removed and the rest lower-cased, but within the game folder's path
    // only the drive letter changes.
    EXPECT_EQ(MakeAbsolutePath("..\\BMP\\X.BMP"), Completed(current) + "\\bmp\\x.bmp");
    EXPECT_EQ(MakeAbsolutePath("Start.S"), Completed(current) + "\\patch1\\start.s");
    EXPECT_EQ(LowerPath(current + "\\A"), Completed(current) + "\\a");

    // Every separator of the folder's own path counts.
    std::string path = current + "\\bmp\\";
    EXPECT_EQ(RemoveLastPathComponent(path), 0);
    EXPECT_EQ(path, current + "\\");
    // The second cut removes the game folder itself; its last byte must not swallow the separator
    // behind it.
    EXPECT_EQ(RemoveLastPathComponent(path), 0);
    EXPECT_EQ(path, parent);
    EXPECT_EQ(StripDirectory(current + "\\X.bmp"), "X.bmp");
    // The folder's name has no dot, so taking off an extension must leave it unchanged.
    EXPECT_EQ(StripDirectoryAndExtension(current), StripDirectory(current));
    EXPECT_EQ(FindExtension(current + "\\se\\a.ogg"), "ogg");

    // The byte rules still hold below the folder.
    EXPECT_EQ(MakeAbsolutePath("\x82\\A"), Completed(current) + "\\patch1\\\x82\\a");
    EXPECT_EQ(StripDirectory(current + "\\ab\x82\\cd"), "ab\x82\\cd");
}

// The final argument names each case after its row, so a failure reads .../Chinese rather than
// .../0.
INSTANTIATE_TEST_SUITE_P(Folders, HostFolderTest,
                         testing::Values(HostFolderCase{"Chinese", "中文"}, HostFolderCase{"Game", "游戏"},
                                         HostFolderCase{"Japanese", "ゲーム"}, HostFolderCase{"Capitals", "GAME"},
                                         HostFolderCase{"Deep", DeepLeaf()}),
                         [](const auto& info) { return std::string(info.param.name); });

// A path that only shares the folder's first letters, or lies beside it,
// is no part of it.
TEST(HostPrefixTest, OnlyWholeFoldersOfTheCurrentDirectoryCount) {
    CGameFolder game("游戏");
    const std::string current = platform::GetCurrentDir();
    // Without the closing separator, since HostPrefixEnd returns the index just before it.
    const std::string parent = current.substr(0, current.rfind('\\'));
    // Adding "x" makes a sibling folder whose name merely begins with the same bytes, so the last
    // whole folder in common is the parent. For the same path GameFolderEnd reports npos.
    EXPECT_EQ(HostPrefixEnd(current + "x\\a"), parent.size());
    EXPECT_EQ(GameFolderEnd(current + "x\\a"), std::string::npos);
    // The folder alone, with no separator after it, does not count as a path below it.
    EXPECT_EQ(GameFolderEnd(current), std::string::npos);
    // A different drive has nothing in common with the current directory, and neither has a
    // relative name; both give 0.
    EXPECT_EQ(HostPrefixEnd("D" + current.substr(1)), 0u);
    EXPECT_EQ(HostPrefixEnd("bmp\\a.bmp"), 0u);
    // Another case of its ASCII letters still spells the folder.
    std::string lowered = current;
    // The cast to unsigned char is required, because std::tolower is undefined for the negative
    // values that bytes above 0x7F may have as plain char.
    for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(HostPrefixEnd(lowered + "\\a"), current.size());
}
