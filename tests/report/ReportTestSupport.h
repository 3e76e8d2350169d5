#pragma once
// In-memory printers and small builders for the report table tests.
#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "layout/Printer.h"
#include "model/ConstructComponents.h"
#include "model/ProblemOptions.h"
#include "model/SetupTables.h"
#include "numeric/FixedArrays.h"
#include "report/ReportContext.h"

namespace kolvan::testing {

// Keeps the lines as a result file would hold them: trailing blanks dropped.
class CollectingPrinter : public Printer {
 public:
  std::vector<std::string> lines;
  void line(std::string_view text) override { lines.emplace_back(withoutTrailingBlanks(text)); }
};

// Labels blank-filled to 10 characters.
inline Labels makeLabels(std::initializer_list<const char*> names) {
  Labels labels;
  int k = 0;
  for (const char* name : names) {
    std::string text(name);
    text.resize(10, ' ');
    labels(++k) = text;
  }
  return labels;
}

inline std::string blanks(int count) { return std::string(static_cast<std::size_t>(count), ' '); }

// Options, setup tables and the two outputs of a report, owned together.
struct ReportFixture {
  ProblemOptions options;
  SetupTables tables;
  CollectingPrinter listing;
  CollectingPrinter constructResults;
  ConstructFileNumbering constructNumbering;
  ConstructComponents constructs;

  ReportFixture() { options.report = ReportChoice::MultivariateSummary; }

  ReportContext context() {
    return {listing, constructResults, constructNumbering, options, tables};
  }

  // The technical digit of the problem card: 0 to 7 multivariate output (with
  // technical output unless 0), 8 and more the same without multivariate output.
  void setTechnical(int digit) {
    options.technical = digit % 8 != 0;
    if (digit >= 8)
      options.report = ReportChoice::Summary;
    else if (options.report == ReportChoice::Summary)
      options.report = ReportChoice::MultivariateSummary;
  }

  // The matrices go to the construct results file instead of the listing.
  void writeConstructFile() { options.report = ReportChoice::ConstructResultsFile; }

  // Constructs from the construct number and indicator number of each
  // variable, with the pair counts the construct cards give.
  void defineConstructs(std::initializer_list<int> constructs, std::initializer_list<int> numbers,
                        std::initializer_list<const char*> names) {
    int v = 0;
    for (int c : constructs) tables.constructOf(++v) = c;
    const int variables = v;
    v = 0;
    for (int k : numbers) tables.indicatorNumber(++v) = k;
    int count = 0;
    for (int k = 1; k <= variables; ++k) count = std::max(count, tables.constructOf(k));
    options.constructCount = count;
    tables.constructNames = makeLabels(names);
    for (int k = 1; k <= variables; ++k) ++tables.indicatorCount(tables.constructOf(k));
    for (int a = 1; a <= count; ++a) {
      for (int b = 1; b <= count; ++b) {
        const int na = tables.indicatorCount(a);
        const int nb = tables.indicatorCount(b);
        tables.indicatorPairs(a, b) = a != b ? na * nb : (na == 1 ? 1 : na * (na - 1));
        tables.errorPairs(a, b) = a != b ? 0 : (na == 1 ? 0 : na);
      }
    }
    for (int i = 1; i <= variables; ++i) {
      for (int j = 1; j <= variables; ++j) {
        const int a = tables.constructOf(i);
        const int b = tables.constructOf(j);
        if (a != b && tables.indicatorCount(a) != 1 && tables.indicatorCount(b) != 1 &&
            tables.indicatorNumber(i) == tables.indicatorNumber(j)) {
          --tables.indicatorPairs(a, b);
          ++tables.errorPairs(a, b);
          tables.hasCorrelatedErrors = 1.0f;
        }
      }
    }
  }
};

// Does any line equal the text?
inline bool hasLine(const std::vector<std::string>& lines, std::string_view text) {
  for (const std::string& line : lines) {
    if (line == text) return true;
  }
  return false;
}

}  // namespace kolvan::testing
