/*
 * Renders the results of a planning run as one HTML page with its style sheet and SVG charts
 * inline. planPageHtml writes the assumptions and the recommended designs, then a section per
 * component with a chart and a table for each requested test. Both get the component and the test
 * as indices, which they use on the result lists and on the request alike, so those lists have to
 * share one order. Texts are gathered plain and escaped when they enter the markup.
 */
#include "report/plan/PlanPage.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "report/page/ChartAxis.h"
#include "report/page/HtmlText.h"
#include "report/page/PageStyle.h"
#include "report/page/Palette.h"
#include "report/page/SvgMarkup.h"
#include "report/plan/PlanTables.h"

namespace kolvan {

namespace {

using page::escapeHtml;
using page::formatFixed;
using page::SvgElement;

constexpr std::array<std::string_view, 7> kLineColours = {
    page::palette::kBlue,          page::palette::kOrange,    page::palette::kBluishGreen,
    page::palette::kReddishPurple, page::palette::kVermillion, page::palette::kSkyBlue,
    page::palette::kBlack};
constexpr std::array<std::string_view, 4> kDashes = {"", "6 3", "2 3", "8 3 2 3"};

// Line of group size index k: colour, then dashes once the colours run out.
SvgElement styledLine(SvgElement element, std::size_t k) {
  // Index 8 gives colour 8 % 7 = 1, orange, and dash 8 / 7 = 1, "6 3". The first seven sizes are
  // solid lines, and after 7 * 4 = 28 sizes the styles repeat.
  element.set("stroke", kLineColours[k % kLineColours.size()]);
  const std::string_view dash = kDashes[(k / kLineColours.size()) % kDashes.size()];
  if (!dash.empty()) element.set("stroke-dasharray", dash);
  return element;
}

std::string powerChart(const PlanResults& results, std::size_t c, std::size_t t) {
  const PlanRequest& request = results.request;
  const double width = 560.0;
  const double height = 300.0;
  const double left = 52.0;
  const double right = 110.0;
  const double top = 14.0;
  const double bottom = 44.0;
  const std::string& component = results.components[c].name;
  const std::string title =
      "Power of the " + std::string(planTestName(request.tests[t])) + " test of the " + component;
  std::string svg = page::openChart("chart power-curves", width, height, title);
  // Takes the ends of the list as the range of the axis, so groupCounts must not be empty and has
  // to be in ascending order.
  const int fewest = request.groupCounts.front();
  const int most = request.groupCounts.back();
  // With a single group count the range would have no width, so it is widened by one: a lone 20
  // gives an axis from 20 to 21.
  const page::LinearScale x{double(fewest), double(most == fewest ? fewest + 1 : most), left,
                            width - right};
  // The pixel range runs backwards because y grows downwards in SVG: power 0 lies at 300 - 44 =
  // 256, power 1 at 14 and power 0.5 at 135.
  const page::LinearScale y{0.0, 1.0, height - bottom, top};
  // Grid and axes.
  for (int step = 0; step <= 5; ++step) {
    const double value = step / 5.0;
    svg += SvgElement("line")
               .set("x1", left)
               .set("x2", width - right)
               .set("y1", y.positionOf(value))
               .set("y2", y.positionOf(value))
               .set("stroke", page::palette::kGridLine)
               .close();
    svg += SvgElement("text")
               .set("class", "tick")
               .set("x", left - 6.0)
               .set("y", y.positionOf(value) + 4.0)
               .set("text-anchor", "end")
               .closeWithText(formatFixed(value, 1));
  }
  for (const int groups : request.groupCounts) {
    svg += SvgElement("text")
               .set("class", "tick")
               .set("x", x.positionOf(groups))
               .set("y", height - bottom + 16.0)
               .set("text-anchor", "middle")
               .closeWithText(std::to_string(groups));
  }
  svg += SvgElement("text")
             .set("class", "axis-label")
             .set("x", (left + width - right) / 2.0)
             .set("y", height - 6.0)
             .set("text-anchor", "middle")
             .closeWithText("number of groups");
  // The rotation turns about the label's own anchor, (14, 135), so its centre has to change along
  // with x and y; otherwise the label would swing away from the axis.
  svg += SvgElement("text")
             .set("class", "axis-label")
             .set("x", 14.0)
             .set("y", (top + height - bottom) / 2.0)
             .set("text-anchor", "middle")
             .set("transform", "rotate(-90 14 " + page::formatCoordinate((top + height - bottom) / 2.0) + ")")
             .closeWithText("power");
  // The target.
  svg += SvgElement("line")
             .set("x1", left)
             .set("x2", width - right)
             .set("y1", y.positionOf(request.targetPower))
             .set("y2", y.positionOf(request.targetPower))
             .set("stroke", page::palette::kMutedText)
             .set("stroke-dasharray", "4 4")
             .closeWithTitle("target power " + formatFixed(request.targetPower, 2));
  // A line per group size, through the designs this run has.
  for (std::size_t k = 0; k < request.groupSizes.size(); ++k) {
    const int persons = request.groupSizes[k];
    std::string points;
    std::string markers;
    // The points join in the order of results.designs, so a line runs from left to right only if
    // the designs of one size come with rising group counts.
    for (const PlanDesignResult& result : results.designs) {
      if (result.design.persons != persons) continue;
      const std::optional<double>& power = result.components[c].tests[t].power;
      // A design without a power is skipped, and the line then joins its neighbours directly.
      if (!power) continue;
      const double px = x.positionOf(result.design.groups);
      const double py = y.positionOf(*power);
      points += (points.empty() ? "" : " ") + page::formatCoordinate(px) + "," +
                page::formatCoordinate(py);
      markers += SvgElement("circle")
                     .set("cx", px)
                     .set("cy", py)
                     .set("r", 3.0)
                     .set("fill", kLineColours[k % kLineColours.size()])
                     .closeWithTitle(std::to_string(result.design.groups) + " groups of " +
                                     std::to_string(persons) + ": power " +
                                     formatFixed(*power, 3));
    }
    // A size without points gets neither line nor legend entry. Its index is still used up, so the
    // other sizes keep their colours and legend rows, and a gap stays in the legend.
    if (points.empty()) continue;
    svg += styledLine(SvgElement("polyline"), k)
               .set("points", points)
               .set("fill", "none")
               .set("stroke-width", 2.0)
               .close();
    // SVG paints in document order, so the markers go after the line to lie on top of it. A size
    // with a single point shows only through its marker, as a polyline needs two points.
    svg += markers;
    // Rows are 18 apart and start at 20: index 2 sits at 14 + 6 + 36 = 56.
    const double legendY = top + 6.0 + 18.0 * double(k);
    svg += styledLine(SvgElement("line"), k)
               .set("x1", width - right + 12.0)
               .set("x2", width - right + 36.0)
               .set("y1", legendY)
               .set("y2", legendY)
               .set("stroke-width", 2.0)
               .close();
    svg += SvgElement("text")
               .set("class", "note")
               .set("x", width - right + 40.0)
               .set("y", legendY + 4.0)
               .closeWithText(std::to_string(persons) + " persons");
  }
  svg += std::string(page::kCloseChart);
  return "<figure>\n<figcaption>" + escapeHtml(title) + "</figcaption>\n" + svg + "</figure>\n";
}

std::string powerTable(const PlanResults& results, std::size_t c, std::size_t t) {
  const PlanRequest& request = results.request;
  std::string html = "<div class=\"table-scroll\"><table>\n<thead><tr><th class=\"row-heading\">"
                     "groups</th>";
  for (const int persons : request.groupSizes)
    html += "<th>" + std::to_string(persons) + " persons</th>";
  html += "</tr></thead>\n<tbody>\n";
  for (const int groups : request.groupCounts) {
    html += "<tr><th>" + std::to_string(groups) + "</th>";
    for (const int persons : request.groupSizes) {
      // Stays empty when the results have no such design, as in one shard of a grid; the dash
      // stands for a design that is there but has no power for this test.
      std::string cell = "";
      for (const PlanDesignResult& result : results.designs) {
        if (result.design.groups != groups || result.design.persons != persons) continue;
        const std::optional<double>& power = result.components[c].tests[t].power;
        cell = power ? formatFixed(*power, 3) : "\xE2\x80\x93";
      }
      html += "<td>" + escapeHtml(cell) + "</td>";
    }
    html += "</tr>\n";
  }
  return html + "</tbody>\n</table></div>\n";
}

}  // namespace

std::string planPageHtml(const PlanResults& results, const std::string& programVersion,
                         const std::string& runDate) {
  const std::string title = "KOLVAN study plan";
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
  html += "<meta name=\"generator\" content=\"KOLVAN " + escapeHtml(programVersion) + "\">\n";
  html += "<title>" + escapeHtml(title) + "</title>\n<style>" +
          std::string(page::pageStyleSheet()) + "</style>\n</head>\n<body>\n";
  html += "<header class=\"run\">\n<h1>" + escapeHtml(title) + "</h1>\n";
  // Version and date are optional, and each brings its own separator, so an empty one leaves no
  // stray space or dot.
  std::string facts = "KOLVAN";
  if (!programVersion.empty()) facts += " " + programVersion;
  if (!runDate.empty()) facts += " \xC2\xB7 " + runDate;
  html += "<p class=\"run-facts\">" + escapeHtml(facts) + "</p>\n</header>\n<main>\n";
  html += "<section>\n<h2>Assumptions</h2>\n<ul>\n";
  for (const std::string& line : planAssumptionLines(results.request))
    html += "<li>" + escapeHtml(line) + "</li>\n";
  html += "</ul>\n";
  html += "<h2>Smallest designs reaching power " + formatFixed(results.request.targetPower, 2) +
          "</h2>\n<ul>\n";
  for (const PlanRecommendation& recommendation : results.recommendations) {
    std::string line = results.components[std::size_t(recommendation.component)].name + ", " +
                       planTestName(recommendation.test) + ": ";
    // Reads the power without a check of its own, so a recommendation that has a design must have
    // a power too.
    if (recommendation.design)
      line += std::to_string(recommendation.design->groups) + " groups of " +
              std::to_string(recommendation.design->persons) + " (power " +
              formatFixed(*recommendation.power, 3) + ")";
    else
      line += "none of the grid";
    html += "<li>" + escapeHtml(line) + "</li>\n";
  }
  html += "</ul>\n</section>\n";
  for (std::size_t c = 0; c < results.components.size(); ++c) {
    const PlanComponent& component = results.components[c];
    html += "<section>\n<h2>" + escapeHtml(component.name) + "</h2>\n<p>True value " +
            escapeHtml(planValueText(component.trueValue)) + ".</p>\n";
    for (std::size_t t = 0; t < results.request.tests.size(); ++t) {
      html += powerChart(results, c, t);
      html += powerTable(results, c, t);
    }
    html += "</section>\n";
  }
  // For a power of 0.80 over 1000 replications the formula gives sqrt(0.16 / 1000), about 0.013.
  html += "</main>\n<footer>Power from simulated studies; the Monte Carlo error of a power p over R "
          "replications is sqrt(p(1 - p)/R). Written by KOLVAN";
  if (!programVersion.empty()) html += " " + escapeHtml(programVersion);
  html += ".</footer>\n</body>\n</html>\n";
  return html;
}

}  // namespace kolvan
