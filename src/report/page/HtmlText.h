#pragma once
// Text and numbers as they go into the page: escaped for HTML and SVG, and
// rounded the way the listing rounds them.
#include <string>
#include <string_view>

namespace kolvan::page {

// Escapes the five characters HTML gives a meaning, and replaces what may not stand
// in an HTML document (bytes that are not UTF-8, control characters, noncharacters)
// by U+FFFD. Safe in text and in quoted attribute values.
std::string escapeHtml(std::string_view text);

// `value` with `decimals` decimals (0..12), rounded as the listing's F editing rounds
// (roundedDecimal: the exact binary value, ties away from zero); a negative value that
// rounds to zero has no minus sign. A value that is not finite gives "–".
std::string formatFixed(double value, int decimals);

// A p value with three decimals, or "< 0.001".
std::string formatPValue(double pValue);

// A coordinate or length of an SVG drawing: at most two decimals, no trailing zeros.
std::string formatCoordinate(double value);

// An estimate of the width of `text` in a sans-serif font of `fontSize` units,
// erring wide, so that a chart leaves room for its labels.
double estimatedTextWidth(std::string_view text, double fontSize);

}  // namespace kolvan::page
