#pragma once
// Significance marks of the variance partitioning tables: '*' when the test of
// the quantity succeeded, a blank otherwise. Position i marks the actor
// (partner) variance of variable i, 20 + i the actor-partner (relationship)
// covariance, 40 + i the self-actor (self-partner) covariance.
#include <array>
#include <cstddef>

namespace kolvan {

struct SignificanceMarks {
  static constexpr int kCount = 60;
  std::array<char, kCount> actorSide = blanks();
  std::array<char, kCount> partnerSide = blanks();

  // 1-based
  char& actor(int i) { return actorSide[static_cast<std::size_t>(i - 1)]; }
  char actor(int i) const { return actorSide[static_cast<std::size_t>(i - 1)]; }
  char& partner(int i) { return partnerSide[static_cast<std::size_t>(i - 1)]; }
  char partner(int i) const { return partnerSide[static_cast<std::size_t>(i - 1)]; }

  void clear() {
    actorSide.fill(' ');
    partnerSide.fill(' ');
  }

 private:
  static constexpr std::array<char, kCount> blanks() {
    std::array<char, kCount> marks{};
    marks.fill(' ');
    return marks;
  }
};

}  // namespace kolvan
