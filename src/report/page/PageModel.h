#pragma once
// The plain record a results page is written from: a view of the result record,
// filled from it without deciding anything (pageFromResults); the page writer only
// lays it out. Every number arrives as the listing shows it (value and decimals),
// with the test, mark and interval the record decided, so that page and listing agree.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/Results.h"

namespace kolvan::page {

// A significance test of one value, as the analysis decided it.
struct TestOutcome {
  double tValue = 0.0;
  int tDecimals = 2;
  int degreesOfFreedom = 0;
  double pValue = 1.0;
  std::string mark;  // "*", "?" or empty, exactly as the listing marks the value
};

// One number as the listing prints it.
struct ShownValue {
  double estimate = 0.0;
  int decimals = 3;
  bool undefined = false;  // no value (a variance <= 0 under a correlation): shown as "–"
  bool clamped = false;    // the raw value lay beyond -1..1; `estimate` is the bound shown
  std::optional<TestOutcome> test;
  // The listing's mark of a value shown without its test (a share carries its variance's).
  std::string mark;

  const std::string& shownMark() const { return test ? test->mark : mark; }
};

// The pooled quantities of one dyadic variable, by their names in the results
// ("actor_variance", "actor_share", "actor_partner_correlation", ...); a quantity
// without a value is not shown. The relative variance partitioning (the shares:
// each variance over their sum, negatives counted as 0) is drawn as a chart that
// flags a negative variance and shows its mark.
struct VariableQuantities {
  std::string name;
  std::map<std::string, ShownValue, std::less<>> values;

  const ShownValue* find(std::string_view quantity) const {
    const auto found = values.find(quantity);
    return found == values.end() ? nullptr : &found->second;
  }
};

// The five components, in the order of the results' component quantities.
enum class EffectComponent {
  actorVariance,
  partnerVariance,
  relationshipVariance,
  actorPartnerCovariance,
  relationshipCovariance,
};

struct GroupEstimate {
  int groupNumber = 0;
  int groupSize = 0;  // the point's area is proportional to it
  double estimate = 0.0;
  std::string identifier = {};  // a table run's; empty for a card run
};

using ConfidenceInterval = kolvan::ConfidenceInterval;

// One variable's row of a group-estimate chart.
struct ComponentEstimates {
  std::string variable;
  std::vector<GroupEstimate> groups;
  double pooledEstimate = 0.0;
  std::optional<ConfidenceInterval> interval;  // 95 % interval of the pooled estimate
  int decimals = 3;                            // for the values named in the chart
};

// The group estimates of one component, one row per variable.
struct ComponentChart {
  EffectComponent component = EffectComponent::actorVariance;
  std::vector<ComponentEstimates> variables;
};

// A correlation matrix with its labels; values[row][column].
struct LabelledMatrix {
  std::string title;
  std::vector<std::string> rowLabels;
  std::vector<std::string> columnLabels;
  std::vector<std::vector<ShownValue>> values;
};

struct ConstructShares {
  std::string construct;
  ShownValue stable;
  ShownValue unstable;
};

enum class RatingCell { observed, imputed, removed, diagonal };

// Which ratings of a group were observed, imputed or removed; cells[rater][target],
// persons in data order, named by their identifiers (numbered 1..n when there are none).
struct MissingRatingsGrid {
  int groupNumber = 0;
  std::vector<std::vector<RatingCell>> cells;
  std::vector<std::string> persons = {};
  std::string groupIdentifier = {};
};

struct MissingRatingsSummary {
  int imputedCells = 0;
  int removedPersons = 0;
  int mostAdvisedCells = -1;  // the rule of thumb's most for the persons kept; -1: not known
  bool beyondAdvice() const { return mostAdvisedCells >= 0 && imputedCells > mostAdvisedCells; }
};

struct GroupSummary {
  int number = 0;
  int size = 0;
  std::optional<MissingRatingsSummary> missing;
  std::string identifier = {};  // a table run's; empty for a card run
};

// A setting of the problem said in words ("Significance tests", "jackknife").
struct OptionInWords {
  std::string name;
  std::string value;
};

// A pooled component tested with Lashley-Bond standard errors; an undefined test has no
// standard error, t or p.
struct ComponentTestRow {
  std::string variable;
  std::string variable2;  // empty for one variable
  std::string component;  // in words ("Actor variance")
  double estimate = 0.0;
  std::optional<double> standardError;
  std::optional<double> tValue;
  std::optional<double> pValue;
  int degreesOfFreedom = 0;
  std::string mark;  // "*" when significant at 5%
};

// A pooled restricted maximum likelihood estimate (--estimator reml).
struct RemlComponentRow {
  std::string variable;
  std::string variable2;  // empty for one variable
  std::string component;  // in words
  std::optional<double> estimate;
  std::optional<double> standardError;
  std::string test;  // "LR", "z" or empty (a correlation, or no test)
  std::optional<double> statistic;
  std::optional<double> pValue;
  std::string mark;  // "*" when p < .05
  bool onBoundary = false;
};

struct ProblemPage {
  std::string title;
  std::vector<OptionInWords> options;
  std::vector<std::string> notes;     // sentences shown under the setup
  std::vector<std::string> warnings;  // the listing's warnings, shown under the setup
  std::vector<GroupSummary> groups;
  std::vector<VariableQuantities> variables;
  std::optional<double> reliabilityGroupSize;  // the (mean) group size of the reliabilities
  std::vector<ComponentChart> groupEstimates;
  std::vector<LabelledMatrix> correlationMatrices;  // multivariate runs only
  std::vector<ConstructShares> constructs;
  std::vector<MissingRatingsGrid> missingRatings;
  std::vector<ComponentTestRow> componentTests;  // --test lashley-bond: the pooled tests
  std::vector<RemlComponentRow> remlComponents;  // --estimator reml: the pooled estimates
};

struct ResultsPage {
  std::string title;
  std::string programVersion;
  std::string runDate;  // shown as given; the writer reads no clock
  std::vector<std::string> inputFiles;  // a card run's
  // A table run's table and persons file (empty without one); empty for a card run.
  std::string tableFile;
  std::string personsFile;
  std::vector<ProblemPage> problems;
};

}  // namespace kolvan::page
