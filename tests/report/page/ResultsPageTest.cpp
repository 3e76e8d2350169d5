/*
 * Writes results pages from ready-made records and checks the HTML as plain text, with no browser.
 * Most tests take the page as one string, pick out the chart or table they are about with
 * chartNamed or tableCaptioned, and then search or count fragments in that piece. Point positions
 * and radii are read back out of the SVG by regular expressions, so that the geometry can be
 * compared with the numbers in the record. The expected fragments fix tags, classes and attribute
 * order, so a change of the markup alone fails tests even where the page looks the same.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "PageFixtures.h"
#include "report/page/ResultsPage.h"

namespace kolvan::page {
namespace {

using testing::chartNamed;
using testing::countOf;
using testing::tableCaptioned;

// An en dash and a dagger as UTF-8 bytes. The dash and its footnote sign form one string, so a
// dash that lost its sign does not match.
const std::string kUndefinedCell =
    "<span class=\"value undefined\">\xE2\x80\x93</span><sup class=\"footnote-mark\">"
    "\xE2\x80\xA0</sup>";
// The double dagger keeps a clamped value apart from an undefined one, which has the dagger.
const std::string kClampedMark = "<sup class=\"footnote-mark\">\xE2\x80\xA1</sup>";

// One circle of a chart as the markup has it: position and radius in the units of the chart's
// viewBox, the title still HTML-escaped.
struct DrawnPoint {
  double centreX;
  double radius;
  std::string title;
};

// Gives the points in document order. A circle whose attributes come in another order, or whose
// title does not follow at once, is passed over, which the callers notice as a wrong count or a
// missing title.
std::vector<DrawnPoint> pointsOf(const std::string& chart) {
  // Static, so the expression is compiled once for all calls. The raw string needs its own
  // delimiter because the pattern itself contains a closing parenthesis followed by a quote.
  static const std::regex kPoint(
      R"re(<circle class="point" cx="([-0-9.]+)" cy="[-0-9.]+" r="([0-9.]+)"[^>]*><title>([^<]*)</title>)re");
  std::vector<DrawnPoint> points;
  for (auto match = std::sregex_iterator(chart.begin(), chart.end(), kPoint);
       match != std::sregex_iterator(); ++match) {
    // Group 1 is cx, 2 the radius, 3 the title; cy is matched but not captured, as the tests
    // compare positions along the value axis only.
    points.push_back({std::stod((*match)[1]), std::stod((*match)[2]), (*match)[3]});
  }
  return points;
}

// Without a zero line the result is NaN, and every comparison with NaN is false, so an EXPECT_NEAR
// built on it fails instead of passing by chance.
double zeroLineOf(const std::string& chart) {
  static const std::regex kZero(R"re(<line class="zero-line" x1="([-0-9.]+)")re");
  std::smatch match;
  if (!std::regex_search(chart, match, kZero)) return std::nan("");
  return std::stod(match[1]);
}

// The pointer leads into the caller's vector and holds only while that vector lives unchanged.
// Titles must match in full; the first match wins, and no match gives null, to be checked before
// use.
const DrawnPoint* pointTitled(const std::vector<DrawnPoint>& points, const std::string& title) {
  for (const DrawnPoint& point : points) {
    if (point.title == title) return &point;
  }
  return nullptr;
}

class ResultsPageOfTwoVariables : public ::testing::Test {
 protected:
  // GoogleTest makes a new fixture object for each test, so the page is written afresh every time
  // and no test can disturb another.
  const std::string html = writeResultsPage(testing::twoVariablePage());
};

TEST_F(ResultsPageOfTwoVariables, IsOneDocumentThatLoadsNothing) {
  // A reverse search from position 0 can match only at the very start, so this asks whether the
  // page begins with the doctype.
  EXPECT_EQ(html.rfind("<!DOCTYPE html>\n<html lang=\"en\">", 0), 0u);
  EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
  EXPECT_EQ(countOf(html, "</html>"), 1u);
  for (const char* loader :
       {"<script", "<link", "<img", "<iframe", "src=", "href=", "@import", "url(", "@font-face"}) {
    // A plain substring search over the whole page: the words of the record must not contain these
    // fragments either, or the test fails without any loader.
    EXPECT_EQ(countOf(html, loader), 0u) << loader;
  }
  // The only address is the SVG namespace, which names and loads nothing.
  EXPECT_EQ(countOf(html, "http"), countOf(html, "xmlns=\"http://www.w3.org/2000/svg\""));
  EXPECT_NE(html.find("@page { size: A4;"), std::string::npos);
  EXPECT_NE(html.find("break-inside: avoid"), std::string::npos);
}

TEST_F(ResultsPageOfTwoVariables, HeaderNamesTheRun) {
  EXPECT_NE(html.find("<h1>Liking and trust</h1>"), std::string::npos);
  // The space after the middle dot also ends the hex escape; a digit directly behind it would be
  // read as part of the escape.
  EXPECT_NE(html.find("KOLVAN 1.0 \xC2\xB7 2024-03-01"), std::string::npos);
  EXPECT_NE(html.find("<code>setup.txt</code>, <code>data.txt</code>"), std::string::npos);
  EXPECT_NE(html.find("<dt>Significance tests</dt><dd>t tests across groups (df = 2)</dd>"),
            std::string::npos);
  const std::string groups = tableCaptioned(html, "Groups");
  EXPECT_EQ(countOf(groups, "<tr><th scope=\"row\">"), 4u);  // three groups and all
  EXPECT_NE(groups.find("<th scope=\"row\">All</th><td class=\"number\">19</td>"),
            std::string::npos);  // 5 + 6 + 8
  // The column for imputed ratings belongs to records with missing ratings; the missing-ratings
  // test below expects it there.
  EXPECT_EQ(groups.find("Imputed"), std::string::npos);
}

TEST_F(ResultsPageOfTwoVariables, ChartsScaleWithThePageAndNameEveryElement) {
  // The blank after the class name matters: without it the seven chart-scroll frames would be
  // counted as well.
  EXPECT_EQ(countOf(html, "class=\"chart "), 7u);  // partitioning, five components, constructs
  // Never below their own width: on a narrow screen they scroll in their frames.
  EXPECT_EQ(countOf(html, "width=\"100%\" style=\"min-width:720px\" aria-label="), 7u);
  EXPECT_EQ(countOf(html, "<div class=\"chart-scroll\">"), 7u);
  EXPECT_EQ(countOf(html, "viewBox=\"0 0 720 "), 7u);
  // Every bar segment and every point carries its own title for screen readers.
  static const std::regex kUntitled(R"re(<(rect class="segment"|circle class="point")[^>]*/>)re");
  // A self-closed element cannot hold a title child, so finding one means that a segment or point
  // went without its title.
  EXPECT_FALSE(std::regex_search(html, kUntitled));
}

TEST_F(ResultsPageOfTwoVariables, OneBarPerVariableWithTheSharesAndMarks) {
  const std::string chart = chartNamed(html, "Relative variance partitioning");
  ASSERT_FALSE(chart.empty());
  EXPECT_EQ(countOf(chart, "<g class=\"bar\">"), 2u);
  // Two bars of three shares each. TRUST's actor share of 0 still counts, so a segment is written
  // even when it has no width.
  EXPECT_EQ(countOf(chart, "<rect class=\"segment\""), 6u);
  // LIKING: the actor and relationship variances are marked, so are their shares.
  EXPECT_NE(chart.find(">0.429*</text>"), std::string::npos);
  EXPECT_NE(chart.find(">0.524*</text>"), std::string::npos);
  // TRUST's actor variance is negative: drawn as 0 and flagged beside the bar.
  EXPECT_NE(chart.find("TRUST, actor: share 0.000, negative variance estimate drawn as 0"),
            std::string::npos);
  EXPECT_NE(chart.find("class=\"annotation\""), std::string::npos);
  EXPECT_NE(chart.find(">actor &lt; 0</text>"), std::string::npos);
  // Exactly one flag in the whole chart: no other component of either variable may be marked as
  // negative.
  EXPECT_EQ(countOf(chart, "&lt; 0</text>"), 1u);
  // The fragments span the whole text of an element, so the annotation beside TRUST's bar cannot
  // pass for the legend's entry.
  for (const char* series : {">actor</text>", ">partner</text>", ">relationship</text>"}) {
    EXPECT_NE(chart.find(series), std::string::npos) << series;  // the legend
  }
  // ResultsPageRenderingTest.cpp counts pixels of these same three colours, so a change of palette
  // has to be made in both places.
  for (const char* colour : {"#0072B2", "#E69F00", "#009E73"}) {
    EXPECT_NE(chart.find(colour), std::string::npos) << colour;  // Okabe-Ito
  }
}

TEST_F(ResultsPageOfTwoVariables, OnePointPerGroupAndComponentAroundAZeroLine) {
  // The same titles and numbers are expected in all five charts, so the fixture must give every
  // component the same estimates.
  for (const char* component : {"Actor variance", "Partner variance", "Relationship variance",
                                "Actor-partner covariance", "Relationship covariance"}) {
    const std::string chart = chartNamed(html, component);
    ASSERT_FALSE(chart.empty()) << component;
    const std::vector<DrawnPoint> points = pointsOf(chart);
    EXPECT_EQ(points.size(), 6u) << component;  // three groups, two variables
    EXPECT_EQ(countOf(chart, "<g class=\"pooled\">"), 2u) << component;
    EXPECT_EQ(countOf(chart, "class=\"zero-line\""), 1u) << component;
    EXPECT_NE(chart.find("LIKING, pooled estimate 1.533, 95 % interval 0.600 to 2.470"),
              std::string::npos);
    EXPECT_NE(chart.find(">1.533 [0.600, 2.470]</text>"), std::string::npos);

    // The value axis is linear with the zero line at 0: TRUST's groups at -0.4 and 0.3
    // lie 0.4 and 0.3 units from it.
    const DrawnPoint* below = pointTitled(points, "TRUST, group 1 (5 persons): -0.400");
    const DrawnPoint* above = pointTitled(points, "TRUST, group 2 (6 persons): 0.300");
    ASSERT_TRUE(below != nullptr && above != nullptr) << component;
    const double zero = zeroLineOf(chart);
    // Dividing the two distances cancels the scale of the axis: 0.3 / 0.4 = 0.75 however many
    // units wide the chart is. A point on the wrong side of the line would turn the ratio
    // negative.
    EXPECT_NEAR((above->centreX - zero) / (zero - below->centreX), 0.3 / 0.4, 0.01) << component;

    // Areas proportional to the group sizes 5, 6 and 8 (radii written to 0.01).
    const DrawnPoint* smallest = pointTitled(points, "LIKING, group 1 (5 persons): 1.200");
    const DrawnPoint* largest = pointTitled(points, "LIKING, group 3 (8 persons): 1.500");
    ASSERT_TRUE(smallest != nullptr && largest != nullptr);
    // The area grows with the square of the radius, so the squared ratio must be 8 / 5 = 1.6, that
    // is, radii about 1.265 to 1. Radii proportional to the sizes would give 2.56.
    EXPECT_NEAR(std::pow(largest->radius / smallest->radius, 2.0), 8.0 / 5.0, 0.01);
  }
}

TEST_F(ResultsPageOfTwoVariables, PooledTablesShowTheListingsNumbersWithTheirTests) {
  const std::string variances = tableCaptioned(html, "Variances and covariances");
  ASSERT_FALSE(variances.empty());
  EXPECT_EQ(countOf(variances, "<tr><th scope=\"row\">"), 2u);
  // Value, mark, t and p are matched as one string, which ties the test results to this estimate
  // and fixes their order in the cell.
  EXPECT_NE(variances.find("<span class=\"value\">1.533</span><span class=\"mark\">*</span>"
                           "</span><span class=\"test\">t = 7.08 (df = 2)</span>"
                           "<span class=\"test\">p = 0.010</span>"),
            std::string::npos);
  EXPECT_NE(variances.find(">-0.039</span>"), std::string::npos);  // printed as it is
  EXPECT_NE(variances.find("<span class=\"mark\">?</span>"), std::string::npos);
  // The rule of the marks is written under the table.
  const std::size_t end = html.find(variances) + variances.size();
  // The note must start right behind the table's frame: the closing div tag and the line break are
  // 7 characters, so at end + 7. The search for the table works only because the piece is an
  // unaltered part of the page.
  EXPECT_EQ(html.find("<p class=\"note marks-rule\">Marks stand where the listing prints them", end),
            end + std::string("</div>\n").size());

  const std::string shares =
      tableCaptioned(html, "Relative variance partitioning and reliabilities");
  // The three variance shares add up to 0.429 + 0.047 + 0.524 = 1.000; the other two values are
  // the reliabilities.
  for (const char* shown : {">0.429<", ">0.047<", ">0.524<", ">0.726<", ">0.736<"}) {
    EXPECT_NE(shares.find(shown), std::string::npos) << shown;
  }
  // The size agrees with the mean of the three groups, 19 / 3 = 6.33.
  EXPECT_NE(html.find("Reliabilities for a group size of 6.33."), std::string::npos);

  // Without self ratings the self correlations have no columns.
  const std::string correlations = tableCaptioned(html, "Reciprocity and self correlations");
  // Shows that the right table was found; in an empty string the absence checked next would prove
  // nothing.
  EXPECT_NE(correlations.find(">Reciprocity</th>"), std::string::npos);
  EXPECT_EQ(correlations.find("Self rating with"), std::string::npos);
}

TEST_F(ResultsPageOfTwoVariables, UndefinedShowsADashWithAFootnoteAndClampedIsFlagged) {
  const std::string correlations = tableCaptioned(html, "Reciprocity and self correlations");
  const std::size_t trustRow = correlations.find("<th scope=\"row\">TRUST</th>");
  // Has to stop the test here, since substr throws when it is given npos as its start.
  ASSERT_NE(trustRow, std::string::npos);
  // Cut at the end of the row, so that LIKING's cells cannot satisfy the checks meant for TRUST.
  const std::string row =
      correlations.substr(trustRow, correlations.find("</tr>", trustRow) - trustRow);
  EXPECT_NE(row.find(kUndefinedCell), std::string::npos);
  EXPECT_NE(row.find("<span class=\"value\">1.000</span>" + kClampedMark), std::string::npos);
  const std::size_t tableEnd = html.find(correlations) + correlations.size();
  // Everything up to the first paragraph end after the table, so both explanations must stand in
  // the notes directly below it.
  const std::string footnotes = html.substr(tableEnd, html.find("</p>", tableEnd) - tableEnd);
  EXPECT_NE(footnotes.find("not defined"), std::string::npos);
  EXPECT_NE(footnotes.find("clamped"), std::string::npos);

  // In the matrices an undefined value is a dash on an unshaded cell.
  const std::string actors = tableCaptioned(html, "Actor by actor");
  // The tag is left open because a shaded cell carries a style after its class. The counts fit
  // together: 3 dashes and 1 shaded cell make the 4 cells of two variables.
  EXPECT_EQ(countOf(actors, "<td class=\"number\""), 4u);
  EXPECT_EQ(countOf(actors, kUndefinedCell), 3u);
  EXPECT_EQ(countOf(actors, "background-color"), 1u);
  const std::string actorPartner = tableCaptioned(html, "Actor (row) by partner (column)");
  EXPECT_EQ(countOf(actorPartner, kClampedMark), 2u);
}

TEST_F(ResultsPageOfTwoVariables, MatricesAreShadedTablesWithTheirValues) {
  for (const char* title : {"Actor by actor", "Partner by partner",
                            "Actor (row) by partner (column)", "Relationship"}) {
    const std::string matrix = tableCaptioned(html, title);
    ASSERT_FALSE(matrix.empty()) << title;
    // Two headings for two variables, so the corner above the row labels must not be marked up as
    // a column heading.
    EXPECT_EQ(countOf(matrix, "<th scope=\"col\">"), 2u) << title;
    EXPECT_EQ(countOf(matrix, "<th scope=\"row\">"), 2u) << title;
  }
  // The matrices of a problem line up: the same fixed columns (the label column as wide as
  // the longest label of them all), every number in a figure with the room of a mark and a
  // footnote sign, as in the pooled table of correlations.
  const auto geometry = [](const std::string& table) {
    // Joins the opening table tag with the column widths, the two things that decide the layout. A
    // table without a colgroup makes substr throw, which fails the test.
    const std::size_t columns = table.find("<colgroup>");
    return table.substr(0, table.find('>') + 1) +
           table.substr(columns, table.find("</colgroup>") - columns);
  };
  const std::string first = geometry(tableCaptioned(html, "Actor by actor"));
  // Makes sure the pattern the others are compared with has widths at all; four tables equally
  // without them would otherwise agree.
  EXPECT_NE(first.find("<colgroup><col style=\"width:"), std::string::npos);
  for (const char* title : {"Partner by partner", "Actor (row) by partner (column)", "Relationship"}) {
    const std::string table = tableCaptioned(html, title);
    EXPECT_EQ(geometry(table), first) << title;
    EXPECT_EQ(countOf(table, "<span class=\"figure\">"), countOf(table, "<td class=\"number\""))
        << title;
  }
  const std::string correlations = tableCaptioned(html, "Reciprocity and self correlations");
  EXPECT_EQ(countOf(correlations, "<span class=\"figure\">"),
            countOf(correlations, "<td class=\"number\">"));
  const std::string relationship = tableCaptioned(html, "Relationship");
  // Twice, because the matrix is symmetric: once on each side of the diagonal.
  EXPECT_EQ(countOf(relationship, ">-0.1469</span>"), 2u);
  // Shades mixed by hand (a short Python line): 1.0 is 40 % white and 60 % #0072B2,
  // -0.1469 is 8.814 % #D55E00 over white, each channel rounded.
  EXPECT_EQ(countOf(relationship, "background-color:#66AAD1"), 2u);
  // The strength is 0.1469 * 0.6 = 0.08814. Red 255 - 0.08814 * 42 = 251.3 (FB), green 255 -
  // 0.08814 * 161 = 240.8 (F1), blue 255 - 0.08814 * 255 = 232.5 (E9).
  EXPECT_EQ(countOf(relationship, "background-color:#FBF1E9"), 2u);
}

TEST_F(ResultsPageOfTwoVariables, ConstructSharesAreAStackedBar) {
  const std::string chart = chartNamed(html, "Stable and unstable shares");
  ASSERT_FALSE(chart.empty());
  EXPECT_EQ(countOf(chart, "<g class=\"bar\">"), 1u);
  // A stable and an unstable share, which together fill the bar: 0.789 + 0.211 = 1.
  EXPECT_EQ(countOf(chart, "<rect class=\"segment\""), 2u);
  EXPECT_NE(chart.find(">0.789</text>"), std::string::npos);
  EXPECT_NE(chart.find(">0.211</text>"), std::string::npos);
  EXPECT_NE(chart.find(">WARMTH</text>"), std::string::npos);
}

TEST(ResultsPageMissingRatings, OneCellPerRaterAndTargetMarkedAsTheModelSays) {
  const std::string html = writeResultsPage(testing::missingRatingsPage());
  EXPECT_EQ(countOf(html, "<rect class=\"cell\""), 16u + 25u);
  EXPECT_EQ(countOf(html, ": imputed</title>"), 2u);
  // Four cells as rater and four as target; the person's own cell stays a diagonal one, or there
  // would be 9 here and 8 below.
  EXPECT_EQ(countOf(html, ": removed</title>"), 8u);  // person 3 of 5, as rater and as target
  EXPECT_EQ(countOf(html, ": self (diagonal)</title>"), 9u);
  // Every cell has exactly one of the four states, which leaves 41 - 2 - 8 - 9 = 22 observed.
  EXPECT_EQ(countOf(html, ": observed</title>"), 41u - 2u - 8u - 9u);
  EXPECT_NE(html.find("<title>rater 1, target 3: imputed</title>"), std::string::npos);
  EXPECT_NE(html.find("Group 1: 2 imputed, 0 removed"), std::string::npos);
  // The caption counts persons, not cells: the one person removed accounts for all 8 removed
  // cells.
  EXPECT_NE(html.find("Group 2: 0 imputed, 1 removed"), std::string::npos);
  const std::string groups = tableCaptioned(html, "Groups");
  EXPECT_NE(groups.find("<th scope=\"col\">Imputed ratings</th>"), std::string::npos);
  // Without the rule of thumb's count in the record, the advised column stays empty.
  EXPECT_NE(
      groups.find("<th scope=\"row\">2</th><td class=\"number\">5</td><td class=\"number\">0</td>"
                  "<td class=\"number\"></td><td class=\"number\">1</td>"),
      std::string::npos);
}

using testing::hostilePage;
using testing::kHostile;
// The exact form after one pass of escaping. A text escaped twice would have its ampersands
// escaped again and not match.
const std::string kHostileEscaped =
    "&lt;script&gt;alert(&quot;x&quot;) &amp; &#39;y&#39;&lt;/script&gt;";

TEST(ResultsPageEscaping, HostileTextsStayText) {
  const std::string html = writeResultsPage(hostilePage());
  // The page has no scripts of its own, so a single hit could only come from the record's text.
  EXPECT_EQ(countOf(html, "<script"), 0u);
  EXPECT_EQ(countOf(html, "'y'"), 0u);
  EXPECT_EQ(countOf(html, "alert(\"x\")"), 0u);
  // Places it reaches: <title>, h1, the run facts, a file, the problem title, an
  // option's name and value, table row headings, chart labels and titles, a matrix.
  EXPECT_NE(html.find("<title>" + kHostileEscaped + "</title>"), std::string::npos);
  EXPECT_NE(html.find("<h1>" + kHostileEscaped + "</h1>"), std::string::npos);
  EXPECT_NE(html.find("<dt>" + kHostileEscaped + "</dt><dd>" + kHostileEscaped + "</dd>"),
            std::string::npos);
  EXPECT_NE(html.find("<caption>" + kHostileEscaped + "</caption>"), std::string::npos);
  // Too long for a chart's row label: cut there, and whole in the label's title.
  EXPECT_NE(html.find("<title>" + kHostileEscaped + "</title>&lt;script&gt;"), std::string::npos);
  // A lower bound, so that the page may show the text in further places without breaking the test.
  EXPECT_GE(countOf(html, kHostileEscaped), 15u);
}

TEST(ResultsPageLabels, ALabelTooLongForItsColumnIsCutAndKeptWholeInItsTitle) {
  ResultsPage page = testing::twoVariablePage();
  // 43 characters; the END at the tail tells a name shown whole from one that was cut.
  const std::string longName = std::string(40, 'W') + "END";
  page.problems[0].variables[1].name = longName;
  // The record holds the name a second time with the group estimates, so both copies are changed
  // to keep it consistent.
  page.problems[0].groupEstimates[0].variables[1].variable = longName;
  const std::string html = writeResultsPage(page);
  for (const char* chart : {"Relative variance partitioning", "Actor variance"}) {
    const std::string drawn = chartNamed(html, chart);
    // The title followed at once by the first letters of the visible text: this finds the drawn
    // label, not a title elsewhere in the chart.
    const std::size_t label = drawn.find("<title>" + longName + "</title>WWW");
    ASSERT_NE(label, std::string::npos) << chart;
    const std::size_t end = drawn.find("</text>", label);
    // The ellipsis takes three bytes in UTF-8, hence the last three characters before the closing
    // tag.
    EXPECT_EQ(drawn.substr(end - 3, 3), "\xE2\x80\xA6") << chart;  // the ellipsis
    EXPECT_EQ(drawn.find("END</text>"), std::string::npos) << chart;
  }
  EXPECT_NE(html.find("<th scope=\"row\">" + longName + "</th>"),
            std::string::npos);  // tables keep it
}

TEST(ResultsPageErrors, ContradictoryRecordsAreRefusedWithAMessage) {
  // Each of the three records starts from a sound fixture and breaks one size only, so the message
  // can be traced to that one contradiction.
  ResultsPage shortRow = testing::twoVariablePage();
  shortRow.problems[0].correlationMatrices[1].values[1].pop_back();
  ResultsPage missingRow = testing::twoVariablePage();
  missingRow.problems[0].correlationMatrices[2].values.pop_back();
  ResultsPage ragged = testing::missingRatingsPage();
  // Index 1 is the group that the message calls 2; its last row grows from 5 cells to 6.
  ragged.problems[0].missingRatings[1].cells[4].push_back(RatingCell::observed);

  const std::vector<std::pair<ResultsPage, std::string>> cases{
      {shortRow,
       "correlation matrix 'Partner by partner' has a row of 1 values for 2 column labels"},
      {missingRow,
       "correlation matrix 'Actor (row) by partner (column)' has 1 rows of values for 2 row "
       "labels"},
      {ragged, "the ratings grid of group 2 has a row of 6 cells for 5 raters"},
  };
  for (const auto& [page, message] : cases) {
    try {
      writeResultsPage(page);
      // Reached only when the writer accepts the record. An exception of another type is not
      // caught here and fails the test as well.
      ADD_FAILURE() << "no error for: " << message;
    } catch (const std::invalid_argument& error) {
      EXPECT_EQ(std::string(error.what()), message);
    }
  }
}

TEST(ResultsPageEdges, AnEmptyRecordGivesADocumentWithoutResults) {
  // A record with nothing set must not be refused as contradictory; the page then falls back to a
  // general title.
  const std::string html = writeResultsPage(ResultsPage{});
  EXPECT_NE(html.find("<title>KOLVAN results</title>"), std::string::npos);
  EXPECT_EQ(countOf(html, "<section"), 0u);
  EXPECT_EQ(countOf(html, "<svg"), 0u);
}

}  // namespace
}  // namespace kolvan::page
