/*
 * Turns estimates and their tests into table cell HTML and collects, cell by cell, which signs
 * those cells showed. valueCellContent writes the number, mark, footnote sign and optional test,
 * and records what it used in the FootnoteUse passed to it. footnotesParagraph then explains just
 * those signs, so it has to be called after the last cell of the table, with the same FootnoteUse.
 */
#include "report/page/ValueCells.h"

#include <algorithm>
#include <cmath>

#include "report/page/HtmlText.h"

namespace kolvan::page {
namespace {

std::string footnoteMark(const char* sign) {
  return std::string("<sup class=\"footnote-mark\">") + sign + "</sup>";
}

std::string markExplanation(const std::string& mark) {
  if (mark == "*") {
    return "significant at the 5 % level (variances one-tailed, covariances and correlations "
           "two-tailed)";
  }
  if (mark == "?") return "the covariance is significant while one of its variances is not";
  return "marked so in the listing";
}

}  // namespace

void FootnoteUse::noteMark(const std::string& mark) {
  // A value may carry two marks ("*?"); each is explained on its own.
  for (const char sign : mark) {
    // For "*?" followed by "*", marks ends as "*" and "?": the repeated sign is found and not
    // added again, and a space adds nothing.
    const std::string single(1, sign);
    if (sign != ' ' && std::find(marks.begin(), marks.end(), single) == marks.end()) {
      marks.push_back(single);
    }
  }
}

std::string shownNumber(const ShownValue& value) {
  if (value.undefined || !std::isfinite(value.estimate)) return kUndefinedSign;
  return formatFixed(value.estimate, value.decimals);
}

std::string testText(const TestOutcome& test) {
  return tStatisticText(test) + ", " + pValueText(test);
}

std::string tStatisticText(const TestOutcome& test) {
  return "t = " + formatFixed(test.tValue, test.tDecimals) +
         " (df = " + std::to_string(test.degreesOfFreedom) + ")";
}

std::string pValueText(const TestOutcome& test) {
  const std::string pValue = formatPValue(test.pValue);
  // A text that begins with its own "<" takes no equals sign: "0.010" gives "p = 0.010", while
  // "<0.001" gives "p <0.001". front() needs formatPValue to return at least one character.
  return "p " + (pValue.front() == '<' ? pValue : "= " + pValue);
}

std::string valueCellContent(const ShownValue& value, bool withTest, FootnoteUse& footnotes) {
  const bool undefined = value.undefined || !std::isfinite(value.estimate);
  const std::string& mark = value.shownMark();
  // Every figure keeps the room of a mark and of a footnote sign after its number, whether
  // it has them or not (the style sheet sets them in that room), so that the numbers of a
  // column, and of every table of correlations, line up alike.
  std::string content = "<span class=\"figure\">";
  content += undefined ? "<span class=\"value undefined\">" : "<span class=\"value\">";
  content += shownNumber(value) + "</span>";
  if (!mark.empty()) content += "<span class=\"mark\">" + escapeHtml(mark) + "</span>";
  // Undefined comes before clamped, so a value that is both gets the dash and the dagger alone,
  // and its clamping adds no footnote.
  if (undefined) {
    content += footnoteMark(kUndefinedNote);
    footnotes.undefined = true;
  } else if (value.clamped) {
    content += footnoteMark(kClampedNote);
    footnotes.clamped = true;
  }
  content += "</span>";
  footnotes.noteMark(mark);
  if (withTest && value.test) {
    content += "<span class=\"test\">" + escapeHtml(tStatisticText(*value.test)) + "</span>";
    content += "<span class=\"test\">" + escapeHtml(pValueText(*value.test)) + "</span>";
  }
  return content;
}

std::string footnotesParagraph(const FootnoteUse& footnotes) {
  if (footnotes.empty()) return {};
  std::string paragraph = "<p class=\"footnotes\">";
  for (const std::string& mark : footnotes.marks) {
    paragraph += "<span>" + escapeHtml(mark) + " " + escapeHtml(markExplanation(mark)) + ".</span>";
  }
  if (footnotes.undefined) {
    paragraph += std::string("<span>") + kUndefinedSign + " " + footnoteMark(kUndefinedNote) +
                 " not defined: a variance it is computed from is zero or negative.</span>";
  }
  if (footnotes.clamped) {
    // The literal is split after \xB1 because a hex escape takes in every hex digit that follows
    // it, so the 1 would otherwise become part of the escape.
    paragraph += std::string("<span>") + footnoteMark(kClampedNote) +
                 " clamped: the estimate lies beyond \xC2\xB1"
                 "1 and is shown at the bound.</span>";
  }
  paragraph += "</p>\n";
  return paragraph;
}

}  // namespace kolvan::page
