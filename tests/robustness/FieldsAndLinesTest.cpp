// Wide fields and long lines: a field is read in time that depends on the
// characters it holds on the line, not on its width, and a line is kept only
// up to a fixed length however long it is in the file.
#include <gtest/gtest.h>

#include <filesystem>

#include "../RunHarness.h"
#include "ReadingSupport.h"

namespace kolvan {
namespace {

using testing::readReals;

struct WideField {
  const char* format;
  const char* line;
  float expected;
};

class WideFields : public ::testing::TestWithParam<WideField> {};

TEST_P(WideFields, ReadAsIfTheLineWereFilledWithBlanks) {
  const WideField& c = GetParam();
  EXPECT_EQ(readReals(c.format, c.line, 1).values[0], c.expected)
      << c.format << " on '" << c.line << "'";
}

INSTANTIATE_TEST_SUITE_P(
    Robustness, WideFields,
    ::testing::Values(WideField{"(F1000000.0)", "  5", 5.0f},          // trailing blanks ignored
                      WideField{"(BZ,F6.0)", "1", 100000.0f},          // five blanks as zeros
                      WideField{"(BZ,99P,F100.0)", "1", 1.0f},         // 1 and 99 zeros, over 10^99
                      WideField{"(BZ,F100.0)", "1.5", 1.5f},           // zeros after the point
                      WideField{"(BZ,E100.0)", "1E", 1.0f},            // zeros as the exponent
                      WideField{"(BZ,F1000000.0)", "  ", 0.0f},        // nothing started: blank
                      WideField{"(T999999,F1000000.0)", "5", 0.0f}));  // all beyond the line

TEST(WideFields, FieldTooLargeUnderBlankZeroIsAReadingError) {
  EXPECT_THROW(readReals("(BZ,F1000.0)", "1", 1), ReadError);  // 1 and 999 zeros
}

TEST(WideFields, TextWiderThanItsItemTakesTheRightmostCharacters) {
  std::istringstream stream("ABCDEFGHIJKL\nABC\n");
  StreamInput input(stream, "data.txt");
  std::string first, second;
  const ReadItem one = ReadItem::of(first, 10);
  const ReadItem other = ReadItem::of(second, 10);
  EXPECT_EQ(readRecord(input, parseFormat("(A12)", FormatUse::Input), {&one, 1}), ReadResult::Done);
  EXPECT_EQ(first, "CDEFGHIJKL");
  EXPECT_EQ(readRecord(input, parseFormat("(A100000)", FormatUse::Input), {&other, 1}),
            ReadResult::Done);
  EXPECT_EQ(second, std::string(10, ' '));  // the rightmost 10 of 100000 are past the line
}

// A file with a line longer than the kept part, then a short line.
std::filesystem::path longLineFile(const std::string& tail) {
  const auto dir = testing::freshFolder();
  std::string text(kMaxLineLength - 4, ' ');
  text += "  12" + tail + "\n  34\n";
  testing::writeWholeFile(dir / "long.txt", text);
  return dir / "long.txt";
}

TEST(LongLines, FieldsWithinTheKeptPartAreReadAndTheNextLineFollows) {
  FileInput input;
  ASSERT_TRUE(input.open(longLineFile(std::string(3 * kMaxLineLength, '9')).string()));
  float value = -1.0f;
  const ReadItem item = ReadItem::of(value);
  const Format format = parseFormat("(T1000000,TR48573,F4.0)", FormatUse::Input);
  ASSERT_EQ(kMaxLineLength, 1048576u);
  EXPECT_EQ(readRecord(input, format, {&item, 1}), ReadResult::Done);
  EXPECT_EQ(value, 12.0f);
  EXPECT_EQ(readRecord(input, parseFormat("(F4.0)", FormatUse::Input), {&item, 1}),
            ReadResult::Done);
  EXPECT_EQ(value, 34.0f);
  EXPECT_EQ(input.lineNumber(), 2);
}

TEST(LongLines, FieldBeyondTheKeptPartIsAReadingError) {
  FileInput input;
  ASSERT_TRUE(input.open(longLineFile("9").string()));
  input.setRole("DATA FILE");
  float value = -1.0f;
  const ReadItem item = ReadItem::of(value);
  try {
    readRecord(input, parseFormat("(T1000000,TR48573,F5.0)", FormatUse::Input), {&item, 1});
    FAIL() << "no reading error";
  } catch (const ReadError& error) {
    EXPECT_EQ(error.line, 1);
    EXPECT_EQ(error.column, 1048573);
  }
}

TEST(LongLines, CarriageReturnJustAfterTheKeptPartEndsTheLine) {
  const auto dir = testing::freshFolder();
  testing::writeWholeFile(dir / "crlf.txt", std::string(kMaxLineLength, 'x') + "\r\nnext\r\n");
  FileInput input;
  ASSERT_TRUE(input.open((dir / "crlf.txt").string()));
  std::string line;
  ASSERT_TRUE(input.nextLine(line));
  EXPECT_EQ(line.size(), kMaxLineLength);
  EXPECT_FALSE(input.lineCut());
  ASSERT_TRUE(input.nextLine(line));
  EXPECT_EQ(line, "next");
}

}  // namespace
}  // namespace kolvan
