// Whole runs through the group header and the data reader, checked on the
// listing up to the end of the input setup.
#include <gtest/gtest.h>

#include <algorithm>

#include "../RunHarness.h"

namespace kolvan {
namespace {

using Lines = std::vector<std::string>;

using Card = testing::Card;

// The listing lines from the first group line to END OF INPUT SETUP.
Lines groupPart(const testing::RunResult& result) {
  // The search for the end starts at the first group line, so the range can never run backwards.
  // If no group line exists, both iterators are lines.end() and the result is empty; if the
  // closing line was not written, the rest of the listing is returned.
  const auto& lines = result.listingLines;
  auto first = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("GROUP BEING PROCESSED") != std::string::npos;
  });
  auto last = std::find_if(first, lines.end(), [](const std::string& l) {
    return l.find("END OF INPUT SETUP") != std::string::npos;
  });
  // The END OF INPUT SETUP line itself is left out, as the range stops before last.
  return Lines(first, last);
}

// Compares whole lines, leading blanks included, so a value shifted by one column counts as
// missing.
bool contains(const Lines& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Scores of the four-person example, actor by row, partner by column.
const int kScores[4][4] = {{0, 3, 5, 4}, {2, 0, 6, 1}, {4, 4, 0, 2}, {5, 2, 3, 0}};

// Writes one two-column value per line, with the actor as the slower index: 12 lines for four
// persons, or 16 with self ratings. The diagonal is written as 9, which occurs nowhere in kScores,
// so a self rating that lands in the wrong cell shows up at once.
std::string dyadRecords(bool self) {
  std::string data;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (i != j || self) data += (i == j ? " 9" : " " + std::to_string(kScores[i][j])) + "\n";
  return data;
}

const Lines kRawHeading = {"",
                           "",
                           "          RAW DATA",
                           "",
                           "                     LIKING",
                           "  GROUP                PARTNER",
                           "    ACTOR     1       2       3       4"};

// The format reads one value per line, so the 16 lines must be spread over the 4 by 4 table by the
// reader's own counting of actors and partners. Each expected row holds the group, the actor and
// then the scores given to partners 1 to 4.
TEST(GroupInput, DyadPatternWithSelfRatingsOnTheDiagonal) {
  // interaction option 1: raw data; self measures on
  const auto result = testing::runProblem(
      "T\n" + Card{.groupSize = 4, .selfMeasures = 1, .interactionOption = 1}.text() +
          "  LIKING\n(F2.0)\n",
      dyadRecords(true));
  ASSERT_EQ(result.status, 0) << result.errors << result.listing;
  const Lines part = groupPart(result);
  const Lines expected = {
      "    1  1   9.000   3.000   5.000   4.000", "    1  2   2.000   9.000   6.000   1.000",
      "    1  3   4.000   4.000   9.000   2.000", "    1  4   5.000   2.000   3.000   9.000"};
  for (const auto& line : expected) EXPECT_TRUE(contains(part, line)) << line;
}

TEST(GroupInput, MarginalMeansAsRunningSums) {
  // actor-partner option 1 prints the marginal means
  const auto result = testing::runProblem(
      "T\n" + Card{.groupSize = 4, .actorPartnerOption = 1}.text() + "  LIKING\n(F2.0)\n",
      dyadRecords(false));
  ASSERT_EQ(result.status, 0) << result.errors;
  const Lines part = groupPart(result);
  // actor means 4, 3, 10/3, 10/3; partner means 11/3, 3, 14/3, 7/3
  EXPECT_TRUE(contains(part, "   1  1  1     4.0000     3.6667"));
  // Person 3 gave 4, 4 and 2, so the actor mean is 10/3 = 3.3333, and received 5, 6 and 3, so the
  // partner mean is 14/3 = 4.6667. The divisor is 3, not 4, because the empty diagonal does not
  // count.
  EXPECT_TRUE(contains(part, "   1  3  1     3.3333     4.6667"));
  EXPECT_TRUE(contains(part, "   1  4  1     3.3333     2.3333"));
}

// The card 1011 has one digit for each person, and the 0 in second place drops person 2. The
// records of that person must still be taken from the data, otherwise later values would move into
// the wrong cells. The same input is run twice, first with reciprocity and then without.
TEST(GroupInput, DroppedPersonIsReadAndDiscarded) {
  // drop option 1, one subject dropped: person 2; the 12 records are still read
  const auto result = testing::runProblem(
      "T\n" +
          Card{.groupSize = 4, .interactionOption = 1, .dropOption = 1, .droppedTotal = 1}.text() +
          "  LIKING\n(F2.0)\n1011\n",
      dyadRecords(false) + " 7\n");
  ASSERT_EQ(result.status, 1);  // three persons with reciprocity break the group-size rules
  const Lines part = groupPart(result);
  EXPECT_TRUE(contains(part, "            FOLLOWING SUBJECTS DROPPED FROM ANALYSIS"));
  EXPECT_TRUE(contains(part, "                  2"));
  EXPECT_TRUE(contains(part, "      IF GROUP SIZE THREE, THERE MUST BE NO RECIPROCITY"));

  // without reciprocity the group of three is read from persons 1, 3 and 4
  const auto kept = testing::runProblem("T\n" +
                                            Card{.groupSize = 4,
                                                 .interactionOption = 1,
                                                 .noReciprocity = 1,
                                                 .dropOption = 1,
                                                 .droppedTotal = 1}
                                                .text() +
                                            "  LIKING\n(F2.0)\n1011\n",
                                        dyadRecords(false) + " 7\n");
  ASSERT_EQ(kept.status, 0) << kept.errors << kept.listing;
  const Lines rows = groupPart(kept);
  // The kept persons 1, 3 and 4 are renumbered 1, 2 and 3. Row 2 is therefore the old person 3,
  // who gave 4 to person 1 and 2 to person 4; the 4 given to person 2 is gone.
  EXPECT_TRUE(contains(rows, "    1  1   0.000   5.000   4.000"));
  EXPECT_TRUE(contains(rows, "    1  2   4.000   0.000   2.000"));
  EXPECT_TRUE(contains(rows, "    1  3   5.000   3.000   0.000"));
  // The line with 7 is the thirteenth record, which no group needs, so the run must report it as
  // left over. The message alone would also appear if too few records were read; it is the rows
  // above that show the right ones were used.
  const Lines& all = kept.listingLines;
  EXPECT_EQ(all[all.size() - 2], "      DATA STILL REMAIN AT THE END OF DATA FILE");
}

// Both texts carry the same scores in a different order, so the two listings must agree. The
// second variable is the first with actor and partner exchanged, which makes a mix-up of the
// variables visible. Each line has 4 x 2 + 1 = 9 values, so the 17 fields of the format are more
// than enough.
TEST(GroupInput, PatternsOneAndTwoOrderTheValuesDifferently) {
  // 4 persons, 2 variables, personality value after the dyadic ones (signal 2, one variable)
  std::string pattern1, pattern2;
  for (int i = 0; i < 4; ++i) {
    // For actor 2 this gives 2 3 0 0 6 4 1 2, the two variables alternating for each partner,
    // while the loops below give 2 0 6 1 and then 3 0 4 2.
    for (int j = 0; j < 4; ++j)
      pattern1 += " " + std::to_string(kScores[i][j]) + " " + std::to_string(kScores[j][i]);
    for (int j = 0; j < 4; ++j) pattern2 += " " + std::to_string(kScores[i][j]);
    for (int j = 0; j < 4; ++j) pattern2 += " " + std::to_string(kScores[j][i]);
    pattern1 += " 1\n";
    pattern2 += " 1\n";
  }
  const std::string names = "  LIKING    RESPECT\nEXTRAVERT\n(17F2.0)\n";
  const auto one = testing::runProblem("T\n" +
                                           Card{.groupSize = 4,
                                                .dyadicCount = 2,
                                                .inputPattern = 1,
                                                .personalitySignal = 2,
                                                .personalityCount = 1,
                                                .interactionOption = 1}
                                               .text() +
                                           names,
                                       pattern1);
  const auto two = testing::runProblem("T\n" +
                                           Card{.groupSize = 4,
                                                .dyadicCount = 2,
                                                .inputPattern = 2,
                                                .personalitySignal = 2,
                                                .personalityCount = 1,
                                                .interactionOption = 1}
                                               .text() +
                                           names,
                                       pattern2);
  ASSERT_EQ(one.status, 0) << one.errors << one.listing;
  ASSERT_EQ(two.status, 0) << two.errors << two.listing;
  // Equality would also hold if both patterns were misread in the same way, so one row is checked
  // against known numbers as well.
  EXPECT_EQ(groupPart(one), groupPart(two));
  EXPECT_TRUE(contains(groupPart(one),
                       "    1  2   3.000   0.000   4.000   2.000"));  // second variable, actor 2
}

TEST(GroupInput, ReversedVariableIsStoredReversed) {
  const auto result = testing::runProblem(
      "T\n" + Card{.groupSize = 4, .interactionOption = 1, .reverseOption = 1}.text() +
          "  LIKING\n    81\n(F2.0)\n",
      dyadRecords(false));
  ASSERT_EQ(result.status, 0) << result.errors;
  // With the limit 8 a score x is stored as 8 - x, so 3, 5 and 4 become 5, 3 and 4. The last one
  // looks unchanged because 8 - 4 = 4. The diagonal was never read and stays 0 rather than turning
  // into 8.
  EXPECT_TRUE(contains(groupPart(result), "    1  1   0.000   5.000   3.000   4.000"));
}

// The data hold two complete groups of 12 records and a single record of the third, so reading
// must fail in group 3 and not earlier. The tail holds the message about the data first and the
// general fatal lines after it.
TEST(GroupInput, PrematureEndOfDataNamesTheGroup) {
  const auto result = testing::runProblem(
      "T\n" + Card{.groupSize = 4, .groupCount = 3}.text() + "  LIKING\n(F2.0)\n",
      dyadRecords(false) + dyadRecords(false) + " 1\n");
  EXPECT_EQ(result.status, 1);
  const Lines tail(result.listingLines.end() - 6, result.listingLines.end());
  EXPECT_EQ(tail, (Lines{"", "      PREMATURE END OF DATA IN GROUP   3",
                         "          PROCESSING DISCONTINUED", "", "      FATAL ERROR ENCOUNTERED",
                         "      PROCESSING DISCONTINUED"}));
}

// One line per actor with a value for every partner, the own position included. The remainder by 9
// keeps each value to one digit, so it fits F2.0 with its leading blank; actor 1 begins 8, 4, 0.
std::string patternTwoGroup(int size) {
  std::string data;
  for (int i = 1; i <= size; ++i) {
    for (int j = 1; j <= size; ++j) data += " " + std::to_string((i * 3 + j * 5) % 9);
    data += "\n";
  }
  return data;
}

// The setup gives the first format, then the only drop card, then the formats of groups 2 and 3,
// and it must be read in that order. The card drops person 4 from each group, which makes the
// total of 3 on the problem card right: one person in three groups.
TEST(GroupInput, OneDropCardForAllGroupsAndANewFormatEveryGroup) {
  // size 10, 3 groups, pattern 2, output option 1, format option 1, drop option 2, 3 dropped
  const std::string setup = "T\n" +
                            Card{.groupSize = 10,
                                 .groupCount = 3,
                                 .inputPattern = 2,
                                 .outputOption = 1,
                                 .formatMode = 1,
                                 .dropOption = 2,
                                 .droppedTotal = 3}
                                .text() +
                            "  LIKING\n(10F2.0)\n1110111111\n(10F2.0)\n(10F2.0)\n";
  const auto result =
      testing::runProblem(setup, patternTwoGroup(10) + patternTwoGroup(10) + patternTwoGroup(10));
  ASSERT_EQ(result.status, 0) << result.errors << result.listing;
  const Lines part = groupPart(result);
  // Each count is 3 because the format, the dropped person and the reduced size 10 - 1 = 9 must be
  // listed again for every group, even though the drop card is read once.
  EXPECT_EQ(std::count(part.begin(), part.end(), "                    (10F2.0)"), 3);
  EXPECT_EQ(std::count(part.begin(), part.end(), "                  4"), 3);
  EXPECT_EQ(std::count(part.begin(), part.end(), "            NUMBER OF SUBJECTS  9"), 3);
}

// The single card drops person 4 in both groups, 2 persons in all, while the problem card
// announces 5. The data are complete, so the mismatch alone must end the run.
TEST(GroupInput, DroppedTotalDifferentFromTheCardStopsTheRun) {
  const std::string setup =
      "T\n" +
      Card{.groupSize = 10, .groupCount = 2, .inputPattern = 2, .dropOption = 2, .droppedTotal = 5}
          .text() +
      "  LIKING\n(10F2.0)\n1110111111\n";
  const auto result = testing::runProblem(setup, patternTwoGroup(10) + patternTwoGroup(10));
  EXPECT_EQ(result.status, 1);
  const Lines tail(result.listingLines.end() - 5, result.listingLines.end());
  EXPECT_EQ(tail, (Lines{"        TOTAL NUMBER OF DELETED SUBJECTS (  2)",
                         "        DOES NOT EQUAL THE NUMBER ON THE PROBLEM CARD (  5)", "",
                         "      FATAL ERROR ENCOUNTERED", "      PROCESSING DISCONTINUED"}));
}

// The sizes come from the line with 6 and 5 ahead of the label. The drop cards are as long as
// their groups: 110111 drops person 3 of the first and 11110 person 5 of the second, together the
// announced 2. One format of ten fields serves both sizes, since only as many fields are used as
// there are persons.
TEST(GroupInput, UnequalSizesWithDrops) {
  // sizes 6 and 5, a drop card for every group, output option 4 lists drops without the heading
  const std::string setup =
      "T\n" +
      Card{
          .groupCount = 2, .inputPattern = 2, .outputOption = 4, .dropOption = 1, .droppedTotal = 2}
          .text() +
      " 6  5\n  LIKING\n(10F2.0)\n110111\n11110\n";
  const auto result =
      testing::runProblem(setup, patternTwoGroup(6) + patternTwoGroup(5), {"constructs.txt"});
  ASSERT_EQ(result.status, 0) << result.errors << result.listing;
  const Lines part = groupPart(result);
  EXPECT_FALSE(contains(part, "            FOLLOWING SUBJECTS DROPPED FROM ANALYSIS"));
  EXPECT_TRUE(contains(part, "                  3"));
  EXPECT_TRUE(contains(part, "                  5"));
}

}  // namespace
}  // namespace kolvan

namespace kolvan {
namespace {

// Each actor fills one line of 45 partners x 20 variables = 900 values, which the format takes in
// a single pass.
TEST(GroupInput, LargestProblemIsRead) {
  // 200 groups of 45 persons with 20 variables, persons fastest moving: 900 values an actor
  std::string data;
  // A line is 900 x 3 characters plus the line end, 2701 in all, for each of 200 x 45 actors.
  // Reserving these 24 million characters at once spares the string from growing again and again.
  data.reserve(200 * 45 * 2701);
  for (int g = 0; g < 200; ++g)
    for (int a = 0; a < 45; ++a) {
      for (int k = 0; k < 900; ++k) {
        const int x = (g * 7 + a * 13 + k * 31) % 10;
        data += ' ';
        data += ' ';
        data += static_cast<char>('0' + x);
      }
      data += '\n';
    }
  std::string names;
  // Every label is padded to ten columns and a line ends after the eighth, so the 20 names take
  // lines of 8, 8 and 4. The last line is closed by the line end placed before the format.
  for (int v = 1; v <= 20; ++v)
    names += "VAR" + std::to_string(100 + v) + "    " + (v % 8 == 0 ? "\n" : "");
  const auto result = testing::runProblem(
      "LARGEST\n" +
          testing::Card{.groupSize = 45, .dyadicCount = 20, .groupCount = 200, .inputPattern = 2}
              .text() +
          names + "\n(900F3.0)\n",
      data);
  EXPECT_EQ(result.status, 0) << result.errors;
  EXPECT_NE(result.listing.find("END OF PROCESSING FOR 200 GROUPS"), std::string::npos);
  // Together with the group count above, the absence of this message shows that the reader used up
  // the data exactly, with no line left over.
  EXPECT_EQ(result.listing.find("DATA STILL REMAIN"), std::string::npos);
}

}  // namespace
}  // namespace kolvan
