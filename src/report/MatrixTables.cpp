/*
 * Turns a table of covariances between variables into records with correlations and t-tests,
 * averages it over constructs, and prints the records. computeMatrixTables() makes the records of
 * one table; aggregateToConstructs() supplies the construct-level matrices, split into a stable
 * and an unstable part. ConstructComponents carries variances from one call to the next: the
 * tables of variances must be computed before the covariance tables that divide by them.
 * printMatrixTables() later picks the records of one kind and passes them to showMatrix(), which
 * writes to the construct results file or the listing, depending on the options.
 */
#include "report/MatrixTables.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "model/ConstructComponents.h"
#include "numeric/Significance.h"
#include "report/MatrixPrinting.h"
#include "report/ResultFiles.h"

namespace kolvan {
namespace {

const Layout kCovarianceHeading("(/,8X,'COVARIANCE MATRIX')");
const Layout kCorrelationHeading("(/,8X,'CORRELATION MATRIX')");
const Layout kTestHeading("(/,/,10X,'T-TEST SUMMARY RESULTS, DF =',I4)");
const Layout kStableHeading("(/,8X,'RESULTS POOLED ACROSS REPLICATIONS',/,/,10X,'STABLE EFFECTS')");
const Layout kUnstableHeading("(/,8X,'UNSTABLE EFFECTS')");

// A single value still gets a correlation table when it relates two
// different measures (a covariance, not a variance).
bool singleValueCorrelates(int kind) {
  switch (kind) {
    case TableKind::ActorPartner:
    case TableKind::DyadicReciprocity:
    case TableKind::PersonalityActor:
    case TableKind::PersonalityPartner:
    case TableKind::SelfActor:
    case TableKind::SelfPartner:
    case TableKind::PersonalitySelf:
    case TableKind::SelfSelfNetOfEffects: return true;
    default: return false;
  }
}

// The ranges rest on the numeric order of the TableKind constants; renumbering them changes the
// answer.
bool hasUnstablePart(int kind) {
  return (kind >= TableKind::ActorActor && kind <= TableKind::DyadicReciprocity) ||
         (kind >= TableKind::SelfSelf && kind <= TableKind::SelfPartner) ||
         kind == TableKind::SelfSelfNetOfEffects;
}

// Kinds 1, 2 and 4 of a single construct are its variances alone.
bool singleConstructVariance(int kind, int constructCount) {
  // Such a table has one value, a variance, which leaves nothing to correlate, so
  // computeMatrixTables() makes no unstable record of it.
  return constructCount == 1 &&
         (kind == TableKind::ActorActor || kind == TableKind::PartnerPartner ||
          kind == TableKind::Relationship);
}

// Holds references, so the vectors must outlive the pair. Columns come first, which the brace
// initialisers in constructVariances() depend on.
struct VariancePair {
  const VariableVector& columns;
  const VariableVector& rows;
};

// The variances of a construct-level table of the given kind, from the stable
// or unstable values (`part`) and the diagonal of its own matrix.
VariancePair constructVariances(int kind, const VarianceSummary& part,
                                const VariableVector& diagonal,
                                const VariableVector& personalityVariance) {
  // For an actor-partner table the rows are actors and the columns partners, so the pair is
  // partnerVariance, actorVariance. These values come from tables computed earlier; kinds without
  // a case of their own use their own diagonal on both sides.
  switch (kind) {
    case TableKind::ActorPartner: return {part.partnerVariance, part.actorVariance};
    case TableKind::DyadicReciprocity:
      return {part.relationshipVariance, part.relationshipVariance};
    case TableKind::SelfActor: return {part.actorVariance, part.selfVariance};
    case TableKind::SelfPartner: return {part.partnerVariance, part.selfVariance};
    case TableKind::PersonalityActor: return {part.actorVariance, personalityVariance};
    case TableKind::PersonalityPartner: return {part.partnerVariance, personalityVariance};
    case TableKind::PersonalitySelf: return {part.selfVariance, personalityVariance};
    default: return {diagonal, diagonal};
  }
}

// The names and the covariances of a table.
MatrixTableResult matrixRecord(const MatrixTable& table, MatrixLevel level) {
  MatrixTableResult result;
  result.kind = table.kind;
  result.level = level;
  result.rowSet = table.rowSet;
  result.columnSet = table.columnSet;
  for (int i = 1; i <= table.rows; ++i) result.rowNames.push_back(recordName(table.rowLabels(i)));
  for (int j = 1; j <= table.columns; ++j)
    result.columnNames.push_back(recordName(table.columnLabels(j)));
  // Stored row by row: with 3 columns, cell (2, 1) lands at index 3. recordCorrelations() appends
  // in the same order, so the two lists match.
  for (int i = 1; i <= table.rows; ++i)
    for (int j = 1; j <= table.columns; ++j) result.covariance.push_back(table.matrix(i, j));
  return result;
}

// Spells out the factor kRelativeVarianceFloor, so the two must change together.
constexpr const char* kFloorText = "1.0e-5 of the largest variance of the variables' table";

std::string undefinedCorrelationReason(const TableCorrelation& r, const std::string& row,
                                       const std::string& column) {
  if (r.rowVarianceTooSmall && r.columnVarianceTooSmall)
    return "variances of row " + row + " and column " + column + " at or below " + kFloorText;
  if (r.rowVarianceTooSmall) return "variance of row " + row + " at or below " + kFloorText;
  return "variance of column " + column + " at or below " + kFloorText;
}

// The largest magnitude among the row and column variances of a table: the scale its variances
// are judged against.
double varianceScale(const MatrixTable& table) {
  double largest = 0.0;
  // Estimated variances can be negative; by magnitude, 0.2, -3 and 1 give a scale of 3.
  for (int i = 1; i <= table.rows; ++i)
    largest = std::max(largest, std::fabs(double(table.rowVariances(i))));
  for (int j = 1; j <= table.columns; ++j)
    largest = std::max(largest, std::fabs(double(table.columnVariances(j))));
  return largest;
}

// The correlations of the table into the record. A variance at or below 1e-5 of scale counts as
// absent; the construct-level tables take the scale of their variable-level table, whose
// variances their own are sums and differences of.
void recordCorrelations(const MatrixTable& table, MatrixTableResult& result, double scale) {
  // A construct's variance can be a small remainder of large values. With a scale of 50 from the
  // variables and 2 from the table itself, the floor is 50 x 1e-5 = 0.0005, not 0.00002.
  const double floor = kRelativeVarianceFloor * std::max(scale, varianceScale(table));
  for (int i = 1; i <= table.rows; ++i) {
    for (int j = 1; j <= table.columns; ++j) {
      const TableCorrelation r = tableCorrelation(table.matrix(i, j), table.rowVariances(i),
                                                  table.columnVariances(j), floor);
      GuardedValue& value = result.correlation.emplace_back();
      value.raw = r.raw;
      value.clamped = r.clamped();
      if (r.undefined())
        value.undefinedReason =
            undefinedCorrelationReason(r, result.rowNames[static_cast<std::size_t>(i - 1)],
                                       result.columnNames[static_cast<std::size_t>(j - 1)]);
    }
  }
}

// The record with the scale of the table's variances given.
MatrixTableResult recordAtScale(const ProblemOptions& options, const MatrixTable& table,
                                MatrixLevel level, double scale) {
  MatrixTableResult result = matrixRecord(table, level);
  // In this mode showMatrix() writes the covariances alone, so the rest is not computed.
  if (options.writesConstructResults()) return result;
  const int size = table.columns * table.rows;
  // A 1 x 1 actor-partner table gets a correlation; a 1 x 1 table of personality or self variances
  // ends here without tests, while other single variances go on to theirs.
  if (size > 1 || (size == 1 && singleValueCorrelates(table.kind))) {
    recordCorrelations(table, result, scale);
  } else if (size == 1 && (table.kind == TableKind::PersonalityPersonality ||
                           table.kind == TableKind::SelfSelf)) {
    return result;
  }
  // Zero degrees of freedom mean no tests, as in the construct-level tables made below.
  if (table.df != 0) {
    result.degreesOfFreedom = table.df;
    result.tests = table.tests;
  }
  return result;
}

// A table's values of one kind as a matrix the listing prints.
template <typename Cell, typename Value>
VariableMatrix matrixOf(const MatrixTableResult& table, const std::vector<Cell>& cells,
                        Value value) {
  // Cells outside the table stay zero. The list needs one entry per cell, so showMatrix() first
  // checks that correlations or tests are present.
  VariableMatrix matrix{};
  for (int i = 1; i <= table.rows(); ++i)
    for (int j = 1; j <= table.columns(); ++j) matrix(i, j) = value(cells[table.cell(i, j)]);
  return matrix;
}

const Labels& labelsOf(const ReportContext& context, NameSet set) {
  switch (set) {
    case NameSet::Personality: return context.tables.personalityNames;
    case NameSet::Constructs: return context.tables.constructNames;
    default: return context.tables.dyadicNames;
  }
}

}  // namespace

MatrixTableResult matrixTableRecord(const ProblemOptions& options, const MatrixTable& table,
                                    MatrixLevel level) {
  return recordAtScale(options, table, level, varianceScale(table));
}

void showMatrix(const ReportContext& context, const MatrixTableResult& table) {
  const ProblemOptions& options = context.options;
  const VariableMatrix covariance = matrixOf(table, table.covariance, [](float x) { return x; });
  if (options.writesConstructResults()) {
    // The file numbers the parts 0 for stable and 1 for unstable; variable-level records also
    // count as 0.
    const int part = table.level == MatrixLevel::UnstableConstructs ? 1 : 0;
    writeConstructMatrix(context.constructResults, context.constructNumbering,
                         {covariance, table.rows(), table.columns(), table.kind, part});
    return;
  }
  Printer& out = context.listing;
  const MatrixLabels labels{labelsOf(context, table.columnSet), labelsOf(context, table.rowSet),
                            table.columns(), table.rows()};
  if (options.technical) {
    out.print(kCovarianceHeading);
    printLabelledMatrix(out, covariance, labels);
  }
  if (!table.correlation.empty()) {
    out.print(kCorrelationHeading);
    printLabelledMatrix(
        out, matrixOf(table, table.correlation, [](const GuardedValue& r) { return r.shown(); }),
        labels);
  }
  if (table.degreesOfFreedom != 0) {
    out.print(kTestHeading, {table.degreesOfFreedom});
    printLabelledMatrix(out, matrixOf(table, table.tests, [](const TestResult& t) { return t.t; }),
                        labels);
  }
}

void printMatrixTables(const ReportContext& context, const std::vector<MatrixTableResult>& tables,
                       int kind) {
  const ProblemOptions& options = context.options;
  const bool listing = options.listsTables();
  const bool personalityByEffect =
      kind == TableKind::PersonalityActor || kind == TableKind::PersonalityPartner;
  for (const MatrixTableResult& table : tables) {
    if (table.kind != kind) continue;
    // One construct gives some kinds a lone variance and no stable heading. The heading appears
    // for personality-by-effect tables, and in multivariate runs for several constructs, for
    // actor-partner tables and for kinds numbered from DyadicReciprocity up. That last test too
    // depends on the order of the constants.
    if (listing && table.level == MatrixLevel::StableConstructs &&
        (personalityByEffect || (options.multivariate() &&
                                 (options.constructCount > 1 || kind == TableKind::ActorPartner ||
                                  kind >= TableKind::DyadicReciprocity))))
      context.listing.print(kStableHeading);
    if (listing && table.level == MatrixLevel::UnstableConstructs)
      context.listing.print(kUnstableHeading);
    showMatrix(context, table);
  }
}

// Splits the cells between two sums: those whose variables share correlated error go to U, the
// rest to S. Dividing the terms by a count makes each sum a mean, which holds as long as the
// counts in SetupTables match the cells added. U less S is then the unstable part.
ConstructMatrices aggregateToConstructs(const SetupTables& tables, int constructCount,
                                        const MatrixTable& table) {
  ConstructMatrices result;
  VariableMatrix& S = result.stable;
  VariableMatrix& U = result.unstable;
  const VariableMatrix& matrix = table.matrix;
  const int columns = table.columns;
  const int rows = table.rows;
  const int kind = table.kind;
  // Each term is divided in double before it is added to the stored sum.
  for (int i = 1; i <= columns; ++i) {
    for (int j = 1; j <= rows; ++j) {
      // Here the rows are personality variables and stay as they are; the columns are averaged
      // over a construct's indicators. With two indicators, 0.4 and 0.6 give 0.2 + 0.3 = 0.5.
      if (personalityRows(kind)) {
        const int c = tables.constructOf(i);
        S(j, c) += double(matrix(j, i)) / tables.indicatorCount(c);
        continue;
      }
      const int a = tables.constructOf(i);
      const int b = tables.constructOf(j);
      // Error is shared by a variable with itself and by indicators of the same number in two
      // constructs that have error pairs. A construct with a single indicator offers no second one
      // to tell error apart, so its values count as stable.
      const bool correlatedError =
          tables.indicatorCount(a) > 1 &&
          (i == j ||
           (tables.indicatorNumber(i) == tables.indicatorNumber(j) && tables.errorPairs(a, b) > 0));
      if (correlatedError) {
        U(a, b) += double(matrix(i, j)) / tables.errorPairs(a, b);
      } else {
        S(a, b) += double(matrix(i, j)) / tables.indicatorPairs(a, b);
      }
    }
  }
  if (personalityRows(kind)) return result;
  for (int a = 1; a <= constructCount; ++a) {
    for (int b = 1; b <= constructCount; ++b) {
      // Take two indicators with 5 and 7 on the diagonal, 4 in both other cells, and counts of 2:
      // U is 6, S is 4, and the unstable part is 2.
      U(a, b) = static_cast<float>(double(U(a, b)) - S(a, b));
      // Without error pairs the subtraction would leave minus S.
      if (tables.errorPairs(a, b) == 0) U(a, b) = 0.0f;
    }
  }
  return result;
}

// Returns the records in the order in which they are shown: variables, stable constructs, unstable
// constructs. The diagonals stored in constructs are a second result, kept even when the options
// call for no construct-level record.
std::vector<MatrixTableResult> computeMatrixTables(const ProblemOptions& options,
                                                   const SetupTables& tables,
                                                   ConstructComponents& constructs,
                                                   const MatrixTable& table) {
  std::vector<MatrixTableResult> written;
  const int kind = table.kind;
  const bool multivariate = options.multivariate();
  const bool listing = options.listsTables();
  const bool personalityByEffect =
      kind == TableKind::PersonalityActor || kind == TableKind::PersonalityPartner;

  // All levels share this scale, because construct values are means and differences of the
  // variable-level ones.
  const double scale = varianceScale(table);
  if (listing && (multivariate || personalityByEffect))
    written.push_back(recordAtScale(options, table, MatrixLevel::Variables, scale));
  // Saved before the early returns below; the personality-by-effect and personality-self tables
  // read it.
  if (kind == TableKind::PersonalityPersonality) {
    for (int i = 1; i <= table.rows; ++i) constructs.personalityVariance(i) = table.matrix(i, i);
  }
  const int constructCount = options.constructCount;
  if (constructCount == 0) return written;
  if (kind == TableKind::PersonalityPersonality) {
    // Personality variables are not grouped into constructs, so this kind ends here. Without a
    // listing the branch above added nothing, and the record is made now.
    if (!listing) written.push_back(recordAtScale(options, table, MatrixLevel::Variables, scale));
    return written;
  }

  const ConstructMatrices aggregated = aggregateToConstructs(tables, constructCount, table);
  VariableVector stableDiagonal{};
  VariableVector unstableDiagonal{};
  // A null pointer means that this kind's diagonal is not kept for later tables; the local copies
  // are filled regardless, as constructVariances() may fall back on them.
  VariableVector* stableValues = diagonalOfKind(constructs.stable, kind);
  VariableVector* unstableValues = diagonalOfKind(constructs.unstable, kind);
  for (int c = 1; c <= constructCount; ++c) {
    if (stableValues != nullptr) (*stableValues)(c) = aggregated.stable(c, c);
    if (unstableValues != nullptr) (*unstableValues)(c) = aggregated.unstable(c, c);
    stableDiagonal(c) = aggregated.stable(c, c);
    unstableDiagonal(c) = aggregated.unstable(c, c);
  }

  // Without multivariate output only the personality-by-effect tables go on to
  // the construct level.
  if (!multivariate && !personalityByEffect) return written;

  const bool rowsArePersons = personalityRows(kind);
  const VariancePair stableVariances =
      constructVariances(kind, constructs.stable, stableDiagonal, constructs.personalityVariance);
  // Personality rows keep their labels and name set; other rows become constructs. The zero df
  // keeps t-tests out of the record.
  written.push_back(recordAtScale(
      options,
      MatrixTable{.matrix = aggregated.stable,
                  .columnVariances = stableVariances.columns,
                  .rowVariances = stableVariances.rows,
                  .columnLabels = tables.constructNames,
                  .rowLabels = rowsArePersons ? table.rowLabels : tables.constructNames,
                  .columnSet = NameSet::Constructs,
                  .rowSet = rowsArePersons ? table.rowSet : NameSet::Constructs,
                  .columns = constructCount,
                  .rows = rowsArePersons ? table.rows : constructCount,
                  .df = 0,
                  .kind = kind},
      MatrixLevel::StableConstructs, scale));

  // No unstable record follows when the kind has no such part, when no indicators share error, or
  // when a lone variance is left.
  if (!hasUnstablePart(kind) || tables.hasCorrelatedErrors == 0.0f ||
      singleConstructVariance(kind, constructCount)) {
    return written;
  }
  const VariancePair unstableVariances = constructVariances(
      kind, constructs.unstable, unstableDiagonal, constructs.personalityVariance);
  written.push_back(recordAtScale(options,
                                  MatrixTable{.matrix = aggregated.unstable,
                                              .columnVariances = unstableVariances.columns,
                                              .rowVariances = unstableVariances.rows,
                                              .columnLabels = tables.constructNames,
                                              .rowLabels = tables.constructNames,
                                              .columnSet = NameSet::Constructs,
                                              .rowSet = NameSet::Constructs,
                                              .columns = constructCount,
                                              .rows = constructCount,
                                              .df = 0,
                                              .kind = kind},
                                  MatrixLevel::UnstableConstructs, scale));
  return written;
}

}  // namespace kolvan
