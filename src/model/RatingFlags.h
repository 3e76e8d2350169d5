/*
 * Stores the flags in one flat bit vector, which at and set both reach through index, so the
 * layout is defined in a single place.
 */
#pragma once
// One flag for every rating of a group, variable by actor by partner; persons
// and variables from 1.
#include <cstddef>
#include <vector>

namespace kolvan {

class RatingFlags {
 public:
  RatingFlags() = default;
  // All flags start false; the factors are widened before multiplying so the product is not formed
  // in int.
  RatingFlags(int persons, int variables)
      : persons_(persons),
        variables_(variables),
        flags_(static_cast<std::size_t>(persons) * static_cast<std::size_t>(persons) *
                   static_cast<std::size_t>(variables),
               false) {}

  int persons() const { return persons_; }
  int variables() const { return variables_; }
  bool at(int variable, int actor, int partner) const {
    return flags_[index(variable, actor, partner)];
  }
  void set(int variable, int actor, int partner, bool flag) {
    flags_[index(variable, actor, partner)] = flag;
  }

 private:
  std::size_t index(int variable, int actor, int partner) const {
    const auto n = static_cast<std::size_t>(persons_);
    // Partner runs fastest, then actor, then variable. With 4 persons, variable 2, actor 3,
    // partner 1 gives (1 * 4 + 2) * 4 + 0 = 24. Arguments must be in range, as nothing here checks
    // them.
    return (static_cast<std::size_t>(variable - 1) * n + static_cast<std::size_t>(actor - 1)) * n +
           static_cast<std::size_t>(partner - 1);
  }

  int persons_ = 0;
  int variables_ = 0;
  std::vector<bool> flags_;
};

}  // namespace kolvan
