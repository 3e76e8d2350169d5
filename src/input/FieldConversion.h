#pragma once
// Conversion of one input field to a value under the reading rules:
// blanks ignored (BN) or taken as zeros after the first non-blank (BZ),
// a field of blanks is zero, an implied decimal point, the scale factor.
#include <optional>
#include <string>
#include <string_view>

namespace kolvan {

struct FieldResult {
  bool ok = true;
  std::string problem;  // why the field is not a number
};

FieldResult convertReal(std::string_view field, int digits, int scale, bool blankZero, float& value);
FieldResult convertInteger(std::string_view field, bool blankZero, int& value);

}  // namespace kolvan
