// The fatal checks of the problem card, in their order, and the digits the
// analysis cannot interpret. Each case gives the lines that end the listing.
#include <gtest/gtest.h>

#include "SetupHarness.h"

namespace kolvan::testing {
namespace {

// Runs problem cards that break one or more rules through the whole setup and compares the end of
// the listing with the message of the rule that must win. Each table entry pairs a card with its
// message, and the parameterized test appends the fatal lines that all entries share. Entries with
// several faults pin down the order of the checks, so moving a check in the program can fail a
// case whose own rule is unchanged. The plain tests at the end take cards close to the fatal ones
// that must not stop the run.
struct FatalCase {
  const char* name;
  Card card;
  Lines message;  // the lines before the two fatal lines
  // Lets GoogleTest show a failing case by its name; without it the struct would be printed as raw
  // bytes.
  friend void PrintTo(const FatalCase& c, std::ostream* os) { *os << c.name; }
};

// One message as it is listed: an empty line, then the text indented by six. The jackknife message
// has two text lines under a single empty line, so its entries spell out the lines instead of
// joining two calls.
Lines msg(const std::string& text) { return {"", sp(6) + text}; }

// A warning and not a stop: the checks go on after it, so it can stand in front of a fatal
// message. OutputDefaultThenDropCheck expects this text first and the drop message behind it.
const Lines kDefaultUsed = msg("INVALID OUTPUT OPTION; DEFAULT USED");

// Designated initializers must follow the order in which Card declares its fields, and fields left
// out keep Card's defaults. To fix an order, a card breaks two rules and expects the earlier
// message: dyadicCount 0 with groupCount 0 must report the variables, and groupSize 3 on top of
// both must report the size. Upper limits are tested one step outside, such as 21 for 20, 201 for
// 200 and 46 for 45.
const FatalCase kFatalCases[] = {
    {"DyadicCountZero",
     {.groupSize = 5, .dyadicCount = 0, .groupCount = 3},
     msg("NUMBER OF DYADIC VARIABLES MUST BE BETWEEN 1 AND 20")},
    {"DyadicCountAbove20",
     {.groupSize = 5, .dyadicCount = 21, .groupCount = 3},
     msg("NUMBER OF DYADIC VARIABLES MUST BE BETWEEN 1 AND 20")},
    {"DyadicCountBeforeGroupCount",
     {.groupSize = 5, .dyadicCount = 0, .groupCount = 0},
     msg("NUMBER OF DYADIC VARIABLES MUST BE BETWEEN 1 AND 20")},
    {"NoGroups",
     {.groupSize = 5, .dyadicCount = 1, .groupCount = 0},
     msg("NUMBER OF GROUPS MUST BE AT LEAST ONE")},
    {"TooManyGroups",
     {.groupSize = 5, .dyadicCount = 1, .groupCount = 201},
     msg("NUMBER OF GROUPS MUST BE LESS THAN 201")},
    {"InputPattern3",
     {.groupSize = 5, .dyadicCount = 1, .groupCount = 2, .inputPattern = 3},
     msg("INPUT OPTION MUST BE BETWEEN 0 AND 2")},
    {"PersonalitySignal3",
     {.groupSize = 5, .dyadicCount = 1, .groupCount = 2, .inputPattern = 1, .personalitySignal = 3},
     msg("PERSONALITY SIGNAL MUST BE 0, 1, OR 2")},
    {"PersonalityWithDyadInput",
     {.groupSize = 5,
      .dyadicCount = 1,
      .groupCount = 2,
      .personalitySignal = 1,
      .personalityCount = 2},
     msg("NO PERSONALITY VARIABLES WITH DYADIC INPUT")},
    {"DropWithNobodyDropped",
     {.groupSize = 5, .dyadicCount = 1, .groupCount = 2, .dropOption = 1},
     msg("THE NUMBER OF DROPPED SUBJECTS MUST BE GREATER THAN ZERO")},
    {"DroppedWithoutDropSignal",
     {.groupSize = 5, .dyadicCount = 1, .groupCount = 2, .droppedTotal = 2},
     msg("CANNOT DROP SUBJECTS IF DROP SIGNAL IS ZERO")},
    // The output default comes after the group count and before the drop checks.
    {"GroupCountBeforeOutputDefault",
     {.groupSize = 5, .dyadicCount = 1, .groupCount = 0, .outputOption = 7},
     msg("NUMBER OF GROUPS MUST BE AT LEAST ONE")},
    {"OutputDefaultThenDropCheck",
     {.groupSize = 5, .dyadicCount = 1, .groupCount = 2, .outputOption = 8, .dropOption = 2},
     joined(kDefaultUsed, msg("THE NUMBER OF DROPPED SUBJECTS MUST BE GREATER THAN ZERO"))},
    // The common size is checked before anything else.
    {"GroupSizeRulesFirst",
     {.groupSize = 3, .dyadicCount = 0, .groupCount = 0},
     msg("IF GROUP SIZE THREE, THERE MUST BE NO RECIPROCITY")},
    {"CommonSizeOfTwo",
     {.groupSize = 2, .dyadicCount = 1, .groupCount = 2},
     msg("GROUP SIZE MUST BE AT LEAST FOUR")},
    {"CommonSizeOf46",
     {.groupSize = 46, .dyadicCount = 1, .groupCount = 2},
     msg("GROUP SIZE CANNOT EXCEED 45")},
    {"NegativeCommonSize",
     {.groupSize = -1, .dyadicCount = 1, .groupCount = 2},
     msg("GROUP SIZE MUST BE AT LEAST FOUR")},
    {"JackknifeTooSmall",
     {.groupSize = 4, .dyadicCount = 1, .groupCount = 2, .jackknife = 1},
     {"", sp(6) + "MUST BE AT LEAST 5 PERSONS TO JACKKNIFE",
      sp(6) + "OR AT LEAST 4 IF NO RECIPROCITY IS ASSUMED"}},
    // Digits the analysis cannot interpret, after the checks above and in this order.
    {"JackknifeDigit2",
     {.groupSize = 5, .dyadicCount = 1, .groupCount = 2, .jackknife = 2},
     msg("JACKKNIFE OPTION MUST BE 0 OR 1")},
    {"JackknifeBeforeSelfMeasures",
     {.groupSize = 5, .dyadicCount = 1, .groupCount = 2, .jackknife = 9, .selfMeasures = 2},
     msg("JACKKNIFE OPTION MUST BE 0 OR 1")},
    {"SelfMeasuresDigit2",
     {.groupSize = 5, .dyadicCount = 1, .groupCount = 2, .selfMeasures = 2},
     msg("SELF MEASURES OPTION MUST BE 0 OR 1")},
    {"TechnicalDigit8Multivariate",
     {.groupSize = 5, .dyadicCount = 1, .groupCount = 2, .outputOption = 2, .technical = 8},
     msg("TECHNICAL OPTION MUST BE BETWEEN 0 AND 7")},
    {"TechnicalDigit9Univariate",
     {.groupSize = 5, .dyadicCount = 1, .groupCount = 2, .technical = 9},
     msg("TECHNICAL OPTION MUST BE BETWEEN 0 AND 7")},
    {"FormatDigit4",
     {.groupSize = 5, .dyadicCount = 1, .groupCount = 2, .formatMode = 4},
     msg("FORMAT OPTION MUST BE BETWEEN 0 AND 3")},
    {"ExtraFormatCards4",
     {.groupSize = 5, .dyadicCount = 1, .groupCount = 2, .extraFormatCards = 4},
     msg("NUMBER OF ADDITIONAL FORMAT CARDS MUST BE BETWEEN 0 AND 3")},
    {"ReciprocityDigit2",
     {.groupSize = 5, .dyadicCount = 1, .groupCount = 2, .noReciprocity = 2},
     msg("RECIPROCITY OPTION MUST BE 0 OR 1")},
    {"DropDigit3",
     {.groupSize = 5, .dyadicCount = 1, .groupCount = 2, .dropOption = 3, .droppedTotal = 1},
     msg("DROP OPTION MUST BE 0, 1, OR 2")},
    {"PersonalityCount21",
     {.groupSize = 5,
      .dyadicCount = 1,
      .groupCount = 2,
      .inputPattern = 1,
      .personalitySignal = 1,
      .personalityCount = 21},
     msg("NUMBER OF PERSONALITY VARIABLES MUST BE AT MOST 20")},
    {"DropChecksBeforeDigits",
     {.groupSize = 5, .dyadicCount = 1, .groupCount = 2, .jackknife = 2, .dropOption = 1},
     msg("THE NUMBER OF DROPPED SUBJECTS MUST BE GREATER THAN ZERO")},
    {"GroupSizeRulesSeeTheJackknifeDigit",
     {.groupSize = 4, .dyadicCount = 1, .groupCount = 2, .jackknife = 2},
     {"", sp(6) + "MUST BE AT LEAST 5 PERSONS TO JACKKNIFE",
      sp(6) + "OR AT LEAST 4 IF NO RECIPROCITY IS ASSUMED"}},
};

class ProblemCardFatal : public ::testing::TestWithParam<FatalCase> {};

// Only the end of the listing is compared, since the lines before the message differ from card to
// card.
TEST_P(ProblemCardFatal, EndsWithTheMessageAndTheFatalLines) {
  const FatalCase& c = GetParam();
  // A usable names card behind the faulty one, so that reading on after the stop would be noticed.
  const std::string next = namesLine({"X"});
  const SetupOutcome out = runSetup(c.card.text() + next);
  ASSERT_TRUE(out.stopped);
  const Lines tail = joined(c.message, kFatalLines);
  // The iterator arithmetic below needs at least this many lines; with fewer it would point before
  // the beginning, so the test has to end here.
  ASSERT_GE(out.lines.size(), tail.size());
  EXPECT_EQ(Lines(out.lines.end() - static_cast<long>(tail.size()), out.lines.end()), tail);
  // Nothing after the problem card has been read.
  EXPECT_EQ(out.unread, Lines{"X"});
}

// The case name becomes part of the test name, so it must be unique in the table and hold only
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, ProblemCardFatal, ::testing::ValuesIn(kFatalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The count is judged after a missing personality signal has cleared it.
TEST(ProblemCardChecks, PersonalityCountAbove20WithoutSignalIsOnlyIgnored) {
  // With personalitySignal 1 a count of 21 is fatal, as PersonalityCount21 shows. Here the signal
  // is left out, so the count is already 0 when the limit is applied.
  const SetupOutcome out = runSetup(
      Card{.groupSize = 5, .dyadicCount = 1, .groupCount = 2, .personalityCount = 21}.text() +
      namesLine({"X"}));
  EXPECT_FALSE(out.stopped);
  EXPECT_EQ(out.options.personalityCount, 0);
}

TEST(ProblemCardChecks, ThreeWithoutReciprocityIsAccepted) {
  // The size that GroupSizeRulesFirst sees refused; noReciprocity 1 is what makes three persons
  // enough.
  const SetupOutcome out =
      runSetup(Card{.groupSize = 3, .dyadicCount = 1, .groupCount = 2, .noReciprocity = 1}.text() +
               namesLine({"X"}));
  EXPECT_FALSE(out.stopped);
}

}  // namespace
}  // namespace kolvan::testing
