#include "report/results/ResultsCsv.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "model/TableKind.h"
#include "report/results/OptionNames.h"
#include "report/results/RemlRecords.h"
#include "report/results/ResultNumbers.h"
#include "report/results/ResultQuantities.h"

namespace kolvan {

namespace {

const std::string kMissing = "NA";

// A text field, always quoted; a quote inside is doubled. A text that a
// spreadsheet would take for a formula (it begins with =, +, -, @, a tab or a
// carriage return, quoted or not) gets a leading apostrophe, which the
// spreadsheet shows as text.
std::string quoted(const std::string& text) {
  std::string field = "\"";
  if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos)
    field += '\'';
  for (const char c : text) {
    if (c == '"') field += '"';
    field += c;
  }
  return field + '"';
}

std::string logical(bool value) { return value ? "TRUE" : "FALSE"; }

std::string integer(int value) { return std::to_string(value); }

// One file: its header and rows of fields that are already written as CSV.
class CsvTable {
 public:
  CsvTable(std::string name, std::initializer_list<const char*> columns) : name_(std::move(name)) {
    bool first = true;
    for (const char* column : columns) {
      if (!first) text_ += ',';
      text_ += column;
      first = false;
    }
    text_ += '\n';
  }

  void row(std::initializer_list<std::string> fields) {
    bool first = true;
    for (const std::string& field : fields) {
      if (!first) text_ += ',';
      text_ += field;
      first = false;
    }
    text_ += '\n';
  }

  CsvFile file() && { return {std::move(name_), std::move(text_)}; }

 private:
  std::string name_;
  std::string text_;
};

// The fields that say which report a row belongs to: problem, report, group.
struct ReportKey {
  std::string problem;
  std::string report;
  std::string group;
};

ReportKey keyOf(const ProblemResults& problem, const ReportResults& report) {
  return {integer(problem.number), report.groupNumber ? "\"group\"" : "\"pooled\"",
          report.groupNumber ? integer(*report.groupNumber) : kMissing};
}

std::string optionalDouble(const std::optional<double>& value) {
  return value ? doubleText(*value) : kMissing;
}

// The test columns: t, df, p, tails, significant, and at the end of the row
// standard_error, lower_95, upper_95 and test_note (why an undefined test has no t).
struct TestFields {
  std::string t = kMissing;
  std::string df = kMissing;
  std::string p = kMissing;
  std::string tails = kMissing;
  std::string significant = kMissing;
  std::string standardError = kMissing;
  std::string lower = kMissing;
  std::string upper = kMissing;
  std::string note = kMissing;
};

TestFields testFields(const std::optional<TestResult>& test) {
  if (!test) return {};
  TestFields fields{test->undefined() ? kMissing : storedRealText(test->t),
                    integer(test->degreesOfFreedom),
                    optionalDouble(test->p),
                    quoted(tailsName(test->sides)),
                    logical(test->significant),
                    optionalDouble(test->standardError)};
  if (test->interval) {
    fields.lower = doubleText(test->interval->lower);
    fields.upper = doubleText(test->interval->upper);
  }
  if (test->undefined()) fields.note = quoted("undefined: " + test->undefinedReason);
  return fields;
}

std::string markField(const PrintedMark& mark) {
  const std::string text = mark.text();
  return text.empty() ? kMissing : quoted(text);
}

// The estimate and the note of a guarded value.
struct GuardedFields {
  std::string estimate;
  std::string note;
};

GuardedFields guardedFields(const GuardedValue& value) {
  if (value.undefined()) return {kMissing, quoted("undefined: " + value.undefinedReason)};
  return {storedRealText(value.raw), value.clamped ? quoted("clamped") : kMissing};
}

class Writer {
 public:
  std::vector<CsvFile> write(const RunResults& results) {
    for (const ProblemResults& problem : results.problems) {
      problemRow(problem);
      for (const ReportResults& report : problem.groupReports) reportRows(problem, report);
      if (problem.pooled) reportRows(problem, *problem.pooled);
      componentTestRows(problem);
    }
    std::vector<CsvFile> files;
    for (CsvTable* table :
         {&problems_, &variables_, &groups_, &means_, &selfDyadic_, &variance_, &matrices_,
          &constructShares_, &selfRegression_, &missingRatings_, &removedPersons_, &missingCells_,
          &componentTests_, &remlFits_, &remlPersons_})
      files.push_back(std::move(*table).file());
    return files;
  }

 private:
  void componentTestRows(const ProblemResults& p) {
    for (const ComponentTestRecord& r : p.componentTests) {
      const bool defined = r.t.has_value();
      componentTests_.row({integer(p.number),
                           quoted("lashley-bond"),
                           r.group ? quoted("group") : quoted("pooled"),
                           r.group ? integer(*r.group) : kMissing,
                           quoted(r.variable),
                           r.otherVariable.empty() ? kMissing : quoted(r.otherVariable),
                           quoted(r.component),
                           doubleText(r.estimate),
                           defined ? doubleText(*r.standardError) : kMissing,
                           defined ? doubleText(*r.t) : kMissing,
                           integer(static_cast<int>(r.degreesOfFreedom)),
                           defined && r.p ? doubleText(*r.p) : kMissing,
                           quoted(tailsName(r.sides)),
                           defined ? logical(r.significant) : kMissing,
                           defined ? kMissing : quoted("undefined: " + r.undefinedReason),
                           r.interval ? doubleText(r.interval->lower) : kMissing,
                           r.interval ? doubleText(r.interval->upper) : kMissing,
                           defined ? quoted("t") : kMissing,
                           defined ? doubleText(*r.t) : kMissing,
                           kMissing});
    }
    if (!p.reml) return;
    for (const RemlComponentRecord& r : p.reml->components) remlComponentRow(p.number, r);
    for (const RemlFitRecord& r : p.reml->fits) remlFitRows(p.number, r);
  }

  void remlComponentRow(int problem, const RemlComponentRecord& r) {
    const bool defined = remlComponentTested(r);
    const auto number = [](const std::optional<double>& value) {
      return value ? doubleText(*value) : kMissing;
    };
    componentTests_.row({integer(problem),
                         quoted("reml"),
                         r.group ? quoted("group") : quoted("pooled"),
                         r.group ? integer(*r.group) : kMissing,
                         quoted(r.variable),
                         r.otherVariable.empty() ? kMissing : quoted(r.otherVariable),
                         quoted(r.component),
                         number(r.estimate),
                         number(r.standardError),
                         kMissing,
                         kMissing,
                         defined ? number(r.p) : kMissing,
                         defined ? quoted(tailsName(r.sides)) : kMissing,
                         defined ? logical(r.significant) : kMissing,
                         defined ? kMissing : quoted("undefined: " + r.undefinedReason),
                         number(r.lower95),
                         number(r.upper95),
                         defined ? quoted(remlStatisticName(r.statistic)) : kMissing,
                         defined ? number(r.statisticValue) : kMissing,
                         logical(r.onBoundary)});
  }

  void remlFitRows(int problem, const RemlFitRecord& r) {
    const std::string group = r.group ? integer(*r.group) : kMissing;
    const std::string other = r.otherVariable.empty() ? kMissing : quoted(r.otherVariable);
    remlFits_.row(
        {integer(problem), r.group ? quoted("group") : quoted("pooled"), group,
         r.group ? quoted(r.groupIdentifier) : kMissing, quoted(r.variable), other,
         integer(r.groups), integer(r.persons), integer(r.ratings), logical(r.inPooledFit),
         logical(r.fitted), r.failure.empty() ? kMissing : quoted(r.failure),
         r.fitted ? integer(r.iterations) : kMissing, r.fitted ? logical(r.converged) : kMissing,
         r.fitted ? doubleText(r.logLikelihood) : kMissing});
    const auto persons = [&](const std::vector<RemlPersonRatings>& list, bool kept) {
      for (const RemlPersonRatings& person : list)
        remlPersons_.row({integer(problem), group, quoted(r.variable), other,
                          quoted(person.identifier), integer(person.given),
                          integer(person.received), logical(kept)});
    };
    persons(r.personRatings, true);
    persons(r.leftOutPersons, false);
  }

  void problemRow(const ProblemResults& p) {
    const ProblemOptions& o = p.options;
    const std::string number = integer(p.number);
    problems_.row({number, quoted(p.title), integer(o.groupCount), integer(o.subjectTotal),
                   o.equalSizes() ? integer(o.commonGroupSize) : kMissing, integer(o.dyadicCount),
                   integer(o.personalityCount), integer(o.constructCount), logical(o.jackknife),
                   logical(o.selfMeasures), logical(o.noReciprocity), logical(o.technical),
                   logical(o.multivariate()), logical(o.printsGroupReports()),
                   quoted(optionName(o.report)), quoted(optionName(o.inputPattern))});
    for (std::size_t i = 0; i < p.dyadicNames.size(); ++i) {
      const std::string construct =
          p.constructOf.empty()
              ? kMissing
              : quoted(p.constructNames[static_cast<std::size_t>(p.constructOf[i] - 1)]);
      variables_.row({number, quoted("dyadic"), integer(static_cast<int>(i + 1)),
                      quoted(p.dyadicNames[i]), construct});
    }
    for (std::size_t i = 0; i < p.personalityNames.size(); ++i)
      variables_.row({number, quoted("personality"), integer(static_cast<int>(i + 1)),
                      quoted(p.personalityNames[i]), kMissing});
    for (std::size_t i = 0; i < p.constructNames.size(); ++i)
      variables_.row({number, quoted("construct"), integer(static_cast<int>(i + 1)),
                      quoted(p.constructNames[i]), kMissing});
    for (const GroupSummary& group : p.groups) {
      for (const GroupComponentEstimates& e : group.variables)
        for (const VarianceQuantity& q : componentQuantities())
          groups_.row({number, integer(group.number), integer(group.size), quoted(e.name),
                       quoted(std::string(q.name)), storedRealText(e.*q.groupEstimate)});
      if (group.missingRatings) missingRatingsRows(number, group);
    }
  }

  // A group estimated with missing ratings: its row, its removed persons (by
  // their place in the group's data order) and every cell that is not observed.
  void missingRatingsRows(const std::string& problem, const GroupSummary& group) {
    const MissingRatingsRecord& record = *group.missingRatings;
    const std::string number = integer(group.number);
    const int persons = static_cast<int>(record.cells.size());
    missingRatings_.row({problem, number, integer(persons), integer(group.size),
                         integer(record.imputedCells), logical(record.usedFallback)});
    std::size_t removed = 0;
    for (int rater = 1; rater <= persons; ++rater) {
      const auto& row = record.cells[static_cast<std::size_t>(rater - 1)];
      // A removed person's row holds no cell but removed ones.
      bool removedRow = persons > 1;
      for (int target = 1; target <= persons; ++target) {
        const RatingCellState state = row[static_cast<std::size_t>(target - 1)];
        if (target != rater && state != RatingCellState::Removed) removedRow = false;
        if (state == RatingCellState::Imputed || state == RatingCellState::Removed)
          missingCells_.row(
              {problem, number, integer(rater), integer(target), quoted(cellStateName(state))});
      }
      if (removedRow && removed < record.removedPersons.size())
        removedPersons_.row(
            {problem, number, integer(rater), quoted(record.removedPersons[removed++])});
    }
  }

  void meanRows(const ReportKey& key, const char* quantity, const std::vector<NamedValue>& values) {
    for (const NamedValue& value : values)
      means_.row({key.problem, key.report, key.group, quoted(value.name), quoted(quantity),
                  storedRealText(value.value)});
  }

  void reportRows(const ProblemResults& problem, const ReportResults& report) {
    const ReportKey key = keyOf(problem, report);
    meanRows(key, "dyadic_mean", report.dyadicMeans);
    meanRows(key, "self_mean", report.selfMeans);
    meanRows(key, "personality_mean", report.personalityMeans);
    meanRows(key, "construct_mean", report.constructMeans);
    for (const SelfDyadicTestLine& line : report.selfDyadicTests) {
      const TestFields test = testFields(line.test);
      selfDyadic_.row({key.problem, quoted(line.name), storedRealText(line.selfMean),
                       storedRealText(line.dyadicMean), test.t, test.df, test.p, test.tails,
                       test.significant, line.test.significant ? quoted("*") : kMissing,
                       test.standardError, test.lower, test.upper, test.note});
    }
    if (report.variance) varianceRows(key, "variables", *report.variance);
    for (const MatrixTableResult& table : report.matrices) matrixRows(key, table);
    if (report.selfRegression) {
      for (const SelfRegressionWeights& w : report.selfRegression->weights) {
        selfRegression_.row({key.problem, key.report, key.group, quoted(w.name),
                             quoted("actor_weight"), storedRealText(w.actorWeight)});
        selfRegression_.row({key.problem, key.report, key.group, quoted(w.name),
                             quoted("partner_weight"), storedRealText(w.partnerWeight)});
      }
    }
    if (report.constructs) {
      for (const ConstructShare& share : report.constructs->shares) {
        constructShares_.row({key.problem, key.report, key.group, quoted(share.name),
                              quoted("stable"), storedRealText(share.stableShare)});
        constructShares_.row({key.problem, key.report, key.group, quoted(share.name),
                              quoted("unstable"), storedRealText(share.unstableShare)});
      }
      varianceRows(key, "stable_constructs", report.constructs->stable);
      varianceRows(key, "unstable_constructs", report.constructs->unstable);
    }
  }

  void varianceRow(const ReportKey& key, const char* level, const std::string& name,
                   const std::string& quantity, const std::string& estimate,
                   const std::string& note, const std::optional<TestResult>& test,
                   const std::string& mark) {
    const TestFields t = testFields(test);
    variance_.row({key.problem, key.report, key.group, quoted(level), quoted(name),
                   quoted(quantity), estimate, note, t.t, t.df, t.p, t.tails, t.significant, mark,
                   t.standardError, t.lower, t.upper, t.note});
  }

  // One row of a quantity a form writes, or two for a variance (its estimate, then its share,
  // which carries the listing's mark).
  void quantityRows(const ReportKey& key, const char* level, const VarianceQuantity& q,
                    const VarianceTableRow& row) {
    const std::optional<TestResult>& test = testOf(q, row);
    const std::string mark = markOf(q, row) ? markField(*markOf(q, row)) : kMissing;
    const std::string name(q.name);
    switch (q.form) {
      case QuantityForm::Variance:
        varianceRow(key, level, row.name, name, storedRealText(row.*q.estimate), kMissing, test,
                    kMissing);
        varianceRow(key, level, row.name, std::string(q.shareName), doubleText(row.*q.share),
                    kMissing, test, mark);
        break;
      case QuantityForm::Covariance:
        varianceRow(key, level, row.name, name, storedRealText(row.*q.estimate), kMissing, test,
                    kMissing);
        break;
      case QuantityForm::Stored:
        varianceRow(key, level, row.name, name, storedRealText(row.*q.estimate), kMissing,
                    std::nullopt, kMissing);
        break;
      case QuantityForm::Guarded: {
        const GuardedFields fields = guardedFields(row.*q.guarded);
        varianceRow(key, level, row.name, name, fields.estimate, fields.note, std::nullopt,
                    kMissing);
        break;
      }
      case QuantityForm::Correlation: {
        const GuardedFields fields = guardedFields(row.*q.guarded);
        varianceRow(key, level, row.name, name, fields.estimate, fields.note, test, mark);
        break;
      }
    }
  }

  void varianceRows(const ReportKey& key, const char* level, const VarianceTableValues& values) {
    for (const VarianceTableRow& row : values.rows)
      for (const VarianceQuantity& q : varianceQuantities())
        if (tablesHave(q, values)) quantityRows(key, level, q, row);
  }

  void matrixRows(const ReportKey& key, const MatrixTableResult& table) {
    const std::string code = quoted(std::string(tableCode(table.kind)));
    const std::string kind = integer(table.kind);
    const std::string level = quoted(levelName(table.level));
    for (int i = 1; i <= table.rows(); ++i) {
      for (int j = 1; j <= table.columns(); ++j) {
        const std::size_t cell = table.cell(i, j);
        const TestFields test = table.tests.empty() ? TestFields{} : testFields(table.tests[cell]);
        const std::string row = quoted(table.rowNames[static_cast<std::size_t>(i - 1)]);
        const std::string column = quoted(table.columnNames[static_cast<std::size_t>(j - 1)]);
        const auto add = [&](const char* quantity, const std::string& estimate,
                             const std::string& note) {
          matrices_.row({key.problem,
                         key.report,
                         key.group,
                         code,
                         kind,
                         level,
                         row,
                         column,
                         quoted(quantity),
                         estimate,
                         note,
                         test.t,
                         test.df,
                         test.p,
                         test.tails,
                         test.significant,
                         test.standardError,
                         test.lower,
                         test.upper,
                         test.note});
        };
        add("covariance", storedRealText(table.covariance[cell]), kMissing);
        if (!table.correlation.empty()) {
          const GuardedFields fields = guardedFields(table.correlation[cell]);
          add("correlation", fields.estimate, fields.note);
        }
      }
    }
  }

  CsvTable problems_{
      "problems.csv",
      {"problem", "title", "groups", "subjects", "group_size", "dyadic_variables",
       "personality_variables", "constructs", "jackknife", "self_measures", "no_reciprocity",
       "technical", "multivariate", "group_reports", "report", "input_pattern"}};
  CsvTable variables_{"variables.csv", {"problem", "set", "index", "name", "construct"}};
  CsvTable groups_{"groups.csv", {"problem", "group", "size", "variable", "quantity", "estimate"}};
  CsvTable means_{"means.csv", {"problem", "report", "group", "variable", "quantity", "estimate"}};
  CsvTable selfDyadic_{
      "self_dyadic_tests.csv",
      {"problem", "variable", "self_mean", "dyadic_mean", "t", "df", "p", "tails", "significant",
       "mark", "standard_error", "lower_95", "upper_95", "test_note"}};
  CsvTable variance_{
      "variance_tables.csv",
      {"problem", "report", "group", "level", "variable", "quantity", "estimate", "note", "t", "df",
       "p", "tails", "significant", "mark", "standard_error", "lower_95", "upper_95", "test_note"}};
  CsvTable matrices_{
      "matrices.csv",
      {"problem",   "report",      "group",          "table",    "kind",     "level",    "variable",
       "variable2", "quantity",    "estimate",       "note",     "t",        "df",       "p",
       "tails",     "significant", "standard_error", "lower_95", "upper_95", "test_note"}};
  CsvTable constructShares_{"construct_shares.csv",
                            {"problem", "report", "group", "construct", "quantity", "estimate"}};
  CsvTable selfRegression_{"self_regression.csv",
                           {"problem", "report", "group", "variable", "quantity", "estimate"}};
  CsvTable missingRatings_{
      "missing_ratings.csv",
      {"problem", "group", "persons", "size", "imputed_cells", "used_fallback"}};
  CsvTable removedPersons_{"removed_persons.csv", {"problem", "group", "position", "person"}};
  CsvTable missingCells_{"missing_cells.csv", {"problem", "group", "rater", "target", "state"}};
  CsvTable componentTests_{"component_tests.csv",
                           {"problem",   "method",    "report",    "group",           "variable",
                            "variable2", "component", "estimate",  "standard_error",  "t",
                            "df",        "p",         "tails",     "significant",     "note",
                            "lower_95",  "upper_95",  "statistic", "statistic_value", "boundary"}};
  CsvTable remlFits_{"reml_fits.csv",
                     {"problem", "report", "group", "group_identifier", "variable", "variable2",
                      "groups", "persons", "ratings", "in_pooled_fit", "fitted", "failure",
                      "iterations", "converged", "log_likelihood"}};
  CsvTable remlPersons_{
      "reml_persons.csv",
      {"problem", "group", "variable", "variable2", "person", "given", "received", "kept"}};
};

}  // namespace

std::vector<CsvFile> resultsCsv(const RunResults& results) { return Writer().write(results); }

}  // namespace kolvan
