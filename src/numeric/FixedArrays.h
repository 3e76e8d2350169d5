#pragma once
// Fixed-capacity arrays with 1-based accessors, sized by the largest problem
// any route accepts (the routes' own limits are in model/Limits.h). Storage
// keeps the first index varying fastest.
#include <array>
#include <cstddef>
#include <string>

namespace kolvan {

inline constexpr int kMaxPersons = 99;
inline constexpr int kMaxVariables = 20;
inline constexpr int kMaxGroups = 999;
// The values of one actor's record: a score for every partner and variable,
// and the personality values.
inline constexpr int kMaxActorValues = kMaxPersons * kMaxVariables + kMaxVariables;

template <typename T, int N>
struct FixedVector {
  std::array<T, N> values{};
  T& operator()(int i) { return values[static_cast<std::size_t>(i - 1)]; }
  const T& operator()(int i) const { return values[static_cast<std::size_t>(i - 1)]; }
  void fill(const T& v) { values.fill(v); }
};

template <typename T, int Rows, int Columns>
struct FixedMatrix {
  std::array<T, static_cast<std::size_t>(Rows) * Columns> values{};
  T& operator()(int i, int j) { return values[index(i, j)]; }
  const T& operator()(int i, int j) const { return values[index(i, j)]; }
  void fill(const T& v) { values.fill(v); }
  static constexpr std::size_t index(int i, int j) {
    return static_cast<std::size_t>((j - 1) * Rows + (i - 1));
  }
};

template <typename T, int A, int B, int C>
struct FixedCube {
  std::array<T, static_cast<std::size_t>(A) * B * C> values{};
  T& operator()(int i, int j, int k) { return values[index(i, j, k)]; }
  const T& operator()(int i, int j, int k) const { return values[index(i, j, k)]; }
  static constexpr std::size_t index(int i, int j, int k) {
    return static_cast<std::size_t>(((k - 1) * B + (j - 1)) * A + (i - 1));
  }
};

// One value per dyadic variable (also per construct or personality variable,
// which have the same limit).
using VariableVector = FixedVector<float, kMaxVariables>;
using VariableMatrix = FixedMatrix<float, kMaxVariables, kMaxVariables>;
using IntegerVector = FixedVector<int, kMaxVariables>;
using IntegerMatrix = FixedMatrix<int, kMaxVariables, kMaxVariables>;
using PersonMatrix = FixedMatrix<float, kMaxPersons, kMaxVariables>;  // (person, variable)
using ScoreCube =
    FixedCube<float, kMaxPersons, kMaxPersons, kMaxVariables>;  // (actor, partner, variable)

// A 10-character label, blank-filled.
using Label = std::string;
using Labels = FixedVector<Label, kMaxVariables>;

// Mirrors the lower triangle of the first count rows into the upper one:
// element (k, j) receives element (j, k) for j > k.
template <typename Matrix>
void mirrorLowerTriangle(Matrix& matrix, int count) {
  for (int j = 2; j <= count; ++j)
    for (int k = 1; k < j; ++k) matrix(k, j) = matrix(j, k);
}

}  // namespace kolvan
