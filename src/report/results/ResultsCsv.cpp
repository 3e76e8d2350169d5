/*
 * Turns the results of a run into a set of CSV texts in long form, with one value or one estimate
 * with its test to a row. Small functions first write single fields as finished CSV, with NA for
 * what is absent; the record writer then joins them without looking inside. Writer walks the
 * problems and their reports once, fills one in-memory table per file and gives the tables up at
 * the end. The two effects files, which grow with the number of pairs, go row by row through a
 * buffered sink when their output is run. The outputs of those two refer to the caller's results,
 * so the results must outlive them.
 */
#include "report/results/ResultsCsv.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "model/TableKind.h"
#include "report/results/EffectRows.h"
#include "report/results/OptionNames.h"
#include "report/results/RemlRecords.h"
#include "report/results/ResultNumbers.h"
#include "report/results/ResultQuantities.h"

namespace kolvan {

namespace {

// Written without quotes, so that a missing value differs from a text that happens to be NA, which
// quoted() writes with quotes round it.
const std::string kMissing = "NA";

// A text field, always quoted; a quote inside is doubled. A text that a
// spreadsheet would take for a formula (it begins with =, +, -, @, a tab or a
// carriage return, quoted or not) gets a leading apostrophe, which the
// spreadsheet shows as text.
std::string quoted(const std::string& text) {
  // Examples: a"b becomes "a""b", and =A1 becomes "'=A1". Commas and line breaks need no treatment
  // of their own, because the quotes round the field cover them.
  std::string field = "\"";
  // The test for an empty text comes first because front() has no meaning on an empty string; an
  // empty text ends as a pair of quotes with nothing between.
  if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos)
    field += '\'';
  for (const char c : text) {
    if (c == '"') field += '"';
    field += c;
  }
  return field + '"';
}

// An identifier of a group or a person: quoted as any text, but one that is a
// plain decimal number ("7", "-2", "1.5") written as that number, so that a
// negative one keeps its minus sign rather than take the apostrophe of a text
// that starts like a formula, and joins the researcher's own tables as it is.
std::string identifierField(const std::string& text) {
  // A minus sign is skipped only when something follows it, so a lone "-" fails the digit test
  // below and is written as text, with the apostrophe.
  std::size_t at = text.size() > 1 && text.front() == '-' ? 1 : 0;
  const std::size_t digits = at;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
  // At least one digit must stand before the point: ".5" stops here with no digits and is quoted.
  bool number = at > digits;
  // For "1.5" the scan stops at the point with at = 1, decimals becomes 2 and at ends at 3, so the
  // text is a number. For "1." both stay at 2, and the text is quoted.
  if (number && at < text.size() && text[at] == '.') {
    const std::size_t decimals = ++at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    number = at > decimals;
  }
  // The scan must have reached the end of the text, so "1e5" and "7a" are quoted although they
  // begin with digits. A number is returned character for character, so "007" keeps its zeros.
  return number && at == text.size() ? text : quoted(text);
}

// Written without quotes, unlike the texts, so that a reader of the CSV can take the column as
// logical values.
std::string logical(bool value) { return value ? "TRUE" : "FALSE"; }

std::string integer(int value) { return std::to_string(value); }

// One record of fields that are already written as CSV, to a text or a buffered sink.
template <typename Text, typename Field>
void appendRecord(Text& text, std::initializer_list<Field> fields) {
  // The comma goes before a field other than the first, so a record has no trailing comma. Fields
  // are added exactly as they come: whoever calls must have quoted what needs quoting, and a
  // header name must hold no comma or quote.
  bool first = true;
  for (const Field& field : fields) {
    if (!first) text += ',';
    text += std::string_view(field);
    first = false;
  }
  text += '\n';
}

// One file: its header and rows of fields that are already written as CSV.
class CsvTable {
 public:
  // The header is written on construction, so a table that gets no rows still yields a file with
  // its column names.
  CsvTable(std::string name, std::initializer_list<const char*> columns) : name_(std::move(name)) {
    appendRecord(text_, columns);
  }

  // Nothing compares the number of fields with the header. A row must give one field per column,
  // in the header's order, so a column added to a table has to be added at the same place in its
  // row calls.
  void row(std::initializer_list<std::string> fields) { appendRecord(text_, fields); }

  // Moves the name and the text out, which is why it can be called only on an rvalue; the table is
  // spent afterwards.
  CsvFile file() && { return {std::move(name_), std::move(text_)}; }

 private:
  std::string name_;
  std::string text_;
};

// The identifier of a group of a table run, by its number; NA for card runs and
// the pooled report.
std::string groupIdentifier(const ProblemResults& problem, const std::optional<int>& group) {
  // A group that has the number but no persons is passed over, so it ends in NA like the pooled
  // report, whose group number is absent.
  if (group)
    for (const GroupSummary& summary : problem.groups)
      if (summary.number == *group && !summary.persons.empty()) return identifierField(summary.identifier);
  return kMissing;
}

// The same rule for a caller that already holds the summary and needs no search by number.
std::string groupIdentifier(const GroupSummary& group) {
  return group.persons.empty() ? kMissing : identifierField(group.identifier);
}

// The fields that say which report a row belongs to: problem, report, group and
// its identifier.
struct ReportKey {
  // The fields are finished CSV, the report name with its quotes, so rows take them as they are;
  // passing one through quoted() again would double its quotes.
  std::string problem;
  std::string report;
  std::string group;
  std::string identifier;
};

// Group 3 of problem 1 gives 1, "group", 3 and its identifier. The pooled report gives 1,
// "pooled", NA, NA, because without a group number the search for an identifier is not made.
ReportKey keyOf(const ProblemResults& problem, const ReportResults& report) {
  return {integer(problem.number), report.groupNumber ? "\"group\"" : "\"pooled\"",
          report.groupNumber ? integer(*report.groupNumber) : kMissing,
          groupIdentifier(problem, report.groupNumber)};
}

// A group or a person of an effect row: its identifier, or a card run's number.
std::string keyField(const EffectKey& key) {
  // The identifier wins over the number. With neither, a number of 0 counts as absent and becomes
  // NA.
  if (key.identifier) return identifierField(*key.identifier);
  return key.number != 0 ? integer(key.number) : kMissing;
}
std::string numberField(const EffectKey& key) {
  return key.number != 0 ? integer(key.number) : kMissing;
}
// The code is written only beside an identifier; a key known by its number alone has NA here,
// whatever its code holds.
std::string codeField(const EffectKey& key) {
  return key.identifier ? identifierField(key.code) : kMissing;
}

// Stored floats go through storedRealText and computed doubles through doubleText. A new field
// should take the function that fits the type it is kept in.
std::string optionalStored(const std::optional<float>& value) {
  return value ? storedRealText(*value) : kMissing;
}

// Both a null pointer and an undefined value become NA. The reason for an undefined value is
// dropped, since the effects file that uses this has no note column.
std::string reliabilityField(const GuardedValue* value) {
  return value && !value->undefined() ? storedRealText(value->raw) : kMissing;
}

std::string optionalDouble(const std::optional<double>& value) {
  return value ? doubleText(*value) : kMissing;
}

// The test columns: t, df, p, tails, significant, and at the end of the row
// standard_error, lower_95, upper_95 and test_note (why an undefined test has no t).
struct TestFields {
  // testFields fills the first six members by position, so their order here must stay t, df, p,
  // tails, significant, standardError. Every member starts as NA, and that is what an absent test
  // writes.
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
  // An undefined test loses its t but keeps its degrees of freedom, tails and significance flag; p
  // and the standard error depend on their own optionals.
  TestFields fields{test->undefined() ? kMissing : storedRealText(test->t),
                    integer(test->degreesOfFreedom),
                    optionalDouble(test->p),
                    quoted(tailsName(test->sides)),
                    logical(test->significant),
                    optionalDouble(test->standardError)};
  // The two bounds come from one optional interval, so they are written together or both stay NA.
  if (test->interval) {
    fields.lower = doubleText(test->interval->lower);
    fields.upper = doubleText(test->interval->upper);
  }
  // The reason goes into test_note and not into the estimate's note column, because a row may have
  // a sound estimate and an undefined test, or the reverse.
  if (test->undefined()) fields.note = quoted("undefined: " + test->undefinedReason);
  return fields;
}

// A mark without text becomes NA and not an empty quoted field, so the column has one way of
// saying that there is no mark.
std::string markField(const PrintedMark& mark) {
  const std::string text = mark.text();
  return text.empty() ? kMissing : quoted(text);
}

// The estimate and the note of a guarded value.
struct GuardedFields {
  // Both members are finished CSV: the note already has its quotes, or is NA.
  std::string estimate;
  std::string note;
};

// Undefined is tested first, as such a value has no estimate to write. A clamped value keeps its
// number, taken from raw, and only the note tells that it was clamped.
GuardedFields guardedFields(const GuardedValue& value) {
  if (value.undefined()) return {kMissing, quoted("undefined: " + value.undefinedReason)};
  return {storedRealText(value.raw), value.clamped ? quoted("clamped") : kMissing};
}

// Holds one table per output file and adds rows to them as it walks the results. write() moves the
// texts out of the tables at its end, so a Writer serves for one call.
class Writer {
 public:
  std::vector<CsvFile> write(const RunResults& results) {
    // The order of these calls is the order of the rows in the files: within a problem the groups
    // come first and the pooled report after them.
    for (const ProblemResults& problem : results.problems) {
      problemRow(problem);
      for (const ReportResults& report : problem.groupReports) reportRows(problem, report);
      if (problem.pooled) reportRows(problem, *problem.pooled);
      componentTestRows(problem);
    }
    std::vector<CsvFile> files;
    // This list sets which tables are handed out and in what order. A new CsvTable member must be
    // entered here too, or its rows are collected and then dropped with the Writer.
    for (CsvTable* table :
         {&problems_, &variables_, &groups_, &means_, &selfDyadic_, &variance_, &matrices_,
          &constructShares_, &selfRegression_, &missingRatings_, &removedPersons_, &missingCells_,
          &componentTests_, &remlFits_, &remlPersons_, &remlCorrelations_})
      files.push_back(std::move(*table).file());
    return files;
  }

 private:
  // Fills component_tests.csv from two sources: the Lashley-Bond tests first, then the REML
  // components. The method column tells them apart, and both kinds of row have the same 21
  // columns.
  void componentTestRows(const ProblemResults& p) {
    for (const ComponentTestRecord& r : p.componentTests) {
      // The presence of t decides for the whole test. The standard error is read without a check
      // of its own when t is there, so a record with a t must have one.
      const bool defined = r.t.has_value();
      // The t value stands twice, in its own column and again as statistic_value beside the
      // statistic name "t", so that a reader can use the statistic columns for both methods. The
      // boundary column belongs to REML and is NA here.
      componentTests_.row(
          {integer(p.number), quoted("lashley-bond"), r.group ? quoted("group") : quoted("pooled"),
           r.group ? integer(*r.group) : kMissing, groupIdentifier(p, r.group), quoted(r.variable),
           r.otherVariable.empty() ? kMissing : quoted(r.otherVariable), quoted(r.component),
           doubleText(r.estimate), defined ? doubleText(*r.standardError) : kMissing,
           defined ? doubleText(*r.t) : kMissing, integer(static_cast<int>(r.degreesOfFreedom)),
           defined && r.p ? doubleText(*r.p) : kMissing, quoted(tailsName(r.sides)),
           defined ? logical(r.significant) : kMissing,
           defined ? kMissing : quoted("undefined: " + r.undefinedReason),
           r.interval ? doubleText(r.interval->lower) : kMissing,
           r.interval ? doubleText(r.interval->upper) : kMissing, defined ? quoted("t") : kMissing,
           defined ? doubleText(*r.t) : kMissing, kMissing});
    }
    // Without a REML record the problem adds nothing to the REML files.
    if (!p.reml) return;
    for (const RemlComponentRecord& r : p.reml->components) remlComponentRow(p, r);
    for (const RemlFitRecord& r : p.reml->fits) remlFitRows(p.number, r);
    for (const RemlPersonCorrelation& r : p.reml->personCorrelations) remlCorrelationRow(p, r);
  }

  void remlCorrelationRow(const ProblemResults& p, const RemlPersonCorrelation& r) {
    // A test needs both t and p; if either is absent, the df, p and significance columns are NA as
    // well and the note gives the reason. The correlation does not depend on this and may stand in
    // a row whose test is undefined.
    const bool tested = r.t && r.p;
    remlCorrelations_.row(
        {integer(p.number), r.group ? quoted("group") : quoted("pooled"),
         r.group ? integer(*r.group) : kMissing, groupIdentifier(p, r.group), quoted(r.variable),
         quoted(r.self ? "self" : "personality"), r.self ? kMissing : quoted(r.measure),
         quoted(r.partner ? "partner" : "actor"), integer(r.persons),
         r.correlation ? doubleText(*r.correlation) : kMissing,
         tested ? doubleText(*r.t) : kMissing, tested ? integer(r.degreesOfFreedom) : kMissing,
         tested ? doubleText(*r.p) : kMissing, tested ? logical(r.significant) : kMissing,
         tested ? kMissing : quoted("undefined: " + r.undefinedReason)});
  }

  void remlComponentRow(const ProblemResults& p, const RemlComponentRecord& r) {
    // Governs p, tails, significance and the statistic. The estimate, its standard error and the
    // bounds are written whenever they exist, so an untested component can still show them beside
    // its note.
    const bool defined = remlComponentTested(r);
    const auto number = [](const std::optional<double>& value) {
      return value ? doubleText(*value) : kMissing;
    };
    // The two NA fields after the standard error are t and df: a REML statistic goes by name and
    // value into the statistic columns near the end of the row.
    componentTests_.row({integer(p.number),
                         quoted("reml"),
                         r.group ? quoted("group") : quoted("pooled"),
                         r.group ? integer(*r.group) : kMissing,
                         groupIdentifier(p, r.group),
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

  // One fit gives one row in reml_fits.csv and one row in reml_persons.csv for each person it
  // lists, joined by problem, group and the two variable names.
  void remlFitRows(int problem, const RemlFitRecord& r) {
    const std::string group = r.group ? integer(*r.group) : kMissing;
    const std::string other = r.otherVariable.empty() ? kMissing : quoted(r.otherVariable);
    // Iterations, convergence and log-likelihood have a meaning only after a fit, so an unfitted
    // record has NA there and not the values its members happen to hold.
    remlFits_.row(
        {integer(problem), r.group ? quoted("group") : quoted("pooled"), group,
         r.group ? identifierField(r.groupIdentifier) : kMissing, quoted(r.variable), other,
         integer(r.groups), integer(r.persons), integer(r.ratings), logical(r.inPooledFit),
         logical(r.fitted), r.failure.empty() ? kMissing : quoted(r.failure),
         r.fitted ? integer(r.iterations) : kMissing, r.fitted ? logical(r.converged) : kMissing,
         r.fitted ? doubleText(r.logLikelihood) : kMissing});
    // The kept and the left-out persons share one file; the flag passed here becomes the kept
    // column that separates them.
    const auto persons = [&](const std::vector<RemlPersonRatings>& list, bool kept) {
      for (const RemlPersonRatings& person : list)
        remlPersons_.row({integer(problem), group, identifierField(r.groupIdentifier),
                          quoted(r.variable), other, identifierField(person.identifier),
                          integer(person.given), integer(person.received), logical(kept),
                          person.actorPrediction ? doubleText(*person.actorPrediction) : kMissing,
                          person.partnerPrediction ? doubleText(*person.partnerPrediction)
                                                   : kMissing});
    };
    persons(r.personRatings, true);
    persons(r.leftOutPersons, false);
  }

  // Despite its name it writes more than the problem's own row: the variables, the component
  // estimates of the groups and the records of missing ratings also start here.
  void problemRow(const ProblemResults& p) {
    const ProblemOptions& o = p.options;
    const std::string number = integer(p.number);
    // A common group size exists only when the groups are equal in size; otherwise the column is
    // NA.
    problems_.row({number, quoted(p.title), integer(o.groupCount), integer(o.subjectTotal),
                   o.equalSizes() ? integer(o.commonGroupSize) : kMissing, integer(o.dyadicCount),
                   integer(o.personalityCount), integer(o.constructCount), logical(o.jackknife),
                   logical(o.selfMeasures), logical(o.noReciprocity), logical(o.technical),
                   logical(o.multivariate()), logical(o.printsGroupReports()),
                   quoted(optionName(o.report)), quoted(optionName(o.inputPattern))});
    for (std::size_t i = 0; i < p.dyadicNames.size(); ++i) {
      // constructOf runs parallel to dyadicNames and holds construct numbers from 1, so a 2 picks
      // constructNames[1]. An entry must lie between 1 and the number of constructs. An empty list
      // means that the problem has no constructs to name.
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
      // Each variable gives one row per component. The member pointer groupEstimate is followed
      // without a null check, which relies on componentQuantities() listing only quantities that
      // have one.
      for (const GroupComponentEstimates& e : group.variables)
        for (const VarianceQuantity& q : componentQuantities())
          groups_.row({number, integer(group.number), groupIdentifier(group), integer(group.size),
                       quoted(e.name), quoted(std::string(q.name)),
                       storedRealText(e.*q.groupEstimate)});
      if (group.missingRatings) missingRatingsRows(number, group);
    }
  }

  // A group estimated with missing ratings: its row, its removed persons (by
  // their place in the group's data order) and every cell that is not observed.
  void missingRatingsRows(const std::string& problem, const GroupSummary& group) {
    // The caller has checked that the record exists. The persons column counts the rows of the
    // cell table, which may differ from group.size in the column beside it.
    const MissingRatingsRecord& record = *group.missingRatings;
    const std::string number = integer(group.number);
    const std::string identifier = groupIdentifier(group);
    const int persons = static_cast<int>(record.cells.size());
    missingRatings_.row({problem, number, identifier, integer(persons), integer(group.size),
                         integer(record.imputedCells), integer(record.mostAdvisedCells),
                         logical(record.beyondAdvice()), logical(record.usedFallback)});
    // The identifier of the person at a place in the group as read.
    const auto personAt = [&group](int position) {
      // A position that no person of the group has gives NA, so the row of the cell is still
      // written with its numbers.
      for (const PersonIdentifier& person : group.persons)
        if (person.position == position) return identifierField(person.identifier);
      return kMissing;
    };
    // Counts the removed rows met so far and serves as the index into removedPersons. That list
    // must therefore be in the order of the positions: if rows 2 and 5 are removed, they take
    // entries 0 and 1.
    std::size_t removed = 0;
    for (int rater = 1; rater <= persons; ++rater) {
      const auto& row = record.cells[static_cast<std::size_t>(rater - 1)];
      // A removed person's row holds no cell but removed ones.
      bool removedRow = persons > 1;
      // Loop numbers count from 1, as the file shows them, and are lowered by 1 for the lookup.
      // The diagonal is left out of the test for a removed row, since a person's cell with
      // themselves says nothing about removal.
      for (int target = 1; target <= persons; ++target) {
        const RatingCellState state = row[static_cast<std::size_t>(target - 1)];
        if (target != rater && state != RatingCellState::Removed) removedRow = false;
        if (state == RatingCellState::Imputed || state == RatingCellState::Removed)
          missingCells_.row({problem, number, identifier, integer(rater), personAt(rater),
                             integer(target), personAt(target), quoted(cellStateName(state))});
      }
      // The second condition keeps the index inside the list if more rows look removed than there
      // are names.
      if (removedRow && removed < record.removedPersons.size())
        removedPersons_.row({problem, number, identifier, integer(rater),
                             identifierField(record.removedPersons[removed++])});
    }
  }

  // An empty list adds no rows, so reportRows can call this for every kind of mean without first
  // asking whether the report has it.
  void meanRows(const ReportKey& key, const char* quantity, const std::vector<NamedValue>& values) {
    for (const NamedValue& value : values)
      means_.row({key.problem, key.report, key.group, key.identifier, quoted(value.name),
                  quoted(quantity), storedRealText(value.value)});
  }

  void reportRows(const ProblemResults& problem, const ReportResults& report) {
    const ReportKey key = keyOf(problem, report);
    meanRows(key, "dyadic_mean", report.dyadicMeans);
    meanRows(key, "self_mean", report.selfMeans);
    meanRows(key, "personality_mean", report.personalityMeans);
    meanRows(key, "construct_mean", report.constructMeans);
    for (const SelfDyadicTestLine& line : report.selfDyadicTests) {
      // These rows carry the problem but no report or group columns. The mark is made here from
      // the significance flag, not taken from a stored mark.
      const TestFields test = testFields(line.test);
      selfDyadic_.row({key.problem, quoted(line.name), storedRealText(line.selfMean),
                       storedRealText(line.dyadicMean), test.t, test.df, test.p, test.tails,
                       test.significant, line.test.significant ? quoted("*") : kMissing,
                       test.standardError, test.lower, test.upper, test.note});
    }
    // Variables, stable constructs and unstable constructs go into the same variance file, and the
    // level text alone keeps them apart.
    if (report.variance) varianceRows(key, "variables", *report.variance);
    for (const MatrixTableResult& table : report.matrices) matrixRows(key, table);
    if (report.selfRegression) {
      for (const SelfRegressionWeights& w : report.selfRegression->weights) {
        selfRegression_.row({key.problem, key.report, key.group, key.identifier, quoted(w.name),
                             quoted("actor_weight"), storedRealText(w.actorWeight)});
        selfRegression_.row({key.problem, key.report, key.group, key.identifier, quoted(w.name),
                             quoted("partner_weight"), storedRealText(w.partnerWeight)});
      }
    }
    if (report.constructs) {
      for (const ConstructShare& share : report.constructs->shares) {
        constructShares_.row({key.problem, key.report, key.group, key.identifier,
                              quoted(share.name), quoted("stable"),
                              storedRealText(share.stableShare)});
        constructShares_.row({key.problem, key.report, key.group, key.identifier,
                              quoted(share.name), quoted("unstable"),
                              storedRealText(share.unstableShare)});
      }
      varianceRows(key, "stable_constructs", report.constructs->stable);
      varianceRows(key, "unstable_constructs", report.constructs->unstable);
    }
  }

  // Level, name and quantity come in as plain text and are quoted here, while estimate, note and
  // mark must arrive as finished CSV.
  void varianceRow(const ReportKey& key, const char* level, const std::string& name,
                   const std::string& quantity, const std::string& estimate,
                   const std::string& note, const std::optional<TestResult>& test,
                   const std::string& mark) {
    const TestFields t = testFields(test);
    variance_.row({key.problem, key.report, key.group, key.identifier, quoted(level), quoted(name),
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
        // The share row repeats the test of the estimate row, so each can be read alone. Anyone
        // counting tests in the file must take one of the two rows.
        varianceRow(key, level, row.name, std::string(q.shareName), doubleText(row.*q.share),
                    kMissing, test, mark);
        break;
      case QuantityForm::Covariance:
        varianceRow(key, level, row.name, name, storedRealText(row.*q.estimate), kMissing, test,
                    kMissing);
        break;
      // A stored value is written with no test at all, whatever testOf gave above.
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
        // Two reasons can meet in this row: note says why the correlation is undefined or that it
        // was clamped, test_note why its test is undefined.
        const GuardedFields fields = guardedFields(row.*q.guarded);
        varianceRow(key, level, row.name, name, fields.estimate, fields.note, test, mark);
        break;
      }
    }
  }

  // A quantity that these tables lack gets no row at all, which differs from a quantity whose
  // value is NA. Rows follow the order of varianceQuantities() within each variable.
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
        // One index serves the tests, the covariances and the correlations, which are therefore
        // laid out alike. table.cell takes row and column from 1, while the name lists are read
        // from 0.
        const std::size_t cell = table.cell(i, j);
        const TestFields test = table.tests.empty() ? TestFields{} : testFields(table.tests[cell]);
        const std::string row = quoted(table.rowNames[static_cast<std::size_t>(i - 1)]);
        const std::string column = quoted(table.columnNames[static_cast<std::size_t>(j - 1)]);
        // Captures the fields of the cell and adds what differs between its rows. Covariance and
        // correlation thus show the same test.
        const auto add = [&](const char* quantity, const std::string& estimate,
                             const std::string& note) {
          matrices_.row({key.problem,
                         key.report,
                         key.group,
                         key.identifier,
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
        // A table without correlations gives one row per cell; otherwise there are two, the
        // covariance first.
        if (!table.correlation.empty()) {
          const GuardedFields fields = guardedFields(table.correlation[cell]);
          add("correlation", fields.estimate, fields.note);
        }
      }
    }
  }

  // The column lists below are the layout of the files. Each must agree in number and order with
  // the row calls that fill its table, as no check is made.
  CsvTable problems_{
      "problems.csv",
      {"problem", "title", "groups", "subjects", "group_size", "dyadic_variables",
       "personality_variables", "constructs", "jackknife", "self_measures", "no_reciprocity",
       "technical", "multivariate", "group_reports", "report", "input_pattern"}};
  CsvTable variables_{"variables.csv", {"problem", "set", "index", "name", "construct"}};
  CsvTable groups_{"groups.csv",
                   {"problem", "group", "group_identifier", "size", "variable", "quantity",
                    "estimate"}};
  CsvTable means_{
      "means.csv",
      {"problem", "report", "group", "group_identifier", "variable", "quantity", "estimate"}};
  CsvTable selfDyadic_{
      "self_dyadic_tests.csv",
      {"problem", "variable", "self_mean", "dyadic_mean", "t", "df", "p", "tails", "significant",
       "mark", "standard_error", "lower_95", "upper_95", "test_note"}};
  CsvTable variance_{
      "variance_tables.csv",
      {"problem", "report", "group", "group_identifier", "level", "variable", "quantity",
       "estimate", "note", "t", "df", "p", "tails", "significant", "mark", "standard_error",
       "lower_95", "upper_95", "test_note"}};
  CsvTable matrices_{
      "matrices.csv",
      {"problem", "report", "group", "group_identifier", "table", "kind", "level", "variable",
       "variable2", "quantity", "estimate", "note", "t", "df", "p", "tails", "significant",
       "standard_error", "lower_95", "upper_95", "test_note"}};
  CsvTable constructShares_{
      "construct_shares.csv",
      {"problem", "report", "group", "group_identifier", "construct", "quantity", "estimate"}};
  CsvTable selfRegression_{
      "self_regression.csv",
      {"problem", "report", "group", "group_identifier", "variable", "quantity", "estimate"}};
  CsvTable missingRatings_{"missing_ratings.csv",
                           {"problem", "group", "group_identifier", "persons", "size",
                            "imputed_cells", "most_advised_cells", "more_than_advised",
                            "used_fallback"}};
  CsvTable removedPersons_{"removed_persons.csv",
                           {"problem", "group", "group_identifier", "position", "person"}};
  CsvTable missingCells_{"missing_cells.csv",
                         {"problem", "group", "group_identifier", "rater", "rater_identifier",
                          "target", "target_identifier", "state"}};
  // Shared by both methods of testing, hence the columns that one of them leaves NA: t and df for
  // REML, boundary for Lashley-Bond.
  CsvTable componentTests_{
      "component_tests.csv",
      {"problem", "method", "report", "group", "group_identifier", "variable", "variable2",
       "component", "estimate", "standard_error", "t", "df", "p", "tails", "significant", "note",
       "lower_95", "upper_95", "statistic", "statistic_value", "boundary"}};
  CsvTable remlFits_{"reml_fits.csv",
                     {"problem", "report", "group", "group_identifier", "variable", "variable2",
                      "groups", "persons", "ratings", "in_pooled_fit", "fitted", "failure",
                      "iterations", "converged", "log_likelihood"}};
  CsvTable remlPersons_{"reml_persons.csv",
                        {"problem", "group", "group_identifier", "variable", "variable2",
                         "person", "given", "received", "kept", "actor_prediction",
                         "partner_prediction"}};
  CsvTable remlCorrelations_{"reml_correlations.csv",
                             {"problem", "report", "group", "group_identifier", "variable",
                              "measure", "personality_variable", "effect", "persons",
                              "correlation", "t", "df", "p", "significant", "note"}};
};

// The effects, one value a cell: the identifiers of a table run (a card run's numbers) in
// group, person, actor and partner, the numbers beside them. Written row by row to their
// sink, never held whole: a study of many groups has millions of pairs.
constexpr const char* kPersonEffects = "person_effects.csv";
constexpr const char* kDyadEffects = "dyad_effects.csv";

void writePersonEffects(const RunResults& results, const TextSink& sink) {
  BufferedText out(sink);
  appendRecord(out, {"problem", "group", "group_number", "person", "person_number", "variable",
                     "actor_effect", "partner_effect", "set", "position", "group_code",
                     "person_code", "self_rating", "self_deviation", "actor_reliability",
                     "partner_reliability", "dropped", "removed"});
  for (const ProblemResults& p : results.problems) {
    const std::string problem = integer(p.number);
    forEachPersonEffect(p, [&](const PersonEffectRow& r) {
      // The fields follow the header above one for one. A position of 0 stands for none and
      // becomes NA.
      appendRecord(out, {problem, keyField(r.group), numberField(r.group), keyField(r.person),
                         numberField(r.person), quoted(*r.measure.name), optionalStored(r.actor),
                         optionalStored(r.partner), quoted(r.measure.set),
                         r.position != 0 ? integer(r.position) : kMissing, codeField(r.group),
                         codeField(r.person), optionalStored(r.selfRating),
                         optionalStored(r.selfDeviation), reliabilityField(r.actorReliability),
                         reliabilityField(r.partnerReliability), logical(r.dropped),
                         logical(r.removed)});
    });
  }
  // Passes on what the buffer still holds, so it must come after the last row.
  out.flush();
}

// The fields of a group or a person, written once for all the rows that name them.
struct KeyFields {
  std::string key;
  std::string number;
  std::string code;
};

// Spares the quoting and number writing for keys and names that come back in row after row.
// Entries are found by the address of the key, not by its content, so a key must stay in place and
// unchanged while the cache is in use.
class KeyFieldCache {
 public:
  const KeyFields& of(const EffectKey& key) {
    // try_emplace leaves an existing entry alone and otherwise adds an empty one, so the three
    // fields are built the first time a key is seen and the map is searched once.
    auto [place, added] = fields_.try_emplace(&key);
    if (added) place->second = {keyField(key), numberField(key), codeField(key)};
    return place->second;
  }
  // A name (a variable's, a set's) quoted.
  const std::string& name(std::string_view text) {
    // The map keeps a view of the text and not a copy, so the name must outlive the cache.
    auto [place, added] = names_.try_emplace(text);
    if (added) place->second = quoted(std::string(text));
    return place->second;
  }

 private:
  std::unordered_map<const EffectKey*, KeyFields> fields_;
  std::unordered_map<std::string_view, std::string> names_;
};

void writeDyadEffects(const RunResults& results, const TextSink& sink) {
  BufferedText out(sink);
  appendRecord(out, {"problem", "group", "group_number", "actor", "actor_number", "partner",
                     "partner_number", "variable", "score", "relationship_effect", "imputed",
                     "set", "group_code", "actor_code", "partner_code"});
  for (const ProblemResults& p : results.problems) {
    const std::string problem = integer(p.number);
    // The rows of a group name the same few keys again and again; the keys stand while the
    // group's rows last.
    int lastGroup = 0;
    KeyFieldCache cache;
    forEachDyadEffect(p, [&](const DyadEffectRow& r) {
      // Starting afresh with a new group matters for correctness as well as for size: a key of the
      // next group may lie at an address used before, and the old entry would give it the wrong
      // person's fields.
      if (r.group.number != lastGroup) {
        cache = KeyFieldCache();
        lastGroup = r.group.number;
      }
      // The three references are held together while later calls may add entries. That works
      // because an unordered_map does not move its elements when it grows; a container that does
      // would break it.
      const KeyFields& group = cache.of(r.group);
      const KeyFields& actor = cache.of(r.actor);
      const KeyFields& partner = cache.of(r.partner);
      const std::string score = storedRealText(r.score);
      const std::string relationship = storedRealText(r.relationship);
      // The field type is named outright because the list mixes strings and literals, from which
      // it cannot be deduced. Views let the cached fields go to the buffer without a copy per row.
      appendRecord<BufferedText, std::string_view>(
          out, {problem, group.key, group.number, actor.key, actor.number, partner.key,
                partner.number, cache.name(*r.measure.name), score, relationship,
                r.imputed ? "TRUE" : "FALSE", cache.name(r.measure.set), group.code, actor.code,
                partner.code});
    });
  }
  out.flush();
}

}  // namespace

// The tables of Writer are built here at once, but the two effects files only when their output is
// run. Their functions keep a reference to results, which must still exist then.
std::vector<CsvOutput> resultsCsvOutputs(const RunResults& results) {
  std::vector<CsvOutput> outputs;
  for (CsvFile& file : Writer().write(results))
    outputs.push_back({file.name, [text = std::move(file.text)](const TextSink& sink) {
                         sink(text);
                       }});
  outputs.push_back({kPersonEffects, [&results](const TextSink& sink) {
                       writePersonEffects(results, sink);
                     }});
  outputs.push_back(
      {kDyadEffects, [&results](const TextSink& sink) { writeDyadEffects(results, sink); }});
  return outputs;
}

std::vector<std::string> csvFileNames() {
  std::vector<std::string> names;
  // The list of files does not depend on the results, so an empty run gives the names. Only the
  // names may be read here: the effects outputs refer to the temporary RunResults and must not be
  // run.
  for (const CsvOutput& output : resultsCsvOutputs(RunResults{})) names.push_back(output.name);
  return names;
}

std::vector<CsvFile> resultsCsv(const RunResults& results) {
  std::vector<CsvFile> files;
  for (const CsvOutput& output : resultsCsvOutputs(results)) {
    std::string text;
    // The sink appends to the local text, so the whole file, the dyad effects included, is held in
    // memory. For a large study, run the outputs of resultsCsvOutputs on a streaming sink instead.
    output.write(appendingTo(text));
    files.push_back({output.name, std::move(text)});
  }
  return files;
}

}  // namespace kolvan
