#pragma once
// A shown value in a table cell: the number with the listing's decimals, its mark,
// its test, and the footnote marks for undefined and clamped values; and the
// footnotes a table needs for what its cells used.
#include <string>
#include <vector>

#include "report/page/PageModel.h"

namespace kolvan::page {

inline constexpr const char* kUndefinedSign = "\xE2\x80\x93";  // en dash
inline constexpr const char* kUndefinedNote = "\xE2\x80\xA0";  // dagger
inline constexpr const char* kClampedNote = "\xE2\x80\xA1";    // double dagger

// What the cells of one table used, so that its footnotes explain exactly that.
struct FootnoteUse {
  bool undefined = false;
  bool clamped = false;
  std::vector<std::string> marks;  // each sign on its own, in the order first met

  void noteMark(const std::string& mark);
  bool empty() const { return !undefined && !clamped && marks.empty(); }
};

// The number as text: "0.429", or the dash when it is undefined or not finite.
std::string shownNumber(const ShownValue& value);

// "t = 7.08 (df = 2), p = 0.010" and its two parts.
std::string testText(const TestOutcome& test);
std::string tStatisticText(const TestOutcome& test);
std::string pValueText(const TestOutcome& test);

// The inner HTML of a cell; `withTest` adds the test as a second, smaller line.
std::string valueCellContent(const ShownValue& value, bool withTest, FootnoteUse& footnotes);

// The footnotes paragraph, or nothing when the table used none.
std::string footnotesParagraph(const FootnoteUse& footnotes);

}  // namespace kolvan::page
