// Whole runs on hostile setup and data files: each ends with its message and
// exit status, a wrong input never normally, an odd but legal one normally.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "../RunHarness.h"

namespace kolvan {
namespace {

using Card = testing::Card;

const std::string kNames = "  LIKING\n";
const std::string kFormat = "(F2.0)\n";
// The twelve dyads of a group of four, one value per line.
const std::string kData = " 3\n 5\n 4\n 2\n 6\n 1\n 4\n 4\n 2\n 5\n 2\n 3\n";

// The argument rest takes the place of everything after the card, so a case can spoil one later
// line and keep the rest legal. With the default, the setup is title, card, names and format.
std::string problem(const Card& card, const std::string& rest = kNames + kFormat) {
  return "TITLE\n" + card.text() + rest;
}

// A file's text; a long run of one character is made only when a test runs, not when the
// cases are registered (every start of the test binary registers them).
struct Text {
  // Left implicit, as is the next constructor, so that table entries can give plain strings. Both
  // are needed: a literal would otherwise take two user-defined conversions, to std::string and
  // then to Text, which C++ does not do implicitly.
  Text(std::string text) : head(std::move(text)) {}
  Text(const char* text) : head(text) {}
  Text(std::string head, std::size_t fillCount, char fill, std::string tail)
      : head(std::move(head)), fillCount(fillCount), fill(fill), tail(std::move(tail)) {}
  // With the default fillCount of 0 and an empty tail this is just head. The longTitleLine case
  // yields TITLE, then 3 << 20 = 3145728 times x, then the rest of the setup.
  std::string make() const { return head + std::string(fillCount, fill) + tail; }

  std::string head;
  std::size_t fillCount = 0;
  char fill = ' ';
  std::string tail;
};

struct Hostile {
  // Becomes the suffix of the test name, so it must be unique in the table and hold only
  // characters googletest accepts there.
  const char* name;
  Text setup;
  Text data;
  // 1 for a run that is discontinued, 0 for one that ends normally.
  int status;
  // Compared with whole lines, so the leading blanks count and there is no line end.
  std::string listingLine;  // a line the listing must hold
};

// Holds no state: each table entry goes once through a full run and once through the check.
class HostileRuns : public ::testing::TestWithParam<Hostile> {};

TEST_P(HostileRuns, EndWithTheirMessage) {
  const Hostile& c = GetParam();
  const auto result = testing::runProblem(c.setup.make(), c.data.make());
  EXPECT_EQ(result.status, c.status) << result.errors << result.listing.substr(0, 4000);
  const auto& lines = result.listingLines;
  // The line may stand anywhere in the listing; only for status 1 is the last line fixed as well.
  EXPECT_NE(std::find(lines.begin(), lines.end(), c.listingLine), lines.end()) << c.listingLine;
  if (c.status == 1) {
    // Must stop the test on an empty listing, since back() on an empty vector is undefined.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "      PROCESSING DISCONTINUED");
  }
}

// The check reads the same files to the same end, and writes nothing.
TEST_P(HostileRuns, CheckEndsWithTheRunsStatus) {
  const Hostile& c = GetParam();
  const auto folder = testing::freshFolder();
  testing::writeWholeFile(folder / "setup.txt", c.setup.make());
  testing::writeWholeFile(folder / "data.txt", c.data.make());
  // Names the setup, data and listing files in that order, relative to the folder the program is
  // run in.
  testing::writeWholeFile(folder / "io.txt", "setup.txt\ndata.txt\nlisting.txt\n");
  const auto check = testing::runWithArguments({"--check", "io.txt"}, folder);
  EXPECT_EQ(check.status, c.status) << check.errors << check.console.substr(0, 4000);
  EXPECT_FALSE(std::filesystem::exists(folder / "listing.txt"));
  // Reached even when an expectation above fails, because EXPECT macros do not leave the test.
  std::filesystem::remove_all(folder);
}

const std::string kInvalidSetup2 = "      INVALID INPUT IN SETUP FILE LINE     2";
const std::string kInvalidSetup4 = "      INVALID INPUT IN SETUP FILE LINE     4";
const std::string kInvalidData1 = "      INVALID INPUT IN DATA FILE LINE     1";
const std::string kEnd = "                     END OF PROCESSING FOR ONE GROUP";
// Needs 4 × 3 = 12 values, which is what kData holds.
const Card kFour{.groupSize = 4};
// Cases with this card give their own lines after it. In " 199" the first two columns are 1 for A
// and the next two are 99 for B, hence the message about construct 99 for B.
const Card kConstructs{.groupSize = 4, .dyadicCount = 2, .constructCount = 1};

// The binaryData case passes a length of 4 because its zero byte would otherwise end the string.
// In longDataLine, kData.substr(3) drops the first value's line, which the long line replaces;
// F2.0 reads only its first two columns, so the 9 at its far end is never read. In
// hugeSkipOfAGroup the field starts at column 899992, past the end of the short data lines, so it
// reads as blanks and the run still ends normally.
INSTANTIATE_TEST_SUITE_P(
    Robustness, HostileRuns,
    ::testing::Values(
        Hostile{"letterInProblemCard", "TITLE\n 4 1  1X\n" + kNames + kFormat, kData, 1,
                kInvalidSetup2},
        Hostile{"binaryProblemCard", "TITLE\n\x01\xff\x7f\x80\n", kData, 1, kInvalidSetup2},
        Hostile{"truncatedFormatCard", problem(kFour, kNames + "(F2.\n"), kData, 1, kInvalidSetup4},
        Hostile{"letterInData", problem(kFour), " 3\n X\n", 1,
                "      INVALID INPUT IN DATA FILE LINE     2"},
        Hostile{"binaryData", problem(kFour), std::string("\x01\x00\xfe\n", 4), 1, kInvalidData1},
        Hostile{"signOnlyInData", problem(kFour), " -\n", 1, kInvalidData1},
        Hostile{"hugeRepeatCount", problem(kFour, kNames + "(1000001F2.0)\n"), kData, 1,
                kInvalidSetup4},
        Hostile{"hugeWidth", problem(kFour, kNames + "(F1000001.0)\n"), kData, 1, kInvalidSetup4},
        Hostile{"hugeTab", problem(kFour, kNames + "(T1000001,F2.0)\n"), kData, 1, kInvalidSetup4},
        Hostile{
            "deepNesting",
            problem(kFour, kNames + std::string(70, '(') + "F2.0" + std::string(70, ')') + "\n"),
            kData, 1, kInvalidSetup4},
        Hostile{"groupSizeTooLarge", problem(Card{.groupSize = 0}, "99\n"), kData, 1,
                "      GROUP SIZE CANNOT EXCEED 45"},
        Hostile{"negativeGroupSize", problem(Card{.groupSize = 0}, "-5\n"), kData, 1,
                "      GROUP SIZE MUST BE AT LEAST FOUR"},
        Hostile{"constructNumberOutOfRange",
                problem(kConstructs, "  A         B\n 199\n 1 2\n  C\n"), kData, 1,
                "        THERE IS NO CONSTRUCT  99 FOR   B"},
        Hostile{"negativeConstructNumber", problem(kConstructs, "  A         B\n-1 1\n 1 2\n  C\n"),
                kData, 1, "        THERE IS NO CONSTRUCT  -1 FOR   A"},
        Hostile{"indicatorNumberOutOfRange",
                problem(kConstructs, "  A         B\n 1 1\n 199\n  C\n"), kData, 1,
                "     ERROR IN CORRELATED INDICATOR CARD FOR   B"},
        Hostile{
            "personalityCountAbove20",
            problem(Card{
                .groupSize = 4, .inputPattern = 1, .personalitySignal = 1, .personalityCount = 99}),
            kData, 1, "      NUMBER OF PERSONALITY VARIABLES MUST BE AT MOST 20"},
        Hostile{"everyoneDropped",
                problem(Card{.groupSize = 4, .dropOption = 1, .droppedTotal = 4},
                        kNames + kFormat + "0000\n"),
                kData, 1, "      GROUP SIZE MUST BE AT LEAST FOUR"},
        // odd but legal: read as the rules say
        Hostile{"hugeSkipOfAGroup", problem(kFour, kNames + "(99999(9(1X)),F4.0)\n"), kData, 0,
                kEnd},
        Hostile{"longTitleLine",
                Text("TITLE", 3 << 20, 'x', "\n" + kFour.text() + kNames + kFormat), kData, 0,
                kEnd},
        Hostile{"longDataLine", problem(kFour), Text(" 3", 3 << 20, ' ', "9\n" + kData.substr(3)),
                0, kEnd}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kolvan
