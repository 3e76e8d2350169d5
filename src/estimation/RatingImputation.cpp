#include "estimation/RatingImputation.h"

#include <cassert>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <utility>

namespace kolvan {
namespace {

// Row, column and grand means of a subset of the cells of an n x n table kept
// row by row in one vector.
struct MarginalMeans {
  std::vector<double> rows;
  std::vector<double> columns;
  double grand = 0.0;
};

struct PersonEffects {
  std::vector<double> actor;
  std::vector<double> partner;
};

std::size_t cellIndex(int actor, int partner, int n) {
  return static_cast<std::size_t>(actor) * static_cast<std::size_t>(n) +
         static_cast<std::size_t>(partner);
}

// Means over the cells (i, j), 0-based, for which includes(i, j) holds; every
// row and column must hold at least one such cell.
template <typename CellFilter>
MarginalMeans meansOver(const std::vector<double>& cells, int n, CellFilter includes) {
  const auto persons = static_cast<std::size_t>(n);
  std::vector<double> rowSums(persons, 0.0);
  std::vector<double> columnSums(persons, 0.0);
  std::vector<int> rowCounts(persons, 0);
  std::vector<int> columnCounts(persons, 0);
  double total = 0.0;
  int count = 0;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      if (!includes(i, j)) continue;
      const double x = cells[cellIndex(i, j, n)];
      rowSums[static_cast<std::size_t>(i)] += x;
      columnSums[static_cast<std::size_t>(j)] += x;
      ++rowCounts[static_cast<std::size_t>(i)];
      ++columnCounts[static_cast<std::size_t>(j)];
      total += x;
      ++count;
    }
  MarginalMeans means;
  means.rows.resize(persons);
  means.columns.resize(persons);
  for (std::size_t p = 0; p < persons; ++p) {
    means.rows[p] = rowSums[p] / rowCounts[p];
    means.columns[p] = columnSums[p] / columnCounts[p];
  }
  means.grand = total / count;
  return means;
}

// a(i) = K1 M(i.) + K2 M(.i) - K3 M(..), b(j) = K1 M(.j) + K2 M(j.) - K3 M(..).
PersonEffects effectsFromMeans(const MarginalMeans& means, int n) {
  const double size = n;
  const double scale = size * (size - 2.0);
  const double rowWeight = (size - 1.0) * (size - 1.0) / scale;
  const double otherWeight = (size - 1.0) / scale;
  const double grandWeight = (size - 1.0) / (size - 2.0);
  PersonEffects effects;
  for (std::size_t p = 0; p < means.rows.size(); ++p) {
    effects.actor.push_back(rowWeight * means.rows[p] + otherWeight * means.columns[p] -
                            grandWeight * means.grand);
    effects.partner.push_back(rowWeight * means.columns[p] + otherWeight * means.rows[p] -
                              grandWeight * means.grand);
  }
  return effects;
}

// The largest absolute change of an actor or partner effect; NaN when any change
// is NaN, so that an overflowing table never counts as settled.
double largestChange(const PersonEffects& before, const PersonEffects& after) {
  double largest = 0.0;
  for (std::size_t p = 0; p < before.actor.size(); ++p)
    for (const double change : {std::fabs(after.actor[p] - before.actor[p]),
                                std::fabs(after.partner[p] - before.partner[p])}) {
      if (std::isnan(change)) return change;
      if (change > largest) largest = change;
    }
  return largest;
}

// Sets every cell listed in holes to (row mean + column mean) / 2.
void fillHoles(std::vector<double>& cells, const std::vector<std::size_t>& holes,
               const MarginalMeans& means, int n) {
  const auto persons = static_cast<std::size_t>(n);
  for (const std::size_t hole : holes)
    cells[hole] = (means.rows[hole / persons] + means.columns[hole % persons]) / 2.0;
}

}  // namespace

ImputedVariable imputeAndEstimate(const RatingTable& observed) {
  const int n = observed.size();
  assert(n >= 3);
  const auto persons = static_cast<std::size_t>(n);

  // Working table, row by row; holes are the missing and the diagonal cells.
  std::vector<double> cells(persons * persons, 0.0);
  std::vector<unsigned char> isObserved(persons * persons, 0);
  std::vector<std::size_t> holes;
  ImputedVariable result;
  result.origins = SquareTable<CellOrigin>(n, CellOrigin::diagonal);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const std::size_t index = cellIndex(i, j, n);
      const std::optional<double>& rating = observed(i + 1, j + 1);
      if (i != j && rating.has_value()) {
        cells[index] = *rating;
        isObserved[index] = 1;
        result.origins(i + 1, j + 1) = CellOrigin::observed;
      } else {
        holes.push_back(index);
        if (i != j) {
          result.origins(i + 1, j + 1) = CellOrigin::imputed;
          ++result.imputedCells;
        }
      }
    }

  auto observedOnly = [&isObserved, n](int i, int j) {
    return isObserved[cellIndex(i, j, n)] != 0;
  };
  auto everyCell = [](int, int) { return true; };
  auto offDiagonal = [](int i, int j) { return i != j; };

  const MarginalMeans observedMeans = meansOver(cells, n, observedOnly);
  PersonEffects previous = effectsFromMeans(observedMeans, n);
  bool settled = false;
  for (int pass = 1; pass <= kImputationPassLimit && !settled; ++pass) {
    // All holes are filled from the means taken before the pass.
    fillHoles(cells, holes, pass == 1 ? observedMeans : meansOver(cells, n, everyCell), n);
    PersonEffects current = effectsFromMeans(meansOver(cells, n, everyCell), n);
    settled = largestChange(previous, current) <= kImputationTolerance;
    previous = std::move(current);
    result.passes = pass;
  }
  if (!settled) {
    fillHoles(cells, holes, observedMeans, n);
    result.usedFallback = true;
  }
  for (int p = 0; p < n; ++p) cells[cellIndex(p, p, n)] = 0.0;

  const MarginalMeans means = meansOver(cells, n, offDiagonal);
  PersonEffects effects = effectsFromMeans(means, n);
  result.relationshipEffects = SquareTable<std::optional<double>>(n);
  result.ratings = SquareTable<double>(n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const std::size_t index = cellIndex(i, j, n);
      result.ratings(i + 1, j + 1) = cells[index];
      if (isObserved[index] == 0) continue;
      const std::size_t actor = static_cast<std::size_t>(i);
      const std::size_t partner = static_cast<std::size_t>(j);
      result.relationshipEffects(i + 1, j + 1) =
          ((cells[index] - effects.actor[actor]) - effects.partner[partner]) - means.grand;
    }
  result.actorMeans = means.rows;
  result.partnerMeans = means.columns;
  result.groupMean = means.grand;
  result.actorEffects = std::move(effects.actor);
  result.partnerEffects = std::move(effects.partner);
  return result;
}

}  // namespace kolvan
