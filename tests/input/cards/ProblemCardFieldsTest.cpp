// The problem card told field by field: each field's columns and value as
// punched, and a meaning that says "a run stops" exactly where the card's own
// checks stop the run.
#include <gtest/gtest.h>

#include <string>

#include "../../RunHarness.h"
#include "input/ProblemCard.h"
#include "layout/Printer.h"
#include "model/FatalError.h"

namespace kolvan::testing {
namespace {

// Compares two accounts of the same problem card: the field descriptions with their meanings, and
// the checks that really stop a run. Each case is converted from the test's Card to the program's
// ProblemCard, described field by field, and then passed to the checks, and the two must agree on
// whether the run stops. A change to a limit in only one of them therefore fails here when a case
// crosses it. A last test compares the columns of the fields with the card layout.
ProblemCard cardOf(const Card& c) {
  // The nineteen values are matched by position, so their order has to follow ProblemCard.
  // Swapping two of the same type would still compile and put a value under the wrong field.
  return {c.groupSize,      c.dyadicCount,        c.groupCount,        c.jackknife,
          c.inputPattern,   c.outputOption,       c.personalitySignal, c.personalityCount,
          c.selfMeasures,   c.technical,          c.formatMode,        c.extraFormatCards,
          c.constructCount, c.actorPartnerOption, c.interactionOption, c.noReciprocity,
          c.reverseOption,  c.dropOption,         c.droppedTotal};
}

bool stopsTheRun(const ProblemCard& card) {
  // The checks write their messages to a printer; this test needs only whether they throw.
  SilentPrinter listing;
  try {
    checkProblemCard(listing, card);
  } catch (const FatalError&) {
    // Only FatalError counts as a stop. Another exception passes through and fails the test, and a
    // mere warning ends in false.
    return true;
  }
  return false;
}

struct FieldCase {
  const char* name;
  Card card;
  const char* field;    // the field whose meaning is checked
  const char* meaning;  // a part of it
};

// Found by GoogleTest through the namespace of FieldCase, so it has to stay in that namespace.
void PrintTo(const FieldCase& c, std::ostream* out) { *out << c.name; }

class ProblemCardFieldsTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(ProblemCardFieldsTest, MeaningAndStopAsTheChecks) {
  const FieldCase& c = GetParam();
  const ProblemCard card = cardOf(c.card);
  const std::vector<ProblemCardField> fields = problemCardFields(card);
  // Catches a field added to or lost from the description before the texts are searched.
  ASSERT_EQ(fields.size(), 19u);
  // Gathered over all fields and not just the one named by the case, since the checks judge the
  // card as a whole.
  bool saysStop = false;
  bool found = false;
  for (const ProblemCardField& field : fields) {
    if (field.meaning.find("a run stops") != std::string::npos) saysStop = true;
    // Has to come after the search for a stop; skipping earlier would miss a stop told by another
    // field.
    if (field.name != c.field) continue;
    found = true;
    // A part of the text is enough, so the wording around it may change.
    EXPECT_NE(field.meaning.find(c.meaning), std::string::npos) << field.meaning;
  }
  // Without this a misspelled field name in a case would pass, because no meaning would have been
  // compared.
  EXPECT_TRUE(found) << c.field;
  // The number of constructs is checked against the variables with the construct cards.
  if (std::string(c.field) != "constructs") {
    // Works in both directions: GroupOf46 must stop in both accounts, while OutputSeven only warns
    // and must not say so in any field.
    EXPECT_EQ(saysStop, stopsTheRun(card));
  }
}

// A case normally departs from a usable card in one respect, so the stop can be traced to the
// field it names. UnequalSizes uses group size 0, which is no fault but calls for a further card.
INSTANTIATE_TEST_SUITE_P(
    Cards, ProblemCardFieldsTest,
    ::testing::Values(
        FieldCase{"Valid", Card{.groupSize = 5, .groupCount = 3, .inputPattern = 2}, "group size",
                  "every group has 5 persons, dropped persons included"},
        FieldCase{"UnequalSizes", Card{.groupSize = 0, .groupCount = 3}, "group size",
                  "a group size card follows"},
        FieldCase{"GroupOf46", Card{.groupSize = 46}, "group size",
                  "GROUP SIZE CANNOT EXCEED 45: a run stops"},
        FieldCase{"ThreeWithReciprocity", Card{.groupSize = 3}, "group size",
                  "IF GROUP SIZE THREE, THERE MUST BE NO RECIPROCITY: a run stops"},
        FieldCase{"ThreeWithoutReciprocity", Card{.groupSize = 3, .noReciprocity = 1},
                  "no reciprocity", "not assumed"},
        FieldCase{"TwentyOneVariables", Card{.groupSize = 5, .dyadicCount = 21}, "dyadic variables",
                  "must be 1 to 20: a run stops"},
        FieldCase{"NoGroups", Card{.groupSize = 5, .groupCount = 0}, "groups",
                  "must be 1 to 200: a run stops"},
        FieldCase{"JackknifeTwo", Card{.groupSize = 5, .jackknife = 2}, "jackknife",
                  "must be 0 or 1: a run stops"},
        FieldCase{"PatternThree", Card{.groupSize = 5, .inputPattern = 3}, "input pattern",
                  "must be 0, 1 or 2: a run stops"},
        // Output 7 and personality variables without a signal: warnings, and the run goes on.
        FieldCase{"OutputSeven", Card{.groupSize = 5, .outputOption = 7}, "output option",
                  "INVALID OUTPUT OPTION; DEFAULT USED"},
        FieldCase{"OneGroupOutputThree", Card{.groupSize = 5, .outputOption = 3}, "output option",
                  "with one group it acts as 2"},
        FieldCase{"PersonalityWithoutSignal", Card{.groupSize = 5, .personalityCount = 3},
                  "personality variables", "ignored without a personality signal"},
        FieldCase{"TechnicalEight", Card{.groupSize = 5, .technical = 8}, "technical output",
                  "a run stops"},
        FieldCase{"FormatFour", Card{.groupSize = 5, .formatMode = 4}, "format option",
                  "a run stops"},
        FieldCase{"DropWithoutTotal", Card{.groupSize = 5, .dropOption = 1}, "total number dropped",
                  "must be above 0 with a drop option: a run stops"},
        FieldCase{"TotalWithoutDrop", Card{.groupSize = 5, .droppedTotal = 2},
                  "total number dropped", "must be 0 without a drop option: a run stops"},
        FieldCase{"MoreConstructsThanVariables", Card{.groupSize = 5, .constructCount = 2},
                  "constructs", "more than the dyadic variables: a run stops"},
        FieldCase{"EffectsToFile", Card{.groupSize = 5, .actorPartnerOption = 7},
                  "actor and partner effects", "individual differences file"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProblemCardFields, ColumnsOfTheNineteenFields) {
  // The layout (2I2,I3,4I1,I2,4I1,I2,5I1,I3), column by column.
  const int first[] = {1, 3, 5, 8, 9, 10, 11, 12, 14, 15, 16, 17, 18, 20, 21, 22, 23, 24, 25};
  // Read from the layout: 2I2 gives 1-2 and 3-4, I3 gives 5-7, 4I1 gives 8 to 11, I2 gives 12-13,
  // and so on to the final I3 at 25-27. Both arrays need one entry per field, in card order.
  const int last[] = {2, 4, 7, 8, 9, 10, 11, 13, 14, 15, 16, 17, 19, 20, 21, 22, 23, 24, 27};
  // The values do not matter here, only the columns, so an empty card will do.
  const std::vector<ProblemCardField> fields = problemCardFields(ProblemCard{});
  // Keeps the loop inside the two arrays, which have nineteen entries each.
  ASSERT_EQ(fields.size(), 19u);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    EXPECT_EQ(fields[i].firstColumn, first[i]) << fields[i].name;
    EXPECT_EQ(fields[i].lastColumn, last[i]) << fields[i].name;
  }
  // The last field must end at the card width, here column 27, so a wider card without a matching
  // field fails.
  EXPECT_EQ(fields.back().lastColumn, kProblemCardWidth);
}

}  // namespace
}  // namespace kolvan::testing
