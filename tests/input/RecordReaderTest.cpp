/*
 * Checks how fixed-column text is read under Fortran-style formats. Format text goes through
 * parseFormat, and readRecord then applies the result to lines from a StreamInput, storing values
 * through ReadItem entries. Small helpers and two parameterised tables cover single fields, while
 * the separate tests follow the reading across lines: reversion, slashes, colons and end of file.
 * A StreamInput keeps its place between reads, so several tests depend on the order of their calls
 * and check lineNumber() afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "input/RecordReader.h"

namespace kolvan {
namespace {

struct Reading {
  std::istringstream stream;
  // Must stay declared after stream: members are built in declaration order, and input is
  // constructed from stream.
  StreamInput input;
  explicit Reading(const std::string& text) : stream(text), input(stream, "data.txt") {
    input.setRole("DATA FILE");
  }
  // The items refer to the elements of values, so the results land there directly. The vector must
  // not be resized between building the items and the read.
  ReadResult reals(const std::string& format, std::vector<float>& values) {
    std::vector<ReadItem> items;
    for (auto& v : values) items.push_back(ReadItem::of(v));
    return readRecord(input, parseFormat(format, FormatUse::Input), items);
  }
};

std::vector<float> readReals(const std::string& format, const std::string& text,
                             std::size_t count) {
  Reading reading(text);
  // The filler -99 makes an item the read never stored stand out from a blank field, which gives
  // 0.
  std::vector<float> values(count, -99.0f);
  // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that returns
  // a value.
  EXPECT_EQ(reading.reals(format, values), ReadResult::Done);
  return values;
}

struct RealCase {
  const char* format;
  const char* line;
  float expected;
};

class RealFields : public ::testing::TestWithParam<RealCase> {};

TEST_P(RealFields, ConvertsTheField) {
  const RealCase& c = GetParam();
  EXPECT_EQ(readReals(c.format, c.line, 1)[0], c.expected) << c.format << " on '" << c.line << "'";
}

// An implied point applies only when the field has none: 1234 under F4.2 is 12.34. A scale factor
// of 2 divides by 100, so 1500 becomes 15, but it is ignored when the field has an exponent: 15E+1
// under E8.1 is 1.5 times 10.
INSTANTIATE_TEST_SUITE_P(
    Reading, RealFields,
    ::testing::Values(RealCase{"(F4.1)", " 2 5", 2.5f},        // inner blank ignored, implied point
                      RealCase{"(F5.2)", "12.5 ", 12.5f},      // a written point overrides d
                      RealCase{"(F4.2)", "1234", 12.34f},      //
                      RealCase{"(F2.0)", " 7", 7.0f},          //
                      RealCase{"(F4.0)", "    ", 0.0f},        // blank field
                      RealCase{"(F6.2)", " -1.5 ", -1.5f},     //
                      RealCase{"(E8.2)", "  1.5E2 ", 150.0f},  //
                      RealCase{"(E8.2)", "   15E1 ", 1.5f},    // 0.15 times 10
                      RealCase{"(D8.2)", "  1.5D-1", 0.15f},   //
                      RealCase{"(E7.1)", " 2.5+01", 25.0f},    // sign starts the exponent
                      RealCase{"(G6.1)", "   123", 12.3f},     //
                      RealCase{"(2PF6.0)", "  1500", 15.0f},   // scale factor divides
                      RealCase{"(2P,E8.1)", "  15E+1", 15.0f},  // no effect with an exponent
                      RealCase{"(-1PF4.0)", "  15", 150.0f},    //
                      RealCase{"(BZ,F4.0)", " 1 2", 102.0f},    // later blanks are zeros
                      RealCase{"(BZ,F4.0)", "5   ", 5000.0f},   //
                      RealCase{"(BZ,BN,F4.0)", "5   ", 5.0f},   //
                      RealCase{"(f4.1)", "  25", 2.5f},         // lower case accepted
                      RealCase{"(1PF5.2)", "  100", 0.1f},      // no comma after P
                      RealCase{"(F10.0)", "0.1", 0.1f}));       // short line padded

TEST(Reading, BlankAndShortFields) {
  EXPECT_EQ(readReals("(2F3.0)", "  5  7", 2), (std::vector<float>{5.0f, 7.0f}));
  EXPECT_EQ(readReals("(2F3.0)", "5", 2), (std::vector<float>{5.0f, 0.0f}));
}

// Twenty fields of two columns use up the 40 characters of line one; the other ten values come
// from line two. Line number 2 shows that NEXT is left for a later read.
TEST(Reading, ReversionTakesFurtherLines) {
  std::string two(40, '1');
  two += "\n" + std::string(20, '2') + "\nNEXT\n";
  Reading reading(two);
  std::vector<float> values(30);
  ASSERT_EQ(reading.reals("(20F2.0)", values), ReadResult::Done);
  EXPECT_EQ(values[19], 11.0f);
  EXPECT_EQ(values[29], 22.0f);
  EXPECT_EQ(reading.input.lineNumber(), 2);
}

TEST(Reading, ReversionGoesToTheLastTopLevelGroupWithItsCount) {
  // (F1.0,2(F1.0,1X)) : 1 + 2 values on line one, then 2 per line from the group
  EXPECT_EQ(readReals("(F1.0,2(F1.0,1X))", "12 3\n4 5\n6 7", 7),
            (std::vector<float>{1, 2, 3, 4, 5, 6, 7}));
}

TEST(Reading, PositioningEdits) {
  // Columns visited: T3 reads 3 and moves to column 4, TL3 goes back to 1, TR1 skips from 2 to 3,
  // and 2X skips from 4 to 6.
  EXPECT_EQ(readReals("(T3,F1.0,TL3,F1.0,TR1,F1.0,2X,F1.0)", "12345678", 4),
            (std::vector<float>{3, 1, 3, 6}));
  EXPECT_EQ(readReals("(T200,F3.0)", "1", 1), (std::vector<float>{0}));  // past the line end
  EXPECT_EQ(readReals("(F1.0,/,F1.0)", "1\n2", 2), (std::vector<float>{1, 2}));
}

TEST(Reading, ColonStopsWhenItemsRunOut) {
  Reading reading("1\n2\n3\n");
  std::vector<float> one(1);
  ASSERT_EQ(reading.reals("(F1.0,:,/)", one), ReadResult::Done);
  EXPECT_EQ(reading.input.lineNumber(), 1);
  ASSERT_EQ(reading.reals("(F1.0,/)", one), ReadResult::Done);  // the slash is still taken
  EXPECT_EQ(one[0], 2.0f);
  EXPECT_EQ(reading.input.lineNumber(), 3);
}

TEST(Reading, ColonInsideARepeatedGroupStillEndsTheRead) {
  Reading reading("1\n2\n");
  std::vector<float> one(1);
  ASSERT_EQ(reading.reals("(F1.0,2(:,1X),/)", one), ReadResult::Done);
  EXPECT_EQ(reading.input.lineNumber(), 1);  // the slash after the group is never reached
}

// An empty format with no items still takes a line, so two reads use up both lines and the third
// meets the end of the file.
TEST(Reading, EveryReadConsumesAtLeastOneLine) {
  Reading reading("a\nb\n");
  ASSERT_EQ(readRecord(reading.input, parseFormat("()", FormatUse::Input), {}), ReadResult::Done);
  ASSERT_EQ(readRecord(reading.input, parseFormat("()", FormatUse::Input), {}), ReadResult::Done);
  EXPECT_EQ(readRecord(reading.input, parseFormat("()", FormatUse::Input), {}),
            ReadResult::EndOfFile);
}

TEST(Reading, EndOfFileInsideAMultiLineRead) {
  Reading reading("1 2\n");
  std::vector<float> values(3, -1.0f);
  EXPECT_EQ(reading.reals("(2F2.0)", values), ReadResult::EndOfFile);
  EXPECT_EQ(values, (std::vector<float>{1, 2, -1}));  // unfilled items keep their values
}

// The integer line has seven columns: I2, I2 and I3 use them up, so I1 starts past the end and
// gives 0. The second read continues on the next line of the same input, where T1 returns to
// column 1 and A5 reads ABCDE.
TEST(Reading, IntegersAndTexts) {
  std::istringstream stream(" 5 2  3\nABCDEFGHIJ\n");
  StreamInput input(stream);
  int a = -1, b = -1, c = -1, d = -1;
  const ReadItem ints[] = {ReadItem::of(a), ReadItem::of(b), ReadItem::of(c), ReadItem::of(d)};
  ASSERT_EQ(readRecord(input, parseFormat("(2I2,I3,I1)", FormatUse::Input), ints),
            ReadResult::Done);
  EXPECT_EQ(a, 5);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(c, 3);
  EXPECT_EQ(d, 0);  // short line
  std::string narrow, wide;
  const ReadItem texts[] = {ReadItem::of(narrow, 10), ReadItem::of(wide, 2)};
  ASSERT_EQ(readRecord(input, parseFormat("(A4,T1,A5)", FormatUse::Input), texts),
            ReadResult::Done);
  EXPECT_EQ(narrow, "ABCD      ");  // narrower field: left-justified, blank-filled
  EXPECT_EQ(wide, "DE");            // wider field: its rightmost characters
}

struct BadCase {
  const char* format;
  const char* line;
  // Counted from 1, the column where the failing field starts, not that of the offending
  // character: 1.2.3 is reported at 1.
  int column;
};

class InvalidFields : public ::testing::TestWithParam<BadCase> {};

TEST_P(InvalidFields, AreReadingErrorsWithTheirPlace) {
  const BadCase& c = GetParam();
  Reading reading(std::string("x\n") + c.line + "\n");
  std::string skip;
  reading.input.nextLine(skip);
  std::vector<float> values(2);
  try {
    reading.reals(c.format, values);
    FAIL() << c.format << " on '" << c.line << "' was accepted";
  } catch (const ReadError& error) {
    EXPECT_EQ(error.role, "DATA FILE");
    EXPECT_EQ(error.line, 2);
    EXPECT_EQ(error.column, c.column);
  }
}

// Two items are asked for, so a case can fail on its second field. In the (1X) case, 1X moves from
// column 4 to 5 with an item still waiting; going back to a group without a data descriptor could
// never fill it, so the read fails there.
INSTANTIATE_TEST_SUITE_P(
    Reading, InvalidFields,
    ::testing::Values(BadCase{"(2F3.0)", "  1  .", 4},       // only a point
                      BadCase{"(2F3.0)", "  1  -", 4},       // only a sign
                      BadCase{"(2F3.0)", "  1 1E", 4},       // exponent without digits
                      BadCase{"(2F5.0)", "1.2.3", 1},        // two points
                      BadCase{"(2F3.0)", "abc", 1},          //
                      BadCase{"(F3.0,I3)", "123456", 4},     // integer edit, real item
                      BadCase{"(F3.0,A3)", "123456", 4},     // text edit, real item
                      BadCase{"(F3.0,(1X))", "123 456", 5},  // no descriptor left
                      BadCase{"(F40.0)", "1E99", 1}));       // beyond single precision

TEST(Reading, MalformedFormatsAreRejected) {
  for (const char* text : {"(F4.0", "F4.0)", "('A')", "(2HAB)", "(0F4.0)", "(F4.0,,F4.0)",
                           "(F4.0 F4.0)", "(1000001F4.0)", "(T0)", "(F4)", "(F0.0)"})
    EXPECT_THROW(parseFormat(text, FormatUse::Input), FormatError) << text;
  // The parentheses balance, so it is the nesting depth of 200 that is refused.
  std::string deep(200, '(');
  deep += "F4.0" + std::string(200, ')');
  EXPECT_THROW(parseFormat(deep, FormatUse::Input), FormatError);
  // Blanks before the format and text after its closing parenthesis are accepted, as is a slash
  // with no comma after it.
  EXPECT_NO_THROW(
      parseFormat("  (I2.1,SP,S,SS,BN,BZ,:,/ 3X,T5,TL1,TR1,G9.2E2,E9.2E2,D9.2,A,A2)  trailing",
                  FormatUse::Input));
}

}  // namespace
}  // namespace kolvan
