/*
 * Builds the whole results page as one string of HTML from a page record, working from the top
 * down. Every ratings grid is checked before any markup is made; then come the head, the run
 * header and one section per problem. A problem's section joins the tables and drawings made
 * elsewhere with the chart records, component tables and captions built here, and leaves out the
 * blocks that have no data. The helpers only read the record and return strings, so they share no
 * state and the order of the page is simply the order of the appends. Text from the record is
 * escaped as it is appended, while finished charts and tables go in as markup.
 */
#include "report/page/ResultsPage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string_view>

#include "report/page/GroupEstimateChart.h"
#include "report/page/HtmlText.h"
#include "report/page/MissingRatingsChart.h"
#include "report/page/PageStyle.h"
#include "report/page/Palette.h"
#include "report/page/ResultTables.h"
#include "report/page/StackedBarChart.h"
#include "report/page/SvgMarkup.h"
#include "report/page/ValueCells.h"

namespace kolvan::page {
namespace {

// Throws std::invalid_argument at the first grid that is not square. It runs for all problems
// before any markup is built, so the drawing code further down only meets square grids.
void checkMissingRatingsGrids(const ProblemPage& problem) {
  for (const MissingRatingsGrid& grid : problem.missingRatings) {
    for (const std::vector<RatingCell>& row : grid.cells) {
      // Each row is measured against the number of rows: a grid of 4 rows with a row of 3 cells
      // throws. A grid without rows passes, as there is nothing to compare.
      if (row.size() != grid.cells.size()) {
        throw std::invalid_argument("the ratings grid of group " +
                                    std::to_string(grid.groupNumber) + " has a row of " +
                                    std::to_string(row.size()) + " cells for " +
                                    std::to_string(grid.cells.size()) + " raters");
      }
    }
  }
}

// A chart under its caption, which names it as a title would. A chart is never drawn
// smaller than its own size (its text stays at least 11 px): on a narrow screen it scrolls
// sideways in its frame rather than shrink.
std::string figure(std::string_view chart, std::string_view caption) {
  // The caption is escaped here, so callers pass plain text; escaping it beforehand would show the
  // entities to the reader. The chart goes in as it is and must already be finished markup.
  return "<figure>\n<figcaption>" + escapeHtml(caption) +
         "</figcaption>\n<div class=\"chart-scroll\">\n" + std::string(chart) + "</div>\n</figure>\n";
}

// Takes the title as an argument because the caller has already replaced an empty one, which keeps
// the heading equal to the document's title.
std::string writeRunHeader(const ResultsPage& page, const std::string& title) {
  std::string html = "<header class=\"run\">\n<h1>" + escapeHtml(title) + "</h1>\n";
  std::string facts = "KOLVAN";
  if (!page.programVersion.empty()) facts += " " + page.programVersion;
  // The two bytes are the UTF-8 middle dot, which relies on the charset declared in the page's
  // head. With a version and a date the line has the form "KOLVAN version · date"; an empty part
  // drops out together with its separator.
  if (!page.runDate.empty()) facts += " \xC2\xB7 " + page.runDate;
  html += "<p class=\"run-facts\">" + escapeHtml(facts) + "</p>\n";
  // A table file takes precedence: when it is named, the list of input files is not shown even if
  // it is filled. The persons file appears only beside a table file.
  if (!page.tableFile.empty()) {
    html += "<dl class=\"facts\"><dt>Table</dt><dd><code>" + escapeHtml(page.tableFile) +
            "</code></dd>";
    if (!page.personsFile.empty())
      html += "<dt>Persons file</dt><dd><code>" + escapeHtml(page.personsFile) + "</code></dd>";
    html += "</dl>\n";
  } else if (!page.inputFiles.empty()) {
    html += "<dl class=\"facts\"><dt>Input files</dt><dd>";
    for (std::size_t index = 0; index < page.inputFiles.size(); ++index) {
      if (index > 0) html += ", ";
      html += "<code>" + escapeHtml(page.inputFiles[index]) + "</code>";
    }
    html += "</dd></dl>\n";
  }
  html += "</header>\n";
  return html;
}

std::string writeSetup(const ProblemPage& problem) {
  std::string html = "<div class=\"setup\">\n";
  // An empty list of options writes no dl element, but the surrounding div is written in every
  // case. Notes and warnings follow outside the div, notes first.
  if (!problem.options.empty()) {
    html += "<dl class=\"facts\">\n";
    for (const OptionInWords& option : problem.options) {
      html += "<dt>" + escapeHtml(option.name) + "</dt><dd>" + escapeHtml(option.value) + "</dd>\n";
    }
    html += "</dl>\n";
  }
  if (!problem.groups.empty()) html += writeGroupTable(problem);
  html += "</div>\n";
  for (const std::string& note : problem.notes) {
    html += "<p class=\"note\">" + escapeHtml(note) + "</p>\n";
  }
  for (const std::string& warning : problem.warnings) {
    html += "<p class=\"warning\"><strong>Warning:</strong> " + escapeHtml(warning) + "</p>\n";
  }
  return html;
}

// The shares of one variance component: its series, the share shown, the variance it
// is the share of (for the sign and the mark).
struct ShareOfComponent {
  std::string_view name;
  // Both pointers refer to values inside the problem record and own nothing; they must not outlive
  // it. Either may be null when the variable lacks that quantity.
  const ShownValue* share;
  const ShownValue* variance;
};

// An empty string covers three cases: no value, no test, or a test without a mark. The callers use
// emptiness as the sign that there is nothing to flag.
std::string markOf(const ShownValue* value) {
  return value && value->test ? value->test->mark : std::string();
}

// A null or undefined value does not count as negative, so the estimate is only read when it means
// something. Zero is not negative either.
bool isNegative(const ShownValue* value) {
  return value && !value->undefined && value->estimate < 0.0;
}

// Builds one row per variable that has at least one share. The sign is taken from the variance as
// well as the share, and the mark from the variance alone, so both quantities are looked up for
// each component.
StackedBarChart partitioningChart(const ProblemPage& problem) {
  StackedBarChart chart;
  chart.title = "Relative variance partitioning: actor, partner and relationship shares";
  chart.axisLabel = "Share of the variable's variance";
  // Segments are matched to series by position, so this order must stay the same as that of the
  // components array below; swapping one alone would give shares the wrong colour and legend.
  chart.series = {{"actor", palette::kBlue, palette::kWhite},
                  {"partner", palette::kOrange, palette::kBlack},
                  {"relationship", palette::kBluishGreen, palette::kBlack}};
  bool anyMark = false;
  bool anyNegative = false;
  for (const VariableQuantities& variable : problem.variables) {
    const std::array<ShareOfComponent, 3> components{{
        {"actor", variable.find("actor_share"), variable.find("actor_variance")},
        {"partner", variable.find("partner_share"), variable.find("partner_variance")},
        {"relationship", variable.find("relationship_share"),
         variable.find("relationship_variance")},
    }};
    // A variable without any share gets no bar. One that has only some of them still gets three
    // segments, the absent ones with share 0 and no label, so that the later segments keep their
    // series.
    const bool hasShares =
        std::any_of(components.begin(), components.end(),
                    [](const ShareOfComponent& c) { return c.share != nullptr; });
    if (!hasShares) continue;
    BarRow row{variable.name, {}, {}};
    for (const ShareOfComponent& component : components) {
      BarSegment segment;
      const std::string mark = markOf(component.variance);
      const bool negative = isNegative(component.variance) || isNegative(component.share);
      std::string description = variable.name + ", " + std::string(component.name) + ": ";
      if (component.share) {
        // A negative share is passed on unclamped and the drawing clamps it: -0.04 takes no room
        // in the bar, while the label is still made from the value itself and the row gets a flag
        // such as "actor < 0".
        segment.share = component.share->undefined ? 0.0 : component.share->estimate;
        segment.label = shownNumber(*component.share) + mark;
        description += "share " + shownNumber(*component.share);
      } else {
        description += "no share";
      }
      // For an actor share shown as 0.429 whose variance has the mark *, the label is "0.429*" and
      // the description ends in "share 0.429, variance significant (*)".
      if (!mark.empty()) description += ", variance significant (" + mark + ")";
      if (negative) {
        description += ", negative variance estimate drawn as 0";
        row.flags.push_back(std::string(component.name) + " < 0");
        anyNegative = true;
      }
      segment.description = description;
      // A narrow segment may have no room for its label; this has a marked one named beside the
      // bar, so that a significant result is not lost.
      segment.labelMustShow = !mark.empty();
      anyMark = anyMark || !mark.empty();
      row.segments.push_back(segment);
    }
    chart.rows.push_back(row);
  }
  // The legend explains the mark and the "< 0" flag only when some row uses them, which is why
  // both are tracked across all variables.
  if (anyMark) chart.legendNotes.push_back("A mark after a share is the mark of its variance.");
  if (anyNegative) {
    chart.legendNotes.push_back(
        "\xE2\x80\x9C< 0\xE2\x80\x9D: the variance estimate is negative and drawn as 0.");
  }
  return chart;
}

// Works like partitioningChart, except that each share carries its own test and sign: the mark and
// the negative flag come from the share itself and not from a separate variance. Every construct
// gets a row, as both shares are members of the record and cannot be absent.
StackedBarChart constructChart(const ProblemPage& problem) {
  StackedBarChart chart;
  chart.title = "Stable and unstable shares of each construct's variance";
  chart.axisLabel = "Share of the construct's variance";
  chart.series = {{"stable", palette::kSkyBlue, palette::kBlack},
                  {"unstable", palette::kReddishPurple, palette::kBlack}};
  bool anyNegative = false;
  for (const ConstructShares& construct : problem.constructs) {
    BarRow row{construct.construct, {}, {}};
    // The order of the parts must follow that of the series above, as the segments are matched by
    // position.
    const std::array<std::pair<std::string_view, const ShownValue*>, 2> parts{
        {{"stable", &construct.stable}, {"unstable", &construct.unstable}}};
    for (const auto& [name, value] : parts) {
      BarSegment segment;
      const std::string mark = value->test ? value->test->mark : std::string();
      segment.share = value->undefined ? 0.0 : value->estimate;
      segment.label = shownNumber(*value) + mark;
      segment.labelMustShow = !mark.empty();
      segment.description =
          construct.construct + ", " + std::string(name) + " share " + shownNumber(*value);
      // The undefined case is excluded first, as its estimate is not to be read; its segment has
      // share 0 and raises no flag.
      if (!value->undefined && value->estimate < 0.0) {
        segment.description += ", negative and drawn as 0";
        row.flags.push_back(std::string(name) + " < 0");
        anyNegative = true;
      }
      row.segments.push_back(segment);
    }
    chart.rows.push_back(row);
  }
  if (anyNegative) {
    chart.legendNotes.push_back(
        "\xE2\x80\x9C< 0\xE2\x80\x9D: the share is negative and drawn as 0.");
  }
  return chart;
}

// Gives the common size reference for the circles of all component charts of a problem, so that
// areas can be compared between charts and not just within one.
int largestGroupSize(const ProblemPage& problem) {
  // Starting at 1 keeps the result positive when there are no groups or only sizes of 0, so it can
  // serve as a divisor.
  int largest = 1;
  for (const GroupSummary& group : problem.groups) largest = std::max(largest, group.size);
  // The sizes in the estimates are searched too, because they are stored apart from the group
  // summaries, and the summaries may be empty or lack a group that is drawn.
  for (const ComponentChart& chart : problem.groupEstimates) {
    for (const ComponentEstimates& row : chart.variables) {
      for (const GroupEstimate& group : row.groups) largest = std::max(largest, group.groupSize);
    }
  }
  return largest;
}

std::string writeGroupEstimates(const ProblemPage& problem) {
  std::string html =
      "<h3>Estimates of the groups</h3>\n<p class=\"note\">Each circle is one group's estimate, "
      "its area proportional to the group's size; the diamond under the circles is the pooled "
      "estimate with its 95 % interval (numbers on the right); the dashed line marks zero.</p>\n";
  const int largest = largestGroupSize(problem);
  for (const ComponentChart& chart : problem.groupEstimates) {
    html += figure(drawGroupEstimateChart(chart, largest), componentName(chart.component));
  }
  return html;
}

std::string writeMissingRatings(const ProblemPage& problem) {
  std::string html = "<h3>Missing ratings</h3>\n<p class=\"swatches\">";
  // The legend lists the kinds of cell in this fixed order, whether or not a grid contains them. A
  // new kind of RatingCell has to be added here to be explained.
  for (const RatingCell cell :
       {RatingCell::observed, RatingCell::imputed, RatingCell::removed, RatingCell::diagonal}) {
    html += "<span>" + colourSwatch(ratingCellColour(cell)) + std::string(ratingCellName(cell)) +
            "</span>";
  }
  html += "</p>\n<div class=\"grids\">\n";
  for (const MissingRatingsGrid& grid : problem.missingRatings) {
    std::string caption = "Group " + std::to_string(grid.groupNumber);
    if (!grid.groupIdentifier.empty()) caption += " (" + grid.groupIdentifier + ")";
    for (const GroupSummary& group : problem.groups) {
      // The counts are found by matching the group's number. Without a matching group, or when
      // that group has no missing-data record, the caption stays at "Group 3", with the identifier
      // in brackets if there is one.
      if (group.number == grid.groupNumber && group.missing) {
        caption += ": " + std::to_string(group.missing->imputedCells) + " imputed, " +
                   std::to_string(group.missing->removedPersons) + " removed";
        if (group.missing->beyondAdvice()) {
          caption += ", more missing cells than advised (at most " +
                     std::to_string(group.missing->mostAdvisedCells) + ")";
        }
      }
    }
    // The same scale for every group: a cell is as large in a group of 4 as in one of 40;
    // a grid wider than the screen scrolls in its frame.
    const double width = 1.4 * missingRatingsGridWidth(grid);
    // This does not go through figure(), because the grid needs an inner div of fixed pixel width
    // inside the scrolling frame.
    html += "<figure>\n<figcaption>" + escapeHtml(caption) +
            "</figcaption>\n<div class=\"chart-scroll\"><div style=\"width:" +
            formatCoordinate(width) + "px\">\n" + drawMissingRatingsGrid(grid) +
            "</div></div>\n</figure>\n";
  }
  html += "</div>\n";
  return html;
}

// A missing, infinite or NaN value gives an empty cell instead of a text such as "nan" among the
// numbers.
std::string optionalNumber(const std::optional<double>& value, int decimals) {
  return value && std::isfinite(*value) ? formatFixed(*value, decimals) : std::string();
}

// Four significant digits, whatever the unit of the scores.
std::string significantNumber(const std::optional<double>& value) {
  if (!value || !std::isfinite(*value)) return {};
  char text[32];
  // For example, 0.0123456 becomes 0.01235 and 123456 becomes 1.235e+05. The longest result, with
  // sign and exponent, is far shorter than the 32 characters of the buffer.
  std::snprintf(text, sizeof text, "%.4g", *value);
  return text;
}

std::string writeComponentTests(const ProblemPage& problem) {
  std::string html =
      "<table class=\"component-tests\">\n<caption>Pooled components tested with Lashley-Bond "
      "standard errors (from each group's own estimates, weights n - 1; variances one-tailed)"
      "</caption>\n<thead><tr><th class=\"row-heading\" scope=\"col\">Variable</th>"
      "<th scope=\"col\">With</th><th scope=\"col\">Component</th>"
      "<th scope=\"col\">Estimate</th><th scope=\"col\">SE</th><th scope=\"col\">t</th>"
      "<th scope=\"col\">df</th><th scope=\"col\">p</th></tr></thead>\n<tbody>\n";
  for (const ComponentTestRow& row : problem.componentTests) {
    // The mark is shown only together with a p value; a row without one leaves the cell empty even
    // if its mark is set.
    const std::string p = row.pValue ? formatPValue(*row.pValue) + row.mark : std::string();
    html += "<tr><th scope=\"row\">" + escapeHtml(row.variable) + "</th><td>" +
            escapeHtml(row.variable2) + "</td><td>" + escapeHtml(row.component) +
            "</td><td class=\"number\">" + significantNumber(row.estimate) +
            "</td><td class=\"number\">" + significantNumber(row.standardError) +
            "</td><td class=\"number\">" + optionalNumber(row.tValue, 2) +
            "</td><td class=\"number\">" + std::to_string(row.degreesOfFreedom) +
            "</td><td class=\"number\">" + escapeHtml(p) + "</td></tr>\n";
  }
  html += "</tbody>\n</table>\n";
  return html;
}

std::string writeRemlComponents(const ProblemPage& problem) {
  std::string html =
      "<table class=\"component-tests\">\n<caption>Pooled components, restricted maximum "
      "likelihood from the observed ratings (no imputation; standard errors from the expected "
      "information; actor and partner variances tested by the likelihood ratio, the others by "
      "z; variances one-tailed; B: on the boundary)</caption>\n<thead><tr>"
      "<th class=\"row-heading\" scope=\"col\">Variable</th><th scope=\"col\">With</th>"
      "<th scope=\"col\">Component</th><th scope=\"col\">Estimate</th>"
      "<th scope=\"col\">SE</th><th scope=\"col\">Test</th><th scope=\"col\">Statistic</th>"
      "<th scope=\"col\">p</th><th scope=\"col\">Boundary</th></tr></thead>\n<tbody>\n";
  for (const RemlComponentRow& row : problem.remlComponents) {
    // As in the table of component tests, the mark depends on the p value being present.
    const std::string p = row.pValue ? formatPValue(*row.pValue) + row.mark : std::string();
    html += "<tr><th scope=\"row\">" + escapeHtml(row.variable) + "</th><td>" +
            escapeHtml(row.variable2) + "</td><td>" + escapeHtml(row.component) +
            "</td><td class=\"number\">" + significantNumber(row.estimate) +
            "</td><td class=\"number\">" + significantNumber(row.standardError) + "</td><td>" +
            escapeHtml(row.test) + "</td><td class=\"number\">" + optionalNumber(row.statistic, 2) +
            "</td><td class=\"number\">" + escapeHtml(p) + "</td><td>" +
            (row.onBoundary ? "B" : "") + "</td></tr>\n";
  }
  html += "</tbody>\n</table>\n";
  return html;
}

// number counts from 1 and must differ between the problems of a page, since the heading's id is
// made from it.
std::string writeProblem(const ProblemPage& problem, std::size_t number, std::size_t count) {
  // The section points to its heading through this id: the second problem gets "problem-2" on
  // both, which gives the section its accessible name.
  const std::string anchor = "problem-" + std::to_string(number);
  std::string html = "<section class=\"problem\" aria-labelledby=\"" + anchor + "\">\n";
  if (count > 1) {
    html += "<p class=\"problem-number\">Problem " + std::to_string(number) + " of " +
            std::to_string(count) + "</p>\n";
  }
  html += "<h2 id=\"" + anchor + "\">" + escapeHtml(problem.title) + "</h2>\n";
  html += writeSetup(problem);
  if (!problem.variables.empty()) {
    html += "<h3>Pooled results</h3>\n" + writePooledTables(problem);
    // The chart is built before its heading is written, because variables without shares yield no
    // rows, and the heading would then stand over nothing.
    const StackedBarChart chart = partitioningChart(problem);
    if (!chart.rows.empty()) {
      html += "<h3>Relative variance partitioning</h3>\n";
      html += figure(drawStackedBarChart(chart),
                     "Shares of each variable's variance "
                     "(negative variance estimates counted as 0).");
    }
  }
  if (!problem.componentTests.empty()) html += writeComponentTests(problem);
  if (!problem.remlComponents.empty()) html += writeRemlComponents(problem);
  if (!problem.groupEstimates.empty()) html += writeGroupEstimates(problem);
  if (!problem.correlationMatrices.empty()) {
    html += "<h3>Correlation matrices</h3>\n" + writeShadingLegend() + "<div class=\"matrices\">\n";
    // One width of the label column for all the problem's matrices, which line up alike.
    std::vector<std::string> labels;
    // The row labels of all matrices are gathered first, since the common width has to hold the
    // longest label of any of them.
    for (const LabelledMatrix& matrix : problem.correlationMatrices)
      labels.insert(labels.end(), matrix.rowLabels.begin(), matrix.rowLabels.end());
    const double labelWidth = labelColumnWidth(labels);
    for (const LabelledMatrix& matrix : problem.correlationMatrices) {
      html += "<div class=\"matrix-block\">\n" + writeCorrelationMatrix(matrix, labelWidth) +
              "</div>\n";
    }
    html += "</div>\n";
  }
  if (!problem.constructs.empty()) {
    html += "<h3>Constructs</h3>\n";
    html += figure(drawStackedBarChart(constructChart(problem)),
                   "Stable share (common to the construct's indicators) and unstable share "
                   "(specific to each indicator) of each construct's variance.");
  }
  if (!problem.missingRatings.empty()) html += writeMissingRatings(problem);
  html += "</section>\n";
  return html;
}

}  // namespace

std::string writeResultsPage(const ResultsPage& page) {
  // All problems are checked before the first piece of markup, so a bad grid in the last one
  // throws before any work is done. A matrix that does not match its labels is found only later,
  // when its table is written.
  for (const ProblemPage& problem : page.problems) checkMissingRatingsGrids(problem);
  // The fallback is settled once and used for both the title element and the visible heading.
  const std::string title = page.title.empty() ? std::string("KOLVAN results") : page.title;
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
  html += "<meta name=\"generator\" content=\"KOLVAN " + escapeHtml(page.programVersion) + "\">\n";
  // The style sheet is inserted unescaped, because the content of a style element is not decoded
  // and entities in it would break the rules.
  html += "<title>" + escapeHtml(title) + "</title>\n<style>" + std::string(pageStyleSheet()) +
          "</style>\n</head>\n<body>\n";
  html += writeRunHeader(page, title);
  html += "<main>\n";
  if (page.problems.empty()) html += "<p>The run has no results.</p>\n";
  for (std::size_t index = 0; index < page.problems.size(); ++index) {
    html += writeProblem(page.problems[index], index + 1, page.problems.size());
  }
  html += "</main>\n<footer>Numbers are rounded as in the listing. Written by KOLVAN";
  if (!page.programVersion.empty()) html += " " + escapeHtml(page.programVersion);
  html += ".</footer>\n</body>\n</html>\n";
  return html;
}

// The page is complete as a string before anything reaches the stream, so an exception from the
// record's checks leaves the stream untouched. The state of the stream after writing is left for
// the caller to test.
void writeResultsPage(std::ostream& out, const ResultsPage& page) { out << writeResultsPage(page); }

}  // namespace kolvan::page
