#pragma once
// Small pieces of plain text every output shares: a text without the blanks
// around it, and the shortest text of a number that reads back as the same number.
#include <string>
#include <string_view>

namespace kolvan {

// `text` without the blanks (the characters of `blanks`: spaces and tabs unless
// told) at its start and its end.
std::string_view trimBlanks(std::string_view text, std::string_view blanks = " \t");

// A number in the fewest digits that give it back exactly, as a double (or a float):
// "7", "2.5", "-0.25", "1e+100". Not finite: "inf", "-inf" or "nan".
std::string shortestText(double value);
std::string shortestText(float value);

}  // namespace kolvan
