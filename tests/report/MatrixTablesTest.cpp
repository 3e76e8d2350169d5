/*
 * Checks how covariance, correlation and t tables are computed and printed, against small matrices
 * whose results can be worked out by hand. The builders turn literal values into a MatrixTable.
 * One path records and shows a single table; the other computes the tables of a kind, pools them
 * over constructs and prints them. Output collects in the two printers of a ReportFixture, so
 * options and constructs have to be set before a table is shown. Construct variances computed for
 * one table stay in the fixture and serve as divisors for later tables, which makes the order of
 * calls matter within a test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReportTestSupport.h"
#include "model/ConstructComponents.h"
#include "report/MatrixTables.h"

namespace kolvan {
namespace {

using testing::blanks;
using testing::hasLine;
using testing::makeLabels;
using testing::ReportFixture;

const std::string kCovariance = "        COVARIANCE MATRIX";
const std::string kCorrelation = "        CORRELATION MATRIX";
const std::string kPooled = "        RESULTS POOLED ACROSS REPLICATIONS";
const std::string kStable = "          STABLE EFFECTS";
const std::string kUnstable = "        UNSTABLE EFFECTS";

// Searches for a part of the line because the heading goes on with the degrees of freedom, so
// hasLine, which compares whole lines, would need the exact df.
bool hasTestTable(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    if (line.find("T-TEST SUMMARY RESULTS") != std::string::npos) return true;
  }
  return false;
}

// Fills cells row by row from (1, 1) and mirrors nothing: {{1, 0.5}} sets (1, 1) and (1, 2) but
// not (2, 1). Callers write out both halves where they need them, and can also build rectangular
// or asymmetric matrices.
VariableMatrix symmetric(std::initializer_list<std::initializer_list<float>> rows) {
  VariableMatrix m;
  int i = 0;
  for (const auto& row : rows) {
    ++i;
    int j = 0;
    for (float value : row) m(i, ++j) = value;
  }
  return m;
}

// The index is raised before use because the vector counts from 1.
VariableVector vectorOf(std::initializer_list<float> values) {
  VariableVector v;
  int k = 0;
  for (float value : values) v(++k) = value;
  return v;
}

// Stands for the variances in the aggregation tests, whose expected values come from the
// covariances alone.
const VariableVector kNone{};
const Labels kVariables = makeLabels({"VARIABLE01", "VARIABLE02", "VARIABLE03", "VARIABLE04"});

// A table with the given t values as its tests (the analysis decides them); with df 0 none.
MatrixTable tableOf(const VariableMatrix& m, const VariableVector& columnVariances,
                    const VariableVector& rowVariances, const VariableMatrix& t,
                    const Labels& columnLabels, const Labels& rowLabels, int columns, int rows,
                    int df, int kind) {
  // The table kind decides whose names head the columns and rows; whatever is not Personality
  // counts as Dyadic.
  const auto setOf = [](TableVariances variances) {
    return variances == TableVariances::Personality ? NameSet::Personality : NameSet::Dyadic;
  };
  MatrixTable table{.matrix = m,
                    .columnVariances = columnVariances,
                    .rowVariances = rowVariances,
                    .columnLabels = columnLabels,
                    .rowLabels = rowLabels,
                    .columnSet = setOf(tableKind(kind).columns),
                    .rowSet = setOf(tableKind(kind).rows),
                    .columns = columns,
                    .rows = rows,
                    .df = df,
                    .kind = kind};
  if (df != 0)
    for (int i = 1; i <= rows; ++i)
      for (int j = 1; j <= columns; ++j) {
        // Tests are appended row by row, the order in which cell(row, column) finds them again:
        // with 3 columns, (1, 3) is the third entry.
        TestResult test;
        test.t = t(i, j);
        test.degreesOfFreedom = df;
        table.tests.push_back(test);
      }
  return table;
}

// The listing takes the labels of the problem: those of the table.
void useLabels(ReportFixture& f, const MatrixTable& table) {
  (table.columnSet == NameSet::Dyadic ? f.tables.dyadicNames : f.tables.personalityNames) =
      table.columnLabels;
  (table.rowSet == NameSet::Dyadic ? f.tables.dyadicNames : f.tables.personalityNames) =
      table.rowLabels;
}

// The record of one table at the given level, then the table shown.
MatrixTableResult show(ReportFixture& f, const MatrixTable& table, MatrixLevel level) {
  // Has to precede the printing, which takes names from the setup tables. If both sides are
  // dyadic, or both personality, the row labels are stored last and replace the column labels.
  useLabels(f, table);
  MatrixTableResult result = matrixTableRecord(f.options, table, level);
  showMatrix(f.context(), result);
  return result;
}

// The tables of one kind computed, then printed.
std::vector<MatrixTableResult> printTables(ReportFixture& f, const MatrixTable& table) {
  // Names go in first, since both the computing and the printing below are handed f.tables.
  useLabels(f, table);
  // The fixture's constructs are passed along because this step stores construct variances there
  // and reads those that earlier tables left.
  std::vector<MatrixTableResult> written =
      computeMatrixTables(f.options, f.tables, f.constructs, table);
  printMatrixTables(f.context(), written, table.kind);
  return written;
}

TEST(ShowMatrix, TablesByKindSizeAndOptions) {
  struct Case {
    int kind, columns, rows, technical, df;
    bool covariance, correlation, test;
  };
  // In these rows a covariance table appears exactly when technical % 8 is not 0, and a t table
  // when df is not 0, except for the 1 x 1 tables of kinds 6 and 9. Kinds 2 and 9 lack
  // correlations at 1 x 1 but get them at 2 x 2, so size matters as well as kind.
  const Case cases[] = {
      {1, 1, 1, 1, 5, true, false, true},  // a single variance: no correlation
      {2, 1, 1, 1, 5, true, false, true},  {4, 1, 1, 0, 0, false, false, false},
      {3, 1, 1, 1, 5, true, true, true},  // actor-partner correlation
      {5, 1, 1, 0, 4, false, true, true},  {7, 1, 1, 2, 3, true, true, true},
      {12, 1, 1, 2, 3, true, true, true},  {13, 1, 1, 8, 0, false, true, false},
      {6, 1, 1, 1, 5, true, false, false},  // a single variance of kind 6 or 9 ends early
      {9, 1, 1, 1, 5, true, false, false}, {2, 2, 2, 0, 0, false, true, false},
      {9, 2, 2, 8, 7, false, true, true},
  };
  // The same values serve as covariances and t values, as the loop looks at headings and not at
  // numbers.
  const VariableMatrix m = symmetric({{1.0f, 0.5f}, {0.5f, 1.0f}});
  const VariableVector v = vectorOf({1.0f, 1.0f});
  for (const Case& c : cases) {
    // A new fixture for each case: the listing only grows, so a heading from an earlier case would
    // otherwise satisfy hasLine.
    ReportFixture f;
    f.setTechnical(c.technical);
    show(f, tableOf(m, v, v, m, kVariables, kVariables, c.columns, c.rows, c.df, c.kind),
         MatrixLevel::Variables);
    EXPECT_EQ(hasLine(f.listing.lines, kCovariance), c.covariance) << "kind " << c.kind;
    EXPECT_EQ(hasLine(f.listing.lines, kCorrelation), c.correlation) << "kind " << c.kind;
    EXPECT_EQ(hasTestTable(f.listing.lines), c.test) << "kind " << c.kind;
  }
}

// A 1 x 1 table puts its value beside the label, with no blank line or column labels under the
// heading.
TEST(ShowMatrix, SingleActorPartnerValueInFull) {
  ReportFixture f;
  f.setTechnical(1);
  const VariableMatrix m = symmetric({{0.15f}});
  const VariableMatrix t = symmetric({{2.5f}});
  // Partner variances belong to the columns and actor variances to the rows. One cell cannot tell
  // them apart, since the product 0.25 * 0.36 = 0.09 is the same either way.
  const VariableVector partner = vectorOf({0.25f});
  const VariableVector actor = vectorOf({0.36f});
  const Labels names = makeLabels({"ACTOR"});
  show(f, tableOf(m, partner, actor, t, names, names, 1, 1, 5, 3), MatrixLevel::Variables);
  // The 11 blanks are 5 that fill ACTOR up to 10 characters and 6 in front of 0.1500 in a field of
  // 12.
  const std::vector<std::string> expected = {
      "",
      kCovariance,
      "   ACTOR" + blanks(11) + "0.1500",
      "",
      kCorrelation,
      "   ACTOR" + blanks(11) + "0.5000",  // 0.15 / sqrt(0.25 * 0.36)
      "",
      "",
      "          T-TEST SUMMARY RESULTS, DF =   5",
      "   ACTOR" + blanks(11) + "2.5000",
  };
  EXPECT_EQ(f.listing.lines, expected);
}

// The second cell is the one that proves the sides: the first divides by sqrt(4 * 1) whichever
// vector is used for rows, while 0.0625 needs 4 from the row and 16 from column 2.
TEST(ShowMatrix, CorrelationsUseRowVariancesDownAndColumnVariancesAcross) {
  ReportFixture f;
  const VariableMatrix m = symmetric({{1.0f, 0.5f}});
  const VariableVector columns = vectorOf({1.0f, 16.0f});
  const VariableVector rows = vectorOf({4.0f});
  // With df 0 no t table follows, so the last line of the listing is the row of correlations.
  show(f, tableOf(m, columns, rows, m, kVariables, kVariables, 2, 1, 0, 3), MatrixLevel::Variables);
  // 1 / sqrt(4 * 1) and 0.5 / sqrt(4 * 16).
  EXPECT_EQ(f.listing.lines.back(), "   VARIABLE01      0.5000      0.0625");
}

// The record of a table: the correlations before clamping with the reason of
// an undefined one, and the tests the analysis gave it; the listing shows the
// clamped correlations and the t values.
TEST(ShowMatrix, RecordOfTheTablesWritten) {
  ReportFixture f;
  // With unit variances the covariance 1.2 gives a correlation of 1.2, beyond the valid range,
  // which exercises the clamping.
  const VariableMatrix m = symmetric({{1.0f, 1.2f, 0.5f}, {1.2f, 1.0f, 0.0f}});
  const VariableMatrix t = symmetric({{2.1f, 2.5f, -2.6f}, {2.5f, 2.0f, 0.0f}});
  // The zero variance of column 3 makes its correlations undefined: it is not above 1.0e-5 times
  // the largest variance, here 1.
  const VariableVector columns = vectorOf({1.0f, 1.0f, 0.0f});
  const VariableVector rows = vectorOf({1.0f, 1.0f});
  const MatrixTableResult result = show(
      f, tableOf(m, columns, rows, t, kVariables, kVariables, 3, 2, 5, 1), MatrixLevel::Variables);
  EXPECT_EQ(result.kind, 1);
  EXPECT_EQ(result.rowNames, (std::vector<std::string>{"VARIABLE01", "VARIABLE02"}));
  ASSERT_EQ(result.columns(), 3);
  // Clamping concerns correlations only; the covariance keeps its 1.2.
  EXPECT_EQ(result.covariance[result.cell(2, 1)], 1.2f);
  const GuardedValue& beyond = result.correlation[result.cell(1, 2)];
  // The raw value stays in the record, so a reader can see how far out of range it was; shown()
  // gives the value for the listing.
  EXPECT_EQ(beyond.raw, 1.2f);
  EXPECT_TRUE(beyond.clamped);
  EXPECT_EQ(beyond.shown(), 1.0f);
  EXPECT_EQ(result.correlation[result.cell(1, 3)].undefinedReason,
            "variance of column VARIABLE03 at or below 1.0e-5 of the largest variance of the "
            "variables' table");
  EXPECT_EQ(result.degreesOfFreedom, 5);
  // One test for each cell: 2 rows times 3 columns. The ASSERT guards the indexing that follows.
  ASSERT_EQ(result.tests.size(), 6u);
  EXPECT_EQ(result.tests[result.cell(1, 3)].t, -2.6f);
  // The three cases side by side: 1 as computed, 1.2 clamped to 1, and the undefined correlation
  // printed as 0.
  EXPECT_TRUE(hasLine(f.listing.lines, "   VARIABLE01      1.0000      1.0000      0.0000"));
  EXPECT_TRUE(hasLine(f.listing.lines, "   VARIABLE01      2.1000      2.5000     -2.6000"));
}

TEST(ShowMatrix, FileModeWritesRecordsAndPrintsNothing) {
  ReportFixture f;
  f.writeConstructFile();
  // A digit below 8 leaves the choice of the construct file in place; 8 or more would replace it
  // with the plain summary and undo the line above.
  f.setTechnical(1);
  const VariableMatrix m = symmetric({{1.0f, 2.0f}, {3.0f, 4.0f}});
  const VariableVector v = vectorOf({1.0f, 1.0f});
  // The 1 after PP in the record below marks the unstable level; stable records have a blank
  // there. The four different values show that the matrix is written row by row.
  show(f, tableOf(m, v, v, m, kVariables, kVariables, 2, 2, 9, 2), MatrixLevel::UnstableConstructs);
  EXPECT_TRUE(f.listing.lines.empty());
  EXPECT_EQ(f.constructResults.lines,
            std::vector<std::string>{"  0  1PP1     1.0000    2.0000    3.0000    4.0000"});
}

// Two constructs of two indicators; indicators 1 of both share errors, and
// indicators 2 of both. Element (3, 1) differs from (1, 3) to show that the
// row of the matrix is the row construct.
struct TwoConstructs : ::testing::Test {
  ReportFixture f;
  // Variables 1 and 2 belong to the first construct, 3 and 4 to the second, so each 2 x 2 block of
  // this matrix becomes one construct cell.
  const VariableMatrix m = symmetric({{4.0f, 1.0f, 0.5f, 0.2f},
                                      {1.0f, 6.0f, 0.3f, 0.7f},
                                      {0.9f, 0.3f, 2.0f, 0.8f},
                                      {0.2f, 0.7f, 0.8f, 3.0f}});
  // Equal to the diagonal of m, so the variable level correlations have 1 on their diagonal.
  const VariableVector variances = vectorOf({4.0f, 6.0f, 2.0f, 3.0f});
  // Across the two constructs there are 2 * 2 = 4 pairs; the 2 with matching indicator numbers
  // move to the error pairs, leaving 2 for each mean. This also turns on hasCorrelatedErrors.
  void SetUp() override { f.defineConstructs({1, 1, 2, 2}, {1, 2, 1, 2}, {"FIRST", "SECOND"}); }
};

TEST_F(TwoConstructs, AggregationAveragesStableAndCorrelatedErrorPairs) {
  const ConstructMatrices aggregated = aggregateToConstructs(
      f.tables, 2,
      tableOf(m, kNone, kNone, m, kVariables, kVariables, 4, 4, 0, TableKind::ActorActor));
  const VariableMatrix& S = aggregated.stable;
  const VariableMatrix& U = aggregated.unstable;
  // Stable: the off-diagonal pairs within a construct, the pairs of different
  // indicator numbers across. Unstable: the mean over the error-sharing pairs
  // (each indicator with itself within) less the stable value.
  EXPECT_FLOAT_EQ(S(1, 1), 1.0f);   // (1 + 1) / 2
  EXPECT_FLOAT_EQ(U(1, 1), 4.0f);   // (4 + 6) / 2 - 1
  EXPECT_FLOAT_EQ(S(2, 2), 0.8f);   // (0.8 + 0.8) / 2
  EXPECT_FLOAT_EQ(U(2, 2), 1.7f);   // (2 + 3) / 2 - 0.8
  EXPECT_FLOAT_EQ(S(1, 2), 0.25f);  // (0.2 + 0.3) / 2
  EXPECT_FLOAT_EQ(U(1, 2), 0.35f);  // (0.5 + 0.7) / 2 - 0.25
  // Both orientations give 0.25 here, so the stable values cannot reveal swapped rows and columns.
  EXPECT_FLOAT_EQ(S(2, 1), 0.25f);  // (0.3 + 0.2) / 2
  // This value can: 0.9 is element (3, 1), and reading (1, 3) = 0.5 in its place would give 0.35.
  EXPECT_FLOAT_EQ(U(2, 1), 0.55f);  // (0.9 + 0.7) / 2 - 0.25
}

TEST_F(TwoConstructs, PrintsStableAndUnstableTablesAndKeepsTheDiagonals) {
  f.setTechnical(1);
  printTables(f, tableOf(m, variances, variances, m, kVariables, kVariables, 4, 4, 0,
                         TableKind::ActorActor));
  const std::vector<std::string>& lines = f.listing.lines;
  // Variable level: covariance and correlation tables of 8 lines each.
  ASSERT_GE(lines.size(), 16u);
  // Each table takes a blank, the heading, a blank, the labels and 4 rows, so the headings sit at
  // 1 and 8 + 1.
  EXPECT_EQ(lines[1], kCovariance);
  EXPECT_EQ(lines[9], kCorrelation);
  // Everything after the two variable level tables, compared as a whole so that an extra or
  // missing line fails too.
  const std::vector<std::string> constructLevel(lines.begin() + 16, lines.end());
  const std::vector<std::string> expected = {
      "",
      kPooled,
      "",
      kStable,
      "",
      kCovariance,
      "",
      blanks(13) + "  FIRST       SECOND",
      "   FIRST           1.0000      0.2500",
      "   SECOND          0.2500      0.8000",
      "",
      kCorrelation,
      "",
      blanks(13) + "  FIRST       SECOND",
      "   FIRST           1.0000      0.2795",  // 0.25 / sqrt(0.8)
      "   SECOND          0.2795      1.0000",
      "",
      kUnstable,
      "",
      kCovariance,
      "",
      blanks(13) + "  FIRST       SECOND",
      "   FIRST           4.0000      0.3500",
      "   SECOND          0.5500      1.7000",
      "",
      kCorrelation,
      "",
      blanks(13) + "  FIRST       SECOND",
      "   FIRST           1.0000      0.1342",  // 0.35 / sqrt(4 * 1.7)
      "   SECOND          0.2109      1.0000",  // 0.55 / sqrt(1.7 * 4)
  };
  EXPECT_EQ(constructLevel, expected);
  // The diagonals of both construct matrices are kept as actor variances, for later tables that
  // have actors on one side.
  EXPECT_FLOAT_EQ(f.constructs.stable.actorVariance(1), 1.0f);
  EXPECT_FLOAT_EQ(f.constructs.stable.actorVariance(2), 0.8f);
  EXPECT_FLOAT_EQ(f.constructs.unstable.actorVariance(1), 4.0f);
  EXPECT_FLOAT_EQ(f.constructs.unstable.actorVariance(2), 1.7f);
  EXPECT_TRUE(f.constructResults.lines.empty());
}

TEST_F(TwoConstructs, ActorPartnerTableTakesTheStoredStableVariances) {
  // Set by hand to differ from the diagonal of the pooled matrix. If the table divided by its own
  // diagonal, the first cell would be 1.0 rather than 1 / sqrt(4 * 1) = 0.5.
  f.constructs.stable.actorVariance = vectorOf({4.0f, 1.0f});
  f.constructs.stable.partnerVariance = vectorOf({1.0f, 9.0f});
  printTables(f, tableOf(m, variances, variances, m, kVariables, kVariables, 4, 4, 0,
                         TableKind::ActorPartner));
  // Rows are actor constructs, columns partner constructs: S(1,2) = 0.25 over
  // sqrt(4 * 9), S(2,1) = 0.25 over sqrt(1 * 1).
  EXPECT_TRUE(hasLine(f.listing.lines, "   FIRST           0.5000      0.0417"));
  // The last cell is 0.8 / sqrt(1 * 9) = 0.2667.
  EXPECT_TRUE(hasLine(f.listing.lines, "   SECOND          0.2500      0.2667"));
  // For this kind the stable diagonal is stored as the covariance of actor and partner within a
  // construct, and not as a variance.
  EXPECT_FLOAT_EQ(f.constructs.stable.actorPartnerCovariance(2), 0.8f);
}

TEST_F(TwoConstructs, FileModeWritesOnlyTheConstructMatrices) {
  f.writeConstructFile();
  f.setTechnical(1);
  printTables(f, tableOf(m, variances, variances, m, kVariables, kVariables, 4, 4, 0,
                         TableKind::ActorActor));
  // File mode silences the listing even with technical output on.
  EXPECT_TRUE(f.listing.lines.empty());
  const std::vector<std::string> expected = {
      "  1  1AA      1.0000    0.2500    0.2500    0.8000",
      "  1  2AA1     4.0000    0.3500    0.5500    1.7000",
  };
  // Comparing all lines shows that no variable level record is written for this kind once
  // constructs exist.
  EXPECT_EQ(f.constructResults.lines, expected);
}

TEST_F(TwoConstructs, WithoutCorrelatedErrorsNoUnstableSection) {
  f.setTechnical(1);
  // Has to follow SetUp, where defining the constructs set the flag to 1.
  f.tables.hasCorrelatedErrors = 0.0f;
  printTables(f, tableOf(m, variances, variances, m, kVariables, kVariables, 4, 4, 0,
                         TableKind::ActorActor));
  EXPECT_TRUE(hasLine(f.listing.lines, kStable));
  EXPECT_FALSE(hasLine(f.listing.lines, kUnstable));
  // Only the printing depends on the flag; the unstable variance is still computed and stored.
  EXPECT_FLOAT_EQ(f.constructs.unstable.actorVariance(1), 4.0f);
}

TEST_F(TwoConstructs, NotMultivariateKeepsDiagonalsButPrintsOnlyPersonalityTables) {
  f.setTechnical(8);
  // Even with 5 degrees of freedom, and so with tests at hand, this kind prints nothing without
  // multivariate output.
  printTables(f, tableOf(m, variances, variances, m, kVariables, kVariables, 4, 4, 5,
                         TableKind::ActorActor));
  EXPECT_TRUE(f.listing.lines.empty());
  // Stored although nothing was printed; the second table below divides by it, so the two calls
  // cannot change places.
  EXPECT_FLOAT_EQ(f.constructs.stable.actorVariance(2), 0.8f);

  // Personality (rows) by actor: variable level, then the construct level
  // under the stable heading; no covariance tables with technical 8.
  f.constructs.personalityVariance = vectorOf({1.0f});
  // One personality row over four variables: FIRST averages 0.2 and 0.4, SECOND averages 0.1 and
  // 0.3.
  const VariableMatrix p = symmetric({{0.2f, 0.4f, 0.1f, 0.3f}});
  const Labels person = makeLabels({"PERSON1"});
  printTables(f, tableOf(p, variances, f.constructs.personalityVariance, p, kVariables, person, 4,
                         1, 0, TableKind::PersonalityActor));
  EXPECT_TRUE(hasLine(f.listing.lines, kStable));
  EXPECT_FALSE(hasLine(f.listing.lines, kCovariance));
  // Mean covariances 0.3 and 0.2 over sqrt(1 * 1) and sqrt(1 * 0.8).
  EXPECT_EQ(f.listing.lines.back(), "   PERSON1         0.3000      0.2236");
}

TEST(PrintMatrixTable, NoConstructsPrintsTheVariableLevelTableOnly) {
  ReportFixture f;
  f.setTechnical(1);
  const VariableMatrix m = symmetric({{4.0f, 1.0f}, {1.0f, 6.0f}});
  const VariableVector v = vectorOf({4.0f, 6.0f});
  printTables(f, tableOf(m, v, v, m, kVariables, kVariables, 2, 2, 0, TableKind::SelfSelf));
  // Two tables of empty line, heading, empty line, labels and 2 rows.
  EXPECT_EQ(f.listing.lines.size(), 12u);
  EXPECT_FALSE(hasLine(f.listing.lines, kPooled));

  // The same fixture goes on in file mode. Without constructs there is no construct matrix to
  // write, so the file stays empty.
  f.writeConstructFile();
  printTables(f, tableOf(m, v, v, m, kVariables, kVariables, 2, 2, 0, TableKind::ActorActor));
  EXPECT_TRUE(f.constructResults.lines.empty());
}

TEST(PrintMatrixTable, SingleConstructVarianceHasNoHeadingAndNoUnstableTable) {
  ReportFixture f;
  f.setTechnical(1);
  f.defineConstructs({1, 1}, {1, 2}, {"CONSTRUCT1"});
  // Needed because a single construct has no pairs across constructs, so defineConstructs does not
  // set the flag.
  f.tables.hasCorrelatedErrors = 1.0f;  // would allow unstable tables of other kinds
  const VariableMatrix m = symmetric({{4.0f, 1.0f}, {1.0f, 6.0f}});
  const VariableVector v = vectorOf({4.0f, 6.0f});
  printTables(f, tableOf(m, v, v, m, kVariables, kVariables, 2, 2, 0, TableKind::ActorActor));
  // The construct level shrinks to one covariance, (1 + 1) / 2 = 1, right after the variable
  // tables: no pooled or stable heading and no correlation.
  const std::vector<std::string> expected = {
      "",
      kCovariance,
      "",
      blanks(13) + "  VARIABLE01  VARIABLE02",
      "   VARIABLE01      4.0000      1.0000",
      "   VARIABLE02      1.0000      6.0000",
      "",
      kCorrelation,
      "",
      blanks(13) + "  VARIABLE01  VARIABLE02",
      "   VARIABLE01      1.0000      0.2041",  // 1 / sqrt(24)
      "   VARIABLE02      0.2041      1.0000",
      "",
      kCovariance,
      "   CONSTRUCT1      1.0000",
  };
  EXPECT_EQ(f.listing.lines, expected);
  // The unstable part, (4 + 6) / 2 - 1, is stored even though no table shows it.
  EXPECT_FLOAT_EQ(f.constructs.unstable.actorVariance(1), 4.0f);
}

TEST(PrintMatrixTable, OneIndicatorConstructIsStableThroughout) {
  ReportFixture f;
  // Variable 3 is the only indicator of SINGLE and shares indicator number 1 with variable 1, yet
  // no error pair arises because one of the constructs has a single indicator.
  f.defineConstructs({1, 1, 2}, {1, 2, 1}, {"PAIR", "SINGLE"});
  const VariableMatrix m = symmetric({{4.0f, 1.0f, 0.6f}, {1.0f, 6.0f, 0.2f}, {0.6f, 0.2f, 9.0f}});
  const ConstructMatrices aggregated = aggregateToConstructs(
      f.tables, 2,
      tableOf(m, kNone, kNone, m, kVariables, kVariables, 3, 3, 0, TableKind::PartnerPartner));
  const VariableMatrix& S = aggregated.stable;
  const VariableMatrix& U = aggregated.unstable;
  EXPECT_FLOAT_EQ(S(2, 2), 9.0f);  // the indicator's own variance
  // With no error pairs there is no mean to take the stable value from, so the result is exactly 0
  // and not -9.
  EXPECT_EQ(U(2, 2), 0.0f);
  EXPECT_FLOAT_EQ(S(1, 2), 0.4f);  // (0.6 + 0.2) / 2, although indicator numbers match
  EXPECT_EQ(U(1, 2), 0.0f);
  EXPECT_FLOAT_EQ(U(1, 1), 4.0f);
}

TEST(PrintMatrixTable, PersonalityVariancesAndTheVariableLevelFileRecord) {
  ReportFixture f;
  f.defineConstructs({1, 1}, {1, 2}, {"CONSTRUCT1"});
  f.writeConstructFile();
  const VariableMatrix m = symmetric({{2.0f, 0.5f}, {0.5f, 3.0f}});
  const VariableVector v = vectorOf({2.0f, 3.0f});
  printTables(
      f, tableOf(m, v, v, m, kVariables, kVariables, 2, 2, 0, TableKind::PersonalityPersonality));
  // Kept for later tables with personality rows, which divide by it.
  EXPECT_EQ(f.constructs.personalityVariance(2), 3.0f);
  // This kind is filed at the variable level, and the defined construct adds no record of its own.
  EXPECT_EQ(f.constructResults.lines,
            std::vector<std::string>{"  0  1II      2.0000    0.5000    0.5000    3.0000"});
}

TEST(AggregateToConstructs, PersonalityRowsAverageOverTheIndicatorsOfEachConstruct) {
  ReportFixture f;
  f.defineConstructs({1, 1, 2}, {1, 2, 1}, {"PAIR", "SINGLE"});
  // Rows are two personality variables and are not pooled. Grouping them like the columns would
  // merge both into PAIR.
  const VariableMatrix m = symmetric({{0.2f, 0.4f, 0.9f}, {-0.1f, 0.3f, 0.5f}});
  const ConstructMatrices aggregated = aggregateToConstructs(
      f.tables, 2,
      tableOf(m, kNone, kNone, m, kVariables, kVariables, 3, 2, 0, TableKind::PersonalitySelf));
  const VariableMatrix& S = aggregated.stable;
  const VariableMatrix& U = aggregated.unstable;
  EXPECT_FLOAT_EQ(S(1, 1), 0.3f);
  EXPECT_FLOAT_EQ(S(1, 2), 0.9f);
  // (-0.1 + 0.3) / 2, so opposite signs partly cancel.
  EXPECT_FLOAT_EQ(S(2, 1), 0.1f);
  EXPECT_FLOAT_EQ(S(2, 2), 0.5f);
  // Personality rows share no errors with the indicators, which leaves nothing for the unstable
  // part.
  EXPECT_EQ(U(1, 1), 0.0f);
}

}  // namespace
}  // namespace kolvan
