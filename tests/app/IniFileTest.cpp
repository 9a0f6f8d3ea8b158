// The INI text reader and writer: what counts as a value, and what a write keeps.

#include "IniFile.h"

#include <gtest/gtest.h>

namespace {

struct ReadCase {
    const char* Ini;
    const char* Section;
    const char* Key;
    std::optional<QByteArray> Expected;
};

TEST(IniFile, ReadsTheFirstValueOfTheFirstMatchingSection) {
    const ReadCase cases[] = {
        {"[Settings]\nPower=4\n", "Settings", "Power", "4"},
        {"[settings]\r\npower = 5 \r\n", "Settings", "Power", "5"},
        {"  [ Settings ]  \nPower=6", "Settings", "Power", "6"},
        {"[Settings]\nPower=1\nPower=2\n", "Settings", "Power", "1"},
        {"[Settings]\nPower=1\n[Settings]\nPower=2\n", "Settings", "Power", "1"},
        {"[Other]\nPower=4\n[Settings]\nDepth=2\n", "Settings", "Power", std::nullopt},
        {"Power=4\n[Settings]\n", "Settings", "Power", std::nullopt},
        {"[Settings]\n;Power=4\n", "Settings", "Power", std::nullopt},
        {"[Settings]\nPower\n", "Settings", "Power", std::nullopt},
        {"[Settings]\nPower=\n", "Settings", "Power", ""},
        {"[Settings]\nPower=a=b\n", "Settings", "Power", "a=b"},
        {"", "Settings", "Power", std::nullopt},
        {"[Settings", "Settings", "Power", std::nullopt},
        // A UTF-8 byte-order mark before the first section, as other systems' editors write it.
        {"\xEF\xBB\xBF[Settings]\r\nPower=4\r\n", "Settings", "Power", "4"},
        {"\xEF\xBB\xBF\xEF\xBB\xBF[Settings]\nPower=4\n", "Settings", "Power", std::nullopt},
    };
    for (const ReadCase& c : cases) EXPECT_EQ(IniReadString(c.Ini, c.Section, c.Key), c.Expected) << c.Ini;
}

TEST(IniFile, ParsesOnlyWholeDecimalIntegersThatFit) {
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"3", 3},
        {" 3 ", 3},
        {"+3", 3},
        {"-3", -3},
        {"0", 0},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"99999999999", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"3a", std::nullopt},
        {"0x3", std::nullopt},
        {"3.0", std::nullopt},
        {"1 2", std::nullopt},
        {"٣", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(ParseIniInteger(text), expected) << text;
}

struct WriteCase {
    const char* Before;
    const char* After;
};

TEST(IniFile, WritingKeepsEverythingElseByteForByte) {
    const QList<QPair<QByteArray, QByteArray>> values{{"Power", "4"}, {"Depth", "2"}};
    const WriteCase cases[] = {
        // Nothing there yet.
        {"", "[Settings]\nPower=4\nDepth=2\n"},
        // Another section and a comment stay; the new section goes at the end.
        {"; mine\n[Window]\nLeft=3\n", "; mine\n[Window]\nLeft=3\n[Settings]\nPower=4\nDepth=2\n"},
        // A last line without a line break gets one first.
        {"[Window]\nLeft=3", "[Window]\nLeft=3\n[Settings]\nPower=4\nDepth=2\n"},
        // Keys there are replaced in place, others of the section stay, missing ones follow
        // the section's last line, before the blank line and the next section.
        {"[Settings]\nExtra=x\npower=9\n\n[Window]\nLeft=3\n",
         "[Settings]\nExtra=x\nPower=4\nDepth=2\n\n[Window]\nLeft=3\n"},
        // Windows line ends stay Windows line ends.
        {"[Settings]\r\nDepth=5\r\n", "[Settings]\r\nDepth=2\r\nPower=4\r\n"},
        // Only the first of twice-written keys and sections is the one read, so it is
        // the one replaced.
        {"[Settings]\nPower=1\nPower=2\n[Settings]\nDepth=3\n",
         "[Settings]\nPower=4\nPower=2\nDepth=2\n[Settings]\nDepth=3\n"},
        // The section as the file's last line, without a line break.
        {"[Settings]", "[Settings]\nPower=4\nDepth=2\n"},
        // A byte-order mark stays where it is, and the section after it is the one written.
        {"\xEF\xBB\xBF[Settings]\r\nDepth=5\r\n", "\xEF\xBB\xBF[Settings]\r\nDepth=2\r\nPower=4\r\n"},
        {"\xEF\xBB\xBF", "\xEF\xBB\xBF[Settings]\nPower=4\nDepth=2\n"},
        {"\xEF\xBB\xBF; mine\n", "\xEF\xBB\xBF; mine\n[Settings]\nPower=4\nDepth=2\n"},
    };
    for (const WriteCase& c : cases) {
        const QByteArray after = IniWriteStrings(c.Before, "Settings", values);
        EXPECT_EQ(after, QByteArray(c.After)) << c.Before;
        EXPECT_EQ(IniReadString(after, "Settings", "Power"), QByteArray("4"));
        EXPECT_EQ(IniReadString(after, "Settings", "Depth"), QByteArray("2"));
    }
}

TEST(IniFile, BinaryNoiseSurvivesAWrite) {
    QByteArray noise;
    for (int i = 0; i < 4096; ++i) noise.append(char((i * 7919 + 13) % 256));
    const QByteArray after = IniWriteStrings(noise, "Settings", {{"Power", "4"}});
    EXPECT_EQ(IniReadString(after, "Settings", "Power"), QByteArray("4"));
    EXPECT_TRUE(after.startsWith(noise));
}

} // namespace
