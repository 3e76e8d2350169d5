// The results page (--report) of each bundled example against the example's
// expected listing: the page is valid HTML5 for Debian's tidy; it has one bar
// per variable and one point per group, variable and component; and every
// number of its tables and charts that the listing prints is the listing's
// number as printed (an undefined correlation, which the listing prints as 0,
// is the dash with its footnote). The listing is read by its headings and the
// numbers at the end of its rows (ListingReport.h), the page by its markup.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "../report/page/PageFiles.h"
#include "../report/page/PageFixtures.h"
#include "ListingReport.h"
#include "PageReading.h"
#include "driver/Version.h"

namespace kolvan::testing {
namespace {

namespace fs = std::filesystem;
using page::testing::chartNamed;
using page::testing::countOf;
using page::testing::tableCaptioned;

// Written as UTF-8 bytes, because cell values are compared with it byte for byte.
const std::string kDash = "\xE2\x80\x93";

// The page's name of each matrix kind the listing prints at the level of the variables.
struct MatrixKind {
  // Caption of the page's table and, below it, the first part of the listing's table names;
  // "/CORRELATION MATRIX", "/COVARIANCE MATRIX" or "/T-TEST" is added to the latter for the
  // lookup.
  const char* caption;
  const char* heading;
  bool diagonalOfOnes;  // a variance with itself: no test of its own on the page
};
// Every kind is looked up on its own, so the order here is free, but caption and heading must name
// the same matrix.
const MatrixKind kMatrixKinds[] = {
    {"Actor by actor", "ACTOR BY ACTOR", true},
    {"Partner by partner", "PARTNER BY PARTNER", true},
    {"Actor (row) by partner (column)", "ACTOR(ROW) BY PARTNER(COLUMN)", false},
    {"Relationship, intrapersonal", "RELATIONSHIP-INTRAPERSONAL", true},
    {"Relationship, interpersonal", "RELATIONSHIP-INTERPERSONAL", false},
};

// "t = 7.0769 (df = 2)" as the page writes the listing's t.
std::string tText(const ListedTable& tests, std::size_t row, std::size_t column) {
  // Uses the number as the listing printed it, without converting it, so the page must show the
  // same digits. at() throws if the block is smaller than expected.
  return "t = " + tests.rows.at(row).numbers.at(column).text +
         " (df = " + std::to_string(tests.degreesOfFreedom) + ")";
}

// The page of one problem against the listing of that problem.
class ProblemComparison {
 public:
  // Keeps references only, so the section and the listed problem must outlive the object. The
  // problem must have a pooled report, which is dereferenced here; the caller leaves out problems
  // without one.
  ProblemComparison(const std::string& section, const ListedProblem& listed)
      : section_(section), listed_(listed), pooled_(*listed.pooled) {}

  // The table checks run first because they fill the counters that the total below needs. The
  // charts are checked by their titles and do not count.
  void check() {
    groups();
    varianceTable();
    shareTable();
    correlationTable();
    matrices();
    // Every number of the page's tables has been compared, but the covariances of a
    // listing without covariance matrices, which it does not print.
    EXPECT_EQ(compared_ + notListed_, static_cast<int>(countOf(section_, "<span class=\"value")));
    // Without this a section with no values at all would pass the total above as 0 equals 0.
    EXPECT_GT(compared_, 0);
    partitioningChart();
    groupEstimateCharts();
    constructChart();
  }

 private:
  // A heading the listing does not have gives an empty table, so loops over its rows do nothing
  // and callers need no null test. It is static because a reference to it is returned.
  const ListedTable& table(const std::string& heading) const {
    static const ListedTable kNone;
    const ListedTable* found = pooled_.table(heading);
    return found ? *found : kNone;
  }

  // A number of the page against the listing's.
  void compare(const PageCell& cell, const ListedNumber& listed, const std::string& where) {
    // Compares text, not numbers, so rounding, sign and number of decimals must all agree. The one
    // exception is the dash: the listing must then show a zero such as 0.000, and the cell must
    // carry the footnote, which no other cell may have.
    ++compared_;
    if (cell.value == kDash) {
      EXPECT_TRUE(cell.footnoteUndefined) << where;
      EXPECT_EQ(std::stod(listed.text), 0.0) << where << ": the listing prints " << listed.text;
    } else {
      EXPECT_EQ(cell.value, listed.text) << where;
      EXPECT_FALSE(cell.footnoteUndefined) << where;
    }
  }

  // The listing's t on the diagonal of a T-TEST block, where the listing has one.
  void compareTest(const PageCell& cell, const std::string& kind, std::size_t variable,
                   const std::string& where) {
    const ListedTable* tests = pooled_.table(kind + "/T-TEST");
    // Without a T-TEST block there is nothing to compare, and a test on the page is accepted as it
    // is.
    if (tests == nullptr) return;
    ASSERT_FALSE(cell.tests.empty()) << where;
    // Row and column are the same variable, since the page gives each variance or covariance the
    // test found on the diagonal.
    EXPECT_EQ(cell.tests.front(), tText(*tests, variable, variable)) << where;
  }

  void groups() {
    const std::string table = tableCaptioned(section_, "Groups");
    // Captures the group number and the number of persons. A row the pattern does not fit is not
    // counted, which the row count at the end reveals.
    static const std::regex kGroupRow(
        R"re(<tr><th scope="row">([0-9]+)</th><td class="number">([0-9]+)</td>)re");
    int rows = 0;
    for (auto match = std::sregex_iterator(table.begin(), table.end(), kGroupRow);
         match != std::sregex_iterator(); ++match) {
      ++rows;
      const int group = std::stoi((*match)[1]);
      const auto subjects = listed_.subjects.find(group);
      // A group for which the listing prints no number of subjects of its own has the group size
      // of the problem.
      const int expected =
          subjects != listed_.subjects.end() ? subjects->second : listed_.groupSize;
      EXPECT_EQ(std::stoi((*match)[2]), expected) << "group " << group;
    }
    EXPECT_EQ(rows, listed_.pooledGroups);
  }

  // Each row holds the actor, partner and relationship variance, then the actor-partner covariance
  // and, with reciprocity, the relationship covariance. The indices 0 to 4 below rely on that
  // order.
  void varianceTable() {
    const std::string page = tableCaptioned(section_, "Variances and covariances");
    const ListedTable& absolute = table("ABSOLUTE VARIANCE PARTITIONING");
    const ListedTable& relative = table("RELATIVE VARIANCE PARTITIONING");
    const ListedTable* apCovariances =
        pooled_.table("ACTOR(ROW) BY PARTNER(COLUMN)/COVARIANCE MATRIX");
    const ListedTable* relationshipCovariances =
        pooled_.table("RELATIONSHIP-INTERPERSONAL/COVARIANCE MATRIX");
    // An empty table would let the loop pass without comparing anything.
    ASSERT_FALSE(absolute.rows.empty());
    for (std::size_t variable = 0; variable < absolute.rows.size(); ++variable) {
      const ListedRow& row = absolute.rows[variable];
      // Cells are found by the variable's name, while the other listing tables are read by its
      // position, so all of them must have the variables in the same order.
      const std::vector<PageCell> cells = rowCells(page, row.name);
      const std::size_t covariances = reciprocity() ? 2 : 1;
      // Fatal, because the cells are indexed without a range check from here on.
      ASSERT_EQ(cells.size(), 3 + covariances) << row.name;
      for (std::size_t component = 0; component < 3; ++component)
        compare(cells[component], row.numbers.at(component), row.name + " variance");
      // The listing marks a variance beside its share, and never the relationship variance or
      // a covariance (it marks the covariance's correlation).
      EXPECT_EQ(cells[0].mark, relative.rows.at(variable).numbers.at(0).mark) << row.name;
      EXPECT_EQ(cells[1].mark, relative.rows.at(variable).numbers.at(1).mark) << row.name;
      for (std::size_t unmarked = 2; unmarked < cells.size(); ++unmarked)
        EXPECT_EQ(cells[unmarked].mark, "") << row.name << " value " << unmarked;
      compareTest(cells[0], "ACTOR BY ACTOR", variable, row.name + " actor variance");
      compareTest(cells[1], "PARTNER BY PARTNER", variable, row.name + " partner variance");
      compareTest(cells[2], "RELATIONSHIP-INTRAPERSONAL", variable, row.name + " relationship");
      compareTest(cells[3], "ACTOR(ROW) BY PARTNER(COLUMN)", variable, row.name + " a-p cov");
      if (apCovariances) {
        compare(cells[3], apCovariances->rows.at(variable).numbers.at(variable), row.name);
      } else {
        // The page shows this covariance although the listing has no matrix for it; counting it
        // keeps the total in check() exact.
        ++notListed_;
      }
      if (covariances == 2) {
        compareTest(cells[4], "RELATIONSHIP-INTERPERSONAL", variable, row.name + " rel. cov");
        if (relationshipCovariances) {
          compare(cells[4], relationshipCovariances->rows.at(variable).numbers.at(variable),
                  row.name);
        } else {
          ++notListed_;
        }
      }
    }
  }

  void shareTable() {
    const std::string page =
        tableCaptioned(section_, "Relative variance partitioning and reliabilities");
    const ListedTable& relative = table("RELATIVE VARIANCE PARTITIONING");
    const ListedTable& reliability = table("RELIABILITY OF EFFECT ESTIMATES");
    for (const ListedRow& row : relative.rows) {
      const std::vector<PageCell> cells = rowCells(page, row.name);
      // Null when the listing has no reliabilities for this variable; the row then has 3 cells
      // instead of 5.
      const ListedRow* reliable = reliability.row(row.name);
      ASSERT_EQ(cells.size(), 3u + (reliable ? 2u : 0u)) << row.name;
      for (std::size_t share = 0; share < 3; ++share) {
        compare(cells[share], row.numbers.at(share), row.name + " share");
        EXPECT_EQ(cells[share].mark, row.numbers.at(share).mark) << row.name << " share " << share;
      }
      // The condition on `reliable` keeps the loop from running when there is no such row.
      for (std::size_t effect = 0; reliable && effect < 2; ++effect)
        compare(cells[3 + effect], reliable->numbers.at(effect), row.name + " reliability");
    }
  }

  void correlationTable() {
    const std::string page = tableCaptioned(section_, "Reciprocity and self correlations");
    const ListedTable& reciprocal = table("RECIPROCITY CORRELATIONS");
    const ListedTable& self = table("SELF CORRELATIONS");
    for (const ListedRow& row : reciprocal.rows) {
      const std::vector<PageCell> cells = rowCells(page, row.name);
      // A copy, because the numbers of the self table are appended to it in the order of the
      // page's columns.
      std::vector<ListedNumber> listed = row.numbers;
      if (const ListedRow* selfRow = self.row(row.name))
        listed.insert(listed.end(), selfRow->numbers.begin(), selfRow->numbers.end());
      // A variable without a self row keeps empty cells under the self columns.
      ASSERT_GE(cells.size(), listed.size()) << row.name;
      for (std::size_t index = 0; index < listed.size(); ++index) {
        compare(cells[index], listed[index], row.name + " correlation");
        EXPECT_EQ(cells[index].mark, listed[index].mark) << row.name << " correlation " << index;
      }
      for (std::size_t index = listed.size(); index < cells.size(); ++index)
        EXPECT_EQ(cells[index].value, "") << row.name;
    }
  }

  void matrices() {
    // Covers every cell of each matrix, not only the diagonal that the variance table uses.
    for (const MatrixKind& kind : kMatrixKinds) {
      SCOPED_TRACE(kind.caption);
      const std::string page = tableCaptioned(section_, kind.caption);
      const ListedTable* correlations =
          pooled_.table(std::string(kind.heading) + "/CORRELATION MATRIX");
      const ListedTable* tests = pooled_.table(std::string(kind.heading) + "/T-TEST");
      if (correlations == nullptr) {
        // The page must leave out a matrix that the listing does not print.
        EXPECT_EQ(page, "");
        continue;
      }
      ASSERT_NE(page, "");
      for (std::size_t row = 0; row < correlations->rows.size(); ++row) {
        const ListedRow& listed = correlations->rows[row];
        const std::vector<PageCell> cells = rowCells(page, listed.name);
        // Fatal, as both sides are indexed together in the loop below.
        ASSERT_EQ(cells.size(), listed.numbers.size()) << listed.name;
        for (std::size_t column = 0; column < cells.size(); ++column) {
          const std::string where = listed.name + ", column " + std::to_string(column + 1);
          compare(cells[column], listed.numbers[column], where);
          // The listing prints a clamped correlation at its bound.
          if (cells[column].footnoteClamped) {
            // Checked as text with the four decimals of the matrix tables; compare() has already
            // made sure that the page shows the same.
            EXPECT_TRUE(listed.numbers[column].text == "1.0000" ||
                        listed.numbers[column].text == "-1.0000")
                << where;
          }
          if (tests == nullptr) continue;
          if (kind.diagonalOfOnes && row == column) {
            EXPECT_EQ(cells[column].title, "") << where;
          } else {
            // Only the beginning of the title is compared, up to the p label; the p value itself
            // is not checked.
            EXPECT_EQ(cells[column].title.rfind(tText(*tests, row, column) + ", p ", 0), 0u)
                << where << ": " << cells[column].title;
          }
        }
      }
    }
  }

  // Tells by the columns of the first row whether relationship covariances exist: two numbers mean
  // that both correlations are printed. A listing without the table counts as having them. This
  // decides the number of cells in the variance table and of charts.
  bool reciprocity() const {
    const ListedTable& reciprocal = table("RECIPROCITY CORRELATIONS");
    return reciprocal.rows.empty() || reciprocal.rows.front().numbers.size() == 2;
  }

  void partitioningChart() {
    const std::string chart = chartNamed(section_, "Relative variance partitioning");
    const ListedTable& relative = table("RELATIVE VARIANCE PARTITIONING");
    const std::vector<std::string> bars = barTitles(chart);
    // Bars are matched with rows by position, so they must also come in the order of the listing.
    ASSERT_EQ(bars.size(), relative.rows.size());
    // Takes a title apart into name, numbers and marks. "LIKE: actor 0.250*, partner 0.100,
    // relationship 0.650" gives "0.250" and "*" for the actor, "0.100" and an empty mark for the
    // partner. A mark behind the relationship share is accepted but not captured.
    static const std::regex kBar(
        R"re((.*): actor ([-0-9.]+)(\S*), partner ([-0-9.]+)(\S*), relationship ([-0-9.]+)\S*)re");
    for (std::size_t variable = 0; variable < bars.size(); ++variable) {
      const ListedRow& row = relative.rows[variable];
      std::smatch match;
      ASSERT_TRUE(std::regex_match(bars[variable], match, kBar)) << bars[variable];
      EXPECT_EQ(match[1], row.name);
      EXPECT_EQ(match[2], row.numbers.at(0).text) << row.name;
      EXPECT_EQ(match[3], row.numbers.at(0).mark) << row.name;
      EXPECT_EQ(match[4], row.numbers.at(1).text) << row.name;
      EXPECT_EQ(match[5], row.numbers.at(1).mark) << row.name;
      EXPECT_EQ(match[6], row.numbers.at(2).text) << row.name;
    }
  }

  // The pooled estimate of a component where the listing prints it: a variance in the
  // absolute partitioning, a covariance on the diagonal of its covariance matrix.
  const ListedNumber* listedPooled(std::size_t component, std::size_t variable) const {
    // Components 0 to 2 are the columns of the absolute partitioning; 3 and 4 are the two
    // covariances, in the order of the charts.
    if (component < 3)
      return &table("ABSOLUTE VARIANCE PARTITIONING").rows.at(variable).numbers.at(component);
    const char* matrix = component == 3 ? "ACTOR(ROW) BY PARTNER(COLUMN)/COVARIANCE MATRIX"
                                        : "RELATIONSHIP-INTERPERSONAL/COVARIANCE MATRIX";
    const ListedTable* covariances = pooled_.table(matrix);
    // Null when the listing has no such covariance matrix; the caller then checks only the name in
    // the title.
    return covariances ? &covariances->rows.at(variable).numbers.at(variable) : nullptr;
  }

  void groupEstimateCharts() {
    // The order matters: it is the component number used for the listing, and without reciprocity
    // the last entry is the one left out.
    const char* components[] = {"Actor variance", "Partner variance", "Relationship variance",
                                "Actor-partner covariance", "Relationship covariance"};
    const ListedTable& absolute = table("ABSOLUTE VARIANCE PARTITIONING");
    const std::size_t variables = absolute.rows.size();
    const std::size_t charts = reciprocity() ? 5 : 4;
    // The closing quote belongs to the search text, so only names that end here are counted.
    EXPECT_EQ(countOf(section_, "estimates of the groups and pooled estimate\""), charts);
    // The interval is optional, and its limits are not compared.
    static const std::regex kPooled(R"re((.*), pooled estimate ([-0-9.]+)(, 95 % interval .*)?)re");
    // Captures variable, group, number of persons and estimate; the optional s allows for a group
    // of one.
    static const std::regex kPoint(R"re((.*), group ([0-9]+) \(([0-9]+) persons?\): ([-0-9.]+))re");
    for (std::size_t component = 0; component < charts; ++component) {
      SCOPED_TRACE(components[component]);
      const std::string chart = chartNamed(section_, components[component]);
      ASSERT_NE(chart, "");
      const std::vector<std::string> pooled = pooledTitles(chart);
      ASSERT_EQ(pooled.size(), variables);
      for (std::size_t variable = 0; variable < variables; ++variable) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(pooled[variable], match, kPooled)) << pooled[variable];
        EXPECT_EQ(match[1], absolute.rows[variable].name);
        // The name is checked either way, the number only where the listing prints one.
        if (const ListedNumber* listed = listedPooled(component, variable)) {
          EXPECT_EQ(match[2], listed->text) << pooled[variable];
        }
      }
      const std::vector<std::string> points = pointTitles(chart);
      // Each chart has a point for every variable in every group: 4 variables in 3 groups give 12.
      EXPECT_EQ(points.size(), variables * static_cast<std::size_t>(listed_.pooledGroups));
      // Where the listing has the group's report, the point is its variance as printed.
      for (const std::string& point : points) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(point, match, kPoint)) << point;
        const int group = std::stoi(match[2]);
        const auto subjects = listed_.subjects.find(group);
        if (subjects != listed_.subjects.end()) {
          EXPECT_EQ(std::stoi(match[3]), subjects->second) << point;
        }
        const auto report = listed_.groupReports.find(group);
        // A group's report is used only for the three variances; the points of the covariance
        // charts end here after the check of their group size.
        if (component >= 3 || report == listed_.groupReports.end()) continue;
        const ListedTable* groupAbsolute = report->second.table("ABSOLUTE VARIANCE PARTITIONING");
        ASSERT_NE(groupAbsolute, nullptr) << point;
        // Found by name, because a point's place in the chart does not say which variable it
        // belongs to.
        const ListedRow* row = groupAbsolute->row(match[1]);
        ASSERT_NE(row, nullptr) << point;
        EXPECT_EQ(match[4], row->numbers.at(component).text) << point;
        ++pointsCompared_;
      }
    }
    if (!listed_.groupReports.empty()) {
      // Makes sure that the `continue` above left out no point it should not have: 2 variables and
      // 3 group reports must give 3 * 2 * 3 = 18 compared points.
      EXPECT_EQ(pointsCompared_, static_cast<int>(3 * variables * listed_.groupReports.size()));
    }
  }

  void constructChart() {
    const ListedTable& constructs = table("VARIANCE PARTITIONING OF CONSTRUCTS");
    const std::string chart = chartNamed(section_, "Stable and unstable shares");
    const std::vector<std::string> bars = barTitles(chart);
    // Without constructs the listing's table is empty, and the page must then have no bars either.
    ASSERT_EQ(bars.size(), constructs.rows.size());
    for (std::size_t construct = 0; construct < bars.size(); ++construct) {
      const ListedRow& row = constructs.rows[construct];
      // The whole title is built from the listing and compared at once, so wording, order and
      // digits must all agree.
      EXPECT_EQ(bars[construct], row.name + ": stable " + row.numbers.at(0).text + ", unstable " +
                                     row.numbers.at(1).text);
    }
  }

  const std::string& section_;
  const ListedProblem& listed_;
  const ListedReport& pooled_;
  // Numbers of the page's tables that went through compare(); together with notListed_ they must
  // account for every value in the section.
  int compared_ = 0;
  int notListed_ = 0;
  // Kept over all charts, as the expected total covers the three variance charts together.
  int pointsCompared_ = 0;
};

class ResultsPageOfExample : public ::testing::TestWithParam<std::string> {
 protected:
  // Runs the example anew for each test. A fatal failure here keeps GoogleTest from starting the
  // test body, which relies on a finished run.
  void SetUp() override {
    run = runExampleWithPage(GetParam());
    ASSERT_EQ(run.status, 0) << run.errors;
    // Even a successful run must write nothing to its error output.
    ASSERT_EQ(run.errors, "");
    // Read from the test data, not from the folder of the run, so the page is compared with a
    // listing that this run did not write.
    expectedListing = splitLines(
        readWholeFile(fs::path(KOLVAN_TEST_DATA) / "examples" / GetParam() / "listing.txt"));
  }
  // GoogleTest calls this after a failed set-up too, so the folder is removed in either case.
  void TearDown() override { fs::remove_all(run.folder); }

  ExamplePage run;
  std::vector<std::string> expectedListing;
};

TEST_P(ResultsPageOfExample, IsValidHtml5AndLeavesTheListingAsItIs) {
  // Done before the possible skip, so the listing is compared even where tidy is not installed.
  EXPECT_EQ(splitLines(readWholeFile(run.folder / "listing.txt")), expectedListing);
  if (!page::testing::isExecutable("/usr/bin/tidy")) GTEST_SKIP() << "no tidy";
  // -e reports errors and warnings only; exit status 0 means there were none.
  const page::testing::CommandResult tidy =
      page::testing::runCommand("/usr/bin/tidy -q -e '" + (run.folder / "page.html").string() + "'",
                                (run.folder / "tidy.out").string());
  EXPECT_EQ(tidy.exitStatus, 0);
  EXPECT_EQ(tidy.output, "");
}

TEST_P(ResultsPageOfExample, ShowsTheListingsNumbersBarsAndPoints) {
  EXPECT_NE(run.html.find("KOLVAN " + std::string(kProgramVersion) + " \xC2\xB7 " + kPageDate),
            std::string::npos);
  EXPECT_NE(run.html.find("<code>io.txt</code>, <code>setup.txt</code>, <code>data.txt</code>"),
            std::string::npos);
  const std::vector<ListedProblem> problems = readListing(expectedListing);
  const std::vector<std::string> sections = problemSections(run.html);
  // Fatal, because sections and problems are paired by position below.
  ASSERT_EQ(sections.size(), problems.size());
  for (std::size_t problem = 0; problem < problems.size(); ++problem) {
    SCOPED_TRACE("problem " + std::to_string(problem + 1));
    // Such a problem has no pooled report to compare; instead the page must show no pooled
    // results, points or bars for it.
    if (!problems[problem].pooled) {
      // Output option 4: every result went to the construct results file.
      EXPECT_EQ(sections[problem].find("<h3>Pooled results"), std::string::npos);
      EXPECT_EQ(countOf(sections[problem], "<circle class=\"point\""), 0u);
      EXPECT_EQ(countOf(sections[problem], "<g class=\"bar\">"), 0u);
      continue;
    }
    // The object lives only for this call, so its counters start at zero for every problem.
    ProblemComparison(sections[problem], problems[problem]).check();
  }
}

INSTANTIATE_TEST_SUITE_P(Bundled, ResultsPageOfExample, ::testing::ValuesIn(exampleNames()),
                         [](const auto& info) {
                           // Hyphens are not allowed in GoogleTest's parameter names, so they
                           // become underscores.
                           std::string name = info.param;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

}  // namespace
}  // namespace kolvan::testing
