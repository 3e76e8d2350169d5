#pragma once
// The results page taken apart by the tests that compare it with the run's JSON
// document: the section of each problem, the cells of a table row, and the titles
// of the bars and points of a chart.
#include <regex>
#include <string>
#include <vector>

namespace kolvan::testing {

// The <section> of each problem, in order.
inline std::vector<std::string> problemSections(const std::string& html) {
  std::vector<std::string> sections;
  const std::string open = "<section class=\"problem\"";
  for (std::size_t at = html.find(open); at != std::string::npos; at = html.find(open, at + 1)) {
    const std::size_t end = html.find("</section>", at);
    sections.push_back(html.substr(at, end - at));
  }
  return sections;
}

// The element from the start of the first match of `start` to the first `end` after it.
inline std::string elementFrom(const std::string& text, const std::string& start,
                               const std::string& end) {
  const std::size_t at = text.find(start);
  if (at == std::string::npos) return {};
  return text.substr(at, text.find(end, at) + end.size() - at);
}

// The captures of `pattern`'s first group, in order.
inline std::vector<std::string> capturesOf(const std::string& text, const std::regex& pattern) {
  std::vector<std::string> captures;
  for (auto match = std::sregex_iterator(text.begin(), text.end(), pattern);
       match != std::sregex_iterator(); ++match) {
    captures.push_back((*match)[1]);
  }
  return captures;
}

// A number cell of a table as the reader sees it.
struct PageCell {
  std::string value;  // "" for an empty cell
  std::string mark;
  std::vector<std::string> tests;  // "t = 7.0769 (df = 2)", "p = 0.010"
  bool footnoteUndefined = false;
  bool footnoteClamped = false;
};

// The number cells of the row headed `name` in `table`; empty when there is no such row.
inline std::vector<PageCell> rowCells(const std::string& table, const std::string& name) {
  const std::string row = elementFrom(table, "<tr><th scope=\"row\">" + name + "</th>", "</tr>");
  static const std::regex kCell(R"re(<td class="number"[^>]*>(.*?)</td>)re");
  static const std::regex kValue(R"re(<span class="value[^"]*">([^<]*)</span>)re");
  static const std::regex kMark(R"re(<span class="mark">([^<]*)</span>)re");
  static const std::regex kTest(R"re(<span class="test">([^<]*)</span>)re");
  std::vector<PageCell> cells;
  for (const std::string& content : capturesOf(row, kCell)) {
    PageCell cell;
    std::smatch match;
    if (std::regex_search(content, match, kValue)) cell.value = match[1];
    if (std::regex_search(content, match, kMark)) cell.mark = match[1];
    cell.tests = capturesOf(content, kTest);
    cell.footnoteUndefined = content.find("\xE2\x80\xA0</sup>") != std::string::npos;
    cell.footnoteClamped = content.find("\xE2\x80\xA1</sup>") != std::string::npos;
    cells.push_back(cell);
  }
  return cells;
}

// The titles of the bars of a bar chart ("LIKE Q: actor 0.429*, partner 0.047, ...").
inline std::vector<std::string> barTitles(const std::string& chart) {
  static const std::regex kBar(R"re(<g class="bar"><title>([^<]*)</title>)re");
  return capturesOf(chart, kBar);
}

// The titles of the group points of a chart ("LIKE Q, group 1 (5 persons): 1.150").
inline std::vector<std::string> pointTitles(const std::string& chart) {
  static const std::regex kPoint(R"re(<circle class="point"[^>]*><title>([^<]*)</title>)re");
  return capturesOf(chart, kPoint);
}

// The titles of the pooled estimates of a chart.
inline std::vector<std::string> pooledTitles(const std::string& chart) {
  static const std::regex kPooled(R"re(<g class="pooled"><title>([^<]*)</title>)re");
  return capturesOf(chart, kPooled);
}

}  // namespace kolvan::testing
