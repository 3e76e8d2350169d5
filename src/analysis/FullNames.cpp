/*
 * Builds two lookups from label to full name, one for dyadic and one for personality variables,
 * and applies them throughout a problem's results. The lookups are made from the problem's own
 * name lists before those lists are overwritten, and then serve the groups, the group reports and
 * the pooled report. Keeping them apart lets a dyadic and a personality variable share a label and
 * still get different full names.
 */
#include "analysis/FullNames.h"

#include <map>

namespace kolvan {

namespace {

using NameMap = std::map<std::string, std::string>;  // record name -> full name

void addNames(const std::vector<std::string>& recordNames, const std::vector<std::string>& full,
              NameMap& names) {
  // Pairs the lists by position and stops at the shorter, so a label without a full name stays as
  // it is. Equal pairs are left out, so both maps are empty when nothing would change. A repeated
  // label keeps its first entry.
  for (std::size_t i = 0; i < recordNames.size() && i < full.size(); ++i)
    if (recordNames[i] != full[i]) names.emplace(recordNames[i], full[i]);
}

void rename(std::string& name, const NameMap& names) {
  const auto found = names.find(name);
  if (found != names.end()) name = found->second;
}

void renameValues(std::vector<NamedValue>& values, const NameMap& names) {
  for (NamedValue& value : values) rename(value.name, names);
}

// The names of a table's rows and columns, each by the set they come from (the
// constructs keep theirs).
void renameMatrix(MatrixTableResult& table, const NameMap& dyadic, const NameMap& personality) {
  // Null means the set is not renamed. Rows and columns choose their map separately, as a table
  // may cross two sets.
  const auto mapOf = [&](NameSet set) -> const NameMap* {
    if (set == NameSet::Dyadic) return &dyadic;
    return set == NameSet::Personality ? &personality : nullptr;
  };
  if (const NameMap* names = mapOf(table.rowSet))
    for (std::string& name : table.rowNames) rename(name, *names);
  if (const NameMap* names = mapOf(table.columnSet))
    for (std::string& name : table.columnNames) rename(name, *names);
}

// Results on self ratings carry the name of a dyadic variable, so they go through the dyadic map
// too.
void renameReport(ReportResults& report, const NameMap& dyadic, const NameMap& personality) {
  renameValues(report.dyadicMeans, dyadic);
  renameValues(report.selfMeans, dyadic);
  renameValues(report.personalityMeans, personality);
  for (SelfDyadicTestLine& line : report.selfDyadicTests) rename(line.name, dyadic);
  if (report.variance)
    for (VarianceTableRow& row : report.variance->rows) rename(row.name, dyadic);
  for (MatrixTableResult& table : report.matrices) renameMatrix(table, dyadic, personality);
  if (report.selfRegression)
    for (SelfRegressionWeights& weights : report.selfRegression->weights)
      rename(weights.name, dyadic);
}

}  // namespace

void nameVariablesInFull(ProblemResults& problem, const VariableNames& names) {
  NameMap dyadic;
  NameMap personality;
  addNames(problem.dyadicNames, names.dyadic, dyadic);
  addNames(problem.personalityNames, names.personality, personality);
  if (dyadic.empty() && personality.empty()) return;
  // Each name may pass through rename once: with A to B and B to C in a map, a second pass would
  // turn A into C.
  for (std::string& name : problem.dyadicNames) rename(name, dyadic);
  for (std::string& name : problem.personalityNames) rename(name, personality);
  for (GroupSummary& group : problem.groups)
    for (GroupComponentEstimates& variable : group.variables) rename(variable.name, dyadic);
  for (ReportResults& report : problem.groupReports) renameReport(report, dyadic, personality);
  if (problem.pooled) renameReport(*problem.pooled, dyadic, personality);
}

}  // namespace kolvan
