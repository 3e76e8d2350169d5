/*
 * Describes a problem's options as a list of label and wording pairs for the reader of the page.
 * optionsInWords decides which entries appear and in what order, and the helpers above it phrase
 * one entry each from the results, the options or the table mapping. A null table means the input
 * was not a table, which changes the wording of the self ratings and of the input and leaves out
 * the entry on missing ratings. The helpers change nothing they are given.
 */
#include "report/page/OptionsInWords.h"

#include <algorithm>
#include <optional>
#include <string>

namespace kolvan::page {
namespace {

// The separator goes between names and not after the last one; an empty list gives an empty
// string.
std::string joined(const std::vector<std::string>& names, const std::string& separator) {
  std::string text;
  for (const std::string& name : names) {
    if (!text.empty()) text += separator;
    text += name;
  }
  return text;
}

std::string personsText(int count) {
  return std::to_string(count) + (count == 1 ? " person" : " persons");
}

// "3 groups of 5 persons, 15 in all" or "3 groups of 4 to 8 persons, 19 in all".
std::string groupsInWords(const std::vector<kolvan::GroupSummary>& groups) {
  // The smallest and largest sizes start from the first group, so an empty list has to leave here.
  if (groups.empty()) return "none analysed";
  int smallest = groups.front().size;
  int largest = groups.front().size;
  int total = 0;
  for (const kolvan::GroupSummary& group : groups) {
    smallest = std::min(smallest, group.size);
    largest = std::max(largest, group.size);
    total += group.size;
  }
  // With one group the total would repeat its size, so it is left out: "one group of 6 persons".
  if (groups.size() == 1) return "one group of " + personsText(largest);
  std::string text = std::to_string(groups.size()) + " groups of ";
  // A range is written just when the sizes differ. Sizes 4, 7 and 8 give "4 to 8 persons" and a
  // total of 19.
  text += smallest == largest ? personsText(largest)
                              : std::to_string(smallest) + " to " + personsText(largest);
  return text + ", " + std::to_string(total) + " in all";
}

// "LIKING (LIKE Q, LIKE B); TRUST (TRUST Q, TRUST B)".
std::string constructsInWords(const ProblemResults& problem) {
  std::vector<std::string> constructs;
  for (std::size_t construct = 0; construct < problem.constructNames.size(); ++construct) {
    std::vector<std::string> indicators;
    // The two lists are read in parallel, so the loop stops at the end of the shorter one.
    for (std::size_t variable = 0;
         variable < problem.constructOf.size() && variable < problem.dyadicNames.size();
         ++variable) {
      // constructOf counts constructs from 1 while the loop counts from 0. With the values 1, 1,
      // 2, 2 the first two variables go to the first construct and the others to the second; a
      // value that matches no construct leaves its variable out of the text.
      if (problem.constructOf[variable] == static_cast<int>(construct) + 1) {
        indicators.push_back(problem.dyadicNames[variable]);
      }
    }
    constructs.push_back(problem.constructNames[construct] + " (" + joined(indicators, ", ") + ")");
  }
  return joined(constructs, "; ");
}

// The degrees of freedom of the pooled component tests, as the record has them.
std::optional<int> componentTestDegreesOfFreedom(const ProblemResults& problem) {
  // Both levels are optional and are checked from the outside in, as the rows can be reached only
  // through them.
  if (!problem.pooled || !problem.pooled->variance) return std::nullopt;
  for (const VarianceTableRow& row : problem.pooled->variance->rows) {
    // The first row that has an actor variance test supplies the number for the whole problem;
    // rows without one are passed over.
    if (row.actorVarianceTest) return row.actorVarianceTest->degreesOfFreedom;
  }
  return std::nullopt;
}

std::string testsInWords(const ProblemResults& problem) {
  const std::optional<int> df = componentTestDegreesOfFreedom(problem);
  const std::string dfText = df ? " (df = " + std::to_string(*df) + ")" : std::string();
  // The jackknife is looked at before the missing degrees of freedom, so that a jackknife run is
  // still named as one when the record holds no test. In that case dfText is empty and the
  // sentence simply ends earlier.
  if (problem.options.jackknife) {
    return "jackknife within each group, pooled over the groups" + dfText;
  }
  // Without the jackknife, missing degrees of freedom are taken to mean that no test was made.
  if (!df) return "none: one group without the jackknife";
  return "t tests across groups" + dfText;
}

std::string reportInWords(ReportChoice report) {
  switch (report) {
    case ReportChoice::Summary: return "pooled results, one variable at a time";
    case ReportChoice::GroupResults: return "every group and pooled, one variable at a time";
    case ReportChoice::MultivariateSummary: return "pooled results, multivariate";
    case ReportChoice::MultivariateGroupResults: return "every group and pooled, multivariate";
    case ReportChoice::ConstructResultsFile:
      return "construct results of every group to the construct results file";
  }
  // A value outside the enumerators is described as pooled results, without saying how the
  // variables were treated.
  return "pooled results";
}

std::string inputPatternInWords(InputPattern pattern) {
  switch (pattern) {
    case InputPattern::Dyads: return "one record per dyad";
    case InputPattern::VariablesFastest: return "one record per actor, variables fastest moving";
    case InputPattern::PersonsFastest: return "one record per actor, partners fastest moving";
  }
  return "one record per dyad";
}

// "one row per rating: group team, actor rater (the one who rates), partner target (the
// one rated)".
std::string tableInWords(const TableMapping& table) {
  return "table, one row per rating: group " + table.groupColumn + ", actor " +
         table.actorColumn + " (the one who rates), partner " + table.partnerColumn +
         " (the one rated)";
}

// The setting is compared as text, and anything but "impute" or "drop" reads as "none". The caller
// leaves the entry out for "refuse", so that value does not get here.
std::string missingInWords(const TableMapping& table) {
  if (table.missingRatings == "impute")
    return "imputed; persons with fewer than " + std::to_string(table.minimumRatings) +
           (table.minimumRatings == 1 ? " rating" : " ratings") +
           " as actor or as partner removed";
  if (table.missingRatings == "drop") return "persons dropped until every group is complete";
  return "none";
}

// The count is the total over the groups, not the number per group, which is why the wording adds
// "in all" in both cases.
std::string dropsInWords(const ProblemOptions& options) {
  const std::string count = personsText(options.droppedTotal) + " in all";
  return options.drops == DropPattern::SameForAll ? count + ", the same in every group"
                                                  : count + ", named for each group";
}

}  // namespace

// Entries are returned in the order they are added here. Those on groups, dyadic variables, self
// ratings, tests, reciprocity, output and input are always present; the others are added when they
// apply. The table pointer may be null, so each use of it is guarded.
std::vector<OptionInWords> optionsInWords(const ProblemResults& problem,
                                          const TableMapping* table) {
  const ProblemOptions& options = problem.options;
  std::vector<OptionInWords> words;
  words.push_back({"Groups", groupsInWords(problem.groups)});
  words.push_back({"Dyadic variables", joined(problem.dyadicNames, ", ")});
  if (!problem.constructNames.empty()) words.push_back({"Constructs", constructsInWords(problem)});
  if (!problem.personalityNames.empty()) {
    words.push_back({"Personality variables", joined(problem.personalityNames, ", ")});
  }
  // In a table a self rating is a row whose actor and partner are the same person; otherwise it
  // stands on the diagonal of the group's ratings.
  const char* selfPlace = table ? "yes, the rows with actor = partner" : "yes, on the diagonal";
  words.push_back({"Self ratings", options.selfMeasures ? selfPlace : "none"});
  words.push_back({"Significance tests", testsInWords(problem)});
  words.push_back({"Dyadic reciprocity", options.noReciprocity
                                             ? "not assumed: no relationship covariance"
                                             : "estimated (relationship covariance)"});
  words.push_back({"Output", reportInWords(options.report)});
  // For a table the input pattern in the options is ignored, as the mapping of its columns
  // describes the input instead.
  words.push_back(
      {"Input", table ? tableInWords(*table) : inputPatternInWords(options.inputPattern)});
  if (table && table->missingRatings != "refuse")
    words.push_back({"Missing ratings", missingInWords(*table)});
  if (options.dropsPersons()) words.push_back({"Dropped persons", dropsInWords(options)});
  // The variables named by the table come first. The reverse card is mentioned when there is no
  // table or its list is empty, so the entry appears at most once.
  if (table && !table->reversedVariables.empty())
    words.push_back({"Reversed variables", joined(table->reversedVariables, ", ") +
                                               " (scores taken from " + table->reverseLimit +
                                               ")"});
  else if (options.reverseCard)
    words.push_back({"Reversed variables", "yes, as the reverse variable card says"});
  return words;
}

}  // namespace kolvan::page
