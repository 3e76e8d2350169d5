// The listing and the JSON document of the same run agree: every value of the
// report tables that the listing prints is the JSON value rounded as the
// listing's layout prints it, every mark is the JSON mark, and every table
// of the JSON document is found in the listing. The listing is read by the
// columns of its layouts, the JSON document with a JSON parser; F editing is
// done here on its own, from the exact decimal expansion of the value
// (rounded half away from zero, no sign for a negative zero, asterisks when
// the field is too narrow).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ListingFields.h"
#include "ResultsFixtures.h"

namespace kolvan::testing {
namespace {

using Json = nlohmann::json;

// Pads or cuts a JSON mark to exactly two characters, because the callers compare it untrimmed
// with a two-column field of the listing: an empty mark becomes two blanks, "*" becomes "* ".
std::string twoMarks(const Json& mark) {
  std::string text = mark.get<std::string>();
  text.resize(2, ' ');
  return text;
}

// Walks once through the listing with the cursor at_, which the table methods share. check() hands
// each line to heading(); a recognised heading sets the current problem, group, report or variance
// section, or calls the method of its table. That method moves at_ to the last line it has read,
// so the loop goes on right behind the table. A method that left at_ too far on would swallow the
// next heading.
class Agreement {
 public:
  // Takes a copy of the lines but only a reference to the document, which must outlive this
  // object: all Json pointers kept here point into it. The document is const, so [] cannot add a
  // key, and a key read without a contains() test has to exist.
  Agreement(const std::vector<std::string>& lines, const Json& document)
      : lines_(lines), document_(document) {}

  void check() {
    // The index is a member on purpose: heading() may move it over a whole table before the loop
    // increments it.
    for (at_ = 0; at_ < lines_.size(); ++at_) heading(trimmed(lines_[at_]));
    // The last report has no later heading that would close it, so its tables are checked here.
    finishReport();
    // problemIndex_ starts at -1, so after two program headings it is 1 and the document must hold
    // 2 problems.
    EXPECT_EQ(problemIndex_ + 1, static_cast<int>(document_["problems"].size()));
    EXPECT_EQ(varianceTablesSeen_, varianceTablesInDocument());
  }

  // Counts the calls of expectField(), that is numbers; compared names and marks are not included.
  int valuesChecked() const { return values_; }

 private:
  // Expects trimmed text. Headings followed by a number or other text are matched by their start
  // (rfind with position 0 can match only there), the others as a whole; a line that fits none is
  // passed over.
  void heading(const std::string& text) {
    if (text.rfind("PROGRAM KOLVAN", 0) == 0) {
      // Must come before the problem changes, since the pending blocks belong to the report that
      // ends here.
      finishReport();
      ++problemIndex_;
      problem_ = &document_["problems"][static_cast<std::size_t>(problemIndex_)];
      return;
    }
    if (text.rfind("GROUP BEING PROCESSED:", 0) == 0) {
      finishReport();
      group_ = std::stoi(text.substr(text.find(':') + 1));
      // The group may have no report in the document. That is accepted here and fails only if the
      // listing goes on to print results for the group.
      startReport(groupReport(group_));
      return;
    }
    if (text.rfind("NUMBER OF SUBJECTS", 0) == 0) {
      // Groups are numbered from 1 and the array from 0; the next check makes sure that the entry
      // found this way really is the group's.
      const Json& summary = (*problem_)["groups"][static_cast<std::size_t>(group_ - 1)];
      EXPECT_EQ(summary["group"].get<int>(), group_);
      // The heading text is 18 characters long, so the number is read from position 18; stoi skips
      // the blanks before it.
      EXPECT_EQ(std::stoi(text.substr(18)), summary["size"].get<int>());
      return;
    }
    if (text.rfind("RESULTS FOR GROUP", 0) == 0) {
      ASSERT_NE(report_, nullptr) << "group " << group_ << " has no report in the JSON document";
      EXPECT_EQ(std::stoi(text.substr(17)), group_);
      // The variance tables that follow read their rows through this pointer until a construct
      // heading or another report changes it.
      variance_ = &(*report_)["variance_tables"];
      return;
    }
    if (text.rfind("RESULTS FOR THE", 0) == 0) {
      finishReport();
      // The pooled report has no group heading of its own, so its tables are set up here, after
      // the last group's have been closed.
      startReport(&(*problem_)["pooled"]);
      ASSERT_FALSE(report_->is_null());
      variance_ = &(*report_)["variance_tables"];
      return;
    }
    if (text == "MEANS FOR THE DYADIC VARIABLES") return means((*report_)["means"]["dyadic"]);
    if (text == "MEANS FOR THE SELF MEASURES") return means((*report_)["means"]["self"]);
    if (text == "MEANS FOR THE PERSONALITY VARIABLES")
      return means((*report_)["means"]["personality"]);
    if (text == "MEANS FOR THE CONSTRUCTS") return means((*report_)["means"]["constructs"]);
    if (text.rfind("T-TEST OF THE DIFFERENCE BETWEEN SELF", 0) == 0) return selfDyadic(text);
    if (text == "STABLE CONSTRUCT VARIANCE") {
      // From here on the same table methods read the stable part of the constructs, as the listing
      // repeats the layout under this heading.
      variance_ = &(*report_)["constructs"]["stable"];
      return;
    }
    if (text == "UNSTABLE CONSTRUCT VARIANCE") {
      variance_ = &(*report_)["constructs"]["unstable"];
      return;
    }
    if (text == "ABSOLUTE VARIANCE PARTITIONING") return absolute();
    if (text == "RELATIVE VARIANCE PARTITIONING") return relative();
    if (text == "RELIABILITY OF EFFECT ESTIMATES") return reliability();
    if (text == "RECIPROCITY CORRELATIONS") return reciprocity();
    if (text == "SELF CORRELATIONS") return selfCorrelations();
    if (text == "VARIANCE PARTITIONING OF CONSTRUCTS") return constructShares();
    if (text == "REGRESSION WEIGHTS FOR THE SELF MEASURES") return regressionWeights();
    if (text == "COVARIANCE MATRIX") return matrixBlock("covariance");
    if (text == "CORRELATION MATRIX") return matrixBlock("correlation");
    if (text.rfind("T-TEST SUMMARY RESULTS, DF =", 0) == 0) {
      // The heading carries the degrees of freedom behind its 28 characters; they are handed on to
      // be compared with the JSON cells.
      const int df = std::stoi(text.substr(28));
      return matrixBlock("tests", df);
    }
  }

  // Returns a pointer into the document, or nullptr when no report has this number; startReport()
  // takes nullptr as a report without tables.
  const Json* groupReport(int group) const {
    for (const Json& report : (*problem_)["group_reports"])
      if (report["group"] == group) return &report;
    return nullptr;
  }

  // The matrix tables of a report in the order the listing shows them.
  void startReport(const Json* report) {
    report_ = report;
    // Cleared so that a table of the new report cannot be compared with the variances of the one
    // before.
    variance_ = nullptr;
    blocks_.clear();
    nextBlock_ = 0;
    // With no report the list of blocks stays empty, so any matrix table in the listing fails in
    // matrixBlock().
    if (report == nullptr || report->is_null()) return;
    const Json& options = (*problem_)["options"];
    // With this option the document still may hold matrices, but none is expected in the listing.
    const bool listed = options["report"] != "construct_results_file";
    if (!listed) return;
    for (const Json& matrix : (*report)["matrices"]) {
      // Each matrix gives up to three blocks in a row. Two full matrices with technical output
      // give covariance, correlation, tests, covariance, correlation, tests; matrixBlock() relies
      // on this order.
      if (options["technical"].get<bool>()) blocks_.push_back({&matrix, "covariance"});
      if (!matrix["correlation"].is_null()) blocks_.push_back({&matrix, "correlation"});
      if (!matrix["tests"].is_null()) blocks_.push_back({&matrix, "tests"});
    }
  }

  void finishReport() {
    // Each table found in the listing advances nextBlock_, so a smaller number means tables were
    // left out. Clearing both afterwards lets the function be called again without a report in
    // between: it then compares 0 with 0.
    EXPECT_EQ(nextBlock_, blocks_.size())
        << "matrix tables of the JSON document not in the listing";
    blocks_.clear();
    nextBlock_ = 0;
  }

  // Counts the absolute partitioning tables the listing should show, over all problems: one for
  // the variables of a report and two, stable and unstable, for its constructs. A report with both
  // adds 3. absolute() counts the other side.
  int varianceTablesInDocument() const {
    int count = 0;
    const auto countReport = [&count](const Json& report) {
      if (report.is_null()) return;
      if (!report["variance_tables"].is_null()) ++count;
      if (!report["constructs"].is_null()) count += 2;
    };
    for (const Json& problem : document_["problems"]) {
      for (const Json& report : problem["group_reports"]) countReport(report);
      countReport(problem["pooled"]);
    }
    return count;
  }

  // Uses at(), so a table cut short by the end of the listing throws instead of reading past the
  // last line.
  const std::string& line(std::size_t index) const { return lines_.at(index); }

  // Moves to the first line after the current one that starts with `start`.
  void skipTo(const std::string& start) {
    // Starts behind the current line and compares untrimmed, so the leading blanks in `start`
    // count. It stops on the column heading, and the callers' ++at_ then gives the first row.
    ++at_;
    while (at_ < lines_.size() && lines_[at_].rfind(start, 0) != 0) ++at_;
    // A failure ends only this function; a caller that reads on meets the range check of line().
    ASSERT_LT(at_, lines_.size()) << "no line starting with '" << start << "'";
  }

  // Moves to the next line that is not empty.
  void nextFilled() {
    ++at_;
    while (at_ < lines_.size() && trimmed(lines_[at_]).empty()) ++at_;
  }

  void expectField(const std::string& text, int start, int width, double value, int decimals,
                   const std::string& what) {
    // Both sides are without padding, but the width still matters: it fixes the columns read and
    // decides when the value turns into asterisks.
    EXPECT_EQ(trimmed(columns(text, start, width)), fEdited(value, width, decimals))
        << what << " in line '" << text << "'";
    ++values_;
  }

  void expectName(const std::string& text, int start, const Json& name) {
    // Only the listing's side is trimmed, so the JSON name must fit in ten characters and have no
    // outer blanks.
    EXPECT_EQ(trimmed(columns(text, start, 10)), name.get<std::string>()) << text;
  }

  // A labelled vector: names and values in bands of ten.
  void means(const Json& values) {
    ASSERT_NE(report_, nullptr);
    const int count = static_cast<int>(values.size());
    ASSERT_GT(count, 0) << "means in the listing, none in the JSON document";
    for (int first = 0; first < count; first += 10) {
      // Every band is a line of names followed by a line of numbers, with empty lines allowed
      // before it.
      nextFilled();
      const std::string& names = line(at_);
      // Leaves the cursor on the numbers, so the search for the next band starts behind them.
      const std::string& numbers = line(++at_);
      for (int k = first; k < std::min(count, first + 10); ++k) {
        const Json& entry = values[static_cast<std::size_t>(k)];
        // Fields are 12 columns apart and start again in each band: entry 13 is in the band from
        // 10 and starts at 5 + 12 * 3 = 41.
        const int start = 5 + 12 * (k - first);
        EXPECT_EQ(trimmed(columns(names, start, 10)),
                  entry.contains("variable") ? entry["variable"] : entry["construct"]);
        expectField(numbers, start, 10, stored(entry["mean"]), 4, "mean");
      }
    }
  }

  void selfDyadic(const std::string& headingText) {
    const Json& tests = (*report_)["self_dyadic_tests"];
    ASSERT_FALSE(tests.empty());
    // The heading gives one value for the whole table; it is compared with the test of every row
    // below.
    const int df = std::stoi(headingText.substr(headingText.find("DF=") + 3));
    skipTo("     VARIABLE  SELF MEASURE");
    for (const Json& test : tests) {
      const std::string& row = line(++at_);
      expectName(row, 3, test["variable"]);
      expectField(row, 22, 10, stored(test["self_mean"]), 4, "self mean");
      expectField(row, 38, 10, stored(test["dyadic_mean"]), 4, "dyadic mean");
      expectField(row, 49, 10, shownT(test["test"]), 3, "self-dyadic t");
      // The mark has a single column right behind the t field (49 + 10 = 59), so any JSON mark
      // must show as one asterisk.
      EXPECT_EQ(columns(row, 59, 1), test["mark"].get<std::string>().empty() ? " " : "*");
      EXPECT_EQ(test["test"]["df"].get<int>(), df);
    }
  }

  // Rows of the section chosen by the last results or construct heading, which must have come
  // before the table. The reference points into the document.
  const Json& varianceRows() {
    EXPECT_NE(variance_, nullptr);
    EXPECT_FALSE(variance_->is_null());
    return (*variance_)["rows"];
  }

  // Rows of variables and of constructs share the table layouts and differ only in the key of
  // their name.
  static const Json& rowName(const Json& row) {
    return row.contains("variable") ? row["variable"] : row["construct"];
  }

  void absolute() {
    // Counted before anything is compared, so a table with wrong values is still counted as seen.
    ++varianceTablesSeen_;
    skipTo("     VARIABLE");
    for (const Json& row : varianceRows()) {
      const std::string& text = line(++at_);
      expectName(text, 3, rowName(row));
      expectField(text, 13, 10, stored(row["actor_variance"]["estimate"]), 3, "actor variance");
      expectField(text, 23, 10, stored(row["partner_variance"]["estimate"]), 3, "partner variance");
      expectField(text, 33, 11, stored(row["relationship_variance"]["estimate"]), 3,
                  "relationship variance");
    }
  }

  // A variance whose mark the listing shows: in the pooled report its test
  // is significant exactly when it is marked.
  void expectMarkedTest(const Json& value) {
    // A group's own report has a number in "group" and is left out, as are values without a test.
    // For an empty mark, [0] gives the terminating null character, which counts as unmarked.
    if (!value.contains("test") || !(*report_)["group"].is_null()) return;
    EXPECT_EQ(value["test"]["significant"].get<bool>(), value["mark"].get<std::string>()[0] == '*')
        << value.dump();
  }

  void relative() {
    skipTo("     VARIABLE");
    for (const Json& row : varianceRows()) {
      const std::string& text = line(++at_);
      expectName(text, 3, rowName(row));
      // The shares are printed from their double value.
      expectField(text, 13, 10, row["actor_variance"]["share"].get<double>(), 3, "actor share");
      // Not trimmed, so a mark shifted by one column is noticed.
      EXPECT_EQ(columns(text, 23, 2), twoMarks(row["actor_variance"]["mark"])) << text;
      expectField(text, 25, 8, row["partner_variance"]["share"].get<double>(), 3, "partner share");
      EXPECT_EQ(columns(text, 33, 2), twoMarks(row["partner_variance"]["mark"])) << text;
      expectField(text, 35, 9, row["relationship_variance"]["share"].get<double>(), 3,
                  "relationship share");
      expectMarkedTest(row["actor_variance"]);
      expectMarkedTest(row["partner_variance"]);
    }
  }

  void reliability() {
    skipTo("                  ACTOR       PARTNER");
    for (const Json& row : varianceRows()) {
      const std::string& text = line(++at_);
      expectName(text, 4, rowName(row));
      expectField(text, 14, 9, shownGuarded(row["actor_reliability"]), 3, "actor reliability");
      expectField(text, 26, 10, shownGuarded(row["partner_reliability"]), 3, "partner reliability");
    }
    // The size line must follow the last row directly; one row too many or too few makes the check
    // of its beginning fail.
    const std::string& size = line(++at_);
    ASSERT_EQ(size.rfind("         (BASED ON GROUP SIZE OF ", 0), 0u) << size;
    expectField(size, 33, 5, stored((*variance_)["reliability_group_size"]), 2, "group size");
  }

  void reciprocity() {
    skipTo("     VARIABLE ACTOR-PARTNER");
    for (const Json& row : varianceRows()) {
      const std::string& text = line(++at_);
      expectName(text, 3, rowName(row));
      expectField(text, 13, 10, shownGuarded(row["actor_partner_correlation"]), 3,
                  "actor-partner correlation");
      EXPECT_EQ(columns(text, 23, 2), twoMarks(row["actor_partner_correlation"]["mark"])) << text;
      expectField(text, 28, 8, shownGuarded(row["relationship_correlation"]), 3,
                  "relationship correlation");
      EXPECT_EQ(columns(text, 36, 2), twoMarks(row["relationship_correlation"]["mark"])) << text;
      expectMarkedTest(row["actor_partner_correlation"]);
      expectMarkedTest(row["relationship_correlation"]);
    }
  }

  void selfCorrelations() {
    skipTo("     VARIABLE     ACTOR");
    for (const Json& row : varianceRows()) {
      // Such a variable has no line in the listing, so it must be skipped before the cursor moves.
      // The flag of the actor correlation decides for both columns.
      if (!row["self_actor_correlation"]["listed"].get<bool>()) continue;
      const std::string& text = line(++at_);
      expectName(text, 3, rowName(row));
      expectField(text, 13, 10, shownGuarded(row["self_actor_correlation"]), 3,
                  "self-actor correlation");
      EXPECT_EQ(columns(text, 23, 2), twoMarks(row["self_actor_correlation"]["mark"])) << text;
      expectField(text, 25, 8, shownGuarded(row["self_partner_correlation"]), 3,
                  "self-partner correlation");
      EXPECT_EQ(columns(text, 33, 2), twoMarks(row["self_partner_correlation"]["mark"])) << text;
      expectMarkedTest(row["self_actor_correlation"]);
      expectMarkedTest(row["self_partner_correlation"]);
    }
  }

  void constructShares() {
    // Rows follow without a gap, so the first one is two lines below the table's title.
    ++at_;  // the column heading
    for (const Json& share : (*report_)["constructs"]["shares"]) {
      const std::string& text = line(++at_);
      expectName(text, 5, share["construct"]);
      expectField(text, 18, 8, stored(share["stable"]), 3, "stable share");
      expectField(text, 26, 8, stored(share["unstable"]), 3, "unstable share");
    }
  }

  void regressionWeights() {
    skipTo("       VARIABLE");
    ASSERT_FALSE((*report_)["self_regression"].is_null());
    for (const Json& weights : (*report_)["self_regression"]) {
      const std::string& text = line(++at_);
      expectName(text, 5, weights["variable"]);
      expectField(text, 15, 12, stored(weights["actor_weight"]), 4, "actor weight");
      expectField(text, 27, 12, stored(weights["partner_weight"]), 4, "partner weight");
    }
  }

  // The next covariance, correlation or t table of the report.
  void matrixBlock(const std::string& part, int df = 0) {
    ASSERT_LT(nextBlock_, blocks_.size()) << part << " table in the listing, not in the JSON";
    // The block is used up even if its kind turns out wrong, so later tables are still compared
    // with their own places in the order.
    const auto [matrix, expected] = blocks_[nextBlock_++];
    ASSERT_EQ(part, expected) << "line " << at_ + 1;
    if (part == "tests") {
      // The heading names one value for the table, so the first cell stands for all.
      EXPECT_EQ((*matrix)["tests"][0][0]["df"].get<int>(), df);
    }
    const int rows = static_cast<int>((*matrix)["rows"].size());
    const int columnCount = static_cast<int>((*matrix)["columns"].size());
    for (int first = 0; first < columnCount; first += 10) {
      nextFilled();
      // A matrix of a single cell is printed without a line of column names; its only row is then
      // the line just found.
      if (rows * columnCount != 1) {
        for (int k = first; k < std::min(columnCount, first + 10); ++k)
          expectName(line(at_), 15 + 12 * (k - first),
                     (*matrix)["columns"][static_cast<std::size_t>(k)]);
        ++at_;
      }
      for (int i = 0; i < rows; ++i) {
        // Rows are addressed from the band's first row while the cursor stays put; it is moved
        // once, after the band.
        const std::string& text = line(at_ + static_cast<std::size_t>(i));
        expectName(text, 3, (*matrix)["rows"][static_cast<std::size_t>(i)]);
        for (int k = first; k < std::min(columnCount, first + 10); ++k) {
          const Json& cell =
              (*matrix)[part][static_cast<std::size_t>(i)][static_cast<std::size_t>(k)];
          // The three parts store their cells differently, so each has its own way to the number
          // the listing shows.
          const double value = part == "covariance"    ? stored(cell)
                               : part == "correlation" ? shownGuarded(cell)
                                                       : shownT(cell);
          expectField(text, 15 + 12 * (k - first), 10, value, 4,
                      (*matrix)["code"].get<std::string>() + " " + part);
        }
      }
      // Ends on the last row of the band: with 4 rows the cursor moves by 3, and the search for
      // the next band begins behind it.
      at_ += static_cast<std::size_t>(rows - 1);
    }
  }

  // One matrix table still expected in the listing: where its numbers are and which part of them
  // it shows.
  struct Block {
    const Json* matrix;
    std::string part;
  };

  const std::vector<std::string> lines_;
  const Json& document_;
  std::size_t at_ = 0;
  // -1 until the first program heading, which makes it 0.
  int problemIndex_ = -1;
  const Json* problem_ = nullptr;
  // As the listing prints it, counted from 1.
  int group_ = 0;
  // Null before the first report and for a group without one.
  const Json* report_ = nullptr;
  // Section read by varianceRows(): the variables' tables, or the stable or unstable part of the
  // constructs.
  const Json* variance_ = nullptr;
  std::vector<Block> blocks_;
  std::size_t nextBlock_ = 0;
  int varianceTablesSeen_ = 0;
  int values_ = 0;
};

class ResultsAgreeWithListing : public ::testing::TestWithParam<std::string> {};

std::filesystem::path folderOf(const std::string& name) {
  // This study is generated by the fixtures; the other names are folders of bundled examples.
  if (name == "constructs-with-self-data") return constructsWithSelfFolder();
  return exampleFolder(name);
}

TEST_P(ResultsAgreeWithListing, EveryPrintedValueIsTheJsonValueAsPrinted) {
  const std::filesystem::path folder = folderOf(GetParam());
  const ConsoleRun run = runWithArguments({"-q", "--json", "results.json", "io.txt"}, folder);
  ASSERT_EQ(run.status, 0) << run.errors;
  const Json document = Json::parse(readWholeFile(folder / "results.json"));
  Agreement agreement(splitLines(readWholeFile(folder / "listing.txt")), document);
  // Non-fatal differences do not stop the pass, so one run reports every table that disagrees.
  agreement.check();
  // Enough values were compared to show that the listing was read at all.
  EXPECT_GT(agreement.valuesChecked(), 40);
  std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Runs, ResultsAgreeWithListing,
                         ::testing::Values("single-variable", "self-and-personality", "constructs",
                                           "unequal-groups", "constructs-with-self-data"),
                         [](const auto& info) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names: "unequal-groups" becomes "unequal_groups".
                           std::string name = info.param;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

// F editing done here: the cases of the listing's rules, derived by hand.
TEST(ResultsAgreeWithListing, FieldEditingOfThisTest) {
  EXPECT_EQ(fEdited(0.34305546, 10, 4), "0.3431");
  EXPECT_EQ(fEdited(-0.00004, 8, 3), "0.000");   // a negative zero has no sign
  // 0.03125 is 1/32 and so exact in binary; a value that only looks like a tie in decimal would
  // not test the rule.
  EXPECT_EQ(fEdited(0.03125, 10, 4), "0.0313");  // exact tie: away from zero
  EXPECT_EQ(fEdited(-0.03125, 10, 4), "-0.0313");
  // The carry runs through all the nines and adds a digit before the point.
  EXPECT_EQ(fEdited(9.9996, 10, 3), "10.000");
  // 123456.00 needs nine characters and the field has five.
  EXPECT_EQ(fEdited(123456.0, 5, 2), "*****");
}

}  // namespace
}  // namespace kolvan::testing
