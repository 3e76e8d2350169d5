#pragma once
// Output editing rules for the data descriptors of a line layout.
#include <string>
#include <string_view>

namespace kolvan {

// A magnitude (finite, not negative) rounded to `digits` decimals (0 to 60) from its
// exact binary value, exact ties away from zero, as digits with a point before the
// decimals ("0.13" for 0.125 and 2; "3" for 2.5 and 0); empty when it has more than
// 400 characters. The one rounding of the listing and the results page.
std::string roundedDecimal(double magnitude, int digits);

// Iw: right-justified, w asterisks when it does not fit.
void editInteger(std::string& line, long long value, int width);
// Fw.d: the exact binary value rounded to d decimals, ties away from zero,
// no minus sign on a value that rounds to zero, the zero before the point
// only when the field has room, w asterisks when it does not fit.
void editFixed(std::string& line, double value, int width, int digits);
// Aw: right-justified when shorter, the first w characters when longer;
// width 0 (plain A) writes the whole text.
void editText(std::string& line, std::string_view text, int width);

}  // namespace kolvan
