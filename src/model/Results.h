#pragma once
// The results of a run: one record per problem that holds every value of the
// group and pooled reports, computed before anything of a report is printed.
// The listing is printed from these values; the JSON document, the CSV files
// and the results page are written from the same record.
#include <optional>
#include <string>
#include <vector>

#include "layout/PlainText.h"
#include "model/ProblemOptions.h"
#include "model/RemlResults.h"
#include "numeric/FixedArrays.h"
#include "numeric/Significance.h"

namespace kolvan {

// A 95% interval of an estimate: estimate -+ t(0.975, df) times its standard error.
struct ConfidenceInterval {
  double lower = 0.0;
  double upper = 0.0;
};

// A t test of one value, decided once: a variance one-tailed on its signed t,
// anything else two-tailed on the absolute t, significant at 5% against the
// critical values of criticalTValues (as the listing's marks are decided).
// A test the data cannot make (no standard error, a variance at its floor)
// is undefined: its reason says why, and the listing shows its t as 0.
struct TestResult {
  float t = 0.0f;  // as the listing prints it; 0 when undefined
  int degreesOfFreedom = 0;
  TestSides sides = TestSides::Two;
  bool significant = false;
  std::optional<double> p;                     // empty when undefined or without df
  std::optional<double> standardError;         // where t is the estimate over it
  std::optional<ConfidenceInterval> interval;  // where there is a standard error and df
  std::string undefinedReason;                 // empty when the test is defined

  bool undefined() const { return !undefinedReason.empty(); }
};

// A correlation or a reliability as a table shows it. The listing prints 0 for
// an undefined value (a variance at or below the floor under it) and the sign
// for a value beyond +-1; the record keeps the raw value and says why.
struct GuardedValue {
  float raw = 0.0f;             // as computed, before any clamping; 0 when undefined
  bool clamped = false;         // |raw| > 1: the listing shows +-1
  std::string undefinedReason;  // empty when the value is defined

  bool undefined() const { return !undefinedReason.empty(); }
  // The value the listing prints.
  float shown() const {
    if (undefined()) return 0.0f;
    if (clamped) return raw > 0.0f ? 1.0f : -1.0f;
    return raw;
  }
};

// The marks printed after a value: '*' for a significant test, '?' for a
// covariance or correlation found significant while a variance it involves
// was not. Blanks when unmarked.
struct PrintedMark {
  char significance = ' ';
  char doubt = ' ';

  // The marks as the listing shows them, without trailing blanks ("", "*", "*?").
  std::string text() const {
    std::string marks{significance, doubt};
    while (!marks.empty() && marks.back() == ' ') marks.pop_back();
    return marks;
  }
};

// One row of the variance tables: a dyadic variable, or a construct's stable
// or unstable part.
struct VarianceTableRow {
  std::string name;
  // The components the tables are computed from (absolute partitioning).
  float actorVariance = 0.0f;
  float partnerVariance = 0.0f;
  float relationshipVariance = 0.0f;
  float actorPartnerCovariance = 0.0f;
  float relationshipCovariance = 0.0f;
  float selfVariance = 0.0f;  // the self values only with self measures
  float selfActorCovariance = 0.0f;
  float selfPartnerCovariance = 0.0f;
  // Relative partitioning: each variance (negative counted as 0) over their
  // sum, scaled to shareTotal; kept in double as they are printed.
  double actorShare = 0.0;
  double partnerShare = 0.0;
  double relationshipShare = 0.0;
  float shareTotal = 1.0f;
  GuardedValue actorReliability;  // only when the tables have reliabilities
  GuardedValue partnerReliability;
  GuardedValue actorPartnerCorrelation;
  GuardedValue relationshipCorrelation;
  bool selfRowListed = false;  // the self table has a row for this variable
  GuardedValue selfActorCorrelation;
  GuardedValue selfPartnerCorrelation;
  // Marks as printed: beside the actor and partner shares, the two
  // reciprocity correlations and the two self correlations.
  PrintedMark actorVarianceMark;
  PrintedMark partnerVarianceMark;
  PrintedMark actorPartnerMark;
  PrintedMark relationshipCovarianceMark;
  PrintedMark selfActorMark;
  PrintedMark selfPartnerMark;
  // Tests, where the report has them (pooled; a group's with the jackknife).
  // The reciprocity correlations are tested through their covariances.
  std::optional<TestResult> actorVarianceTest;
  std::optional<TestResult> partnerVarianceTest;
  std::optional<TestResult> relationshipVarianceTest;
  std::optional<TestResult> actorPartnerTest;
  std::optional<TestResult> relationshipCovarianceTest;
  std::optional<TestResult> selfActorTest;
  std::optional<TestResult> selfPartnerTest;
};

// The five summary tables of one report, or of a construct part.
struct VarianceTableValues {
  std::vector<VarianceTableRow> rows;
  std::optional<float> reliabilityGroupSize;  // empty: no reliability table
  bool hasSelfValues = false;                 // self measures: self values and correlations
  bool selfTableListed = false;               // some row has a self correlation row
};

// Whether a matrix table is at the level of the variables or of the constructs.
enum class MatrixLevel { Variables, StableConstructs, UnstableConstructs };

// The names a table's rows or columns are taken from.
enum class NameSet { Dyadic, Personality, Constructs };

// One matrix table (table kinds 1 to 13) as written: rows x columns, row-major.
struct MatrixTableResult {
  int kind = 0;
  MatrixLevel level = MatrixLevel::Variables;
  NameSet rowSet = NameSet::Dyadic;
  NameSet columnSet = NameSet::Dyadic;
  std::vector<std::string> rowNames;
  std::vector<std::string> columnNames;
  std::vector<float> covariance;
  std::vector<GuardedValue> correlation;  // empty: no correlation table
  int degreesOfFreedom = 0;               // 0: no test table
  std::vector<TestResult> tests;          // empty: no test table (or a table of no cells)

  int rows() const { return static_cast<int>(rowNames.size()); }
  int columns() const { return static_cast<int>(columnNames.size()); }
  // 1-based row and column.
  std::size_t cell(int row, int column) const {
    return static_cast<std::size_t>((row - 1) * columns() + (column - 1));
  }
};

// The regression weights of one variable with self data.
struct SelfRegressionWeights {
  int variable = 0;  // 1-based
  std::string name;
  float actorWeight = 0.0f;
  float partnerWeight = 0.0f;
};

// The self regression of a report; its tables (the net self matrix, kind 13) are among the
// report's matrices.
struct SelfRegressionResult {
  std::vector<SelfRegressionWeights> weights;  // variables with self data only
};

struct NamedValue {
  std::string name;
  float value = 0.0f;
};

// One line of the pooled t test of self against dyadic means.
struct SelfDyadicTestLine {
  int variable = 0;  // 1-based
  std::string name;
  float selfMean = 0.0f;
  float dyadicMean = 0.0f;
  TestResult test;
};

struct ConstructShare {
  std::string name;
  float stableShare = 0.0f;
  float unstableShare = 0.0f;
};

// The construct variance partitioning of one report.
struct ConstructPartitionResult {
  std::vector<ConstructShare> shares;  // as printed, before the tables replace a share <= 0
  VarianceTableValues stable;
  VarianceTableValues unstable;
};

// One report: a group's, or the pooled report after the last group.
struct ReportResults {
  std::optional<int> groupNumber;  // empty: the pooled report
  std::vector<NamedValue> dyadicMeans;
  std::vector<NamedValue> selfMeans;
  std::vector<NamedValue> personalityMeans;
  std::vector<NamedValue> constructMeans;
  std::vector<SelfDyadicTestLine> selfDyadicTests;
  std::optional<VarianceTableValues> variance;  // empty: no variance tables (construct file)
  std::vector<MatrixTableResult> matrices;      // in the order they are written
  std::optional<SelfRegressionResult> selfRegression;
  std::optional<ConstructPartitionResult> constructs;
  bool selfMeasures = false;  // the report went through the self tables
};

// The five component estimates of one variable in one group, and the
// reliabilities of its actor and partner effects at the group's size.
struct GroupComponentEstimates {
  std::string name;
  float actorVariance = 0.0f;
  float partnerVariance = 0.0f;
  float relationshipVariance = 0.0f;
  float actorPartnerCovariance = 0.0f;
  float relationshipCovariance = 0.0f;
  GuardedValue actorReliability{};
  GuardedValue partnerReliability{};
};

// What became of one cell of a group's ratings, rater by target.
enum class RatingCellState {
  Observed,  // rated, and used as rated
  Imputed,   // missing (in at least one variable) and estimated from its row and column
  Removed,   // the rater or the target was removed for too few ratings
  Diagonal,  // a person and himself or herself: no dyadic rating
};

// A group of a table run estimated with missing values: missing ratings, or missing self
// ratings or personality values of some persons.
struct MissingRatingsRecord {
  int imputedCells = 0;  // off-diagonal cells imputed, over the kept persons
  // The passes of the imputation did not settle within their limit in some
  // variable: its cells were filled once from the observed means.
  bool usedFallback = false;
  std::vector<std::string> removedPersons;  // the persons' labels, in data order
  // Every person of the group as read (kept and removed), in data order:
  // cells[rater][target], a square.
  std::vector<std::vector<RatingCellState>> cells;
  // The most imputed cells the field's rule of thumb advises for the persons
  // kept; the listing warns beyond it.
  int mostAdvisedCells = 0;
  bool beyondAdvice() const { return imputedCells > mostAdvisedCells; }
  // With self ratings: per dyadic variable (in order), how many kept persons have one; with
  // personality variables, per personality variable how many have a value. Empty otherwise.
  std::vector<int> personsWithSelfRating{};
  std::vector<int> personsWithPersonalityValue{};
};

// A person of a group as a table names them.
struct PersonIdentifier {
  // The value label of the person's code where the table's column has value
  // labels (SPSS, Stata), otherwise the code itself.
  std::string identifier;
  int position = 0;  // place in the group as read (its records), from 1
  int number = 0;    // number in the analysis, from 1; 0 when dropped or removed
  std::string code{};  // the value as the table holds it; empty: the identifier
  bool dropped() const { return number == 0; }
  const std::string& codeText() const { return code.empty() ? identifier : code; }
};

// The effects of one variable (or construct) in one group, per person as
// analysed (1..n, at index person - 1) and per ordered pair (actor-major, at
// index (actor - 1) n + partner - 1; the diagonal unused).
struct MeasureEffects {
  bool construct = false;  // a construct: the mean of its indicators' values
  int index = 0;           // 1-based, among the dyadic variables or the constructs
  std::vector<float> actor;
  std::vector<float> partner;
  // With self ratings in the measure: each person's self rating and its
  // deviation from the group's mean of them (none for a person without one);
  // empty otherwise.
  std::vector<std::optional<float>> selfRating;
  std::vector<std::optional<float>> selfDeviation;
  std::vector<float> score;         // as analysed: reversed, imputed
  std::vector<float> relationship;  // ((score - actor) - partner) - group mean
  std::vector<bool> imputed;        // empty: no cell imputed
};

// A group's effects for the tidy result files, recorded only when those are
// written (--json, --csv).
struct GroupEffectsRecord {
  int persons = 0;
  std::vector<MeasureEffects> measures;  // the dyadic variables, then the constructs
};

// Every group, whatever the output options: its size after drops and its estimates.
struct GroupSummary {
  int number = 0;
  int size = 0;
  std::vector<GroupComponentEstimates> variables;
  std::optional<MissingRatingsRecord> missingRatings{};  // empty: a complete group
  // The identifiers of a table run: the group's, and every person's as read
  // (the analysed ones in their order, the dropped ones flagged). Empty for
  // card runs, which have numbers only.
  std::string identifier{};
  std::string code{};  // the group's value as the table holds it; empty: the identifier
  std::vector<PersonIdentifier> persons{};
  std::optional<GroupEffectsRecord> effects{};

  const std::string& codeText() const { return code.empty() ? identifier : code; }
  // A person removed for too few ratings (under imputation), not dropped.
  bool removes() const { return missingRatings.has_value(); }
};

// A component tested with the standard errors of Lashley and Bond, in one group or pooled over
// the groups (weights n - 1).
struct ComponentTestRecord {
  std::optional<int> group;   // empty: pooled over the groups
  std::string component;      // actor_variance, ..., see the results format
  std::string variable;       // the variable, the first of a pair, or the construct
  std::string otherVariable;  // the second variable of a pair; empty for one variable
  bool ofConstruct = false;   // a stable component of the construct named by variable
  double estimate = 0.0;
  std::optional<double> standardError;  // empty when the test is undefined
  std::optional<double> t;
  std::optional<double> p;  // one-tailed (upper) for a variance, two-tailed otherwise
  std::optional<ConfidenceInterval> interval;  // 95%, with the standard error and df
  double degreesOfFreedom = 0.0;
  TestSides sides = TestSides::Two;
  bool significant = false;     // at 5%, decided as the listing's marks are
  std::string undefinedReason;  // empty when defined
};

struct ProblemResults {
  int number = 0;  // 1, 2, ... in the setup file
  std::string title;
  ProblemOptions options;
  std::vector<std::string> dyadicNames;
  std::vector<std::string> personalityNames;
  std::vector<std::string> constructNames;
  std::vector<int> constructOf;  // per dyadic variable; empty without constructs
  std::vector<GroupSummary> groups;
  std::vector<ReportResults> groupReports;  // groups whose tables were written
  std::optional<ReportResults> pooled;      // empty with the construct results file
  // Asked for (--test lashley-bond): every group's and the pooled Lashley-Bond tests.
  std::vector<ComponentTestRecord> componentTests;
  // Asked for (--estimator reml, table runs): the restricted maximum likelihood estimates.
  std::optional<RemlResults> reml;
};

// A column of a table that became a variable: its name in full, and the label
// the listing shows.
struct VariableColumn {
  std::string column;
  std::string label;
};

// How a table run read its table: the files, which columns hold what, and its
// options in words.
struct TableMapping {
  std::string file;
  std::string format;  // "csv", "tsv", "spss", "stata" or "sas"
  std::string separator;  // of a text table: "comma", "semicolon", "tab", ...; empty otherwise
  std::string decimalMark;  // "point" or "comma" (text tables)
  std::string groupColumn;
  std::string actorColumn;
  std::string partnerColumn;
  bool selfRatings = false;  // rows with actor = partner hold self ratings
  std::vector<VariableColumn> variables;
  std::vector<std::string> skippedColumns;  // left out: they hold no number
  std::string personsFile;                  // empty: none
  std::string personsGroupColumn;
  std::string personColumn;
  std::vector<VariableColumn> personVariables;
  std::vector<std::string> skippedPersonColumns;
  // The value labels of the group column, and of the actor and partner
  // columns, name the groups and persons.
  bool groupValueLabels = false;
  bool personValueLabels = false;
  std::vector<std::string> missingCodes;  // --na, besides empty cells and NA
  std::string missingRatings;             // "refuse", "drop" or "impute"
  int minimumRatings = 0;                 // under impute
  std::string constructs;                 // as given; empty: none
  std::vector<std::string> reversedVariables;
  std::string reverseLimit;  // empty without reversed variables
  std::string valueRange;    // "LOW:HIGH"; empty: none
};

struct RunResults {
  std::string programVersion;
  // The files the run reads: the I/O instructions, setup and data files of a
  // card run; the table and the persons file of a table run.
  std::vector<std::string> inputFiles;
  std::string listingFile;
  std::optional<TableMapping> table;  // a table run's
  std::vector<ProblemResults> problems;
};

// A name as the record keeps it: the label without its leading and trailing spaces.
inline std::string recordName(const std::string& label) {
  return std::string(trimBlanks(label, " "));
}

// Values 1..count with their names.
inline std::vector<NamedValue> namedValues(const VariableVector& values, const Labels& labels,
                                           int count) {
  std::vector<NamedValue> named;
  for (int i = 1; i <= count; ++i) named.push_back({recordName(labels(i)), values(i)});
  return named;
}

}  // namespace kolvan
