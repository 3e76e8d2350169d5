// The group-size rules: only the first failing rule is reported, as the
// message of the fatal error.
#include <gtest/gtest.h>

#include "../input/cards/SetupHarness.h"
#include "../input/table/TableSupport.h"
#include "model/FatalError.h"
#include "model/GroupSizeRules.h"

namespace kolvan::testing {
namespace {

struct SizeCase {
  // The two options are 0 or 1; the table test turns them into bool by comparing with 1.
  int n, noReciprocity, jackknife;
  // 1 when the size is refused, 0 when it is accepted; the message is empty exactly in the rows
  // with 0.
  int error;
  Lines message;
  // GoogleTest finds this function through the argument's type and prints a failing case with it,
  // for example "3,0,1" instead of raw bytes.
  friend void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.n << "," << c.noReciprocity << "," << c.jackknife;
  }
};

// Defined before the table because objects of one source file are initialized in order of
// definition, and two rows copy this one.
const Lines kJackknifeMessage{"", sp(6) + "MUST BE AT LEAST 5 PERSONS TO JACKKNIFE",
                              sp(6) + "OR AT LEAST 4 IF NO RECIPROCITY IS ASSUMED"};

// The rows sit on both sides of each limit: 46 and 45, 3 with and without reciprocity, 4 and 5
// with the jackknife. The row 3, 0, 1 breaks the reciprocity rule and the jackknife rule, and only
// the first may be reported.
const SizeCase kSizeCases[] = {
    {46, 1, 1, 1, {"", sp(6) + "GROUP SIZE CANNOT EXCEED 45"}},
    {45, 0, 1, 0, {}},
    {2, 1, 0, 1, {"", sp(6) + "GROUP SIZE MUST BE AT LEAST FOUR"}},
    {0, 0, 0, 1, {"", sp(6) + "GROUP SIZE MUST BE AT LEAST FOUR"}},
    {3, 0, 0, 1, {"", sp(6) + "IF GROUP SIZE THREE, THERE MUST BE NO RECIPROCITY"}},
    {3, 0, 1, 1, {"", sp(6) + "IF GROUP SIZE THREE, THERE MUST BE NO RECIPROCITY"}},
    {3, 1, 0, 0, {}},
    {3, 1, 1, 1, kJackknifeMessage},
    {4, 0, 1, 1, kJackknifeMessage},
    {4, 1, 1, 0, {}},
    {4, 0, 0, 0, {}},
    {5, 0, 1, 0, {}},
};

class GroupSizeRules : public ::testing::TestWithParam<SizeCase> {};

TEST_P(GroupSizeRules, ReportsTheFirstFailingRule) {
  const SizeCase& c = GetParam();
  Lines message;
  try {
    checkGroupSize(c.n, c.noReciprocity, c.jackknife);
  } catch (const FatalError& error) {
    message = error.lines();
  }
  // An accepted size throws nothing and leaves the message empty, so emptiness stands for "no
  // error".
  EXPECT_EQ(message.empty() ? 0 : 1, c.error);
  EXPECT_EQ(message, c.message);
}

// A table run refuses the same sizes by the same rules, within its own limit
// of persons (99, where cards allow 45).
TEST_P(GroupSizeRules, TheTableRouteRefusesTheSameSizes) {
  const SizeCase& c = GetParam();
  if (c.n < 2) GTEST_SKIP() << "no table has a group of fewer than two persons";
  table::TableRequest request = table::testing::basicRequest();
  request.noReciprocity = c.noReciprocity == 1;
  request.jackknife = c.jackknife == 1;
  const table::DataTable ratings = table::testing::ratingsTable(
      table::testing::csvText({"group", "actor", "partner", "x"},
                              table::testing::completeGroup("g", c.n, 1)));
  bool refused = false;
  // Only TableProblemsError counts as a refusal; an exception of another type leaves the block and
  // fails the test.
  try {
    (void)table::decodeStudy(request, ratings, nullptr);
  } catch (const table::TableProblemsError&) {
    refused = true;
  }
  // A size above the card limit is refused for cards only. For 46 the row has error 1, but 46
  // exceeds 45, so the table run must accept it.
  EXPECT_EQ(refused, c.error == 1 && c.n <= kCardLimits.mostPersons);
}

INSTANTIATE_TEST_SUITE_P(Cases, GroupSizeRules, ::testing::ValuesIn(kSizeCases),
                         [](const auto& info) {
                           const SizeCase& c = info.param;
                           // Test names must be unique and made of letters and digits, so the
                           // three numbers are joined by words: 3, 0, 1 gives
                           // "N3NoReciprocity0Jackknife1".
                           return "N" + std::to_string(c.n) + "NoReciprocity" +
                                  std::to_string(c.noReciprocity) + "Jackknife" +
                                  std::to_string(c.jackknife);
                         });

}  // namespace
}  // namespace kolvan::testing
