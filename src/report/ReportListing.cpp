/*
 * Writes the listing for one group or for all groups pooled. Both reports share one sequence:
 * reportTableSteps chooses the table kinds and their order from the options, and each step prints
 * its heading, if wanted, and then the matrices of that kind. The self regression is a special
 * step within that order. The pooled report puts the means and the comparison of self with dyadic
 * measures before the sequence, and both reports end with the construct partitioning when there is
 * one.
 */
#include "report/ReportListing.h"

#include <optional>
#include <string_view>

#include "model/TableKind.h"
#include "report/MatrixPrinting.h"
#include "report/MatrixTables.h"
#include "report/SelfRegression.h"
#include "report/VarianceTables.h"

namespace kolvan {

namespace {

const Layout kGroupResults("(/,/,/,5X,'RESULTS FOR GROUP',I4)");
const Layout kTitle("(/,/,6X,A80)");
const Layout kPooledResults("(/,/,/,5X,'RESULTS FOR THE',I4,' GROUPS')");
const Layout kDyadicMeans("(/,/,6X,'MEANS FOR THE DYADIC VARIABLES')");
const Layout kPersonalityMeans("(/,/,6X,'MEANS FOR THE PERSONALITY VARIABLES')");
const Layout kSelfDyadicHeading(
    "(/,/,10X,'T-TEST OF THE DIFFERENCE BETWEEN SELF',' AND DYADIC MEASURES DF=',I5,/,/,5X,"
    "'VARIABLE  SELF MEASURE',' MEAN     DYADIC MEAN     T-TEST')");
const Layout kSelfDyadicLine("(3X,A10,9X,F10.4,6X,F10.4,1X,F10.3,A1)");
// With one group there is nothing to test across groups: the means alone.
const Layout kSelfDyadicOneGroupHeading(
    "(/,/,10X,'T-TEST OF THE DIFFERENCE BETWEEN SELF',' AND DYADIC MEASURES',"
    "' NEEDS AT LEAST TWO GROUPS',/,/,5X,'VARIABLE  SELF MEASURE',' MEAN     DYADIC MEAN')");
const Layout kSelfDyadicMeansLine("(3X,A10,9X,F10.4,6X,F10.4)");
const Layout kConstructMeans("(/,/,6X,'MEANS FOR THE CONSTRUCTS')");
const Layout kPartitionHeading(
    "(/,/,3X,'VARIANCE PARTITIONING OF CONSTRUCTS',/,7X,'VARIABLE     STABLE  UNSTABLE')");
const Layout kShareLine("(5X,A10,3X,2F8.3)");
const Layout kStableTitle("(/,12X,'STABLE CONSTRUCT VARIANCE')");
const Layout kUnstableTitle("(/,12X,'UNSTABLE CONSTRUCT VARIANCE')");

// The listing's heading of a table kind that has one, parsed once.
const Layout& tableHeading(int kind) {
  // Built on the first call and kept for the rest of the run. Kind k is stored at index k - 1, and
  // kinds without a heading keep an empty entry.
  static const std::vector<std::optional<Layout>> headings = [] {
    std::vector<std::optional<Layout>> layouts(kTableKinds);
    for (int k = 1; k <= kTableKinds; ++k)
      if (!tableKind(k).heading.empty())
        layouts[static_cast<std::size_t>(k - 1)].emplace(tableKind(k).heading);
    return layouts;
  }();
  // Dereferenced unchecked: the kind must lie in 1..kTableKinds and have a heading, so ask
  // headingWanted first.
  return *headings[static_cast<std::size_t>(kind - 1)];
}

bool headingWanted(const ProblemOptions& options, int kind) {
  if (!options.listsTables()) return false;
  const int rows = personalityRows(kind) ? options.personalityCount : options.dyadicCount;
  switch (tableKind(kind).rule) {
    case TableHeadingRule::MultivariateUnlessSingle:
      // A single row gets its heading only in technical output. For example, with one personality
      // variable and `technical` off, a personality kind under this rule has none even when the
      // run is multivariate.
      return options.multivariate() && !(!options.technical && rows == 1);
    case TableHeadingRule::Multivariate: return options.multivariate();
    case TableHeadingRule::Always: return true;
    default: return false;
  }
}

// The vector counts from 1, so the first value goes to element 1; elements beyond the values stay
// zero. Names are later matched by position, so the values must come in the order of their labels.
VariableVector vectorOf(const std::vector<NamedValue>& values) {
  VariableVector vector{};
  int i = 0;
  for (const NamedValue& value : values) vector(++i) = value.value;
  return vector;
}

void printMeans(Printer& out, const std::vector<NamedValue>& values, const Labels& names) {
  printLabelledVector(out, vectorOf(values), names, static_cast<int>(values.size()));
}

// The matrix tables in their order, the self regression among them.
void printTableSequence(const ReportContext& context, const ReportResults& report) {
  for (const int step : reportTableSteps(context.options, report.selfMeasures)) {
    // This step is not a table kind and must not reach the heading lookup below. The matrices net
    // of effects are printed here even when there are no regression weights, since no other step
    // asks for them.
    if (step == kSelfRegressionStep) {
      if (report.selfRegression) printSelfRegressionWeights(context, *report.selfRegression);
      printMatrixTables(context, report.matrices, TableKind::SelfSelfNetOfEffects);
      continue;
    }
    if (headingWanted(context.options, step)) context.listing.print(tableHeading(step));
    // Called whether or not a heading was printed, because the matrices may go to the construct
    // results file instead of the listing.
    printMatrixTables(context, report.matrices, step);
  }
}

void printConstructPartition(const ReportContext& context, const ConstructPartitionResult& result) {
  Printer& out = context.listing;
  const Labels& names = context.tables.constructNames;
  out.print(kPartitionHeading);
  int c = 0;
  // Shares carry no name of their own here: the first is labelled with construct name 1, the
  // second with name 2, so they must follow the order of the names.
  for (const ConstructShare& share : result.shares)
    out.print(kShareLine, {names(++c), share.stableShare, share.unstableShare});
  out.print(kStableTitle);
  printVarianceTables(out, result.stable, names);
  out.print(kUnstableTitle);
  printVarianceTables(out, result.unstable, names);
}

}  // namespace

// The order of this list is the order of printing. With reciprocity and self measures, technical
// output and no personality variables, it gives nine steps: the four fixed ones, dyadic
// reciprocity, self by self, the self regression, self by actor and self by partner. Personality
// by self needs both personality variables and self measures.
std::vector<int> reportTableSteps(const ProblemOptions& options, bool selfMeasures) {
  std::vector<int> steps{TableKind::ActorActor, TableKind::PartnerPartner, TableKind::ActorPartner,
                         TableKind::Relationship};
  if (!options.noReciprocity) steps.push_back(TableKind::DyadicReciprocity);
  if (options.personalityCount > 0)
    steps.insert(steps.end(), {TableKind::PersonalityPersonality, TableKind::PersonalityActor,
                               TableKind::PersonalityPartner});
  if (selfMeasures) {
    steps.push_back(TableKind::SelfSelf);
    if (options.technical) steps.push_back(kSelfRegressionStep);
    steps.insert(steps.end(), {TableKind::SelfActor, TableKind::SelfPartner});
    if (options.personalityCount > 0) steps.push_back(TableKind::PersonalitySelf);
  }
  return steps;
}

void printSelfDyadicTests(Printer& out, const ProblemOptions& options, const SetupTables& tables,
                          const std::vector<SelfDyadicTestLine>& lines) {
  // The test has groups - 1 degrees of freedom, which would be 0 for one group, so this branch
  // never reads the test of a line.
  if (options.groupCount < 2) {
    out.print(kSelfDyadicOneGroupHeading);
    for (const SelfDyadicTestLine& line : lines)
      out.print(kSelfDyadicMeansLine,
                {tables.dyadicNames(line.variable), line.selfMean, line.dyadicMean});
    return;
  }
  out.print(kSelfDyadicHeading, {options.groupCount - 1});
  for (const SelfDyadicTestLine& line : lines) {
    // A single character without a terminating null, so the view below gives its length of 1. It
    // has to live until the print call returns.
    const char mark = line.test.significant ? '*' : ' ';
    out.print(kSelfDyadicLine, {tables.dyadicNames(line.variable), line.selfMean, line.dyadicMean,
                                line.test.t, std::string_view(&mark, 1)});
  }
}

void printGroupReport(const ReportContext& context, const ReportResults& report) {
  // Only the group heading and the variance tables depend on this option. The table sequence runs
  // regardless, as it makes its own choice of headings and output.
  if (context.options.listsTables()) {
    context.listing.print(kGroupResults, {report.groupNumber.value_or(0)});
    if (report.variance)
      printVarianceTables(context.listing, *report.variance, context.tables.dyadicNames);
  }
  printTableSequence(context, report);
  if (report.constructs) printConstructPartition(context, *report.constructs);
}

void printPooledReport(const ReportContext& context, const ReportResults& report) {
  const ProblemOptions& options = context.options;
  const SetupTables& tables = context.tables;
  Printer& listing = context.listing;
  listing.print(kTitle, {tables.title});
  listing.print(kPooledResults, {options.groupCount});
  listing.print(kDyadicMeans);
  printMeans(listing, report.dyadicMeans, tables.dyadicNames);
  if (report.selfMeasures) printSelfDyadicTests(listing, options, tables, report.selfDyadicTests);
  if (options.constructCount > 0) {
    listing.print(kConstructMeans);
    printMeans(listing, report.constructMeans, tables.constructNames);
  }
  if (options.personalityCount != 0) {
    listing.print(kPersonalityMeans);
    printMeans(listing, report.personalityMeans, tables.personalityNames);
  }
  if (report.variance) printVarianceTables(listing, *report.variance, tables.dyadicNames);
  // The title is printed a second time to head the matrix tables, apart from the means and
  // variances above.
  listing.print(kTitle, {tables.title});
  printTableSequence(context, report);
  if (report.constructs) printConstructPartition(context, *report.constructs);
}

}  // namespace kolvan
