#include "report/page/PageFromResults.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "model/TableKind.h"
#include "report/ComponentNames.h"
#include "report/page/OptionsInWords.h"
#include "report/results/ResultQuantities.h"

namespace kolvan::page {
namespace {

// A test as the page shows it: t with the decimals of the listing's t tables, the p
// value, and the mark the listing prints for the value; a value the listing does not
// mark (the relationship variance, the covariances, the matrices) has none, whatever
// its test. An undefined test is not shown.
std::optional<TestOutcome> outcomeOf(const std::optional<TestResult>& test,
                                     const std::optional<PrintedMark>& listingMark) {
  if (!test || !test->p) return std::nullopt;
  const std::string mark = listingMark ? listingMark->text() : std::string();
  return TestOutcome{test->t, kTestDecimals, test->degreesOfFreedom, *test->p, mark};
}

// The mark the listing prints beside the quantity itself or its share: a covariance's
// mark stands beside its correlation, not beside it.
std::optional<PrintedMark> listingMarkOf(const VarianceQuantity& q, const VarianceTableRow& row) {
  if (q.form == QuantityForm::Covariance) return std::nullopt;
  return markOf(q, row);
}

// Leaves undefined and clamped at false, so it suits numbers that exist whenever their row does.
// Values that can lack a result go through guardedOf.
ShownValue estimateOf(double estimate, int decimals, std::optional<TestOutcome> test = {}) {
  ShownValue value;
  value.estimate = estimate;
  value.decimals = decimals;
  value.test = std::move(test);
  return value;
}

// A correlation or reliability: the value the listing shows, or undefined.
ShownValue guardedOf(const GuardedValue& guarded, int decimals,
                     std::optional<TestOutcome> test = {}) {
  ShownValue value = estimateOf(guarded.shown(), decimals, std::move(test));
  // Undefined takes precedence: a value flagged as both undefined and clamped is passed on as
  // undefined only, so the page never explains a bound for a number it does not show.
  value.undefined = guarded.undefined();
  value.clamped = !value.undefined && guarded.clamped;
  return value;
}

// Whether the page shows the quantity for this row.
bool shownOnPage(const VarianceQuantity& q, const VarianceTableRow& row,
                 const VarianceTableValues& tables, const ProblemOptions& options) {
  if (!q.onPage || !tablesHave(q, tables)) return false;
  // Without reciprocity there is no relationship covariance, and no correlation of it.
  if (q.reciprocal && options.noReciprocity) return false;
  return !q.listedRow || row.selfRowListed;
}

VariableQuantities quantitiesOf(const VarianceTableRow& row, const VarianceTableValues& tables,
                                const ProblemOptions& options) {
  VariableQuantities variable;
  variable.name = row.name;
  for (const VarianceQuantity& q : varianceQuantities()) {
    if (!shownOnPage(q, row, tables, options)) continue;
    const std::optional<PrintedMark> mark = listingMarkOf(q, row);
    const std::optional<TestOutcome> test = outcomeOf(testOf(q, row), mark);
    const std::string name(q.name);
    switch (q.form) {
      case QuantityForm::Variance: {
        variable.values[name] = estimateOf(row.*q.estimate, q.decimals, test);
        // The listing prints a variance's mark beside its share.
        ShownValue share = estimateOf(row.*q.share, q.decimals);
        if (test) share.mark = test->mark;
        variable.values[std::string(q.shareName)] = share;
        break;
      }
      case QuantityForm::Covariance:
      case QuantityForm::Stored:
        variable.values[name] = estimateOf(row.*q.estimate, q.decimals, test);
        break;
      case QuantityForm::Guarded:
        variable.values[name] = guardedOf(row.*q.guarded, q.decimals);
        break;
      case QuantityForm::Correlation:
        variable.values[name] = guardedOf(row.*q.guarded, q.decimals, test);
        break;
    }
  }
  return variable;
}

// The pooled row of a variable, when the problem has a pooled report.
const VarianceTableRow* pooledRowOf(const ProblemResults& problem, std::size_t variable) {
  // The result points into the problem's own rows and is valid only while these stay unchanged.
  // Rows are matched to the dyadic names by position, and an index past the last row gives null.
  if (!problem.pooled || !problem.pooled->variance) return nullptr;
  const std::vector<VarianceTableRow>& rows = problem.pooled->variance->rows;
  return variable < rows.size() ? &rows[variable] : nullptr;
}

// One chart per component (none of the relationship covariance without reciprocity),
// one row per variable, one point per group; the pooled estimate with its test's interval.
std::vector<ComponentChart> groupEstimatesOf(const ProblemResults& problem) {
  std::vector<ComponentChart> charts;
  if (problem.groups.empty()) return charts;
  int index = 0;
  for (const VarianceQuantity& q : componentQuantities()) {
    const auto component = static_cast<EffectComponent>(index++);
    if (q.reciprocal && problem.options.noReciprocity) continue;
    ComponentChart chart{component, {}};
    for (std::size_t variable = 0; variable < problem.dyadicNames.size(); ++variable) {
      ComponentEstimates row;
      row.variable = problem.dyadicNames[variable];
      row.decimals = q.decimals;
      for (const kolvan::GroupSummary& group : problem.groups) {
        if (variable >= group.variables.size()) continue;
        row.groups.push_back({group.number, group.size,
                              group.variables[variable].*q.groupEstimate,
                              group.persons.empty() ? std::string() : group.identifier});
      }
      row.pooledEstimate = std::numeric_limits<double>::quiet_NaN();  // drawn as none
      if (const VarianceTableRow* pooled = pooledRowOf(problem, variable)) {
        row.pooledEstimate = pooled->*q.estimate;
        const std::optional<TestResult>& test = testOf(q, *pooled);
        if (test) row.interval = test->interval;
      }
      chart.variables.push_back(std::move(row));
    }
    charts.push_back(std::move(chart));
  }
  return charts;
}

// The correlations of the effects; a diagonal of ones (a variance with itself) has no
// test of its own, every other cell the test of its covariance.
LabelledMatrix correlationMatrixOf(const MatrixTableResult& table) {
  LabelledMatrix matrix;
  matrix.title = std::string(tableKind(table.kind).words);
  matrix.rowLabels = table.rowNames;
  matrix.columnLabels = table.columnNames;
  const bool diagonalOfOnes = table.kind == 1 || table.kind == 2 || table.kind == 4;
  for (int row = 1; row <= table.rows(); ++row) {
    std::vector<ShownValue>& values = matrix.values.emplace_back();
    for (int column = 1; column <= table.columns(); ++column) {
      const std::size_t cell = table.cell(row, column);
      std::optional<TestOutcome> test;
      if (cell < table.tests.size() && !(diagonalOfOnes && row == column)) {
        test = outcomeOf(table.tests[cell], std::nullopt);
      }
      values.push_back(guardedOf(table.correlation[cell], kMatrixDecimals, std::move(test)));
    }
  }
  return matrix;
}

// Picks the matrices the page can show: effect matrices at the level of variables that carry
// correlations. Others are passed over without a note.
std::vector<LabelledMatrix> correlationMatricesOf(const ReportResults& pooled) {
  std::vector<LabelledMatrix> matrices;
  for (const MatrixTableResult& table : pooled.matrices) {
    const bool effects = table.kind >= 1 && table.kind <= 5;
    if (!effects || table.level != MatrixLevel::Variables || table.correlation.empty()) continue;
    const std::size_t cells = static_cast<std::size_t>(table.rows() * table.columns());
    // A 3 by 3 table must hold exactly 9 correlations. With any other number the cells could not
    // be matched to their labels, and the reads in correlationMatrixOf could run past the end.
    if (table.correlation.size() != cells) continue;
    matrices.push_back(correlationMatrixOf(table));
  }
  return matrices;
}

// Translates the state used by the results into the page's own type, so the page model does not
// depend on the analysis types. The return after the switch covers a value outside the
// enumeration.
RatingCell ratingCellOf(RatingCellState state) {
  switch (state) {
    case RatingCellState::Observed: return RatingCell::observed;
    case RatingCellState::Imputed: return RatingCell::imputed;
    case RatingCellState::Removed: return RatingCell::removed;
    case RatingCellState::Diagonal: return RatingCell::diagonal;
  }
  return RatingCell::observed;
}

// Each row must have as many cells as there are rows: four rows of four pass, four rows of three
// do not. An empty record passes too, and then yields neither a note nor a grid, because it has no
// missing rating.
bool isSquare(const std::vector<std::vector<RatingCellState>>& cells) {
  return std::all_of(cells.begin(), cells.end(), [&](const std::vector<RatingCellState>& row) {
    return row.size() == cells.size();
  });
}

// A grid is drawn for a group where some rating was imputed or removed; one where every
// rating was observed would show nothing the group table does not say.
bool anyRatingMissing(const std::vector<std::vector<RatingCellState>>& cells) {
  return std::any_of(cells.begin(), cells.end(), [](const std::vector<RatingCellState>& row) {
    return std::any_of(row.begin(), row.end(), [](RatingCellState state) {
      // Diagonal cells do not count as missing, otherwise every group with a diagonal would get a
      // grid.
      return state == RatingCellState::Imputed || state == RatingCellState::Removed;
    });
  });
}

MissingRatingsGrid gridOf(const kolvan::GroupSummary& group) {
  MissingRatingsGrid grid{group.number, {}};
  for (const std::vector<RatingCellState>& raterRow : group.missingRatings->cells) {
    std::vector<RatingCell>& row = grid.cells.emplace_back();
    for (const RatingCellState state : raterRow) row.push_back(ratingCellOf(state));
  }
  // The persons by their place in the group as read, which the cells follow.
  if (group.persons.size() == grid.cells.size()) {
    grid.persons.assign(grid.cells.size(), std::string());
    for (const PersonIdentifier& person : group.persons) {
      const auto at = static_cast<std::size_t>(person.position - 1);
      if (person.position >= 1 && at < grid.persons.size()) grid.persons[at] = person.identifier;
    }
    grid.groupIdentifier = group.identifier;
  }
  return grid;
}

// "group 2 (B)" for a table run, "group 2" for a card run.
std::string groupName(const kolvan::GroupSummary& group) {
  std::string name = "group " + std::to_string(group.number);
  if (!group.persons.empty()) name += " (" + group.identifier + ")";
  return name;
}

ProblemPage problemPageOf(const ProblemResults& problem, const TableMapping* table) {
  ProblemPage page;
  page.title = problem.title;
  page.options = optionsInWords(problem, table);
  for (const kolvan::GroupSummary& group : problem.groups) {
    GroupSummary summary{group.number, group.size, std::nullopt,
                         group.persons.empty() ? std::string() : group.identifier};
    if (group.missingRatings) {
      const MissingRatingsRecord& missing = *group.missingRatings;
      summary.missing = MissingRatingsSummary{missing.imputedCells,
                                              static_cast<int>(missing.removedPersons.size()),
                                              missing.mostAdvisedCells};
      if (missing.beyondAdvice()) {
        // As the listing warns of it.
        page.warnings.push_back(
            "In " + groupName(group) + " " + std::to_string(missing.imputedCells) + " of " +
            std::to_string(group.size * (group.size - 1)) +
            " cells are imputed: more missing cells than advised for " +
            std::to_string(group.size) + " persons (at most " +
            std::to_string(missing.mostAdvisedCells) +
            "). Its estimates lean heavily on the imputed cells.");
      }
      if (!isSquare(missing.cells)) {
        page.notes.push_back("The ratings of group " + std::to_string(group.number) +
                             " are not drawn: their record is not one cell per rater and target.");
      } else if (anyRatingMissing(missing.cells)) {
        page.missingRatings.push_back(gridOf(group));
      }
    }
    page.groups.push_back(summary);
  }
  if (problem.pooled && problem.pooled->variance) {
    const VarianceTableValues& tables = *problem.pooled->variance;
    for (const VarianceTableRow& row : tables.rows) {
      page.variables.push_back(quantitiesOf(row, tables, problem.options));
    }
    if (tables.reliabilityGroupSize) page.reliabilityGroupSize = *tables.reliabilityGroupSize;
  }
  if (problem.pooled && problem.pooled->variance) {
    page.groupEstimates = groupEstimatesOf(problem);
  } else {
    page.notes.push_back(
        "The listing shows no tables for this problem: the results of every group went to the "
        "construct results file.");
  }
  if (problem.pooled && problem.options.multivariate()) {
    page.correlationMatrices = correlationMatricesOf(*problem.pooled);
  }
  for (const ComponentTestRecord& test : problem.componentTests) {
    if (test.group) continue;
    page.componentTests.push_back(
        {test.variable, test.otherVariable, std::string(componentTestName(test.component).words),
         test.estimate, test.standardError, test.t, test.p, static_cast<int>(test.degreesOfFreedom),
         test.significant ? "*" : ""});
  }
  if (problem.reml)
    for (const RemlComponentRecord& c : problem.reml->components) {
      if (c.group) continue;
      const bool tested = c.statistic != RemlStatistic::None && c.statisticValue && c.p;
      page.remlComponents.push_back(
          {c.variable, c.otherVariable, std::string(componentTestName(c.component).words),
           c.estimate, c.standardError,
           !tested                                         ? ""
           : c.statistic == RemlStatistic::LikelihoodRatio ? "LR"
                                                           : "z",
           tested ? c.statisticValue : std::nullopt, tested ? c.p : std::nullopt,
           tested && c.significant ? "*" : "", c.onBoundary});
    }
  if (problem.pooled && problem.pooled->constructs) {
    for (const ConstructShare& share : problem.pooled->constructs->shares) {
      page.constructs.push_back({share.name, estimateOf(share.stableShare, kShareDecimals),
                                 estimateOf(share.unstableShare, kShareDecimals)});
    }
  }
  return page;
}

}  // namespace

ResultsPage pageFromResults(const RunResults& results, const std::string& runDate) {
  ResultsPage page;
  page.title = "Social relations analysis";
  page.programVersion = results.programVersion;
  page.runDate = runDate;
  if (results.table) {
    page.tableFile = results.table->file;
    page.personsFile = results.table->personsFile;
  } else {
    for (const std::string& name : results.inputFiles) {
      if (!name.empty()) page.inputFiles.push_back(name);
    }
  }
  const TableMapping* table = results.table ? &*results.table : nullptr;
  for (const ProblemResults& problem : results.problems) {
    page.problems.push_back(problemPageOf(problem, table));
  }
  return page;
}

}  // namespace kolvan::page
