// Resource lookup (loose files and PACKDAT archives) and CMemFile.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "platform/File.h"
#include "resource/Folders.h"
#include "resource/MemFile.h"
#include "resource/PackStages.h"
#include "support/GameFolder.h"
#include "tools/fixtures/PackdatWriter.h"

namespace {

// Loads name and returns its text, or "<result N>" on failure.
std::string LoadText(std::string_view name) {
    // The numeric result is folded into the returned text, so a single EXPECT_EQ can check a
    // success or a failure. "<result 1>" is what a name that was not found gives.
    CMemFile file;
    int result = file.Open(name);
    if (result != MEMFILE_OK) return "<result " + std::to_string(result) + ">";
    // Copied by length while file still holds the data, so zero bytes inside it survive.
    return std::string(reinterpret_cast<const char*>(file.GetData()), file.GetSize());
}

// Returns the archive's bytes only; the caller picks its place and name with WriteFile or
// WriteBeside. Tests that need stage flags, a changed header or an edited entry drive
// CPackdatWriter themselves.
ByteVector Archive(std::initializer_list<std::pair<const char*, const char*>> entries) {
    CPackdatWriter writer;
    for (const auto& [name, text] : entries) writer.Add(name, std::string_view(text));
    return writer.Build();
}

// The same picture exists three times with different text, so the text that comes back tells which
// copy was chosen.
TEST(LookupTest, LooseFileWinsOverAnyArchive) {
    CGameFolder game;
    game.WriteFile("bmp/a.bmp", "loose");
    game.WriteFile("bmp.dat", Archive({{"a.bmp", "near"}}));
    // Entry names are relative to the folder the archive stands for: bmp.dat holds "a.bmp", while
    // Game.dat, beside the game folder, holds "bmp\a.bmp".
    game.WriteBeside("Game.dat", Archive({{"bmp\\a.bmp", "far"}}));
    EXPECT_EQ(LoadText("bmp\\a.bmp"), "loose");
}

// For bmp\b.bmp the lookup asks bmp.dat for "b.bmp", misses, and goes on to ask Game.dat for
// "bmp\b.bmp". A miss in the nearer archive therefore must not end the search; only c.bmp, which
// neither holds, fails.
TEST(LookupTest, NearestArchiveComesFirst) {
    CGameFolder game;
    game.WriteFile("bmp.dat", Archive({{"a.bmp", "near"}}));
    game.WriteBeside("Game.dat", Archive({{"bmp\\a.bmp", "far"}, {"bmp\\b.bmp", "only far"}}));
    EXPECT_EQ(LoadText("bmp\\a.bmp"), "near");
    EXPECT_EQ(LoadText("bmp\\b.bmp"), "only far");
    EXPECT_EQ(LoadText("bmp\\c.bmp"), "<result 1>");
}

// Case is varied in three places: the loose file and its folder, the archive's own file name, and
// the entry name. The last lookup also uses a forward slash where the entry was stored with a
// backslash.
TEST(LookupTest, NamesMatchWhateverTheirCase) {
    CGameFolder game;
    game.WriteFile("BMP/Loose.BMP", "loose");
    game.WriteFile("Chara.DAT", Archive({{"Sprite.BMP", "sprite"}}));
    game.WriteBeside("Game.dat", Archive({{"SE\\Sys_A002.OGG", "sound"}}));
    EXPECT_EQ(LoadText("bmp\\loose.bmp"), "loose");
    EXPECT_EQ(LoadText("CHARA\\sprite.bmp"), "sprite");
    EXPECT_EQ(LoadText("se/sys_a002.ogg"), "sound");
}

TEST(LookupTest, FolderKindAndResourceDirectoryName) {
    CGameFolder game;
    game.WriteFile("patch1.dat", Archive({{"start.s", "script"}}));
    game.WriteFile("bmp/x.bmp", "picture");
    CFolders folders;
    folders.InitPaths();
    // Relative names now start in patch1, so "Start.S" is looked up as patch1\start.s and found in
    // patch1.dat, while "..\bmp\X.bmp" climbs out to the loose picture.
    SetResourceDir(folders.GetPath(FOLDER_PATCH1));
    EXPECT_EQ(LoadText("Start.S"), "script");
    EXPECT_EQ(LoadText("..\\bmp\\X.bmp"), "picture");
    EXPECT_EQ(LoadText(folders.GetPath(FOLDER_BMP) + "x.bmp"), "picture");
}

TEST(LookupTest, ArchiveWithoutEntriesIsSkipped) {
    CGameFolder game;
    CPackdatWriter empty;
    empty.Add("a.bmp", std::string_view("hidden"));
    // Only the count in the header becomes 0; the entry was still added. The lookup has to trust
    // the count and move on to Game.dat instead of returning "hidden" or stopping here.
    empty.SetEntryCount(0);
    game.WriteFile("bmp.dat", empty.Build());
    game.WriteBeside("Game.dat", Archive({{"bmp\\a.bmp", "far"}}));
    EXPECT_EQ(LoadText("bmp\\a.bmp"), "far");
}

TEST(LookupTest, ArchiveWithoutMagicIsSkippedUntilAValidOneWasSeen) {
    CGameFolder game;
    CPackdatWriter bad;
    // One letter differs from PACKDAT. and the length is the same, so the magic is the only thing
    // wrong with this archive.
    bad.SetMagic("PACKDAX.");
    bad.Add("bmp\\a.bmp", std::string_view("read anyway"));
    game.WriteBeside("Game.dat", bad.Build());
    // No valid archive has been seen on the way to Game.dat, so its magic still counts and the
    // entry stays hidden. Game.dat is not touched again before the second lookup; only bmp.dat is
    // added.
    EXPECT_EQ(LoadText("bmp\\a.bmp"), "<result 1>");
    // A valid bmp.dat without the entry comes first: the bad magic is then ignored.
    game.WriteFile("bmp.dat", Archive({{"other.bmp", "x"}}));
    EXPECT_EQ(LoadText("bmp\\a.bmp"), "read anyway");
}

TEST(LookupTest, MagicIsComparedAsAZeroTerminatedString) {
    CGameFolder game;
    CPackdatWriter cut;
    // The explicit length 8 keeps the final zero in the view; built from the bare literal, it
    // would end after seven characters. Read as a zero-terminated string the magic is then
    // PACKDAT, one character short of PACKDAT., and the archive is refused.
    cut.SetMagic(std::string_view("PACKDAT\0", 8));
    cut.Add("a.bmp", std::string_view("x"));
    game.WriteFile("bmp.dat", cut.Build());
    EXPECT_EQ(LoadText("bmp\\a.bmp"), "<result 1>");
}

TEST(LookupTest, NamesOfAllThirtyTwoBytesAreBounded) {
    CGameFolder game;
    // A name of 32 bytes leaves no room for a terminating zero in its field, so the comparison has
    // to stop at the field's size.
    std::string name32(32, 'n');
    CPackdatWriter writer;
    writer.Add(name32, std::string_view("full name"));
    game.WriteFile("bmp.dat", writer.Build());
    EXPECT_EQ(LoadText("bmp\\" + name32), "full name");
    // The table's next field follows the name directly; it is no part of it.
    EXPECT_EQ(LoadText("bmp\\" + name32 + "P"), "<result 1>");
}

TEST(LookupTest, NamesOutsideTheGameFolderAreNotFound) {
    CGameFolder game;
    game.WriteBeside("secret.txt", ByteVector{'s'});
    // The entry is spelled exactly like the first refused name. With the loose secret.txt beside
    // the folder as well, the name has to be refused both as a file and as an archive entry.
    game.WriteBeside("Game.dat", Archive({{"..\\secret.txt", "packed"}}));
    game.WriteFile("bmp/a.bmp", "inside");
    std::string outside = platform::GetCurrentDir();
    // Cuts the last component but keeps the separator before it, so appending "secret.txt" gives
    // the full path of the file beside the game folder.
    outside.resize(outside.rfind('\\') + 1);
    // In order: a plain climb, a climb hidden behind a real folder, more climbs than the path may
    // have levels, a drive path, a path from the root, and a network share.
    const char* refused[] = {"..\\secret.txt", "bmp\\..\\..\\secret.txt", "..\\..\\..\\..\\..\\etc\\passwd",
                             "C:\\etc\\passwd", "\\etc\\passwd", "\\\\server\\share\\a"};
    for (const char* name : refused) EXPECT_EQ(LoadText(name), "<result 1>") << name;
    EXPECT_EQ(LoadText(outside + "secret.txt"), "<result 1>");
    // Dot components that stay inside the folder are resolved.
    EXPECT_EQ(LoadText("patch1\\..\\bmp\\.\\a.bmp"), "inside");
}

TEST(LookupTest, WalkStopsAtTheGameFoldersOwnArchive) {
    CGameFolder game("Outer/Game");
    std::filesystem::path outer = game.Dir().parent_path();
    std::filesystem::path above = game.Root() / "Outer.dat";
    CPackdatWriter writer;
    // This is the name the entry would need if the lookup went one level above Outer/Game.dat, so
    // a walk that went too far would return "above" instead of failing.
    writer.Add("game\\bmp\\a.bmp", std::string_view("above"));
    ByteVector bytes = writer.Build();
    game.WriteBeside("Outer.dat", bytes);
    // Confirms that WriteBeside put the archive at the root, next to Outer. Without this check, a
    // misplaced file would let the next expectation pass for the wrong reason.
    EXPECT_TRUE(std::filesystem::exists(above));
    EXPECT_EQ(LoadText("bmp\\a.bmp"), "<result 1>");
    (void)outer;
}

// Game folders whose names end in a byte that would start a two-byte
// character, and one more than 300 characters deep: the folder's own
// archive beside it, the archives inside it and ".." from the scripts
// folder are all found as for any other name.
class InstalledFolderTest : public testing::TestWithParam<const char*> {};

TEST_P(InstalledFolderTest, ArchivesInAndBesideTheFolderAreFound) {
    CGameFolder game(GetParam());
    // WriteBeside puts files at the root, which is not the parent of a nested folder such as
    // Outer/GAME. The path is therefore built here, giving Outer/GAME.dat in that case.
    const std::filesystem::path beside = game.Dir().parent_path() / (game.Dir().filename().string() + ".dat");
    const ByteVector far = Archive({{"bmp\\far.bmp", "far"}, {"patch2\\Window.BMP", "window"}});
    std::ofstream(beside, std::ios::binary).write(reinterpret_cast<const char*>(far.data()),
                                                  static_cast<std::streamsize>(far.size()));
    game.WriteFile("bmp.dat", Archive({{"near.bmp", "near"}}));
    game.WriteFile("patch1/start.s", "script");
    EXPECT_EQ(LoadText("bmp\\far.bmp"), "far");
    EXPECT_EQ(LoadText("bmp\\near.bmp"), "near");
    EXPECT_EQ(LoadText("PATCH2\\window.bmp"), "window");
    CFolders folders;
    folders.InitPaths();
    // From here on relative names start in patch1, so each "..\bmp" has to leave patch1 alone and
    // stay inside the game folder, whatever bytes the folder's name ends in.
    SetResourceDir(folders.GetPath(FOLDER_PATCH1));
    EXPECT_EQ(LoadText("..\\bmp\\far.bmp"), "far");
    EXPECT_EQ(LoadText("..\\bmp\\near.bmp"), "near");
    EXPECT_EQ(LoadText("start.s"), "script");
    EXPECT_EQ(LoadText(platform::GetCurrentDir() + "\\bmp\\near.bmp"), "near");
    // Still nothing outside the folder.
    game.WriteBeside("secret.txt", ByteVector{'s'});
    // The first ".." leaves patch1 and the second would leave the game folder, which is refused.
    EXPECT_EQ(LoadText("..\\..\\secret.txt"), "<result 1>");
}

// The long path is split over several directories because common file systems limit a single
// component to 255 bytes.
INSTANTIATE_TEST_SUITE_P(Folders, InstalledFolderTest,
                         testing::Values("游戏", "中文", "ゲーム", "Outer/GAME",
                                         "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa/"
                                         "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb/"
                                         "cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc/"
                                         "dddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd/"
                                         "游戏"));

// OpenResourceFile hands back an open file plus a PackEntry that says where the data lies. For an
// archive the file is the archive itself, already positioned at the entry, so the caller can read
// at once without seeking.
TEST(LookupTest, OpenResourceFileGivesTheEntryInPlace) {
    CGameFolder game;
    CPackdatWriter writer;
    writer.Add("one.ogg", std::string_view("first"));
    writer.Add("two.ogg", std::string_view("second entry"));
    game.WriteFile("bgm.dat", writer.Build());
    game.WriteFile("bgm/three.ogg", "loose");

    PackEntry entry{};
    auto file = OpenResourceFile("bgm\\TWO.ogg", &entry);
    ASSERT_TRUE(file);
    EXPECT_EQ(entry.flags, 0u);
    // "second entry" has 12 characters, and without flags the stored size equals the text's
    // length.
    EXPECT_EQ(entry.storedSize, 12u);
    // The name field comes back blank, so callers cannot take the entry's name from here.
    EXPECT_EQ(entry.name[0], 0);
    EXPECT_EQ(file->Tell(), static_cast<int64_t>(entry.offset));
    EXPECT_EQ(StripDirectory(file->GetHostPath()), "bgm.dat");
    char buffer[12];
    ASSERT_TRUE(file->ReadExact(buffer, sizeof buffer));
    // The buffer has no terminating zero, so the string is built with its length.
    EXPECT_EQ(std::string(buffer, 12), "second entry");

    // The same entry variable is reused, so values left from the archive would show. A loose file
    // is described as an entry at offset 0 whose two sizes are both the file's size, 5 for
    // "loose".
    file = OpenResourceFile("bgm\\three.ogg", &entry);
    ASSERT_TRUE(file);
    EXPECT_EQ(entry.offset, 0u);
    EXPECT_EQ(entry.size, 5u);
    EXPECT_EQ(entry.storedSize, 5u);
    EXPECT_FALSE(OpenResourceFile("", &entry));
    EXPECT_FALSE(OpenResourceFile("bgm", &entry));  // a directory is no file
}

TEST(MemFileTest, DataEndsInAZeroByte) {
    CGameFolder game;
    game.WriteFile("se/a.ogg", "12345");
    CPackdatWriter writer;
    writer.Add("b.bmp", std::string_view("packed data"), PACK_LZSS | PACK_SCRAMBLED);
    writer.Add("c.bmp", std::string_view("plain"));
    game.WriteFile("bmp.dat", writer.Build());
    // The three names cover a loose file, an entry that passes through stages and a plain entry.
    // The zero must sit at index GetSize(), one past the data, in each of them.
    for (const char* name : {"se\\a.ogg", "bmp\\b.bmp", "bmp\\c.bmp"}) {
        CMemFile file;
        ASSERT_EQ(file.Open(name), MEMFILE_OK) << name;
        ASSERT_NE(file.GetData(), nullptr);
        EXPECT_EQ(file.GetData()[file.GetSize()], 0) << name;
    }
    CMemFile file;
    ASSERT_EQ(file.Open("se\\a.ogg"), MEMFILE_OK);
    // The closing zero is not counted in the size.
    EXPECT_EQ(file.GetSize(), 5u);
    // The name is returned as it was passed to Open, and the extension comes without its dot.
    EXPECT_EQ(file.GetName(), "se\\a.ogg");
    EXPECT_EQ(file.GetFileName(), "a.ogg");
    EXPECT_EQ(file.GetExtension(), "ogg");
}

TEST(MemFileTest, EveryCombinationOfStagesLoadsFromAnArchive) {
    CGameFolder game;
    constexpr uint32_t bits[] = {PACK_SCRAMBLED, PACK_RECENCY, PACK_RANGE, PACK_LZSS, PACK_BWT};
    ByteVector data;
    // The 11 characters of "scene text " repeat, and each stretch of 500 bytes adds one more to
    // every character. Index 0 gives 's'; index 500 takes character 5, a space, plus 1, which is
    // '!'; the last stretch adds 3.
    for (int i = 0; i < 2000; ++i) data.push_back(static_cast<uint8_t>("scene text "[i % 11] + (i / 500)));
    CPackdatWriter writer;
    for (int combination = 0; combination < 32; ++combination) {
        uint32_t flags = 0;
        // Bit i of combination selects bits[i]: combination 5 sets bits 0 and 2 and gives
        // PACK_SCRAMBLED | PACK_RANGE, stored as e5.bin. Counting to 32 covers all subsets of the
        // five flags, including none.
        for (int i = 0; i < 5; ++i)
            if (combination & (1 << i)) flags |= bits[i];
        writer.Add("e" + std::to_string(combination) + ".bin", data, flags);
    }
    game.WriteBeside("Game.dat", writer.Build());
    for (int combination = 0; combination < 32; ++combination) {
        CMemFile file;
        ASSERT_EQ(file.Open("e" + std::to_string(combination) + ".bin"), MEMFILE_OK) << combination;
        // This has to be an ASSERT: std::equal below reads data.size() bytes from the file's
        // buffer and would run past a shorter one.
        ASSERT_EQ(file.GetSize(), data.size()) << combination;
        EXPECT_TRUE(std::equal(data.begin(), data.end(), file.GetData())) << combination;
        EXPECT_EQ(file.GetData()[file.GetSize()], 0);
    }
}

TEST(MemFileTest, ReadAndSeekStayInsideTheData) {
    CGameFolder game;
    game.WriteFile("a.txt", "abcdef");
    CMemFile file;
    ASSERT_EQ(file.Open("a.txt"), MEMFILE_OK);
    char buffer[8] = {};
    // Starts at a value no read here can produce, so a Read that left the count alone would be
    // noticed.
    uint32_t count = 99;
    EXPECT_EQ(file.Read(buffer, 4, &count), 1);
    EXPECT_EQ(count, 4u);
    EXPECT_EQ(std::string(buffer, 4), "abcd");
    // Read returns 1 even when it delivers less than asked, or nothing at all. Callers have to
    // look at the count to notice the end; 0 comes back for a null buffer.
    EXPECT_EQ(file.Read(buffer, 8, &count), 1);  // past the end: only what is left
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(std::string(buffer, 2), "ef");
    EXPECT_EQ(file.Read(buffer, 8, &count), 1);  // at the end: nothing
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(file.Read(nullptr, 8, &count), 0);
    // Seek returns the new position. Origin 0 counts from the start, 1 from the current position
    // and 2 from the end, and the result is held between 0 and the size, 6. So 2 + 3 = 5, then 105
    // becomes 6, then -94 becomes 0.
    EXPECT_EQ(file.Seek(2, 0), 2u);
    EXPECT_EQ(file.Seek(3, 1), 5u);
    EXPECT_EQ(file.Seek(100, 1), 6u);
    EXPECT_EQ(file.Seek(-100, 1), 0u);
    EXPECT_EQ(file.Seek(100, 0), 6u);
    EXPECT_EQ(file.Seek(-2, 2), 4u);
    // An unknown origin leaves the position where the previous line put it.
    EXPECT_EQ(file.Seek(1, 7), 4u);
    EXPECT_EQ(file.Seek(0, 0), 0u);
    EXPECT_EQ(file.Seek(-1, 0), 0u);
    EXPECT_EQ(file.Seek(100, 0), 6u);
    // The count pointer may be null. The position is at the end here, so this is also a read of
    // nothing that returns 1.
    EXPECT_EQ(file.Read(buffer, 1, nullptr), 1);
    file.Close();
    EXPECT_EQ(file.GetData(), nullptr);
    EXPECT_EQ(file.GetSize(), 0u);
    EXPECT_EQ(file.GetName(), "");
    file.Close();  // safe twice
}

TEST(MemFileTest, SecondOpenReplacesTheFirst) {
    CGameFolder game;
    game.WriteFile("a.txt", "first");
    game.WriteFile("b.txt", "second!");
    CMemFile file;
    ASSERT_EQ(file.Open("a.txt"), MEMFILE_OK);
    // Moves the position off 0 so that a second Open which kept it would show: the read would
    // start at the fourth byte and give "ond!".
    file.Seek(3, 0);
    ASSERT_EQ(file.Open("b.txt"), MEMFILE_OK);
    uint32_t count = 0;
    char buffer[8];
    file.Read(buffer, 8, &count);
    EXPECT_EQ(std::string(buffer, count), "second!");
    EXPECT_EQ(file.Open("missing.txt"), MEMFILE_NOT_FOUND);
    // A failed Open does not bring back b.txt; the earlier data is gone.
    EXPECT_EQ(file.GetData(), nullptr);
    EXPECT_EQ(file.GetName(), "missing.txt");  // kept after result 1
    // An empty name has a result of its own, distinct from a name that was not found.
    EXPECT_EQ(file.Open(""), MEMFILE_EMPTY_NAME);
}

// A corrupt archive entry and the result it gives.
struct CorruptCase {
    const char* label;
    // Runs between Add and Build, so it changes the entry's fields and its stored bytes after the
    // stages were applied, and Build writes them as they are. A lambda converts to this pointer
    // type only if it captures nothing.
    void (*edit)(PackdatWriterEntry& entry);
    uint32_t flags;
    int result;
};

ByteVector Sample() {
    ByteVector data(300);
    // A five-byte pattern that moves up by one every 60 bytes, so there are repeats for the stages
    // to work on. Index 0 is 'a', index 60 is 'b', and index 299 is 'b' + 4 = 'f'.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>("abcab"[i % 5] + i / 60);
    return data;
}

class CorruptArchiveTest : public testing::TestWithParam<CorruptCase> {};

TEST_P(CorruptArchiveTest, GivesItsResultCode) {
    const CorruptCase& c = GetParam();
    CGameFolder game;
    CPackdatWriter writer;
    PackdatWriterEntry& entry = writer.Add("x.bmp", Sample(), c.flags);
    // The edit has to come before Build, which produces the bytes that reach the disk.
    c.edit(entry);
    game.WriteFile("bmp.dat", writer.Build());
    CMemFile file;
    EXPECT_EQ(file.Open("bmp\\x.bmp"), c.result) << c.label;
    if (c.result != MEMFILE_OK) {
        EXPECT_EQ(file.GetData(), nullptr) << c.label;
    }
}

void SetStoredByte(PackdatWriterEntry& e, size_t index, uint8_t value) {
    // Grows a stream that is too short, filling with zeros, so that index is valid; a longer
    // stream keeps its length.
    e.stored.resize(std::max(e.stored.size(), index + 1));
    e.stored[index] = value;
}

// Wrong declared sizes give MEMFILE_INVALID_SIZE; data that ends early or cannot be decoded gives
// MEMFILE_READ_FAILED. Recency, range and LZSS streams begin with their decoded length as a
// big-endian word, so for 300 bytes (0x0000012C) a first byte of 0x10 declares 0x1000012C. A BWT
// block ends with its index in the same byte order, so the byte at size - 4 is the index's
// highest.
INSTANTIATE_TEST_SUITE_P(
    Entries, CorruptArchiveTest,
    testing::Values(
        CorruptCase{"intact plain", [](PackdatWriterEntry&) {}, 0, MEMFILE_OK},
        CorruptCase{"intact staged", [](PackdatWriterEntry&) {}, PACK_RANGE | PACK_BWT, MEMFILE_OK},
        CorruptCase{"size invalid", [](PackdatWriterEntry& e) { e.size = 0xFFFFFFFFu; }, 0, MEMFILE_INVALID_SIZE},
        CorruptCase{"size over the cap", [](PackdatWriterEntry& e) { e.size = 0x7FFFFFFFu; }, 0, MEMFILE_INVALID_SIZE},
        CorruptCase{"stored size over the cap", [](PackdatWriterEntry& e) { e.storedSize = 0x80000000u; }, 0,
                    MEMFILE_INVALID_SIZE},
        CorruptCase{"offset past the end", [](PackdatWriterEntry& e) { e.offset = 0x10000000u; }, 0,
                    MEMFILE_READ_FAILED},
        CorruptCase{"stored size past the end", [](PackdatWriterEntry& e) { e.storedSize = 100000u; }, 0,
                    MEMFILE_READ_FAILED},
        CorruptCase{"stored size over the reserve", [](PackdatWriterEntry& e) { e.size = 10; }, 0, MEMFILE_OK},
        CorruptCase{"declared length over the bound", [](PackdatWriterEntry& e) { SetStoredByte(e, 0, 0x10); },
                    PACK_RECENCY, MEMFILE_INVALID_SIZE},
        CorruptCase{"declared length over the cap", [](PackdatWriterEntry& e) { SetStoredByte(e, 0, 0x7F); },
                    PACK_LZSS, MEMFILE_INVALID_SIZE},
        CorruptCase{"truncated LZSS stream", [](PackdatWriterEntry& e) { e.stored.pop_back(); }, PACK_LZSS,
                    MEMFILE_READ_FAILED},
        CorruptCase{"truncated range stream", [](PackdatWriterEntry& e) { e.stored.resize(e.stored.size() - 3); },
                    PACK_RANGE, MEMFILE_READ_FAILED},
        CorruptCase{"stage stream shorter than its header",
                    [](PackdatWriterEntry& e) {
                        // Two bytes cannot hold the four-byte length a range stream begins with.
                        e.stored.resize(2);
                        e.size = 2;
                    },
                    PACK_RANGE, MEMFILE_READ_FAILED},
        CorruptCase{"BWT index out of range",
                    [](PackdatWriterEntry& e) { SetStoredByte(e, e.stored.size() - 4, 0xFF); }, PACK_BWT,
                    MEMFILE_READ_FAILED}));

TEST(CorruptArchiveTest, StoredSizeOverTheReserveIsHeld) {
    CGameFolder game;
    CPackdatWriter writer;
    // Lowers the declared size only; all 16 bytes stay stored. The load succeeds and yields the
    // first 4.
    writer.Add("x.bmp", std::string_view("0123456789abcdef")).size = 4;
    game.WriteFile("bmp.dat", writer.Build());
    CMemFile file;
    ASSERT_EQ(file.Open("bmp\\x.bmp"), MEMFILE_OK);
    EXPECT_EQ(file.GetSize(), 4u);
    // No length is given, so this string ends at the first zero. It equals "0123" only if the
    // closing zero follows the four bytes directly.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(file.GetData())), "0123");
}

TEST(CorruptArchiveTest, StoredSizeBelowTheReserveIsZeroFilled) {
    CGameFolder game;
    CPackdatWriter writer;
    writer.Add("x.bmp", std::string_view("abc")).size = 6;
    game.WriteFile("bmp.dat", writer.Build());
    CMemFile file;
    ASSERT_EQ(file.Open("bmp\\x.bmp"), MEMFILE_OK);
    ASSERT_EQ(file.GetSize(), 6u);
    // Compares seven bytes: the three stored ones, three zeros that fill up the declared size of
    // 6, and the closing zero behind it.
    EXPECT_EQ(std::memcmp(file.GetData(), "abc\0\0\0\0", 7), 0);
}

TEST(CorruptArchiveTest, BrokenTablesAreSkipped) {
    CGameFolder game;
    CPackdatWriter longCount;
    longCount.Add("a.bmp", std::string_view("first"));
    longCount.SetEntryCount(1000);  // the table ends long before
    game.WriteFile("bmp.dat", longCount.Build());
    // An entry that is really in the table is still found although the count is far too high; the
    // search for b.bmp has to stop where the file ends.
    EXPECT_EQ(LoadText("bmp\\a.bmp"), "first");
    EXPECT_EQ(LoadText("bmp\\b.bmp"), "<result 1>");

    CPackdatWriter negative;
    negative.Add("c.bmp", std::string_view("x"));
    // The top bit is set, so the count is negative as a signed 32-bit number. Even the entry that
    // is present is then not found.
    negative.SetEntryCount(0x80000000u);
    game.WriteFile("chara.dat", negative.Build());
    EXPECT_EQ(LoadText("chara\\c.bmp"), "<result 1>");

    game.WriteFile("se.dat", "PACKDAT.");  // ends inside the header
    EXPECT_EQ(LoadText("se\\c.bmp"), "<result 1>");
    // Not even the magic is there. Each broken archive belongs to a different folder, so each
    // lookup meets its own.
    game.WriteFile("voice.dat", "");
    EXPECT_EQ(LoadText("voice\\c.bmp"), "<result 1>");
}

}  // namespace
