/*
 * Measures how far apart two names are with a single rolling row of distances, and ranks
 * candidates by calling that measure once for each of them.
 */
#include "input/table/CloseNames.h"

#include <algorithm>
#include <utility>

namespace kolvan::table {

namespace {

char lowerCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::size_t editDistance(std::string_view a, std::string_view b) {
  // One row of the table of distances at a time.
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    // Before it is written, row[j] still holds the distance for one byte less of a, while row[j -
    // 1] is already new; diagonal saves the old row[j - 1]. 'Age' against 'aged': three free
    // substitutions, then one insertion, gives 1.
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      const std::size_t substitution = diagonal + (lowerCase(a[i - 1]) == lowerCase(b[j - 1]) ? 0 : 1);
      row[j] = std::min({above + 1, row[j - 1] + 1, substitution});
      diagonal = above;
    }
  }
  return row[b.size()];
}

std::vector<std::string> closestFirst(std::string_view name, std::vector<std::string> candidates) {
  std::vector<std::pair<std::size_t, std::size_t>> order;  // distance, place
  for (std::size_t i = 0; i < candidates.size(); ++i)
    order.emplace_back(editDistance(name, candidates[i]), i);
  // Sorts places, not strings, so the candidates can be moved out afterwards.
  std::stable_sort(order.begin(), order.end());
  std::vector<std::string> sorted;
  for (const auto& [distance, place] : order) sorted.push_back(std::move(candidates[place]));
  return sorted;
}

}  // namespace kolvan::table
