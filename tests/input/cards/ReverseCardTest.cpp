// The reverse variable card: the limit sum in columns 1-5, one flag column
// per dyadic variable from column 6.
#include <gtest/gtest.h>

#include "SetupHarness.h"

namespace kolvan::testing {
namespace {

// Runs a card with three dyadic variables and checks the reverse card's echo, its stored limit and
// its flags. Only reverse option 1 puts such a card in the input; for 0 and 2 the line after the
// names must stay unread.
struct ReverseCase {
  const char* name;
  int reverseOption;
  std::string card;  // the reverse card line, when one is read
  Lines expected;    // the lines after the names echo
  float reverseLimit;
  std::vector<int> flags;
  Lines unread{};
  friend void PrintTo(const ReverseCase& c, std::ostream* os) { *os << c.name; }
};

// In "    8010" columns 1-5 give 8 and the flags 0, 1, 0 pick V2; in " 10.0101" the first five
// columns hold 10.0. A limit of 7 with no flags is kept but not listed.
const ReverseCase kReverseCases[] = {
    {"LimitAndOneVariable",
     1,
     "    8010",
     {"", sp(5) + "UPPER PLUS LOWER LIMIT IS    8.", "", sp(5) + "VARIABLES REVERSED",
      sp(10) + "V2"},
     8.0f,
     {0, 1, 0}},
    {"BlankLimitIsNotListed",
     1,
     "     1",
     {"", sp(5) + "VARIABLES REVERSED", sp(10) + "V1"},
     0.0f,
     {1, 0, 0}},
    {"NoFlags", 1, "    7000", {"", "", sp(5) + "NO VARIABLES REVERSED"}, 7.0f, {0, 0, 0}},
    {"LimitWithDecimalPoint",
     1,
     " 10.0101",
     {"", sp(5) + "UPPER PLUS LOWER LIMIT IS   10.", "", sp(5) + "VARIABLES REVERSED",
      sp(10) + "V1", sp(10) + "V3"},
     10.0f,
     {1, 0, 1}},
    // A flag other than 1 counts in the sum but is neither listed nor reversed.
    {"FlagTwoCountsButIsNotListed",
     1,
     "    9200",
     {"", sp(5) + "UPPER PLUS LOWER LIMIT IS    9.", "", sp(5) + "VARIABLES REVERSED"},
     9.0f,
     {2, 0, 0}},
    {"OptionTwoReadsNoCard", 2, "", {}, 0.0f, {0, 0, 0}, Lines{"NEXT"}},
    {"OptionZeroReadsNoCard", 0, "", {}, 0.0f, {0, 0, 0}, Lines{"NEXT"}},
};

class ReverseCard : public ::testing::TestWithParam<ReverseCase> {};

TEST_P(ReverseCard, EchoesAndKeepsTheFlags) {
  const ReverseCase& c = GetParam();
  const Card card{.groupSize = 5,
                  .dyadicCount = 3,
                  .groupCount = 2,
                  .outputOption = 2,
                  .reverseOption = c.reverseOption};
  const std::string reverseLine = c.reverseOption == 1 ? c.card + "\n" : "";
  const SetupOutcome out =
      runSetup(card.text() + namesLine({"V1", "V2", "V3"}) + reverseLine + "NEXT\n");
  ASSERT_FALSE(out.stopped);
  // Starting at the names echo proves that options 0 and 2 list nothing after it.
  const Lines expected = joined(
      {"", sp(6) + "DYADIC VARIABLE NAMES:  V1" + sp(10) + "V2" + sp(10) + "V3"}, c.expected);
  ASSERT_GE(out.lines.size(), expected.size());
  EXPECT_EQ(Lines(out.lines.end() - static_cast<long>(expected.size()), out.lines.end()), expected);
  EXPECT_EQ(out.tables.reverseLimit, c.reverseLimit);
  // Variables count from 1, the expected vector from 0.
  for (int v = 1; v <= 3; ++v) EXPECT_EQ(out.tables.reverseFlags(v), c.flags[v - 1]) << v;
  // An empty unread also means NEXT, so each case checks that reading stops there.
  EXPECT_EQ(out.unread, c.unread.empty() ? Lines{"NEXT"} : c.unread);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReverseCard, ::testing::ValuesIn(kReverseCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kolvan::testing
