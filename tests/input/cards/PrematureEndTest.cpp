// The end of the setup file where a setup card is expected, and how a fatal
// stop in the setup ends a whole run.
#include <gtest/gtest.h>

#include "SetupHarness.h"

namespace kolvan::testing {
namespace {

// Cuts a setup off just before one card and checks that the listing ends by naming that card. The
// problem cards below decide which cards have to follow, and each case adds the cards up to the
// missing one. The tests after the table look at the whole output instead of its end, and at
// complete runs where a fault in the cards must end the program with status 1.
struct PrematureCase {
  const char* name;
  std::string setup;
  Lines message;
  friend void PrintTo(const PrematureCase& c, std::ostream* os) { *os << c.name; }
};

const Card kPlain{.groupSize = 5, .dyadicCount = 1, .groupCount = 2};
// Without a group size the setup expects size cards, and 30 groups need two lines of them. The
// file can therefore end before the first line or between the two.
const Card kUnequal{.dyadicCount = 1, .groupCount = 30};
const Card kTwelve{.groupSize = 5, .dyadicCount = 12, .groupCount = 2};
const Card kPersonality{.groupSize = 5,
                        .dyadicCount = 1,
                        .groupCount = 2,
                        .inputPattern = 1,
                        .personalitySignal = 1,
                        .personalityCount = 1};
// The signal is set but the count is not. The setup still expects a card of personality names, as
// the case EmptyPersonalityNames checks.
const Card kPersonalitySignalOnly{
    .groupSize = 5, .dyadicCount = 1, .groupCount = 2, .inputPattern = 1, .personalitySignal = 1};
const Card kConstruct{.groupSize = 5, .dyadicCount = 1, .groupCount = 2, .constructCount = 1};
const Card kReverse{.groupSize = 5, .dyadicCount = 1, .groupCount = 2, .reverseOption = 1};

const std::string kX = namesLine({"X"});
const std::string kEightNames = namesLine({"A", "B", "C", "D", "E", "F", "G", "H"});
const std::string kTwentySevenSizes =
    " 5  5  5  5  5  5  5  5  5  5  5  5  5  5  5  5  5  5  5  5  5  5  5  5  5  5  5\n";

// The text brings its own punctuation, because two of the construct cards put " IN GROUP" before
// the comma.
Lines premature(const std::string& text) { return {"", sp(6) + "PREMATURE END OF DATA" + text}; }

// Each setup holds every card before the one named and nothing after it. The three construct cases
// show this step by step: with only the names card the designation is missing, one " 1" line more
// and it is the indicator card, another and it is the construct names.
const PrematureCase kPrematureCases[] = {
    {"ProblemCard", "", premature(", EXPECTING PROBLEM CARD")},
    {"GroupSizeCard", kUnequal.text(), premature(", EXPECTING GROUP SIZE CARD")},
    {"SecondGroupSizeLine", kUnequal.text() + kTwentySevenSizes,
     premature(", EXPECTING GROUP SIZE CARD")},
    {"DyadicNames", kPlain.text(), premature(", EXPECTING DYADIC VARIABLE NAMES CARD")},
    {"SecondDyadicNamesLine", kTwelve.text() + kEightNames,
     premature(", EXPECTING DYADIC VARIABLE NAMES CARD")},
    {"PersonalityNames", kPersonality.text() + kX,
     premature(", EXPECTING PERSONALITY VARIABLE NAMES CARD")},
    {"EmptyPersonalityNames", kPersonalitySignalOnly.text() + kX,
     premature(", EXPECTING PERSONALITY VARIABLE NAMES CARD")},
    {"ConstructDesignation", kConstruct.text() + kX,
     premature(" IN GROUP, EXPECTING CONSTRUCT DESIGNATION CARD")},
    {"CorrelatedIndicator", kConstruct.text() + kX + " 1\n",
     premature(" IN GROUP, EXPECTING CORRELATED INDICATOR CARD")},
    {"ConstructNames", kConstruct.text() + kX + " 1\n 1\n",
     premature(", EXPECTING CONSTRUCT NAMES CARD")},
    {"ReverseCard", kReverse.text() + kX, premature(", EXPECTING REVERSE VARIABLE CARD")},
};

class PrematureEnd : public ::testing::TestWithParam<PrematureCase> {};

TEST_P(PrematureEnd, NamesTheCardExpected) {
  const PrematureCase& c = GetParam();
  const SetupOutcome out = runSetup(c.setup);
  ASSERT_TRUE(out.stopped);
  // The title lines are put in front so that the message is found in whichever of the two parts it
  // was written.
  Lines all = joined(out.titleLines, out.lines);
  const Lines tail = joined(c.message, kFatalLines);
  ASSERT_GE(all.size(), tail.size());
  EXPECT_EQ(Lines(all.end() - static_cast<long>(tail.size()), all.end()), tail);
}

INSTANTIATE_TEST_SUITE_P(Cases, PrematureEnd, ::testing::ValuesIn(kPrematureCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Compares everything written and not only the end, so a title or echo before the message would
// fail here, while the case above would let it pass.
TEST(PrematureEnd, MissingProblemCardWritesNoTitle) {
  const SetupOutcome out = runSetup("");
  EXPECT_EQ(joined(out.titleLines, out.lines),
            joined(premature(", EXPECTING PROBLEM CARD"), kFatalLines));
}

// A whole run: banner, title, echo, the message and the fatal lines; exit status 1.
TEST(SetupFatalStop, EndsTheRunWithStatusOne) {
  // A group count of 0 is a fault in the problem card itself. The names card is supplied, but no
  // echo of it is expected, since the run stops before that.
  const RunResult result = runProblem(
      "A TITLE\n" + Card{.groupSize = 5, .dyadicCount = 1, .groupCount = 0}.text() + kX, "");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.errors, "kolvan: processing discontinued, see " +
                               (result.folder / "listing.txt").string() + "\n");
  // The faulty count is echoed with the other options before the message, so the echo of the
  // problem card is complete when the rules are checked.
  EXPECT_EQ(afterTitle(result),
            joined({sp(12) + "GROUP SIZE:   5", sp(12) + "NUMBER OF DYADIC VARIABLES:  1",
                    sp(12) + "NUMBER OF GROUPS:   0", sp(12) + "INPUT PATTERN", sp(15) + "DYAD",
                    sp(12) + "OUTPUT", sp(15) + "MULTIVARIATE:  NO", sp(15) + "SUMMARY ONLY: YES",
                    "", sp(6) + "NUMBER OF GROUPS MUST BE AT LEAST ONE"},
                   kFatalLines));
}

// The only variable is assigned to construct 2 while there is just one construct. Two things
// follow in the listing: the message for X, and construct C with 0 indicators. The stop comes
// after both.
TEST(SetupFatalStop, ConstructCardErrorsEndTheRunWithStatusOne) {
  const RunResult result = runProblem(
      "A TITLE\n" +
          Card{.groupSize = 5, .dyadicCount = 1, .groupCount = 2, .constructCount = 1}.text() + kX +
          " 2\n 1\nC\n",
      "");
  EXPECT_EQ(result.status, 1);
  // Ten blanks follow the name here and nine in the construct tests, because C is one character
  // shorter than C1 and the name is filled up to the same width.
  const Lines expected = joined({"", sp(8) + "THERE IS NO CONSTRUCT   2 FOR X", "",
                                 sp(5) + "NUMBER OF INDICATORS OF CONSTRUCT C" + sp(10) + "IS  0",
                                 sp(5) + "ERROR IN CONSTRUCT CARDS"},
                                kFatalLines);
  const Lines& lines = result.listingLines;
  ASSERT_GE(lines.size(), expected.size());
  EXPECT_EQ(Lines(lines.end() - static_cast<long>(expected.size()), lines.end()), expected);
}

}  // namespace
}  // namespace kolvan::testing
