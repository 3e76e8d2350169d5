// Dropping incomplete persons: the choice, person by person, worked out by
// hand for each case, and a table with a missing dyad run through the
// analysis with the drop subjects cards this gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../../RunHarness.h"
#include "TableSupport.h"
#include "input/table/IncompletePersons.h"

namespace kolvan::table {
namespace {

struct DropCase {
  const char* name;
  std::size_t persons;
  // (actor, partner, missing values) of the pairs with gaps, 0-based
  std::vector<std::tuple<std::size_t, std::size_t, int>> pairGaps;
  std::vector<int> personGaps;  // empty: none
  std::vector<bool> dropped;
};

GroupGaps gapsOf(const DropCase& drop) {
  GroupGaps gaps{drop.persons, std::vector<int>(drop.persons * drop.persons, 0),
                 drop.personGaps.empty() ? std::vector<int>(drop.persons, 0) : drop.personGaps};
  for (const auto& [actor, partner, missing] : drop.pairGaps)
    gaps.pairGaps[actor * drop.persons + partner] = missing;
  return gaps;
}

class PersonsToDrop : public ::testing::TestWithParam<DropCase> {};

TEST_P(PersonsToDrop, MostInvolvedFirstLaterOnTies) {
  EXPECT_EQ(personsToDrop(gapsOf(GetParam())), GetParam().dropped);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PersonsToDrop,
    ::testing::Values(DropCase{"Complete", 4, {}, {}, {false, false, false, false}},
                      // One missing dyad 1->2: persons 1 and 2 are involved once each; the
                      // later one goes and the group is complete.
                      DropCase{
                          "OneMissingDyad", 5, {{1, 2, 1}}, {}, {false, false, true, false, false}},
                      // Person 2 rated nobody (4 pairs of 2 values): involvement 8, the
                      // others 2 each.
                      DropCase{"ActorWhoRatedNobody",
                               5,
                               {{2, 0, 2}, {2, 1, 2}, {2, 3, 2}, {2, 4, 2}},
                               {},
                               {false, false, true, false, false}},
                      // Gaps 0->1, 2->3, 0->3: involvement 2, 1, 1, 2; person 3 goes (the
                      // later of 0 and 3); then 0->1 is left: 1 and 1, person 1 goes.
                      DropCase{"ScatteredGaps",
                               5,
                               {{0, 1, 1}, {2, 3, 1}, {0, 3, 1}},
                               {},
                               {false, true, false, true, false}},
                      // A missing self rating or personality value involves its person only.
                      DropCase{"OwnGap", 4, {}, {1, 0, 0, 0}, {true, false, false, false}},
                      // Gaps 0->1, 1->0, 3->4, 2->3: involvement 2, 2, 1, 2, 1; of the
                      // three with 2, person 3 goes; then 0 and 1 tie at 2 and 1 goes.
                      DropCase{"TiesTakeTheLaterPerson",
                               5,
                               {{0, 1, 1}, {1, 0, 1}, {3, 4, 1}, {2, 3, 1}},
                               {},
                               {false, true, false, true, false}}),
    [](const auto& info) { return std::string(info.param.name); });

// Two groups of five; the second has no row for actor 4 and partner 2. Its
// persons 2 and 4 are involved in one missing dyad each: person 4 (the later)
// is dropped, by a drop subjects card, and the run goes on.
TEST(DropIncomplete, MissingDyadDropsThePersonThroughTheDropCard) {
  testing::Rows rows =
      testing::joined({testing::completeGroup("1", 5, 1), testing::completeGroup("2", 5, 1)});
  const auto missing = std::find_if(rows.begin(), rows.end(), [](const auto& row) {
    return row[0] == "2" && row[1] == "4" && row[2] == "2";
  });
  ASSERT_NE(missing, rows.end());
  rows.erase(missing);
  const DataTable ratings =
      testing::ratingsTable(testing::csvText({"group", "actor", "partner", "x"}, rows));
  TableRequest request = testing::basicRequest();
  request.groupReports = true;
  request.title = "DROPPED";
  EXPECT_THROW(buildCardDeck(request, ratings, nullptr), TableProblemsError);

  request.dropIncomplete = true;
  const TableStudy study = decodeStudy(request, ratings, nullptr);
  const CardDeck deck = writeCardDeck(study, tableCards(study));
  // Columns 24 and 25-27: drop option 1, one person dropped in all.
  EXPECT_EQ(deck.setupText,
            "DROPPED\n"
            " 5 1  20210 00000 000001  1\n"
            "         x\n"
            "(5F2.0)\n"
            "11111\n"
            "11101\n");
  EXPECT_TRUE(study.identities[1].persons[3].dropped());
  EXPECT_EQ(study.identities[1].persons[4].analysedNumber, 4);

  const auto run = kolvan::testing::runProblem(deck.setupText, deck.dataText);
  EXPECT_EQ(run.status, 0) << run.errors;
  const std::string& listing = run.listing;
  const std::size_t second = listing.find("GROUP BEING PROCESSED:   2");
  ASSERT_NE(second, std::string::npos);
  EXPECT_NE(
      listing.find("FOLLOWING SUBJECTS DROPPED FROM ANALYSIS\n\n                  4\n", second),
      std::string::npos);
  EXPECT_NE(listing.find("NUMBER OF SUBJECTS  4", second), std::string::npos);
  std::filesystem::remove_all(run.folder);
}

TEST(DropIncomplete, AGroupLeftTooSmallIsAProblem) {
  // Persons 3 and 4 of a group of five rated nobody: both go, three stay,
  // and a group of three needs --no-reciprocity.
  testing::Rows rows = testing::completeGroup("g", 5, 1);
  for (auto& row : rows)
    if (row[1] == "3" || row[1] == "4") row[3] = "";
  TableRequest request = testing::basicRequest();
  request.dropIncomplete = true;
  try {
    buildCardDeck(request,
                  testing::ratingsTable(testing::csvText({"group", "actor", "partner", "x"}, rows)),
                  nullptr);
    FAIL() << "no problem reported";
  } catch (const TableProblemsError& error) {
    EXPECT_EQ(error.report(),
              "t.csv: group 'g' has 3 persons after dropping 2 incomplete; a group of three needs "
              "--no-reciprocity\n");
  }
}

}  // namespace
}  // namespace kolvan::table
