// Scores so large that the sums of squares overflow single precision: the
// problem stops with a message naming the group (or the pooled sums) and the
// variable, standard error says where the largest score of that variable
// stands, and no NaN or Infinity is ever printed.
#include <gtest/gtest.h>

#include <filesystem>

#include "../RunHarness.h"

namespace kolvan::testing {
namespace {

const std::string kSingleVariable = KOLVAN_EXAMPLES "/single-variable/";

struct Overflow {
  const char* name;
  std::string setup;
  std::string data;
  std::vector<std::string> message;  // the listing lines before the fatal lines
  std::string errors;                // standard error; "<listing>" stands for the listing's name
};

class ScoresTooLarge : public ::testing::TestWithParam<Overflow> {};

TEST_P(ScoresTooLarge, StopTheProblemNamingGroupAndVariable) {
  const Overflow& c = GetParam();
  const RunResult result = runProblem(c.setup, c.data);
  EXPECT_EQ(result.status, 1);
  std::vector<std::string> expected = c.message;
  for (const char* line : {"", "      FATAL ERROR ENCOUNTERED", "      PROCESSING DISCONTINUED"})
    expected.push_back(line);
  const auto& lines = result.listingLines;
  ASSERT_GE(lines.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<long>(expected.size()), lines.end()),
            expected);
  std::string errors = c.errors;
  for (const auto& [mark, file] : {std::pair{"<listing>", "listing.txt"}, {"<data>", "data.txt"}})
    if (const auto at = errors.find(mark); at != std::string::npos)
      errors.replace(at, std::string(mark).size(), (result.folder / file).string());
  EXPECT_EQ(result.errors, errors);
  for (const char* word : {"NaN", "Inf", "nan", "inf"})
    EXPECT_EQ(result.listing.find(word), std::string::npos) << word;
  std::filesystem::remove_all(result.folder);
}

// The single-variable example with its scores scaled by a power of ten.
std::string scaledExample(int power) {
  std::string setup = readWholeFile(kSingleVariable + "setup.txt");
  setup.replace(setup.find("(5F2.0)"), 7, "(-" + std::to_string(power) + "P,5F2.0)");
  return setup;
}

// One group of five in the dyad pattern, person 3 dropped: twenty records of
// one score each, all 1 but the record of actor 4 (the third kept person) for
// partner 1, which is 9. Scaled by 1e19 every square is about 1e38 or more.
std::string dyadsWithDrop() {
  return "DYADS\n" + Card{.groupSize = 5, .dropOption = 1, .droppedTotal = 1}.text() +
         "  LIKING\n(-19P,F2.0)\n11011\n";
}
std::string dyadData() {
  std::string data;
  for (int actor = 1; actor <= 5; ++actor)
    for (int partner = 1; partner <= 5; ++partner)
      if (actor != partner) data += actor == 4 && partner == 1 ? " 9\n" : " 1\n";
  return data;
}

// One group of four, persons fastest moving, a personality value after each
// actor's scores read by its own format, scaled by 1e25: person 3's value is
// the largest.
std::string personalityProblem() {
  return "PERSONALITY\n" +
         Card{.groupSize = 4,
              .inputPattern = 2,
              .personalitySignal = 2,
              .personalityCount = 1,
              .formatMode = 2}
             .text() +
         "  LIKING\n     EXTRA\n(4F2.0)\n(-25P,F2.0)\n";
}
std::string personalityData() { return " 0 3 5 2\n 1\n 4 0 6 3\n 2\n 5 2 0 4\n 9\n 3 6 2 0\n 3\n"; }

INSTANTIATE_TEST_SUITE_P(
    Overflow, ScoresTooLarge,
    ::testing::Values(
        // Scores of 1e19 to 9e19: the first group's sums of squares overflow.
        // The largest score, 9, first stands on line 2 (actor 2, partner 3).
        Overflow{
            "GroupSums",
            scaledExample(19),
            readWholeFile(kSingleVariable + "data.txt"),
            {"", "      SCORES TOO LARGE: THE SUMS OF SQUARES OVERFLOW",
             "      IN GROUP   1, VARIABLE LIKING"},
            "kolvan: <data>:2: group 1, variable LIKING: scores too large, the sums of squares "
            "overflow (largest score 9e+19, actor 2 for partner 3)\n"},
        // Scores of 1e10 to 9e10: a group's variances (about 1e20) are finite,
        // their squares, which the test across groups sums, are not.
        Overflow{"PooledSums",
                 scaledExample(10),
                 readWholeFile(kSingleVariable + "data.txt"),
                 {"", "      SCORES TOO LARGE: THE POOLED SUMS OF SQUARES OVERFLOW",
                  "      OVER THE   3 GROUPS, VARIABLE LIKING"},
                 "kolvan: processing discontinued, see <listing>\n"},
        // Record 13 of 20 (actor 4 follows three actors of four records each)
        // is on line 13; the analysis numbers actor 4 as person 3.
        Overflow{"DyadPatternWithADroppedPerson",
                 dyadsWithDrop(),
                 dyadData(),
                 {"", "      SCORES TOO LARGE: THE SUMS OF SQUARES OVERFLOW",
                  "      IN GROUP   1, VARIABLE LIKING"},
                 "kolvan: <data>:13: group 1, variable LIKING: scores too large, the sums of "
                 "squares overflow (largest score 9e+19, actor 3 for partner 1)\n"},
        // Each actor's record takes two lines; person 3's starts on line 5.
        Overflow{"PersonalityValues",
                 personalityProblem(),
                 personalityData(),
                 {"", "      SCORES TOO LARGE: THE SUMS OF SQUARES OVERFLOW",
                  "      IN GROUP   1, PERSONALITY VARIABLE EXTRA"},
                 "kolvan: <data>:5: group 1, personality variable EXTRA: scores too large, the "
                 "sums of squares overflow (largest value 9e+25, person 3)\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kolvan::testing
