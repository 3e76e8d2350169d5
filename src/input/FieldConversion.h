#pragma once
// Conversion of one input field to a value under the reading rules:
// blanks ignored (BN) or taken as zeros after the first non-blank (BZ),
// a field of blanks is zero, an implied decimal point, the scale factor.
#include <optional>
#include <string>
#include <string_view>

namespace kolvan {

// A field of a record: the characters that stand on the line, then the
// blanks that stand for the part of the field beyond the end of the line.
struct Field {
  std::string_view text;
  long padding = 0;
};

struct FieldResult {
  bool ok = true;
  std::string problem;  // why the field is not a number
};

FieldResult convertReal(Field field, int digits, int scale, bool blankZero, float& value);

// What convertReal reads from a field holding just this text through Fw.0,
// for a text of few digits: an optional sign, digits with at most one point,
// at most eight significant digits of value at most 2^24 and at most ten after
// the point. Nothing for any other text (convertReal then reads it).
std::optional<float> shortDecimalValue(std::string_view text);
FieldResult convertInteger(Field field, bool blankZero, int& value);

}  // namespace kolvan
