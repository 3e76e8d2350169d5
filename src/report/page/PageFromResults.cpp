#include "report/page/PageFromResults.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "numeric/StudentT.h"
#include "report/page/OptionsInWords.h"
#include "report/results/ResultNumbers.h"

namespace kolvan::page {
namespace {

// A test as the page shows it: t with the decimals of the listing's t tables, the p
// value, and the mark. A value whose mark the listing prints keeps that mark; a
// tested value the listing shows without a mark is marked by its test.
std::optional<TestOutcome> outcomeOf(const std::optional<TestResult>& test,
                                     const std::optional<PrintedMark>& printedMark) {
  if (!test) return std::nullopt;
  const std::optional<double> p = test->p;
  if (!p) return std::nullopt;
  std::string mark;
  if (printedMark) {
    mark = printedMark->text();
  } else if (test->significant) {
    mark = "*";
  }
  return TestOutcome{test->t, kMatrixDecimals, test->degreesOfFreedom, *p, mark};
}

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
  value.undefined = guarded.undefined();
  value.clamped = !value.undefined && guarded.clamped;
  return value;
}

VariableQuantities quantitiesOf(const VarianceTableRow& row, const VarianceTableValues& tables,
                                const ProblemOptions& options) {
  constexpr int decimals = kComponentDecimals;
  VariableQuantities variable;
  variable.name = row.name;
  variable.actorVariance = estimateOf(row.actorVariance, decimals,
                                      outcomeOf(row.actorVarianceTest, row.actorVarianceMark));
  variable.partnerVariance = estimateOf(
      row.partnerVariance, decimals, outcomeOf(row.partnerVarianceTest, row.partnerVarianceMark));
  variable.relationshipVariance =
      estimateOf(row.relationshipVariance, decimals, outcomeOf(row.relationshipVarianceTest, {}));
  // A covariance and its correlation share one test and the correlation's mark.
  variable.actorPartnerCovariance =
      estimateOf(row.actorPartnerCovariance, kMatrixDecimals,
                 outcomeOf(row.actorPartnerTest, row.actorPartnerMark));
  variable.actorShare = estimateOf(row.actorShare, decimals);
  variable.partnerShare = estimateOf(row.partnerShare, decimals);
  variable.relationshipShare = estimateOf(row.relationshipShare, decimals);
  if (tables.reliabilityGroupSize) {
    variable.actorReliability = guardedOf(row.actorReliability, decimals);
    variable.partnerReliability = guardedOf(row.partnerReliability, decimals);
  }
  variable.actorPartnerCorrelation = guardedOf(
      row.actorPartnerCorrelation, decimals, outcomeOf(row.actorPartnerTest, row.actorPartnerMark));
  // Without reciprocity there is no relationship covariance, and no correlation of it.
  if (!options.noReciprocity) {
    const auto test = outcomeOf(row.relationshipCovarianceTest, row.relationshipCovarianceMark);
    variable.relationshipCovariance = estimateOf(row.relationshipCovariance, kMatrixDecimals, test);
    variable.relationshipCorrelation = guardedOf(row.relationshipCorrelation, decimals, test);
  }
  if (tables.hasSelfValues && row.selfRowListed) {
    variable.selfActorCorrelation = guardedOf(row.selfActorCorrelation, decimals,
                                              outcomeOf(row.selfActorTest, row.selfActorMark));
    variable.selfPartnerCorrelation = guardedOf(
        row.selfPartnerCorrelation, decimals, outcomeOf(row.selfPartnerTest, row.selfPartnerMark));
  }
  return variable;
}

// The 95 % interval of a pooled estimate, as its test gives it.
std::optional<ConfidenceInterval> intervalOf(const std::optional<TestResult>& test) {
  if (!test || !test->interval) return std::nullopt;
  return ConfidenceInterval{test->interval->lower, test->interval->upper};
}

// One component: where its group estimate, pooled estimate and test are kept.
struct ComponentFields {
  EffectComponent component;
  int decimals;  // as the listing prints the component
  float GroupComponentEstimates::*groupEstimate;
  float VarianceTableRow::*pooledEstimate;
  std::optional<TestResult> VarianceTableRow::*test;
};

constexpr std::array<ComponentFields, 5> kComponents{{
    {EffectComponent::actorVariance, kComponentDecimals, &GroupComponentEstimates::actorVariance,
     &VarianceTableRow::actorVariance, &VarianceTableRow::actorVarianceTest},
    {EffectComponent::partnerVariance, kComponentDecimals,
     &GroupComponentEstimates::partnerVariance, &VarianceTableRow::partnerVariance,
     &VarianceTableRow::partnerVarianceTest},
    {EffectComponent::relationshipVariance, kComponentDecimals,
     &GroupComponentEstimates::relationshipVariance, &VarianceTableRow::relationshipVariance,
     &VarianceTableRow::relationshipVarianceTest},
    {EffectComponent::actorPartnerCovariance, kMatrixDecimals,
     &GroupComponentEstimates::actorPartnerCovariance, &VarianceTableRow::actorPartnerCovariance,
     &VarianceTableRow::actorPartnerTest},
    {EffectComponent::relationshipCovariance, kMatrixDecimals,
     &GroupComponentEstimates::relationshipCovariance, &VarianceTableRow::relationshipCovariance,
     &VarianceTableRow::relationshipCovarianceTest},
}};

// The pooled row of a variable, when the problem has a pooled report.
const VarianceTableRow* pooledRowOf(const ProblemResults& problem, std::size_t variable) {
  if (!problem.pooled || !problem.pooled->variance) return nullptr;
  const std::vector<VarianceTableRow>& rows = problem.pooled->variance->rows;
  return variable < rows.size() ? &rows[variable] : nullptr;
}

// One chart per component (none of the relationship covariance without reciprocity),
// one row per variable, one point per group.
std::vector<ComponentChart> groupEstimatesOf(const ProblemResults& problem) {
  std::vector<ComponentChart> charts;
  if (problem.groups.empty()) return charts;
  for (const ComponentFields& fields : kComponents) {
    if (fields.component == EffectComponent::relationshipCovariance &&
        problem.options.noReciprocity) {
      continue;
    }
    ComponentChart chart{fields.component, {}};
    for (std::size_t variable = 0; variable < problem.dyadicNames.size(); ++variable) {
      ComponentEstimates row;
      row.variable = problem.dyadicNames[variable];
      row.decimals = fields.decimals;
      for (const kolvan::GroupSummary& group : problem.groups) {
        if (variable >= group.variables.size()) continue;
        row.groups.push_back(
            {group.number, group.size, group.variables[variable].*fields.groupEstimate});
      }
      row.pooledEstimate = std::numeric_limits<double>::quiet_NaN();  // drawn as none
      if (const VarianceTableRow* pooled = pooledRowOf(problem, variable)) {
        row.pooledEstimate = pooled->*fields.pooledEstimate;
        row.interval = intervalOf(pooled->*fields.test);
      }
      chart.variables.push_back(std::move(row));
    }
    charts.push_back(std::move(chart));
  }
  return charts;
}

std::string matrixTitle(int kind) {
  switch (kind) {
    case 1: return "Actor by actor";
    case 2: return "Partner by partner";
    case 3: return "Actor (row) by partner (column)";
    case 4: return "Relationship, intrapersonal";
    case 5: return "Relationship, interpersonal";
  }
  return "Matrix";
}

// The correlations of the effects; a diagonal of ones (a variance with itself) has no
// test of its own, every other cell the test of its covariance.
LabelledMatrix correlationMatrixOf(const MatrixTableResult& table) {
  LabelledMatrix matrix;
  matrix.title = matrixTitle(table.kind);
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

std::vector<LabelledMatrix> correlationMatricesOf(const ReportResults& pooled) {
  std::vector<LabelledMatrix> matrices;
  for (const MatrixTableResult& table : pooled.matrices) {
    const bool effects = table.kind >= 1 && table.kind <= 5;
    if (!effects || table.level != MatrixLevel::Variables || table.correlation.empty()) continue;
    const std::size_t cells = static_cast<std::size_t>(table.rows() * table.columns());
    if (table.correlation.size() != cells) continue;
    matrices.push_back(correlationMatrixOf(table));
  }
  return matrices;
}

RatingCell ratingCellOf(RatingCellState state) {
  switch (state) {
    case RatingCellState::Observed: return RatingCell::observed;
    case RatingCellState::Imputed: return RatingCell::imputed;
    case RatingCellState::Removed: return RatingCell::removed;
    case RatingCellState::Diagonal: return RatingCell::diagonal;
  }
  return RatingCell::observed;
}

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
      return state == RatingCellState::Imputed || state == RatingCellState::Removed;
    });
  });
}

MissingRatingsGrid gridOf(int groupNumber, const MissingRatingsRecord& missing) {
  MissingRatingsGrid grid{groupNumber, {}};
  for (const std::vector<RatingCellState>& raterRow : missing.cells) {
    std::vector<RatingCell>& row = grid.cells.emplace_back();
    for (const RatingCellState state : raterRow) row.push_back(ratingCellOf(state));
  }
  return grid;
}

std::string componentInWords(const std::string& component) {
  static const std::pair<const char*, const char*> names[] = {
      {"actor_variance", "Actor variance"},
      {"partner_variance", "Partner variance"},
      {"relationship_variance", "Relationship variance"},
      {"actor_partner_covariance", "Actor-partner covariance"},
      {"relationship_covariance", "Relationship covariance"},
      {"actor_actor_covariance", "Actor-actor covariance"},
      {"partner_partner_covariance", "Partner-partner covariance"},
      {"partner_actor_covariance", "Partner-actor covariance"},
      {"intrapersonal_relationship_covariance", "Intrapersonal relationship covariance"},
      {"interpersonal_relationship_covariance", "Interpersonal relationship covariance"}};
  for (const auto& [key, words] : names)
    if (component == key) return words;
  return component;
}

ProblemPage problemPageOf(const ProblemResults& problem) {
  ProblemPage page;
  page.title = problem.title;
  page.options = optionsInWords(problem);
  for (const kolvan::GroupSummary& group : problem.groups) {
    GroupSummary summary{group.number, group.size, std::nullopt};
    if (group.missingRatings) {
      summary.missing =
          MissingRatingsSummary{group.missingRatings->imputedCells,
                                static_cast<int>(group.missingRatings->removedPersons.size())};
      const MissingRatingsRecord& missing = *group.missingRatings;
      if (!isSquare(missing.cells)) {
        page.notes.push_back("The ratings of group " + std::to_string(group.number) +
                             " are not drawn: their record is not one cell per rater and target.");
      } else if (anyRatingMissing(missing.cells)) {
        page.missingRatings.push_back(gridOf(group.number, missing));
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
    page.componentTests.push_back({test.variable, test.otherVariable,
                                   componentInWords(test.component), test.estimate,
                                   test.standardError, test.t, test.p,
                                   static_cast<int>(test.degreesOfFreedom),
                                   test.significant ? "*" : ""});
  }
  if (problem.pooled && problem.pooled->constructs) {
    for (const ConstructShare& share : problem.pooled->constructs->shares) {
      page.constructs.push_back({share.name, estimateOf(share.stableShare, kComponentDecimals),
                                 estimateOf(share.unstableShare, kComponentDecimals)});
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
  // A table run has no I/O instructions file: its name is empty and not shown.
  for (const std::string& name : results.inputFiles) {
    if (!name.empty()) page.inputFiles.push_back(name);
  }
  for (const ProblemResults& problem : results.problems) {
    page.problems.push_back(problemPageOf(problem));
  }
  return page;
}

}  // namespace kolvan::page
