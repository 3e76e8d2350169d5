// The listing labels of a table's variables: names cut to 10 characters, made
// distinct where they agree, or chosen with --labels.
#include "input/table/Labels.h"

#include <gtest/gtest.h>

#include "input/table/DataTable.h"

namespace kolvan::table {
namespace {

// One call of variableLabels: names and chosen go in, labels and problems are what must come out.
// Labels are expected in the cases with a problem too, so the function has to return a label for
// each name even when it reports a fault.
struct LabelCase {
  const char* name;
  std::vector<std::string> names;
  std::vector<ChosenLabel> chosen;
  std::vector<std::string> labels;  // trimmed
  std::string problems;             // the report of the problems, empty: none
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// LabelCase. Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const LabelCase& c, std::ostream* out) { *out << c.name; }

class VariableLabels : public ::testing::TestWithParam<LabelCase> {};

TEST_P(VariableLabels, AreDistinctAndTenCharactersAtMost) {
  const LabelCase& c = GetParam();
  ProblemList problems;
  // Faults are added to problems rather than thrown, so one call gives both the labels and the
  // report to check.
  const std::vector<std::string> labels =
      variableLabels(c.names, c.chosen, "t.csv", "dyadic variable", problems);
  std::vector<std::string> trimmed;
  for (const std::string& label : labels) {
    // The width is checked before trimming: a short label such as 'x' has to come back filled with
    // blanks to kLabelWidth.
    EXPECT_EQ(label.size(), kLabelWidth) << "'" << label << "'";
    trimmed.emplace_back(trimBlanks(label));
  }
  EXPECT_EQ(trimmed, c.labels);
  EXPECT_EQ(problems.empty() ? std::string() : TableProblemsError(problems).report(), c.problems);
}

// An abbreviation is a start, a '~' and an end, ten characters in all. 'metaliking_a' and
// 'metaliking_b' both cut to 'metaliking', so each keeps eight characters, '~' and its last one.
// Where 'metaliki~a' is already a name, the end grows to two characters and the start shrinks to
// seven: 'metalik~_a'. Equal names have no differing end, so they get numbers.
INSTANTIATE_TEST_SUITE_P(
    Cases, VariableLabels,
    ::testing::Values(
        LabelCase{"ShortNamesAsTheyAre", {"LIKE", "TRUST"}, {}, {"LIKE", "TRUST"}, ""},
        LabelCase{"LongNameCut", {"friendliness", "x"}, {}, {"friendline", "x"}, ""},
        LabelCase{"LookAlikesByTheirLastCharacter",
                  {"metaliking_a", "metaliking_b", "liking"},
                  {},
                  {"metaliki~a", "metaliki~b", "liking"},
                  ""},
        // The ends agree in four characters: five tell them apart.
        LabelCase{"LookAlikesByAsMuchOfTheEndAsDiffers",
                  {"abcdefghijX_end", "abcdefghijY_end"},
                  {},
                  {"abcd~X_end", "abcd~Y_end"},
                  ""},
        // An abbreviation never takes another variable's label.
        LabelCase{"AbbreviationAvoidsATakenLabel",
                  {"metaliki~a", "metaliking_a", "metaliking_ba"},
                  {},
                  {"metaliki~a", "metalik~_a", "metalik~ba"},
                  ""},
        LabelCase{"ChosenLabels",
                  {"metaliking_a", "metaliking_b"},
                  {{"metaliking_a", "ML_A"}, {"metaliking_b", "ML_B"}},
                  {"ML_A", "ML_B"},
                  ""},
        LabelCase{"ChosenLabelTooLong",
                  {"x"},
                  {{"x", "elevenchars"}},
                  {"elevenchar"},
                  "--labels: column 'x': the label 'elevenchars' of 'x' must have 1 to 10 "
                  "characters, none of them a control character\n"},
        LabelCase{"ChosenLabelOfAnother",
                  {"LIKE", "TRUST"},
                  {{"TRUST", "LIKE"}},
                  {"LIKE", "LIKE"},
                  "--labels: column 'TRUST': 'TRUST' and 'LIKE' would both be labelled 'LIKE': "
                  "choose another label\n"},
        LabelCase{"SameNameTwice",
                  {"LIKE", "LIKE"},
                  {},
                  {"LIKE~1", "LIKE~2"},
                  "t.csv: column 'LIKE': two dyadic variables are named 'LIKE': rename one of "
                  "them\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kolvan::table
