// File names from lines: 80 bytes at most, no trailing blanks, no split UTF-8
// character, and a word for the driver when something was dropped.
#include <gtest/gtest.h>

#include "layout/FileNameLine.h"

namespace kolvan {
namespace {

struct NameCase {
  const char* name;
  std::string line;
  std::string expected;
  bool wasCut;
  bool cutBeforeMultibyteCharacter;
};

class FileNameOfLineTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(FileNameOfLineTest, KeepsWholeCharactersWithinEightyBytes) {
  const NameCase& c = GetParam();
  const FileNameOfLine result = fileNameOfLine(c.line);
  EXPECT_EQ(result.name, c.expected);
  EXPECT_EQ(result.wasCut, c.wasCut);
  EXPECT_EQ(result.cutBeforeMultibyteCharacter, c.cutBeforeMultibyteCharacter);
}

std::string letters(std::size_t count) { return std::string(count, 'a'); }

// Byte offsets are 0-based: the 80th byte is offset 79, the first one cut is offset 80.
// UTF-8 bytes by hand: e-acute C3 A9, euro sign E2 82 AC, U+1F600 F0 9F 98 80.
INSTANTIATE_TEST_SUITE_P(
    Lines, FileNameOfLineTest,
    ::testing::Values(
        NameCase{"Short", "id.out", "id.out", false, false},
        NameCase{"TrailingBlanksOnly", "id.out" + std::string(100, ' '), "id.out", false, false},
        NameCase{"ExactlyEighty", letters(80), letters(80), false, false},
        NameCase{"EightyOne", letters(80) + "b", letters(80), true, false},
        NameCase{"TwoByteAtTheEightiethByte", letters(79) + "\xC3\xA9" + "x", letters(79), true,
                 true},
        NameCase{"TwoByteEndingAtEighty", letters(78) + "\xC3\xA9" + "x", letters(78) + "\xC3\xA9",
                 true, false},
        NameCase{"ThreeByteAcrossTheLimit", letters(78) + "\xE2\x82\xAC", letters(78), true, true},
        NameCase{"FourByteAcrossTheLimit", letters(77) + "\xF0\x9F\x98\x80", letters(77), true,
                 true},
        NameCase{"BlanksBeforeTheCutCharacter", letters(70) + std::string(9, ' ') + "\xC3\xA9",
                 letters(70), true, true},
        NameCase{"BlanksThenTextBeyondTheLimit", "id.out" + std::string(90, ' ') + "x", "id.out",
                 true, false},
        NameCase{"StrayContinuationBytesCutAtTheLimit", letters(79) + "\x80\x80",
                 letters(79) + "\x80", true, false},
        NameCase{"Blank", std::string(5, ' '), "", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kolvan
