#pragma once
// Actor, partner and relationship effects of one variable of a round robin with
// missing ratings, the missing cells filled by iterative imputation. Double
// precision throughout.
//
// The method, for the n persons of the table:
//  1. The diagonal counts as missing too. Start values: the actor and partner
//     effects from the row, column and grand means over the observed cells.
//  2. A pass: take each row's and each column's mean over the cells that hold a
//     value (in the first pass the observed cells, later all n x n cells); set
//     every missing cell and every diagonal cell to (row mean + column mean) / 2,
//     all cells from the means taken before the pass; then compute the effects
//     from the means over all n x n cells, the filled diagonal included.
//  3. Stop after the first pass in which no actor or partner effect differs from
//     its value after the previous pass (the start values before the first pass)
//     by more than 0.01 in absolute value: a change of exactly 0.01 stops. The
//     rule is absolute, so ratings on a large scale need more passes.
//  4. When pass 100 still moved an effect by more than 0.01, the passes are
//     dropped: every missing and diagonal cell is filled once from the means over
//     the observed cells (the fill of the first pass), and usedFallback is set.
//  5. The diagonal is cleared again; with the row means M(i.), column means
//     M(.j) and grand mean M(..) over the n(n-1) off-diagonal cells (observed and
//     imputed) the effects are
//       a(i) = (n-1)^2/(n(n-2)) M(i.) + (n-1)/(n(n-2)) M(.i) - (n-1)/(n-2) M(..)
//       b(j) = (n-1)^2/(n(n-2)) M(.j) + (n-1)/(n(n-2)) M(j.) - (n-1)/(n-2) M(..)
//     and the relationship effect of an observed cell is x(i,j) - a(i) - b(j) - M(..);
//     a missing cell has none.
// For a table without missing cells the result is that of the complete-group
// formulas, whatever the passes did (the diagonal is cleared before step 5).
#include <optional>
#include <vector>

#include "estimation/SquareTable.h"

namespace kolvan {

// One variable's ratings, actor by row and partner by column; the diagonal is
// never read.
using RatingTable = SquareTable<std::optional<double>>;

enum class CellOrigin : unsigned char { observed, imputed, diagonal };

inline constexpr double kImputationTolerance = 0.01;
inline constexpr int kImputationPassLimit = 100;

struct ImputedVariable {
  SquareTable<double> ratings;  // observed and imputed; 0 on the diagonal
  SquareTable<CellOrigin> origins;
  int imputedCells = 0;  // missing off-diagonal cells
  int passes = 0;        // passes run, 1..100
  bool usedFallback = false;
  // marginal means over the off-diagonal cells, observed and imputed (step 5)
  std::vector<double> actorMeans;                          // M(i.), index i - 1
  std::vector<double> partnerMeans;                        // M(.j), index j - 1
  double groupMean = 0.0;                                  // M(..)
  std::vector<double> actorEffects;                        // a(i), index i - 1
  std::vector<double> partnerEffects;                      // b(j), index j - 1
  SquareTable<std::optional<double>> relationshipEffects;  // observed cells only
};

// Imputes and estimates one variable. Needs at least 3 persons and at least one
// observed rating in every row and every column (off the diagonal); values must
// be finite. The caller (the person pruning) guarantees both.
ImputedVariable imputeAndEstimate(const RatingTable& observed);

}  // namespace kolvan
