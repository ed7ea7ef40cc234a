/*
 * Feeds fixed byte strings to the text conversions and compares the results byte for byte. GBK to
 * UTF-8 runs as one body over a table of cases, while single character codes and the Shift-JIS and
 * UTF-8 sources have plain tests. No state is shared between tests.
 */
#include <gtest/gtest.h>

#include "platform/Text.h"

namespace {

struct GbkCase {
    const char* name;
    std::string gbk;
    std::string utf8;
};

class GbkToUtf8Table : public ::testing::TestWithParam<GbkCase> {};

TEST_P(GbkToUtf8Table, Converts) { EXPECT_EQ(platform::GbkToUtf8(GetParam().gbk), GetParam().utf8); }

// Literals are split after a hex escape where the next letter is itself a hex digit: "\x80b" would
// be read as one escape. A lead byte with nothing after it must give U+FFFD, which is EF BF BD in
// UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Cases, GbkToUtf8Table,
    ::testing::Values(GbkCase{"ascii", "abc", "abc"},
                      GbkCase{"question", "\xC8\xB7\xB6\xA8\xD2\xAA\xCD\xCB\xB3\xF6\xD3\xCE\xCF\xB7\xC2\xF0\xA3\xBF",
                              "确定要退出游戏吗？"},
                      GbkCase{"euro single byte", "a\x80" "b", "a\xE2\x82\xAC" "b"},
                      GbkCase{"cut lead byte", "a\xC8", "a\xEF\xBF\xBD"},
                      GbkCase{"empty", "", ""}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores here, so "euro single byte" is
        // registered as "euro_single_byte".
        std::string n = info.param.name;
        for (auto& c : n) if (c == ' ') c = '_';
        return n;
    });

TEST(Text, GbkCharToUnicode) {
    EXPECT_EQ(platform::GbkCharToUnicode('A'), U'A');
    EXPECT_EQ(platform::GbkCharToUnicode(0xA1A1), U'\u3000');
    // A two-byte code has its lead byte in the high half: the bytes BA C3 are passed as 0xBAC3.
    EXPECT_EQ(platform::GbkCharToUnicode(0xBAC3), U'好');
    EXPECT_EQ(platform::GbkCharToUnicode(0x80), U'\u20AC');
}

TEST(Text, SjisAndBack) {
    // "DirectSound初期化失敗" in CP932.
    EXPECT_EQ(platform::SjisToUtf8("DirectSound\x8F\x89\x8A\xFA\x89\xBB\x8E\xB8\x94\x73"), "DirectSound初期化失敗");
    EXPECT_EQ(platform::Utf8ToGbk("好"), "\xBA\xC3");
}

}  // namespace
