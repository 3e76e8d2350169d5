/*
 * Makes page records in layers: short helpers fill single values, rows and matrices, two base
 * pages combine them, and the other pages are copies of a base page with some fields changed. The
 * copies reach into the base by position, such as variable 0 or chart 0, so reordering a base page
 * affects them too. Numbers are set directly, so related ones must be kept in step by hand. The
 * last functions cut pieces out of the written HTML by plain text search.
 */
#pragma once
// Small page records for the results page tests, and helpers that take the written
// page apart. The numbers are made up in the style of a pooled listing (three
// decimals for components, shares and correlations, four for matrices); each test
// states what it expects of them.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "report/page/PageModel.h"

namespace kolvan::page::testing {

inline ShownValue shown(double estimate, int decimals = 3) {
  ShownValue value;
  value.estimate = estimate;
  value.decimals = decimals;
  return value;
}

inline ShownValue tested(double estimate, double tValue, int df, double pValue,
                         std::string mark = {}) {
  ShownValue value = shown(estimate);
  value.test = TestOutcome{tValue, 2, df, pValue, std::move(mark)};
  return value;
}

// The flag, not the 0, says that there is no value: TRUST's actor share below is a real 0 without
// it.
inline ShownValue undefinedValue() {
  ShownValue value = shown(0.0);
  value.undefined = true;
  return value;
}

inline ShownValue clampedValue(double bound) {
  ShownValue value = shown(bound);
  value.clamped = true;
  return value;
}

// Groups are numbered from 1 and take the sizes 5, 6 and 8 in turn, like the groups of
// twoVariablePage. So 1.2, 1.9 and 1.5 go to groups of 5, 6 and 8 persons, and a fourth estimate
// would get 5 again. The pooled estimate and the bounds are passed in, not worked out from the
// groups.
inline ComponentEstimates componentRow(std::string variable, std::vector<double> estimates,
                                       double pooled, double lower, double upper) {
  const std::vector<int> sizes{5, 6, 8};
  ComponentEstimates row;
  row.variable = std::move(variable);
  for (std::size_t group = 0; group < estimates.size(); ++group) {
    row.groups.push_back(
        {static_cast<int>(group) + 1, sizes[group % sizes.size()], estimates[group]});
  }
  row.pooledEstimate = pooled;
  row.interval = ConfidenceInterval{lower, upper};
  return row;
}

// One value fills both cells off the diagonal, so the matrix is symmetric, and the first diagonal
// cell is fixed at 1 with four decimals.
inline LabelledMatrix matrix2x2(std::string title, ShownValue offDiagonal,
                                ShownValue secondDiagonal) {
  LabelledMatrix matrix;
  matrix.title = std::move(title);
  matrix.rowLabels = {"LIKING", "TRUST"};
  matrix.columnLabels = {"LIKING", "TRUST"};
  matrix.values = {{shown(1.0, 4), offDiagonal}, {offDiagonal, secondDiagonal}};
  return matrix;
}

// Two variables, three groups (5, 6 and 8 persons), one construct, multivariate.
// TRUST has a negative actor variance (so its actor-partner correlation is undefined)
// and a relationship correlation clamped at 1.
inline ResultsPage twoVariablePage() {
  ProblemPage problem;
  problem.title = "LIKING AND TRUST IN THREE GROUPS";
  problem.options = {{"Significance tests", "t tests across groups (df = 2)"},
                     {"Input pattern", "persons fastest moving"},
                     {"Output", "pooled results, multivariate"}};
  problem.groups = {{1, 5, std::nullopt}, {2, 6, std::nullopt}, {3, 8, std::nullopt}};

  // Quantities are looked up by these keys, and one left out is absent rather than 0. The shares
  // fit the variances: 1.5333 / (1.5333 + 0.1667 + 1.8722) = 0.4292. Each correlation repeats the
  // t and p of its covariance.
  VariableQuantities liking;
  liking.name = "LIKING";
  liking.values["actor_variance"] = tested(1.5333, 7.08, 2, 0.0097, "*");
  liking.values["partner_variance"] = tested(0.1667, 0.67, 2, 0.285);
  liking.values["relationship_variance"] = tested(1.8722, 5.52, 2, 0.0156, "*");
  liking.values["actor_partner_covariance"] = tested(0.2056, 0.93, 2, 0.452);
  liking.values["relationship_covariance"] = tested(1.2111, 1.97, 2, 0.188);
  liking.values["actor_share"] = shown(0.4292);
  liking.values["partner_share"] = shown(0.0467);
  liking.values["relationship_share"] = shown(0.5241);
  liking.values["actor_reliability"] = shown(0.726);
  liking.values["partner_reliability"] = shown(0.223);
  liking.values["actor_partner_correlation"] = tested(0.4066, 0.93, 2, 0.452);
  liking.values["relationship_correlation"] = tested(0.6469, 1.97, 2, 0.188);

  VariableQuantities trust;
  trust.name = "TRUST";
  trust.values["actor_variance"] = tested(-0.0389, -0.36, 2, 0.623);
  trust.values["partner_variance"] = tested(1.0833, 2.18, 2, 0.0807);
  trust.values["relationship_variance"] = tested(1.4556, 2.92, 2, 0.0499, "*");
  trust.values["actor_partner_covariance"] = tested(0.3444, 1.91, 2, 0.196, "?");
  trust.values["relationship_covariance"] = tested(1.5, 4.1, 2, 0.0547);
  // The negative actor variance counts as 0, so the other two divide the whole: 1.0833 / (1.0833 +
  // 1.4556) = 0.4267.
  trust.values["actor_share"] = shown(0.0);
  trust.values["partner_share"] = shown(0.4267);
  trust.values["relationship_share"] = shown(0.5733);
  trust.values["actor_reliability"] = shown(0.0);
  trust.values["partner_reliability"] = shown(0.736);
  trust.values["actor_partner_correlation"] = undefinedValue();
  // 1.5 / 1.4556 = 1.03 lies beyond the bound. Neither this value nor the undefined one above has
  // a test.
  trust.values["relationship_correlation"] = clampedValue(1.0);
  problem.variables = {liking, trust};
  // Mean of the group sizes, (5 + 6 + 8) / 3.
  problem.reliabilityGroupSize = 6.333333;

  const std::vector<EffectComponent> components{
      EffectComponent::actorVariance, EffectComponent::partnerVariance,
      EffectComponent::relationshipVariance, EffectComponent::actorPartnerCovariance,
      EffectComponent::relationshipCovariance};
  // The charts share the same numbers and differ only in the component they name. LIKING's
  // interval lies wholly above 0, while TRUST's spans it.
  for (const EffectComponent component : components) {
    ComponentChart chart{component, {}};
    chart.variables.push_back(componentRow("LIKING", {1.2, 1.9, 1.5}, 1.5333, 0.6, 2.47));
    chart.variables.push_back(componentRow("TRUST", {-0.4, 0.3, -0.02}, -0.0389, -0.5, 0.42));
    problem.groupEstimates.push_back(chart);
  }

  // With no usable actor variance for TRUST, its diagonal cell in the actor matrix is undefined as
  // well as the cells off the diagonal.
  problem.correlationMatrices = {
      matrix2x2("Actor by actor", undefinedValue(), undefinedValue()),
      matrix2x2("Partner by partner", shown(0.2559, 4), shown(1.0, 4)),
      matrix2x2("Actor (row) by partner (column)", clampedValue(1.0), shown(0.6934, 4)),
      matrix2x2("Relationship", shown(-0.1469, 4), shown(1.0, 4)),
  };
  problem.constructs = {{"WARMTH", shown(0.789), shown(0.211)}};

  ResultsPage page;
  page.title = "Liking and trust";
  page.programVersion = "1.0";
  page.runDate = "2024-03-01";
  page.inputFiles = {"setup.txt", "data.txt"};
  page.problems = {problem};
  return page;
}

// One variable, two groups of 4 and 5 persons with missing ratings: in group 1 two
// ratings were imputed, in group 2 person 3 was removed.
inline ResultsPage missingRatingsPage() {
  ProblemPage problem;
  problem.title = "RATINGS WITH GAPS";
  // The summaries give imputed cells first and removed persons second. They are not counted from
  // the grids below, so the two have to agree.
  problem.groups = {{1, 4, MissingRatingsSummary{2, 0}}, {2, 5, MissingRatingsSummary{0, 1}}};
  VariableQuantities liking;
  liking.name = "LIKING";
  liking.values["actor_variance"] = tested(0.8, 3.1, 1, 0.099);
  liking.values["partner_variance"] = tested(0.2, 0.5, 1, 0.352);
  liking.values["relationship_variance"] = tested(1.0, 6.0, 1, 0.0526);
  liking.values["actor_share"] = shown(0.4);
  liking.values["partner_share"] = shown(0.1);
  liking.values["relationship_share"] = shown(0.5);
  problem.variables = {liking};

  const auto grid = [](int groupNumber, int persons) {
    MissingRatingsGrid result{groupNumber, {}};
    for (int rater = 0; rater < persons; ++rater) {
      std::vector<RatingCell> row;
      for (int target = 0; target < persons; ++target) {
        row.push_back(rater == target ? RatingCell::diagonal : RatingCell::observed);
      }
      result.cells.push_back(row);
    }
    return result;
  };
  MissingRatingsGrid first = grid(1, 4);
  // Indexes start at 0: these are rater 1's rating of target 3 and rater 4's of target 2.
  first.cells[0][2] = RatingCell::imputed;
  first.cells[3][1] = RatingCell::imputed;
  MissingRatingsGrid second = grid(2, 5);
  for (int other = 0; other < 5; ++other) {
    // Person 3's own cell stays diagonal; four other cells of the row and four of the column are
    // removed, eight in all.
    if (other == 2) continue;
    second.cells[2][other] = RatingCell::removed;
    second.cells[other][2] = RatingCell::removed;
  }
  problem.missingRatings = {first, second};

  ResultsPage page;
  page.title = "Ratings with gaps";
  page.programVersion = "1.0";
  page.runDate = "2024-03-01";
  page.inputFiles = {"setup.txt", "data.txt"};
  page.problems = {problem};
  return page;
}

// The two pages of a table run: the groups of the two-variable page and the persons of the
// missing-ratings page named by identifiers (one group's too long for its label).
inline ResultsPage identifiedPage() {
  ResultsPage page = twoVariablePage();
  const char* identifiers[] = {"red team", "blue", "green and a long name"};
  // Group number n takes identifier (n - 1) % 3 and the group table below takes index g % 3, so
  // group 2 is "blue" in both places.
  for (ComponentChart& chart : page.problems[0].groupEstimates)
    for (ComponentEstimates& row : chart.variables)
      for (GroupEstimate& group : row.groups)
        group.identifier = identifiers[(group.groupNumber - 1) % 3];
  for (std::size_t g = 0; g < page.problems[0].groups.size(); ++g)
    page.problems[0].groups[g].identifier = identifiers[g % 3];
  page.inputFiles.clear();
  page.tableFile = "ratings.csv";
  return page;
}

inline ResultsPage namedPersonsPage() {
  ResultsPage page = missingRatingsPage();
  for (MissingRatingsGrid& grid : page.problems[0].missingRatings) {
    grid.groupIdentifier = "team " + std::to_string(grid.groupNumber);
    for (std::size_t person = 0; person < grid.cells.size(); ++person)
      grid.persons.push_back("person " + std::to_string(person + 1));
  }
  // Four persons have 4 * 3 = 12 cells off the diagonal.
  page.problems[0].warnings.push_back("In group 1 (team 1) 2 of 12 cells are imputed.");
  return page;
}

// Holds a script element, both kinds of quotation mark and an ampersand, so a copy without
// escaping would turn into markup or end an attribute early.
inline const std::string kHostile = "<script>alert(\"x\") & 'y'</script>";

// The two-variable page with a hostile text in every place a user's text reaches.
inline ResultsPage hostilePage() {
  ResultsPage page = twoVariablePage();
  page.title = kHostile;
  page.runDate = kHostile;
  page.inputFiles = {kHostile};
  ProblemPage& problem = page.problems[0];
  problem.title = kHostile;
  problem.options.push_back({kHostile, kHostile});
  problem.variables[0].name = kHostile;
  // Needs a value made by tested(): the optional test is dereferenced here without a check.
  problem.variables[0].values["actor_variance"].test->mark = kHostile;
  problem.groupEstimates[0].variables[0].variable = kHostile;
  problem.groupEstimates[0].variables[0].groups[0].identifier = kHostile;
  problem.groups[0].identifier = kHostile;
  problem.warnings.push_back(kHostile);
  problem.correlationMatrices[0].columnLabels[0] = kHostile;
  problem.correlationMatrices[0].title = kHostile;
  problem.constructs[0].construct = kHostile;
  return page;
}

// Counts matches that do not overlap, since the search goes on behind each one. The needle must
// not be empty, or the position would not advance.
inline std::size_t countOf(std::string_view text, std::string_view needle) {
  std::size_t count = 0;
  for (std::size_t at = text.find(needle); at != std::string_view::npos;
       at = text.find(needle, at + needle.size())) {
    ++count;
  }
  return count;
}

// The <svg> element whose accessible name begins with `titleStart`, or "".
inline std::string chartNamed(std::string_view html, std::string_view titleStart) {
  // The quotation mark is left open so that the start of the name is enough. It has to be given as
  // the page writes it, escapes included.
  const std::string key = "aria-label=\"" + std::string(titleStart);
  const std::size_t label = html.find(key);
  if (label == std::string_view::npos) return {};
  // The label sits inside the opening tag, so the nearest tag start before it is the chart's own.
  // This holds for charts without a nested svg element.
  const std::size_t start = html.rfind("<svg", label);
  const std::size_t end = html.find("</svg>", label);
  return std::string(html.substr(start, end + 6 - start));
}

// The <table> whose caption is `caption`, or "".
inline std::string tableCaptioned(std::string_view html, std::string_view caption) {
  // Unlike the chart search, the caption must match as a whole.
  const std::string key = "<caption>" + std::string(caption) + "</caption>";
  const std::size_t at = html.find(key);
  if (at == std::string_view::npos) return {};
  const std::size_t start = html.rfind("<table", at);
  const std::size_t end = html.find("</table>", at);
  // 8 is the length of the closing tag, which is kept in the result.
  return std::string(html.substr(start, end + 8 - start));
}

}  // namespace kolvan::page::testing
