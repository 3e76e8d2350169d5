#pragma once
// The results page of a run, and the page taken apart by the tests that compare
// it with the run's listing: the section of each problem, the cells of a table
// row, and the titles of the bars and points of a chart.
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "ResultsFixtures.h"
#include "driver/RunDriver.h"

namespace kolvan::testing {

// The date the pages of the tests show.
inline constexpr const char* kPageDate = "2024-05-17";

struct ExamplePage {
  int status = -1;
  std::string errors;
  std::filesystem::path folder;  // the run's folder, with page.html and listing.txt
  std::string html;
};

// The bundled example run in a fresh folder with --report page.html and the fixed date.
inline ExamplePage runExampleWithPage(const std::string& example) {
  ExamplePage page;
  page.folder = exampleFolder(example);
  CardRunSettings settings;
  settings.ioInstructionsFile = "io.txt";
  settings.common.reportFile = "page.html";
  settings.common.quiet = true;
  settings.common.runDate = kPageDate;
  {
    InFolder inFolder(page.folder);
    std::istringstream console;
    std::ostringstream out;
    std::ostringstream errors;
    page.status = runCards({console, out, errors}, settings);
    page.errors = errors.str();
  }
  page.html = readWholeFile(page.folder / "page.html");
  return page;
}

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
  std::string title;               // the title of a matrix cell: its test
  bool footnoteUndefined = false;
  bool footnoteClamped = false;
};

// The number cells of the row headed `name` in `table`; empty when there is no such row.
inline std::vector<PageCell> rowCells(const std::string& table, const std::string& name) {
  const std::string row = elementFrom(table, "<tr><th scope=\"row\">" + name + "</th>", "</tr>");
  static const std::regex kCell(R"re(<td class="number"([^>]*)>(.*?)</td>)re");
  static const std::regex kTitle(R"re(title="([^"]*)")re");
  static const std::regex kValue(R"re(<span class="value[^"]*">([^<]*)</span>)re");
  static const std::regex kMark(R"re(<span class="mark">([^<]*)</span>)re");
  static const std::regex kTest(R"re(<span class="test">([^<]*)</span>)re");
  std::vector<PageCell> cells;
  for (auto found = std::sregex_iterator(row.begin(), row.end(), kCell);
       found != std::sregex_iterator(); ++found) {
    const std::string attributes = (*found)[1];
    const std::string content = (*found)[2];
    PageCell cell;
    std::smatch match;
    if (std::regex_search(attributes, match, kTitle)) cell.title = match[1];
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
