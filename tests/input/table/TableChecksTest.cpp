// Every check of a table before any analysis, one case a row: the table (a
// complete group edited), the options, and the report the run gives. The
// expected lines follow from the rows of the table: data row k stands on
// line k + 1, after the header.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "TableSupport.h"
#include "input/table/TableProblem.h"

namespace kolvan::table {
namespace {

using testing::completeGroup;
using testing::joined;
using testing::Rows;

// Feeds faulty round robin tables to buildCardDeck and compares the complete text of the
// TableProblemsError it throws with the expected report. A CheckCase carries functions that build
// the rows and adjust the request; reportOf joins them with the header and the optional persons
// table, and returns the report as text. The parameterised test runs each entry of kCases with one
// thread and with three. Two further tests build larger tables, one for how repeated problems are
// folded and cut off, one for equal reports at several thread counts.
struct CheckCase {
  // Becomes the last part of the test's name through the lambda at the instantiation, so it must
  // be unique among the cases and hold only letters, digits and underscores.
  const char* name = "";
  // A function, not the rows themselves: the table is built anew at each call of reportOf, so no
  // run sees another's edits and the large tables exist only while their own case runs.
  std::function<Rows()> rows = nullptr;
  // Applied to the basic request just before the run; null leaves that request as it is.
  std::function<void(TableRequest&)> options = nullptr;
  // The whole expected text, compared exactly with its line ends; empty means that the table must
  // be accepted.
  std::string report = "";
  // Must name as many columns as the rows have cells; the default fits completeGroup with two
  // variables. Designated initialisers have to follow the order of these members, which is why a
  // case gives .header after .report.
  std::vector<std::string> header = {"group", "actor", "partner", "x", "y"};
  std::string persons = "";  // the persons file as CSV text; empty: none
};

// Gets the report by catching TableProblemsError around buildCardDeck alone. An exception thrown
// while the two tables are being parsed, or one of another type, leaves this function and fails
// the test.
std::string reportOf(const CheckCase& check, int threads = 1) {
  TableRequest request = testing::basicRequest();
  request.threads = threads;
  // Lives in this scope because buildCardDeck is handed a pointer to the table inside it.
  std::optional<DataTable> persons;
  if (!check.persons.empty()) {
    // The persons table is parsed from the case's text; the name given here and to the parser is
    // the one the expected reports show, as in 'p.csv:4: row 3'.
    request.personsFile = "p.csv";
    persons = parseDelimitedText(check.persons, "p.csv", FieldSeparator::comma);
  }
  // Runs after the defaults, the thread count and the persons file are set, so a case can override
  // any of them.
  if (check.options) check.options(request);
  const DataTable ratings = testing::ratingsTable(testing::csvText(check.header, check.rows()));
  try {
    // The null pointer stands for a run without a persons file. The deck that comes back is
    // dropped, as only the problems matter here.
    buildCardDeck(request, ratings, persons ? &*persons : nullptr);
  } catch (const TableProblemsError& error) {
    return error.report();
  }
  // No exception gives the same empty text as a case that expects no problem, so accepted and
  // refused tables share one comparison.
  return "";
}

// The 12 rows of a group of four, g1: row 1 is actor 1 with partner 2,
// row 4 actor 2 with partner 1, row 12 actor 4 with partner 3.
Rows groupOfFour() { return completeGroup("g1", 4, 2); }

// The row counts from 1, as in the reports, but the column from 0: 1 is the actor, 3 is x and 4 is
// y. So withCell(5, 4, "NA") edits y in data row 5, reported as 't.csv:6: row 5'. Neither index is
// checked: the row must be 1 to 12 and the column 0 to 4.
Rows withCell(int row, int column, const char* text) {
  Rows rows = groupOfFour();
  rows[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column)] = text;
  return rows;
}

class TableChecks : public ::testing::TestWithParam<CheckCase> {};

// The expected text is the same for both runs, so the order of the problems and their counts must
// not depend on the number of threads.
TEST_P(TableChecks, ReportEveryProblemWithFileRowAndColumn) {
  EXPECT_EQ(reportOf(GetParam()), GetParam().report);
  EXPECT_EQ(reportOf(GetParam(), 3), GetParam().report) << "with three threads";
}

// The lambdas are only stored when this array is built; they run inside reportOf. An expected
// report lists its lines in the order the checks give them, so a change in that order breaks the
// cases with several problems.
const CheckCase kCases[] = {
    {.name = "CompleteGroupHasNoProblem", .rows = groupOfFour, .report = ""},
    {.name = "EmptyValue",
     .rows = [] { return withCell(1, 3, ""); },
     .report = "t.csv:2: row 1, column 'x': missing value\n"},
    {.name = "NaValue",
     .rows = [] { return withCell(5, 4, "NA"); },
     .report = "t.csv:6: row 5, column 'y': missing value\n"},
    {.name = "TextValue",
     .rows = [] { return withCell(2, 3, "abc"); },
     .options =
         [](TableRequest& r) {
           // Naming x makes its text a fault of that one cell. With no variables named, a column
           // of numbers with some texts gets the column-wide report seen in NumbersWithSomeTexts.
           r.variables = {"x", "y"};
         },
     .report = "t.csv:3: row 2, column 'x': not a number: 'abc'\n"},
    {.name = "MissingDyad",
     .rows =
         [] {
           Rows rows = groupOfFour();
           rows.erase(rows.begin() + 3);  // actor 2, partner 1
           return rows;
         },
     .report = "t.csv: group 'g1': no row for actor '2' and partner '1'\n"},
    {.name = "RepeatedDyad",
     .rows =
         [] {
           Rows rows = groupOfFour();
           rows.push_back(rows[0]);
           return rows;
         },
     .report = "t.csv:14: row 13: group 'g1', actor '1' and partner '2' again (first in row 1)\n"},
    {.name = "SelfRowWithValuesWithoutSelf",
     .rows =
         [] {
           Rows rows = groupOfFour();
           // One value is enough to make this a self rating: x is 5 while y is empty. It is row
           // 13, the only one of the two added rows to be reported.
           rows.push_back({"g1", "3", "3", "5", ""});
           rows.push_back({"g1", "4", "4", "", ""});  // all missing: allowed
           return rows;
         },
     .report = "t.csv:14: row 13: a self rating (actor = partner) without --self: give --self, "
               "or leave the values of such rows empty\n"},
    // One problem in many rows is one line: its count and its first rows.
    {.name = "SelfRatingsInManyRowsWithoutSelf",
     .rows =
         [] {
           // The four self rows follow the 12 ratings as rows 13 to 16. With several rows in one
           // problem the report gives the file without a line number.
           Rows rows = groupOfFour();
           for (const char* person : {"1", "2", "3", "4"})
             rows.push_back({"g1", person, person, "5", "5"});
           return rows;
         },
     .report = "t.csv: a self rating (actor = partner) without --self in 4 rows: rows 13, 14, "
               "15, 16: give --self, or leave the values of such rows empty\n"},
    // A slip in an identifier is named once, not as the rows it leaves out.
    {.name = "IdentifierLikeAnotherInFewRows",
     .rows =
         [] {
           // Only columns 1 and 2 are renamed, so a rating that happens to be "1" keeps its value.
           // Person 1 is then 'anna' as actor and as partner, and the capital in row 2 makes a
           // fifth identifier that occurs once.
           Rows rows = groupOfFour();
           for (auto& row : rows)
             for (std::size_t c = 1; c <= 2; ++c)
               if (row[c] == "1") row[c] = "anna";
           rows[1][1] = "Anna";  // row 2: actor anna with partner 3
           return rows;
         },
     .report = "t.csv: group 'g1': person 'Anna' appears in 1 row (row 2): did you mean 'anna'?\n"},
    {.name = "PersonOnlyRated",
     .rows =
         [] {
           Rows rows = completeGroup("g1", 5, 2);
           // Takes out the 4 rows with actor 5 and leaves 16. Person 5 still stands as partner in
           // four of them, while persons 1 to 4 remain complete among themselves.
           std::erase_if(rows, [](const auto& row) { return row[1] == "5"; });
           return rows;
         },
     .report = "t.csv: group 'g1': '5' is only rated: no row has '5' as actor: add the ratings "
               "'5' gives, or leave the person out (--missing drop or impute)\n"},
    // Several such persons of a group are one problem; raters far fewer than the persons rated
    // are a warning that the columns may be the wrong ones.
    {.name = "RatersFarFewerThanPersonsRated",
     .rows =
         [] {
           // Five targets times two raters give 10 rows in which no identifier stands in both
           // columns. Hence 2.0 actors against 5.0 partners per group in the warning, then one
           // line for the five only rated and one for the two who only rate.
           Rows rows;
           for (const char* target : {"1", "2", "3", "4", "5"})
             for (const char* rater : {"a", "b"}) rows.push_back({"g1", rater, target, "3", "4"});
           return rows;
         },
     .report = "warning: t.csv: the column 'actor' holds 2.0 distinct persons per group, the "
               "column 'partner' 5.0: in a round robin every person rates and is rated; check "
               "that --actor names the one who rates and --partner the one rated\n"
               "t.csv: group 'g1': 5 persons are only rated: no row has them as actor: '1', "
               "'2', '3', '4', '5': add the ratings they give, or leave them out (--missing drop "
               "or impute)\n"
               "t.csv: group 'g1': 2 persons only rate: no row has them as partner: 'a', 'b': "
               "add the ratings they get, or leave them out (--missing drop or impute)\n"},
    {.name = "SelfRatingsWithoutSelfRows",
     .rows =
         [] {
           // Person 3 is left out of the self rows, and the option below asks for them, so exactly
           // one is missing.
           Rows rows = groupOfFour();
           for (const char* person : {"1", "2", "4"})
             rows.push_back({"g1", person, person, "5", "5"});
           return rows;
         },
     .options = [](TableRequest& r) { r.selfRatings = true; },
     .report = "t.csv: group 'g1': no self rating row (actor = partner) for '3'\n"},
    {.name = "GroupOfThreeNeedsNoReciprocity",
     .rows =
         [] {
           // The first group is valid, so the report must name g2 alone.
           return joined({groupOfFour(), completeGroup("g2", 3, 2)});
         },
     .report = "t.csv: group 'g2' has 3 persons; a group of three needs --no-reciprocity\n"},
    {.name = "GroupOfTwo",
     .rows =
         [] {
           // Without reciprocity the smallest group is 3 instead of 4; two persons are too few
           // either way.
           return joined({groupOfFour(), completeGroup("g2", 2, 2)});
         },
     .options = [](TableRequest& r) { r.noReciprocity = true; },
     .report = "t.csv: group 'g2' has 2 persons; a group needs at least 4, or 3 with "
               "--no-reciprocity\n"},
    {.name = "JackknifeNeedsFive",
     .rows = groupOfFour,
     .options = [](TableRequest& r) { r.jackknife = true; },
     .report = "t.csv: group 'g1' has 4 persons; the jackknife needs at least 5 persons, or 4 "
               "with --no-reciprocity\n"},
    {.name = "JackknifeWithoutReciprocityTakesFour",
     .rows = groupOfFour,
     .options =
         [](TableRequest& r) {
           // The jackknife leaves one person out at a time, so the limit is one above the usual
           // one: 5 with reciprocity, 4 without. This group of four passes only because both
           // options are set.
           r.jackknife = true;
           r.noReciprocity = true;
         },
     .report = ""},
    {.name = "GroupOfAHundred",
     .rows = [] { return completeGroup("big", 100, 2); },
     .report = "t.csv: group 'big' has 100 persons; a group has at most 99\n"},
    {.name = "AThousandGroups",
     .rows =
         [] {
           // One group more than the 999 allowed. Groups of three keep the table at 6000 rows, and
           // the option below makes that size valid, so the number of groups is the only problem.
           Rows rows;
           for (int g = 1; g <= 1000; ++g) {
             const Rows group = completeGroup(std::to_string(g), 3, 2);
             rows.insert(rows.end(), group.begin(), group.end());
           }
           return rows;
         },
     .options = [](TableRequest& r) { r.noReciprocity = true; },
     .report = "t.csv: 1000 groups; at most 999 are analysed in one run\n"},
    {.name = "TwentyOneVariables",
     .rows = [] { return completeGroup("g1", 4, 21); },
     .report = "t.csv: 21 dyadic variables; at most 20 are analysed (choose them with --vars)\n",
     .header = {"group", "actor", "partner", "v1",  "v2",  "v3",  "v4",  "v5",
                "v6",    "v7",    "v8",      "v9",  "v10", "v11", "v12", "v13",
                "v14",   "v15",   "v16",     "v17", "v18", "v19", "v20", "v21"}},
    {.name = "ValueOutsideRange",
     .rows = [] { return withCell(12, 4, "12"); },
     .options = [](TableRequest& r) { r.valueRange = "1:9"; },
     .report = "t.csv:13: row 12, column 'y': value 12 is outside the range 1:9\n"},
    {.name = "ValueBeyondSinglePrecision",
     .rows = [] { return withCell(3, 3, "4e38"); },
     .report = "t.csv:4: row 3, column 'x': value 4e38 is too large (single precision)\n"},
    {.name = "UnknownColumns",
     .rows = groupOfFour,
     .options =
         [](TableRequest& r) {
           // Two wrong names under two options must both be reported in one run; x exists and
           // draws no complaint.
           r.groupColumn = "team";
           r.variables = {"x", "z"};
         },
     .report = "--group: column 'team': no such column in t.csv; its columns are (closest "
               "first) 'x', 'y', 'group', 'actor', 'partner'\n"
               "--vars: column 'z': no such column in t.csv; its columns are (closest first) "
               "'x', 'y', 'group', 'actor', 'partner'\n"},
    {.name = "IdentifierColumnAsVariable",
     .rows = groupOfFour,
     .options = [](TableRequest& r) { r.variables = {"actor"}; },
     .report = "--vars: column 'actor': the column identifies groups or persons; it cannot be a "
               "variable\n"},
    {.name = "NoNumericColumn",
     .rows =
         [] {
           // Neither x nor note holds a number in any row, so there is no column left to choose as
           // a variable.
           Rows rows = groupOfFour();
           for (auto& row : rows) row[3] = row[4] = "?";
           return rows;
         },
     .report = "t.csv: no dyadic variable: no column but the group, actor and partner columns "
               "holds numbers (name them with --vars)\n",
     .header = {"group", "actor", "partner", "x", "note"}},
    // A column of numbers with some texts is not left out in silence; a
    // column without numbers ('note') is.
    {.name = "NumbersWithSomeTexts",
     .rows =
         [] {
           // Three of the 12 cells of x become texts, '?' in rows 1 and 3 and 'n/a' in row 2; the
           // other nine stay numbers, which is what makes the column suspicious instead of merely
           // textual.
           Rows rows = withCell(1, 3, "?");
           rows[1][3] = "n/a";
           rows[2][3] = "?";
           for (auto& row : rows) row[4] = "fine";
           return rows;
         },
     .report = "t.csv: column 'x': numbers, but 3 cells hold a text: '?' in rows 1, 3; 'n/a' in "
               "row 2. If they mean a missing value, declare them with --na '?,n/a'; or choose "
               "the variables with --vars\n",
     .header = {"group", "actor", "partner", "x", "note"}},
    // Numbers written with a decimal comma: told how to read them, never skipped in silence
    // nor taken for missing codes.
    {.name = "DecimalCommaColumn",
     .rows =
         [] {
           // The quotes are part of the cell text written to the CSV, so that the comma inside is
           // not read as a separator. A 7 in row 1 becomes "7,5" and is read back as 7,5.
           Rows rows = groupOfFour();
           for (auto& row : rows) row[3] = "\"" + row[3] + ",5\"";
           return rows;
         },
     .report = "t.csv: column 'x': numbers with a decimal comma in 12 cells ('7,5' in row 1), and "
               "no other number: give --decimal ',' to read them, or choose the variables with "
               "--vars\n"},
    {.name = "SomeNumbersWithADecimalComma",
     .rows =
         [] {
           // Ten plain numbers remain beside the two with a comma, so this is reported as numbers
           // with some texts, unlike the case above where no other number is left. The second cell
           // shows that a minus sign is recognised too.
           Rows rows = withCell(1, 3, "\"2,5\"");
           rows[1][3] = "\"-0,5\"";
           return rows;
         },
     .report = "t.csv: column 'x': numbers, but 2 cells hold a text: '2,5' in row 1; '-0,5' in "
               "row 2. The decimal mark seems to be a comma: give --decimal ','\n"},
    // A named column: its texts are one problem counted over the rows, those that look like
    // decimal commas another, with its advice.
    {.name = "NamedColumnWithTexts",
     .rows =
         [] {
           // Rows 1 to 3 hold 'a', 'b', 'a': three rows but two different texts, each listed once.
           // Row 4 stays a line of its own because its advice differs.
           Rows rows = withCell(1, 3, "a");
           rows[1][3] = "b";
           rows[2][3] = "a";
           rows[3][3] = "\"1,5\"";
           return rows;
         },
     .options = [](TableRequest& r) { r.variables = {"x"}; },
     .report = "t.csv: column 'x': not a number in 3 rows: rows 1, 2, 3; texts 'a', 'b'\n"
               "t.csv:5: row 4, column 'x': not a number: '1,5': the decimal mark seems to be a "
               "comma: give --decimal ','\n"},
    {.name = "RowWithoutActor",
     .rows = [] { return withCell(2, 1, ""); },
     .report = "t.csv:3: row 2, column 'actor': missing value: the row belongs to no group, "
               "actor or partner\n"
               "t.csv: group 'g1': no row for actor '1' and partner '3'\n"},
    {.name = "LabelForAColumnThatIsNoVariable",
     .rows = groupOfFour,
     .options = [](TableRequest& r) { r.chosenLabels = {{"x", "X1"}, {"group", "G"}}; },
     .report = "--labels: column 'group': 'group' is not a variable of the run\n"},
    {.name = "ConstructsLeavingAVariableOut",
     .rows = groupOfFour,
     .options = [](TableRequest& r) { r.constructs = "A=x;B=w"; },
     .report = "--constructs: column 'w': not one of the dyadic variables\n"
               "--constructs: column 'y': the dyadic variable is in no construct; each is an "
               "indicator of exactly one\n"},
    {.name = "ConstructWithSameIndicatorNumberTwice",
     .rows = groupOfFour,
     .options = [](TableRequest& r) { r.constructs = "A=x:1,y:1"; },
     .report = "--constructs: column 'y': indicators of the same construct cannot have "
               "correlated errors: 'x' and 'y' both have number 1\n"},
    {.name = "ConstructResultsWithoutConstructs",
     .rows = groupOfFour,
     .options = [](TableRequest& r) { r.constructResultsFile = "c.out"; },
     .report = "--construct-results: the construct results file needs constructs "
               "(--constructs)\n"},
    {.name = "ReverseWithoutLimit",
     .rows = groupOfFour,
     .options = [](TableRequest& r) { r.reversedVariables = {"y"}; },
     .report = "--reverse-limit: --reverse needs the sum of the scale's upper and lower limits "
               "(10 for a 1-9 scale)\n"},
    {.name = "RangeNotLowHigh",
     .rows = groupOfFour,
     .options = [](TableRequest& r) { r.valueRange = "9:1"; },
     .report = "--range: '9:1': LOW is above HIGH\n"},
    {.name = "PersonsFileFaults",
     .rows = groupOfFour,
     .options = [](TableRequest& r) { r.personColumn = "person"; },
     .report = "p.csv:4: row 3, column 'person': person '7' of group 'g1' has no ratings in the "
               "table\n"
               "p.csv:3: row 2, column 'e': missing value\n"
               "p.csv: person '4' of group 'g1' has no row\n",
     .persons = "group,person,e\ng1,1,3\ng1,2,\ng1,7,1\ng1,3,2\n"},
    {.name = "PersonsFileWithoutPersonColumn",
     .rows = groupOfFour,
     .report = "--person-column: the persons file p.csv has no column 'actor' or 'partner': "
               "name its person column\n",
     .persons = "group,person,e\ng1,1,3\n"},
};

// ValuesIn copies the cases and makes one test of each, named after the case so that a single one
// can be picked by a filter.
INSTANTIATE_TEST_SUITE_P(Cases, TableChecks, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TableChecks, RepeatedProblemsAreOneLineOthersShowFiftyThenTheCount) {
  TableRequest request = testing::basicRequest();
  // Named outright because the tables below leave x without any number, and such a column would
  // otherwise be passed over and not reported.
  request.variables = {"x"};
  // The report of the table, and how many problems it counts.
  const auto problemsOf =
      [&request](const testing::Rows& rows) -> std::pair<std::string, std::size_t> {
    // Returns both figures because they differ on purpose: the report folds problems of one kind
    // into a line, while total() still counts each of them.
    try {
      buildCardDeck(
          request,
          testing::ratingsTable(testing::csvText({"group", "actor", "partner", "x"}, rows)),
          nullptr);
    } catch (const TableProblemsError& error) {
      return {error.report(), error.problems().total()};
    }
    return {"", 0};
  };
  // 45 persons, every rating of x missing: 45 × 44 problems of one kind.
  testing::Rows rows = completeGroup("g1", 45, 1);
  // Data rows 1 to 1980 all fail alike; the line lists the first ten of them and ends with dots.
  for (auto& row : rows) row[3] = "";
  EXPECT_EQ(problemsOf(rows),
            std::make_pair(std::string("t.csv: column 'x': missing value in 1980 rows: rows 1, "
                                       "2, 3, 4, 5, 6, 7, 8, 9, 10, ...\n"),
                           std::size_t{45 * 44}));
  // Texts that differ are still one kind of fault: one line with the count, the first rows
  // and the first texts.
  for (std::size_t r = 0; r < rows.size(); ++r) rows[r][3] = "v" + std::to_string(r + 1);
  EXPECT_EQ(problemsOf(rows),
            std::make_pair(std::string("t.csv: column 'x': not a number in 1980 rows: rows 1, "
                                       "2, 3, 4, 5, 6, 7, 8, 9, 10, ...; texts 'v1', 'v2', "
                                       "'v3', 'v4', 'v5', ...\n"),
                           std::size_t{45 * 44}));
  // Faults that differ in more than their rows and texts are lines apart: the first 50, then
  // the count. Every rating given twice names its own pair.
  for (auto& row : rows) row[3] = "4";
  // Taken before the loop because the loop itself lengthens rows; a bound of rows.size() would
  // move along with it and never be reached.
  const std::size_t ratings = rows.size();
  for (std::size_t r = 0; r < ratings; ++r) rows.push_back(rows[r]);
  const std::string report = problemsOf(rows).first;
  // Of the 1980 repeated pairs 50 are shown, and the closing line with the count makes 51; that
  // line must therefore say 1980 - 50 = 1930.
  EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 51);
  EXPECT_NE(report.find("\n... and 1930 more problems\n"), std::string::npos);
  EXPECT_EQ(report.rfind("t.csv:1982: row 1981: group 'g1', actor '1' and partner '2' again "
                         "(first in row 1)\n",
                         0),
            0u)
      << report.substr(0, 300);
}

// Groups checked side by side report what one pass reports, in the same
// order and with the same counts: faults of several kinds in many groups.
TEST(TableChecks, ThreadsReportWhatOnePassReports) {
  testing::Rows rows;
  // The remainders spread the faults unevenly: groups 3, 6, 9 and 12 are too small, and group 9
  // also has a missing value and a missing rating. The smallest groups have 6 rows, so the highest
  // index used below, 4, still exists.
  for (int g = 1; g <= 12; ++g) {
    testing::Rows group = completeGroup("g" + std::to_string(g), g % 3 == 0 ? 3 : 5, 2);
    if (g % 4 == 1) group[2][3] = "";                     // a missing value
    if (g % 5 == 2) group[1][4] = "high";                 // a text
    if (g % 6 == 3) group.erase(group.begin() + 4);       // a missing rating
    rows.insert(rows.end(), group.begin(), group.end());
  }
  // Empties y in all 20 rows of g7, including the text 'high' put there above, so that text
  // remains in g2 and g12 only.
  for (auto& row : rows) if (row[0] == "g7") row[4] = "";  // one kind in many rows
  // The lambda refers to the local rows, which outlive the check, and copies them at each call so
  // that every run starts from the same table.
  const CheckCase check{.name = "many", .rows = [&rows] { return rows; }};
  const std::string once = reportOf(check);
  // Without this, a table that raised no problem would pass the comparisons below with empty texts
  // on both sides.
  ASSERT_NE(once, "");
  // The counts go from fewer threads than the 12 groups to far more, so that a run with less work
  // than threads is covered too.
  for (const int threads : {2, 3, 8, 64}) EXPECT_EQ(reportOf(check, threads), once) << threads;
}

}  // namespace
}  // namespace kolvan::table
