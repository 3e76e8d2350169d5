#pragma once
// How close two names are, for the suggestions of messages: a column that
// does not exist, an identifier that looks like a typing slip.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kolvan::table {

// The fewest insertions, deletions and substitutions of bytes that turn one
// text into the other, upper and lower case (ASCII) counting as equal.
std::size_t editDistance(std::string_view a, std::string_view b);

// The candidates in order of their distance to the name, nearest first;
// equal distances keep their order.
std::vector<std::string> closestFirst(std::string_view name, std::vector<std::string> candidates);

}  // namespace kolvan::table
