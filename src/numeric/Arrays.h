/*
 * Gives one-, two- and three-dimensional arrays whose elements sit inside the object, so copying
 * an array copies its contents and the capacity is fixed at compile time. Callers count from 1,
 * and the call operators turn those positions into offsets into one flat std::array. No operator
 * compares an index with the capacity, so callers must keep each one between 1 and its dimension.
 */
#pragma once
// Fixed-capacity arrays with 1-based accessors. Storage keeps the first
// index varying fastest, as the analysis describes its arrays.
#include <array>
#include <cstddef>
#include <string>

namespace kolvan {

inline constexpr int kMaxPersons = 45;
inline constexpr int kMaxVariables = 20;
inline constexpr int kMaxGroups = 200;
// Equals 45 * 20 + 20, that is kMaxPersons * kMaxVariables + kMaxVariables. It is a literal, so it
// does not follow a change to either constant.
inline constexpr int kMaxActorValues = 920;

template <typename T, int N>
struct Vec {
  std::array<T, N> a{};
  T& operator()(int i) { return a[static_cast<std::size_t>(i - 1)]; }
  const T& operator()(int i) const { return a[static_cast<std::size_t>(i - 1)]; }
  void fill(const T& v) { a.fill(v); }
};

template <typename T, int R, int C>
struct Mat {
  std::array<T, static_cast<std::size_t>(R) * C> a{};
  // With R = 6, element (2, 3) lies at offset 2 * 6 + 1 = 13.
  T& operator()(int i, int j) { return a[static_cast<std::size_t>((j - 1) * R + (i - 1))]; }
  const T& operator()(int i, int j) const {
    return a[static_cast<std::size_t>((j - 1) * R + (i - 1))];
  }
  void fill(const T& v) { a.fill(v); }
};

template <typename T, int A, int B, int C>
struct Cube {
  std::array<T, static_cast<std::size_t>(A) * B * C> a{};
  T& operator()(int i, int j, int k) {
    return a[static_cast<std::size_t>(((k - 1) * B + (j - 1)) * A + (i - 1))];
  }
  const T& operator()(int i, int j, int k) const {
    return a[static_cast<std::size_t>(((k - 1) * B + (j - 1)) * A + (i - 1))];
  }
};

using Vector20 = Vec<float, 20>;
using Matrix20 = Mat<float, 20, 20>;
using Matrix6 = Mat<float, 6, 6>;
using PersonMatrix = Mat<float, kMaxPersons, kMaxVariables>;  // (person, variable)
using ScoreCube =
    Cube<float, kMaxPersons, kMaxPersons, kMaxVariables>;  // (actor, partner, variable)
using IntVector20 = Vec<int, 20>;
using IntMatrix20 = Mat<int, 20, 20>;

// A 10-character label, blank-filled.
using Label = std::string;
using Labels = Vec<Label, 20>;

}  // namespace kolvan
