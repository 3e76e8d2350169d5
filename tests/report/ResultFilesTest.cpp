/*
 * Pins down the fixed-column layout of the individual differences and construct results records.
 * Each writer test fills small 1-based arrays, lets the writer print into a CollectingPrinter and
 * compares the collected lines. The construct tests pass one numbering object through successive
 * calls, so the order of those calls decides the group and record numbers expected. The printer
 * drops trailing blanks, which is why no expected line ends in one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReportTestSupport.h"
#include "model/ConstructComponents.h"
#include "report/ResultFiles.h"

namespace kolvan {
namespace {

using testing::CollectingPrinter;

// Six values fit on a card, so eight variables take two cards each for actor, partner and self
// effects, and the three personality values take a seventh. The card number runs on across the
// letters A, P, S and I.
TEST(IndividualDifferences, EightVariablesThreePersonalityWithSelfMakeSevenCards) {
  GroupEffects effects;
  RoundRobinData data;
  data.variables = 8;
  const int person = 3;
  for (int v = 1; v <= 8; ++v) {
    effects.actorEffects(person, v) = 0.1f * static_cast<float>(v);
    effects.partnerEffects(person, v) = -0.5f * static_cast<float>(v);
    // Self ratings sit on the diagonal of the scores: the person is both rater and target.
    data.scores(person, person, v) = static_cast<float>(v);
  }
  for (int q = 1; q <= 3; ++q) data.personality(person, q) = 10.0f * static_cast<float>(q);
  CollectingPrinter file;
  writePersonRecords(file, {2, person, 1}, effects, data, {true, 3});
  const std::vector<std::string> expected = {
      "   2  3  1 A     0.1000     0.2000     0.3000     0.4000     0.5000     0.6000",
      "   2  3  2 A     0.7000     0.8000",
      "   2  3  3 P    -0.5000    -1.0000    -1.5000    -2.0000    -2.5000    -3.0000",
      "   2  3  4 P    -3.5000    -4.0000",
      "   2  3  5 S     1.0000     2.0000     3.0000     4.0000     5.0000     6.0000",
      "   2  3  6 S     7.0000     8.0000",
      "   2  3  7 I    10.0000    20.0000    30.0000",
  };
  EXPECT_EQ(file.lines, expected);
}

TEST(IndividualDifferences, WithoutSelfDataPersonalityFollowsPartnerCards) {
  GroupEffects effects;
  RoundRobinData data;
  // One person with six variables fills exactly one A and one P card, so the personality card must
  // be the third line.
  data.persons = 1;
  data.variables = 6;
  data.personality(1, 1) = 1.0f;
  // 100000.0000 needs 11 characters in a field of 10, so the field is expected to fill with
  // asterisks.
  data.personality(1, 2) = 100000.0f;  // too wide for F10.4
  CollectingPrinter file;
  writeIndividualDifferences(file, 12, effects, data, {false, 2});
  ASSERT_EQ(file.lines.size(), 3u);
  EXPECT_EQ(file.lines[0].substr(0, 12), "  12  1  1 A");
  EXPECT_EQ(file.lines[1].substr(0, 12), "  12  1  2 P");
  EXPECT_EQ(file.lines[2], "  12  1  3 I     1.0000 **********");
}

// Element (r, c) = 10 r + c, so the record order shows the row-by-row layout.
VariableMatrix numbered() {
  VariableMatrix m;
  for (int r = 1; r <= 20; ++r) {
    // Values are unique only up to column 10: (1, 11) and (2, 1) both give 21. The tests here read
    // at most four columns.
    for (int c = 1; c <= 20; ++c) m(r, c) = static_cast<float>(10 * r + c);
  }
  return m;
}

TEST(ConstructResults, RecordsOfSevenValuesNumberedThroughTheGroup) {
  CollectingPrinter file;
  ConstructFileNumbering numbering;
  const VariableMatrix m = numbered();
  // Nine values split into records of 7 and 2, and the next matrix's eight into 7 and 1. A new
  // matrix starts a new record but keeps counting, so the third one gets record 5.
  writeConstructMatrix(file, numbering, {m, 3, 3, TableKind::ActorActor, 0});
  writeConstructMatrix(file, numbering, {m, 2, 4, TableKind::PersonalityActor, 0});
  writeConstructMatrix(file, numbering, {m, 1, 1, TableKind::DyadicReciprocity, 1});
  const std::vector<std::string> expected = {
      "  1  1AA     11.0000   12.0000   13.0000   21.0000   22.0000   23.0000   31.0000",
      "  1  2AA     32.0000   33.0000",
      "  1  3IA     11.0000   12.0000   13.0000   14.0000   21.0000   22.0000   23.0000",
      "  1  4IA     24.0000",
      "  1  5R'1    11.0000",
  };
  EXPECT_EQ(file.lines, expected);
}

TEST(ConstructResults, StableActorMatrixOpensTheNextGroupAcrossProblems) {
  CollectingPrinter file;
  ConstructFileNumbering numbering;  // kept for the whole run
  const VariableMatrix m = numbered();
  writeConstructMatrix(file, numbering, {m, 2, 2, TableKind::ActorActor, 0});
  // The last field, 1 instead of 0, adds the digit to the code and keeps this actor matrix in the
  // group already open.
  writeConstructMatrix(file, numbering, {m, 2, 2, TableKind::ActorActor, 1});
  // A second problem: the group number goes on, the record number restarts.
  writeConstructMatrix(file, numbering, {m, 1, 1, TableKind::ActorActor, 0});
  writeConstructMatrix(file, numbering, {m, 1, 1, TableKind::SelfSelfNetOfEffects, 0});
  const std::vector<std::string> expected = {
      "  1  1AA     11.0000   12.0000   21.0000   22.0000",
      "  1  2AA1    11.0000   12.0000   21.0000   22.0000",
      "  2  1AA     11.0000",
      "  2  2S'     11.0000",
  };
  EXPECT_EQ(file.lines, expected);
  EXPECT_EQ(numbering.groupNumber, 2);
  // The counter holds the last record number written, not the next one.
  EXPECT_EQ(numbering.recordNumber, 2);
}

TEST(ConstructResults, CodesOfTheThirteenKinds) {
  const char* codes[] = {"AA", "PP", "AP", "RR", "R'", "II", "IA",
                         "IP", "SS", "SA", "SP", "SI", "S'"};
  // Kinds count from 1 and the array from 0, hence the shift.
  for (int kind = 1; kind <= 13; ++kind) EXPECT_EQ(tableCode(kind), codes[kind - 1]) << kind;
}

}  // namespace
}  // namespace kolvan
