// The names cards: 8 labels to a line, echoed 5 to a line under the label.
#include <gtest/gtest.h>

#include "SetupHarness.h"

namespace kolvan::testing {
namespace {

// Feeds numbered labels through the setup and checks both how they are echoed and how they are
// stored. numberedNames makes labels of equal length, V01 to V20, so that the gaps in the echo are
// the same everywhere, and namesLines spreads them over cards. The tests compare the end of the
// listing and look up single names in the tables.
Lines numberedNames(const char* stem, int count) {
  Lines names;
  for (int i = 1; i <= count; ++i)
    names.push_back(stem + std::string(i < 10 ? "0" : "") + std::to_string(i));
  return names;
}

std::string namesLines(const Lines& names) {
  std::string text;
  // Each round takes up to eight names for one card. The minimum keeps the last slice inside the
  // list, so 12 names give a card of 8 and one of 4.
  for (std::size_t i = 0; i < names.size(); i += 8)
    text += namesLine(Lines(names.begin() + static_cast<long>(i),
                            names.begin() + static_cast<long>(std::min(i + 8, names.size()))));
  return text;
}

// Twelve of each kind leave the second card half full and the third echo line with two names, and
// the two kinds follow each other in the same setup.
const Card kTwelveAndTwelve{.groupSize = 5,
                            .dyadicCount = 12,
                            .groupCount = 2,
                            .inputPattern = 1,
                            .outputOption = 2,
                            .personalitySignal = 2,
                            .personalityCount = 12};

TEST(NamesCards, TwelveNamesTakeTwoCardsAndThreeEchoLines) {
  const Lines dyadic = numberedNames("V", 12);
  const Lines personality = numberedNames("P", 12);
  const SetupOutcome out =
      runSetup(kTwelveAndTwelve.text() + namesLines(dyadic) + namesLines(personality) + "NEXT\n");
  ASSERT_FALSE(out.stopped);
  // Each name fills 10 columns after 2 blanks: 7 blanks + 2 between short names.
  const std::string gap = sp(9);
  // The continuation lines begin under the first name, so their indent is 6 plus the length of the
  // label: 6 + 24 = 30 for the dyadic names and 6 + 29 = 35 for the personality names.
  const Lines expected{
      "",
      sp(6) + "DYADIC VARIABLE NAMES:  V01" + gap + "V02" + gap + "V03" + gap + "V04" + gap + "V05",
      sp(30) + "V06" + gap + "V07" + gap + "V08" + gap + "V09" + gap + "V10",
      sp(30) + "V11" + gap + "V12",
      "",
      sp(6) + "PERSONALITY VARIABLE NAMES:  P01" + gap + "P02" + gap + "P03" + gap + "P04" + gap +
          "P05",
      sp(35) + "P06" + gap + "P07" + gap + "P08" + gap + "P09" + gap + "P10",
      sp(35) + "P11" + gap + "P12"};
  ASSERT_GE(out.lines.size(), expected.size());
  EXPECT_EQ(Lines(out.lines.end() - static_cast<long>(expected.size()), out.lines.end()), expected);
  // V09 is the first name on the second card, so this checks that the numbering carries on from
  // card to card.
  EXPECT_EQ(out.tables.dyadicNames(9), "V09       ");
  EXPECT_EQ(out.tables.dyadicNames(12), "V12       ");
  EXPECT_EQ(out.tables.personalityNames(12), "P12       ");
  EXPECT_EQ(out.unread, Lines{"NEXT"});
}

// Twenty names take three cards, of 8, 8 and 4. Only the last two of the four echo lines are
// compared.
TEST(NamesCards, TwentyNamesFillFourEchoLines) {
  const Lines dyadic = numberedNames("V", 20);
  const SetupOutcome out = runSetup(
      Card{.groupSize = 5, .dyadicCount = 20, .groupCount = 2}.text() + namesLines(dyadic));
  ASSERT_FALSE(out.stopped);
  const std::string gap = sp(9);
  const Lines expected{sp(30) + "V11" + gap + "V12" + gap + "V13" + gap + "V14" + gap + "V15",
                       sp(30) + "V16" + gap + "V17" + gap + "V18" + gap + "V19" + gap + "V20"};
  EXPECT_EQ(Lines(out.lines.end() - 2, out.lines.end()), expected);
  EXPECT_EQ(out.tables.dyadicNames(20), "V20       ");
}

// The fields are columns 1-10 and 11-20, whatever words stand there. The leading blanks are kept,
// ONE is cut after its first letter, and the NE in columns 21-22 goes into no name.
TEST(NamesCards, LabelsKeepTheirColumnsAndBlanks) {
  const SetupOutcome out = runSetup(Card{.groupSize = 5, .dyadicCount = 2, .groupCount = 2}.text() +
                                    " SELF LIKE ANOTHER ONE\n");
  EXPECT_EQ(out.tables.dyadicNames(1), " SELF LIKE");
  EXPECT_EQ(out.tables.dyadicNames(2), " ANOTHER O");
  EXPECT_EQ(out.lines.back(), sp(6) + "DYADIC VARIABLE NAMES:   SELF LIKE   ANOTHER O");
}

}  // namespace
}  // namespace kolvan::testing
