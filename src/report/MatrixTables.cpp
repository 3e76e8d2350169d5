#include "report/MatrixTables.h"

#include "estimation/Significance.h"
#include "report/ConstructComponents.h"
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
    case TableKind::RelationshipInter:
    case TableKind::PersonalityActor:
    case TableKind::PersonalityPartner:
    case TableKind::SelfActor:
    case TableKind::SelfPartner:
    case TableKind::PersonalitySelf:
    case TableKind::SelfSelfNetOfEffects: return true;
    default: return false;
  }
}

bool hasUnstablePart(int kind) {
  return (kind >= TableKind::ActorActor && kind <= TableKind::RelationshipInter) ||
         (kind >= TableKind::SelfSelf && kind <= TableKind::SelfPartner) ||
         kind == TableKind::SelfSelfNetOfEffects;
}

// Kinds 1, 2 and 4 of a single construct are its variances alone.
bool singleConstructVariance(int kind, int constructCount) {
  return constructCount == 1 &&
         (kind == TableKind::ActorActor || kind == TableKind::PartnerPartner ||
          kind == TableKind::RelationshipIntra);
}

struct VariancePair {
  const Vector20& columns;
  const Vector20& rows;
};

// The variances of a construct-level table of the given kind, from the stable
// or unstable values (`part`) and the diagonal of its own matrix.
VariancePair constructVariances(int kind, const VarianceSummary& part, const Vector20& diagonal,
                                const Vector20& personalityVariance) {
  switch (kind) {
    case TableKind::ActorPartner: return {part.partnerVariance, part.actorVariance};
    case TableKind::RelationshipInter:
      return {part.relationshipVariance, part.relationshipVariance};
    case TableKind::SelfActor: return {part.actorVariance, part.selfVariance};
    case TableKind::SelfPartner: return {part.partnerVariance, part.selfVariance};
    case TableKind::PersonalityActor: return {part.actorVariance, personalityVariance};
    case TableKind::PersonalityPartner: return {part.partnerVariance, personalityVariance};
    case TableKind::PersonalitySelf: return {part.selfVariance, personalityVariance};
    default: return {diagonal, diagonal};
  }
}

}  // namespace

void PROCO(const ReportContext& context, Matrix20& correlation, const MatrixTable& table,
           int part) {
  const RunOptions& options = context.options;
  if (options.outputOption == 4) {
    writeConstructMatrix(context.constructResults, context.constructFile, table.matrix, table.rows,
                         table.columns, table.kind, part);
    return;
  }
  Printer& out = context.listing;
  if (options.technical != 0 && options.technical != 8) {
    out.print(kCovarianceHeading);
    TEDIO(out, table.matrix, table.columnLabels, table.rowLabels, table.columns, table.rows);
  }
  const int size = table.columns * table.rows;
  if (size > 1 || (size == 1 && singleValueCorrelates(table.kind))) {
    out.print(kCorrelationHeading);
    CORR(table.matrix, table.rowVariances, table.columnVariances, correlation, table.rows,
         table.columns);
    TEDIO(out, correlation, table.columnLabels, table.rowLabels, table.columns, table.rows);
  } else if (size == 1 && (table.kind == TableKind::PersonalityPersonality ||
                           table.kind == TableKind::SelfSelf)) {
    return;
  }
  if (table.df != 0) {
    out.print(kTestHeading, {table.df});
    TEDIO(out, table.tests, table.columnLabels, table.rowLabels, table.columns, table.rows);
  }
}

void REPEL(const SetupTables& tables, int constructCount, const Matrix20& matrix, Matrix20& S,
           Matrix20& U, int columns, int rows, int kind) {
  S.fill(0.0f);
  U.fill(0.0f);
  // Each term is divided in double before it is added to the stored sum.
  for (int i = 1; i <= columns; ++i) {
    for (int j = 1; j <= rows; ++j) {
      if (personalityRows(kind)) {
        const int c = tables.constructOf(i);
        S(j, c) += double(matrix(j, i)) / tables.indicatorCount(c);
        continue;
      }
      const int a = tables.constructOf(i);
      const int b = tables.constructOf(j);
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
  if (personalityRows(kind)) return;
  for (int a = 1; a <= constructCount; ++a) {
    for (int b = 1; b <= constructCount; ++b) {
      U(a, b) = static_cast<float>(double(U(a, b)) - S(a, b));
      if (tables.errorPairs(a, b) == 0) U(a, b) = 0.0f;
    }
  }
}

void DROCO(const ReportContext& context, ReportState& state, const MatrixTable& table) {
  const RunOptions& options = context.options;
  const SetupTables& tables = context.tables;
  const int kind = table.kind;
  const bool multivariate = options.technical < 8;
  const bool listing = options.outputOption != 4;
  const bool personalityByEffect =
      kind == TableKind::PersonalityActor || kind == TableKind::PersonalityPartner;
  ConstructComponents& constructs = state.constructs;

  if (listing && (multivariate || personalityByEffect)) {
    PROCO(context, state.correlation, table, 0);
  }
  if (kind == TableKind::PersonalityPersonality) {
    for (int i = 1; i <= table.rows; ++i) constructs.personalityVariance(i) = table.matrix(i, i);
  }
  const int constructCount = options.constructCount;
  if (constructCount == 0) return;
  if (kind == TableKind::PersonalityPersonality) {
    if (!listing) PROCO(context, state.correlation, table, 0);
    return;
  }

  REPEL(tables, constructCount, table.matrix, state.stable, state.unstable, table.columns,
        table.rows, kind);
  Vector20* stableValues = diagonalOfKind(constructs.stable, kind);
  Vector20* unstableValues = diagonalOfKind(constructs.unstable, kind);
  for (int c = 1; c <= constructCount; ++c) {
    if (stableValues != nullptr) (*stableValues)(c) = state.stable(c, c);
    if (unstableValues != nullptr) (*unstableValues)(c) = state.unstable(c, c);
    state.stableDiagonal(c) = state.stable(c, c);
    state.unstableDiagonal(c) = state.unstable(c, c);
  }

  if (!multivariate) {
    const bool wanted = personalityByEffect ||
                        (kind == TableKind::RelationshipInter && options.selfMeasures != 0 &&
                         options.selfMeasures != 1) ||
                        (kind == TableKind::SelfPartner && options.selfMeasures != 1);
    if (!wanted) return;
  }

  if (listing && (personalityByEffect ||
                  (multivariate && (constructCount > 1 || kind == TableKind::ActorPartner ||
                                    kind >= TableKind::RelationshipInter)))) {
    context.listing.print(kStableHeading);
  }
  const bool rowsArePersons = personalityRows(kind);
  const VariancePair stableVariances = constructVariances(
      kind, constructs.stable, state.stableDiagonal, constructs.personalityVariance);
  PROCO(context, state.correlation,
        MatrixTable{.matrix = state.stable,
                    .columnVariances = stableVariances.columns,
                    .rowVariances = stableVariances.rows,
                    .tests = state.stable,
                    .columnLabels = tables.constructNames,
                    .rowLabels = rowsArePersons ? table.rowLabels : tables.constructNames,
                    .columns = constructCount,
                    .rows = rowsArePersons ? table.rows : constructCount,
                    .df = 0,
                    .kind = kind},
        0);

  if (!hasUnstablePart(kind) || tables.hasCorrelatedErrors == 0.0f ||
      singleConstructVariance(kind, constructCount)) {
    return;
  }
  if (listing) context.listing.print(kUnstableHeading);
  const VariancePair unstableVariances = constructVariances(
      kind, constructs.unstable, state.unstableDiagonal, constructs.personalityVariance);
  PROCO(context, state.correlation,
        MatrixTable{.matrix = state.unstable,
                    .columnVariances = unstableVariances.columns,
                    .rowVariances = unstableVariances.rows,
                    .tests = state.unstable,
                    .columnLabels = tables.constructNames,
                    .rowLabels = tables.constructNames,
                    .columns = constructCount,
                    .rows = constructCount,
                    .df = 0,
                    .kind = kind},
        1);
}

}  // namespace kolvan
