// The echo of the problem card, the defaults it takes, and the result file
// names read at their places in the echo. Expected lines derived by hand from
// the layouts.
#include <gtest/gtest.h>

#include "SetupHarness.h"

namespace kolvan::testing {
namespace {

// Runs valid problem cards through the setup and compares the complete listing after the title,
// not just its end, together with the options the run settles on. The table covers cards that need
// no result file; the separate tests share one card that asks for two file names and vary how many
// names are supplied. The echo shows what was punched while the options hold what will be used, so
// the two may differ on purpose. Where the listing ends in the tests with a missing name shows at
// which point of the echo that name is read.
struct EchoCase {
  const char* name;
  Card card;
  // Must hold exactly the cards this problem card calls for, in reading order: dyadic names,
  // personality names, then construct cards. Text beyond that has to turn up in unread.
  std::string following;  // the cards after the problem card
  Lines expected;         // every listing line after the title
  ReportChoice report;    // after the checks
  bool multivariate;
  bool technical;
  // Group size times group count, less the dropped subjects: 6 * 2 - 3 = 9 in EveryLineOfTheEcho
  // and 4 * 2 - 1 = 7 in PersonsFastestUnivariateWithGroups.
  int subjectTotal;
  // Empty unless a case places an extra line behind its cards to prove where reading ends.
  Lines unread{};
  friend void PrintTo(const EchoCase& c, std::ostream* os) { *os << c.name; }
};

// Options left at zero mostly drop their line, so AllOptionsZero is close to the shortest echo and
// EveryLineOfTheEcho fills in the optional ones. The two effect options select a pair of YES and
// NO answers: actorPartnerOption 1 lists marginal means only, 2 estimates only, 3 both, and 4
// estimates with group means added; interactionOption 1, 2 and 3 do the same for cell scores and
// estimates. With outputOption 7 the echo says MULTIVARIATE: YES, yet the settled report is
// Summary and not multivariate, since the default replaces the option after the echo.
const EchoCase kEchoCases[] = {
    {"AllOptionsZero",
     {.groupSize = 5, .dyadicCount = 2, .groupCount = 3},
     namesLine({"A", "B"}),
     {sp(12) + "GROUP SIZE:   5", sp(12) + "NUMBER OF DYADIC VARIABLES:  2",
      sp(12) + "NUMBER OF GROUPS:   3", sp(12) + "INPUT PATTERN", sp(15) + "DYAD",
      sp(12) + "OUTPUT", sp(15) + "MULTIVARIATE:  NO", sp(15) + "SUMMARY ONLY: YES", "",
      sp(6) + "DYADIC VARIABLE NAMES:  A" + sp(11) + "B"},
     ReportChoice::Summary,
     false,
     false,
     15},
    {"EveryLineOfTheEcho",
     {.groupSize = 6,
      .dyadicCount = 2,
      .groupCount = 2,
      .jackknife = 1,
      .inputPattern = 1,
      .outputOption = 3,
      .personalitySignal = 1,
      .personalityCount = 2,
      .selfMeasures = 1,
      .technical = 1,
      .formatMode = 2,
      .extraFormatCards = 2,
      .constructCount = 1,
      .actorPartnerOption = 4,
      .interactionOption = 1,
      .noReciprocity = 1,
      .dropOption = 2,
      .droppedTotal = 3},
     namesLine({"LIKING", "TRUST"}) + namesLine({"AGE", "IQ"}) + " 1 1\n 1 2\n" +
         namesLine({"ATTRACT"}),
     {sp(12) + "GROUP SIZE:   6",
      sp(12) + "NUMBER OF DYADIC VARIABLES:  2",
      sp(12) + "NUMBER OF GROUPS:   2",
      sp(12) + "NUMBER OF CONSTRUCTS:  1",
      sp(12) + "NUMBER OF PERSONALITY VARIABLES:  2",
      sp(12) + "JACKKNIFE: YES",
      sp(12) + "SELF MEASURES: YES",
      sp(12) + "INPUT PATTERN",
      sp(15) + "VARIABLES FASTEST MOVING",
      sp(15) + "NUMBER OF ADDITIONAL FORMAT CARDS: 2",
      sp(15) + "PERSONALITY VARIABLES BEFORE DYADIC VARIABLES",
      sp(15) + "SEPARATE FORMAT CARD FOR PERSONALITY VARIABLES",
      sp(12) + "OUTPUT",
      sp(15) + "MULTIVARIATE: YES",
      sp(15) + "SUMMARY ONLY:  NO",
      sp(15) + "TECHNICAL: YES",
      sp(15) + "ACTOR AND PARTNER EFFECTS",
      sp(18) + "MARGINAL MEANS:  NO",
      sp(18) + "EFFECT ESTIMATES: YES",
      sp(18) + "(GROUP MEANS ADDED)",
      sp(15) + "INTERACTION TERMS",
      sp(18) + "CELL SCORES: YES",
      sp(18) + "EFFECT ESTIMATES:  NO",
      sp(12) + "DYADIC RECIPROCITY:  NO",
      sp(12) + "DROP SUBJECTS: YES",
      sp(15) + "PATTERN SAME FOR EACH GROUP",
      sp(15) + "TOTAL NUMBER DROPPED:   3",
      "",
      sp(6) + "DYADIC VARIABLE NAMES:  LIKING" + sp(6) + "TRUST",
      "",
      sp(6) + "PERSONALITY VARIABLE NAMES:  AGE" + sp(9) + "IQ",
      "",
      "",
      sp(10) + "****CONSTRUCT SPECIFICATIONS****",
      "",
      "",
      sp(5) + "NUMBER OF INDICATORS OF CONSTRUCT ATTRACT" + sp(4) + "IS  2",
      sp(9) + "LIKING" + sp(5) + "IS INDICATOR  1",
      sp(9) + "TRUST" + sp(6) + "IS INDICATOR  2"},
     ReportChoice::MultivariateGroupResults,
     true,
     true,
     9},
    {"PersonsFastestUnivariateWithGroups",
     {.groupSize = 4,
      .dyadicCount = 1,
      .groupCount = 2,
      .inputPattern = 2,
      .outputOption = 1,
      .personalitySignal = 2,
      .personalityCount = 1,
      .formatMode = 1,
      .actorPartnerOption = 1,
      .interactionOption = 2,
      .dropOption = 1,
      .droppedTotal = 1},
     namesLine({"X"}) + namesLine({"P"}),
     {sp(12) + "GROUP SIZE:   4",
      sp(12) + "NUMBER OF DYADIC VARIABLES:  1",
      sp(12) + "NUMBER OF GROUPS:   2",
      sp(12) + "NUMBER OF PERSONALITY VARIABLES:  1",
      sp(12) + "INPUT PATTERN",
      sp(15) + "PERSONS FASTEST MOVING",
      sp(15) + "PERSONALITY VARIABLES AFTER DYADIC VARIABLES",
      sp(12) + "OUTPUT",
      sp(15) + "MULTIVARIATE:  NO",
      sp(15) + "SUMMARY ONLY:  NO",
      sp(15) + "ACTOR AND PARTNER EFFECTS",
      sp(18) + "MARGINAL MEANS: YES",
      sp(18) + "EFFECT ESTIMATES:  NO",
      sp(15) + "INTERACTION TERMS",
      sp(18) + "CELL SCORES:  NO",
      sp(18) + "EFFECT ESTIMATES: YES",
      sp(12) + "DROP SUBJECTS: YES",
      sp(15) + "PATTERN DIFFERENT FOR EACH GROUP",
      sp(15) + "TOTAL NUMBER DROPPED:   1",
      "",
      sp(6) + "DYADIC VARIABLE NAMES:  X",
      "",
      sp(6) + "PERSONALITY VARIABLE NAMES:  P"},
     ReportChoice::GroupResults,
     false,
     false,
     7},
    // One group: option 3 runs as 2; the echo keeps the card's 3.
    {"OneGroupMultivariateDropsGroupResults",
     {.groupSize = 4,
      .dyadicCount = 1,
      .groupCount = 1,
      .outputOption = 3,
      .actorPartnerOption = 3,
      .interactionOption = 3},
     namesLine({"X"}),
     {sp(12) + "GROUP SIZE:   4", sp(12) + "NUMBER OF DYADIC VARIABLES:  1",
      sp(12) + "NUMBER OF GROUPS:   1", sp(12) + "INPUT PATTERN", sp(15) + "DYAD",
      sp(12) + "OUTPUT", sp(15) + "MULTIVARIATE: YES", sp(15) + "SUMMARY ONLY:  NO",
      sp(15) + "ACTOR AND PARTNER EFFECTS", sp(18) + "MARGINAL MEANS: YES",
      sp(18) + "EFFECT ESTIMATES: YES", sp(15) + "INTERACTION TERMS", sp(18) + "CELL SCORES: YES",
      sp(18) + "EFFECT ESTIMATES: YES", "", sp(6) + "DYADIC VARIABLE NAMES:  X"},
     ReportChoice::MultivariateSummary,
     true,
     false,
     4},
    {"OneGroupUnivariateDropsGroupResults",
     {.groupSize = 4,
      .dyadicCount = 1,
      .groupCount = 1,
      .outputOption = 1,
      .actorPartnerOption = 2},
     namesLine({"X"}),
     {sp(12) + "GROUP SIZE:   4", sp(12) + "NUMBER OF DYADIC VARIABLES:  1",
      sp(12) + "NUMBER OF GROUPS:   1", sp(12) + "INPUT PATTERN", sp(15) + "DYAD",
      sp(12) + "OUTPUT", sp(15) + "MULTIVARIATE:  NO", sp(15) + "SUMMARY ONLY:  NO",
      sp(15) + "ACTOR AND PARTNER EFFECTS", sp(18) + "MARGINAL MEANS:  NO",
      sp(18) + "EFFECT ESTIMATES: YES", "", sp(6) + "DYADIC VARIABLE NAMES:  X"},
     ReportChoice::Summary,
     false,
     false,
     4},
    {"InvalidOutputOptionTakesTheDefault",
     {.groupSize = 4,
      .dyadicCount = 1,
      .groupCount = 2,
      .inputPattern = 1,
      .outputOption = 7,
      .technical = 3},
     namesLine({"X"}),
     {sp(12) + "GROUP SIZE:   4", sp(12) + "NUMBER OF DYADIC VARIABLES:  1",
      sp(12) + "NUMBER OF GROUPS:   2", sp(12) + "INPUT PATTERN",
      sp(15) + "VARIABLES FASTEST MOVING", sp(12) + "OUTPUT", sp(15) + "MULTIVARIATE: YES",
      sp(15) + "SUMMARY ONLY: YES", sp(15) + "TECHNICAL: YES", "",
      sp(6) + "INVALID OUTPUT OPTION; DEFAULT USED", "", sp(6) + "DYADIC VARIABLE NAMES:  X"},
     ReportChoice::Summary,
     false,
     true,
     8},
    // No personality signal: the count is echoed, then ignored; no names card is read.
    {"PersonalityCountWithoutSignal",
     {.groupSize = 4,
      .dyadicCount = 1,
      .groupCount = 2,
      .inputPattern = 1,
      .outputOption = 2,
      .personalityCount = 3},
     namesLine({"X"}) + "NOT READ\n",
     {sp(12) + "GROUP SIZE:   4", sp(12) + "NUMBER OF DYADIC VARIABLES:  1",
      sp(12) + "NUMBER OF GROUPS:   2", sp(12) + "NUMBER OF PERSONALITY VARIABLES:  3",
      sp(12) + "INPUT PATTERN", sp(15) + "VARIABLES FASTEST MOVING", sp(12) + "OUTPUT",
      sp(15) + "MULTIVARIATE: YES", sp(15) + "SUMMARY ONLY: YES", "",
      sp(6) + "PERSONALITY SIGNAL MUST BE 1 OR 2", sp(6) + "IF THERE ARE PERSONALITY VARIABLES", "",
      sp(6) + "DYADIC VARIABLE NAMES:  X"},
     ReportChoice::MultivariateSummary,
     true,
     false,
     8,
     Lines{"NOT READ"}},
    // A signal with no count still consumes one (blank) names line.
    {"PersonalitySignalWithoutCount",
     {.groupSize = 4,
      .dyadicCount = 1,
      .groupCount = 2,
      .inputPattern = 1,
      .outputOption = 2,
      .personalitySignal = 1},
     namesLine({"X"}) + "\nNEXT\n",
     {sp(12) + "GROUP SIZE:   4", sp(12) + "NUMBER OF DYADIC VARIABLES:  1",
      sp(12) + "NUMBER OF GROUPS:   2", sp(12) + "INPUT PATTERN",
      sp(15) + "VARIABLES FASTEST MOVING", sp(15) + "PERSONALITY VARIABLES BEFORE DYADIC VARIABLES",
      sp(12) + "OUTPUT", sp(15) + "MULTIVARIATE: YES", sp(15) + "SUMMARY ONLY: YES", "",
      sp(6) + "DYADIC VARIABLE NAMES:  X", "", sp(6) + "PERSONALITY VARIABLE NAMES:"},
     ReportChoice::MultivariateSummary,
     true,
     false,
     8,
     Lines{"NEXT"}},
};

class ProblemCardEcho : public ::testing::TestWithParam<EchoCase> {};

// Checks the listing and the settled options in one run, so an echo that is right but leaves a
// wrong option behind still fails.
TEST_P(ProblemCardEcho, ListsTheOptionsAndSettlesTheirValues) {
  const EchoCase& c = GetParam();
  const SetupOutcome out = runSetup(c.card.text() + c.following);
  EXPECT_FALSE(out.stopped);
  // The title is held apart from the other lines, which lets each case start its expected lines at
  // the group size.
  EXPECT_EQ(out.titleLines, (Lines{"", sp(7) + "TEST", ""}));
  // The whole vector is compared, so an extra, missing or reordered line fails, including the
  // empty ones.
  EXPECT_EQ(out.lines, c.expected);
  EXPECT_EQ(out.options.report, c.report);
  EXPECT_EQ(out.options.multivariate(), c.multivariate);
  EXPECT_EQ(out.options.technical, c.technical);
  EXPECT_EQ(out.options.subjectTotal, c.subjectTotal);
  // Exact comparison is fine here, because whole numbers this small have an exact float value. The
  // same holds for the group count below.
  EXPECT_EQ(out.options.subjectTotalReal, static_cast<float>(c.subjectTotal));
  EXPECT_EQ(out.options.groupCountReal, static_cast<float>(c.card.groupCount));
  // Every card in the table gives a common size above zero; none calls for a group size card.
  EXPECT_TRUE(out.options.equalSizes());
  EXPECT_EQ(out.unread, c.unread);
  // No case in the table asks for a result file, and the file names are what the tests below
  // expect on the console.
  EXPECT_EQ(out.console, "");
}

// ValuesIn copies the table, and the lambda supplies the test name suffixes, which must differ
// from each other and be plain letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, ProblemCardEcho, ::testing::ValuesIn(kEchoCases),
                         [](const auto& info) { return std::string(info.param.name); });

// outputOption 4 and actorPartnerOption 5 together make the run want two result file names. The
// drop fields are set so that the echo has lines after the effect lines, which makes it visible
// that the second name is read behind them and not beside the effects.
const Card kBothResultFiles{.groupSize = 4,
                            .dyadicCount = 1,
                            .groupCount = 2,
                            .inputPattern = 1,
                            .outputOption = 4,
                            .actorPartnerOption = 5,
                            .dropOption = 1,
                            .droppedTotal = 2};

// Eleven lines, used whole by two tests and cut short by the third. There is no OUTPUT heading
// with MULTIVARIATE and SUMMARY ONLY under it: with this outputOption the construct results name
// is read at that place, between the fifth and the sixth line. Inserting a line near the top means
// changing the cut in the last test too.
const Lines kBothResultFilesEcho{
    sp(12) + "GROUP SIZE:   4",          sp(12) + "NUMBER OF DYADIC VARIABLES:  1",
    sp(12) + "NUMBER OF GROUPS:   2",    sp(12) + "INPUT PATTERN",
    sp(15) + "VARIABLES FASTEST MOVING", sp(15) + "ACTOR AND PARTNER EFFECTS",
    sp(18) + "MARGINAL MEANS:  NO",      sp(18) + "EFFECT ESTIMATES: YES",
    sp(12) + "DROP SUBJECTS: YES",       sp(15) + "PATTERN DIFFERENT FOR EACH GROUP",
    sp(15) + "TOTAL NUMBER DROPPED:   2"};

// The names are given in the order in which the run asks for them: construct results first,
// individual differences second.
TEST(ProblemCardEcho, ResultFileNamesAreReadShownAndOpened) {
  const SetupOutcome out =
      runSetup(kBothResultFiles.text() + namesLine({"X"}), {"constructs.txt", "individual.txt"});
  // A stopped run would make all later comparisons fail for the same reason, so the test ends here
  // instead.
  ASSERT_FALSE(out.stopped);
  // The file names leave no trace in the listing; the echo passes straight on to the variable
  // names.
  EXPECT_EQ(out.lines, joined(kBothResultFilesEcho, {"", sp(6) + "DYADIC VARIABLE NAMES:  X"}));
  const std::string folder = out.folder.string();
  // Each name is shown on the console after an empty line, with the folder of this run in front.
  // The folder is taken from the outcome, because it is not a fixed text the test could spell out.
  EXPECT_EQ(out.console, "\n" + sp(10) + "CONSTRUCT RESULTS FOR EACH GROUP FILE: " + folder +
                             "/constructs.txt\n" + "\n" + sp(10) +
                             "INDIVIDUAL DIFFERENCES FILE: " + folder + "/individual.txt\n");
  // Showing a name does not prove that its file was opened, so both are checked separately.
  EXPECT_TRUE(out.constructResultsOpen);
  EXPECT_TRUE(out.individualDifferencesOpen);
}

// The individual differences name is wanted only after the drop lines.
TEST(ProblemCardEcho, MissingIndividualDifferencesNameStopsAfterTheWholeEcho) {
  // One name short: the supplied one goes to the construct results, since that file is asked for
  // first.
  const SetupOutcome out = runSetup(kBothResultFiles.text() + namesLine({"X"}), {"constructs.txt"});
  EXPECT_TRUE(out.instructionsTooShort);
  // The listing ends with the total dropped and has no dyadic names line, although the names card
  // is there: the missing file name stops the run before that card is echoed.
  EXPECT_EQ(out.lines, kBothResultFilesEcho);
  // The first file was opened as soon as its name was read, before the second name was looked for.
  EXPECT_TRUE(out.constructResultsOpen);
  EXPECT_FALSE(out.individualDifferencesOpen);
}

// With no names at all the run ends at the first request, long before the drop lines.
TEST(ProblemCardEcho, MissingConstructResultsNameStopsWhereTheOutputLinesWouldBe) {
  const SetupOutcome out = runSetup(kBothResultFiles.text() + namesLine({"X"}));
  EXPECT_TRUE(out.instructionsTooShort);
  // The first five lines end with VARIABLES FASTEST MOVING; the effect lines at index 5 and beyond
  // must not appear.
  EXPECT_EQ(out.lines, Lines(kBothResultFilesEcho.begin(), kBothResultFilesEcho.begin() + 5));
  // Nothing is shown for a name that could not be read.
  EXPECT_EQ(out.console, "");
}

}  // namespace
}  // namespace kolvan::testing
