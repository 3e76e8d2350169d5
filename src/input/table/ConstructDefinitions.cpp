/*
 * Turns the text of --constructs into a construct and an indicator number for each dyadic
 * variable, and checks the design they make. parseConstructs splits the text into definitions;
 * layOutConstructs finds their variables by name, fills the cards and passes them to checkDesign,
 * which applies the rules shared with the construct cards and words the faults. Mistakes are added
 * to the caller's ProblemList and work goes on, so one run can report several; the cards returned
 * may then hold zeros for variables that found no place.
 */
#include "input/table/ConstructDefinitions.h"

#include <algorithm>
#include <charconv>
#include <tuple>

#include "input/table/DataTable.h"
#include "input/table/Labels.h"
#include "model/ConstructRules.h"

namespace kolvan::table {

namespace {

const std::string kOption = "--constructs";

// A problem of the option as a whole: the option stands where a file's name would, with no line,
// row or column.
TableProblem optionProblem(const std::string& message) { return {kOption, 0, 0, "", message}; }

// Empty parts are kept, so that callers can report them: "x,,y" gives "x", "" and "y", and an
// empty text gives one empty part. The parts are views into text and live no longer than it does.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// The rules of the design, as the construct cards are checked
// (model/ConstructRules.h), in the words of --constructs. Variables beyond the
// 20 of a run, or more constructs than variables, leave nothing to check: both
// are reported elsewhere.
void checkDesign(ConstructCards& cards, std::size_t constructCount,
                 const std::vector<std::string>& variableNames,
                 const std::vector<std::string>& names, ProblemList& problems) {
  using Kind = ConstructFault::Kind;
  const int variableCount = static_cast<int>(variableNames.size());
  const int count = static_cast<int>(constructCount);
  const bool checkable = variableCount <= kMaxVariables && count <= variableCount;
  SetupTables design;
  std::vector<ConstructFault> faults;
  if (checkable) {
    // The design's tables count variables from 1, the vectors of the cards from 0.
    for (int v = 1; v <= variableCount; ++v) {
      design.constructOf(v) = cards.constructOf[static_cast<std::size_t>(v - 1)];
      design.indicatorNumber(v) = cards.indicatorNumber[static_cast<std::size_t>(v - 1)];
    }
    // Fills the tables derived from the two rows above, such as the indicator counts used in the
    // messages below, so it must follow the loop.
    buildConstructTables(variableCount, count, design);
    faults = constructFaults(variableCount, count, design);
  }
  const auto variable = [&variableNames](int v) -> const std::string& {
    return variableNames[static_cast<std::size_t>(v - 1)];
  };
  // Catches the variables that layOutConstructs left at 0. A misspelt name can thus bring two
  // problems: the unknown name, and the variable it was meant for.
  for (const ConstructFault& fault : faults)
    if (fault.kind == Kind::NoSuchConstruct)
      problems.add({kOption, 0, 0, variable(fault.variable),
                    "the dyadic variable is in no construct; each is an indicator of exactly one"});
  checkLabels(names, kOption, "construct", problems);  // trimmed: right-justified labels
  cards.names.clear();
  for (const std::string& name : names) cards.names.push_back(labelOf(name));

  // Variable by variable: its number, then the earlier indicators that share it.
  std::vector<const ConstructFault*> numbers;
  for (const ConstructFault& fault : faults)
    if (fault.kind == Kind::IndicatorNumberOutOfRange || fault.kind == Kind::SharedIndicatorNumber)
      numbers.push_back(&fault);
  // Sorts by the variable the message is about, which for a shared number is the later of the two.
  // If variable 3 is out of range and shares its number with variable 1, the keys are (3, 0, 0)
  // and (3, 1, 1), so the range comes first.
  const auto key = [](const ConstructFault* fault) {
    return fault->kind == Kind::IndicatorNumberOutOfRange
               ? std::tuple(fault->variable, 0, 0)
               : std::tuple(fault->otherVariable, 1, fault->variable);
  };
  std::stable_sort(numbers.begin(), numbers.end(),
                   [&key](const ConstructFault* a, const ConstructFault* b) { return key(a) < key(b); });
  for (const ConstructFault* fault : numbers) {
    if (fault->kind == Kind::IndicatorNumberOutOfRange) {
      problems.add({kOption, 0, 0, variable(fault->variable),
                    "indicator number " + std::to_string(design.indicatorNumber(fault->variable)) +
                        " is above the number of dyadic variables (" +
                        std::to_string(variableCount) + ")"});
      continue;
    }
    const std::string& earlier = variable(fault->variable);
    const std::string& later = variable(fault->otherVariable);
    problems.add({kOption, 0, 0, later,
                  "indicators of the same construct cannot have correlated errors: '" + earlier +
                      "' and '" + later + "' both have number " +
                      std::to_string(design.indicatorNumber(fault->variable))});
  }

  // Constructs with correlated errors; a construct without indicators has
  // already been reported for the variables it names.
  for (const ConstructFault& fault : faults) {
    const int a = fault.construct;
    const int b = fault.otherConstruct;
    const auto nameOf = [&names](int c) {
      return std::string(trimBlanks(names[static_cast<std::size_t>(c - 1)]));
    };
    if (fault.kind == Kind::UnequalIndicatorCounts)
      problems.add(optionProblem("for correlated errors the constructs '" + nameOf(a) + "' (" +
                                 std::to_string(design.indicatorCount(a)) + " indicators) and '" +
                                 nameOf(b) + "' (" + std::to_string(design.indicatorCount(b)) +
                                 ") must have the same number of indicators"));
    // With unequal counts some indicator must lack a partner anyway, so this message is kept for
    // constructs of equal size.
    if (fault.kind == Kind::UnmatchedIndicators &&
        design.indicatorCount(a) == design.indicatorCount(b))
      problems.add(optionProblem("each indicator of construct '" + nameOf(a) +
                                 "' must share its number with one indicator of '" + nameOf(b) +
                                 "'"));
  }
}

}  // namespace

std::vector<ConstructDefinition> parseConstructs(std::string_view text, ProblemList& problems) {
  std::vector<ConstructDefinition> constructs;
  for (const std::string_view part : split(text, ';')) {
    if (trimBlanks(part).empty()) continue;  // 'A=x,y;' ends with an empty part
    // The first '=' ends the name; any later one belongs to a variable's name.
    const std::size_t equals = part.find('=');
    if (equals == std::string_view::npos) {
      problems.add(optionProblem("'" + std::string(part) + "' is not NAME=variable,variable"));
      continue;
    }
    ConstructDefinition construct;
    construct.name = std::string(trimBlanks(part.substr(0, equals)));
    if (trimBlanks(construct.name).empty())
      problems.add(optionProblem("a construct without a name before '='"));
    // Nothing after '=' still gives one empty item, so "A=" is reported as an empty variable name.
    for (const std::string_view item : split(part.substr(equals + 1), ',')) {
      ConstructIndicator indicator;
      std::string_view variable = item;
      // The last colon counts, so a column name may hold colons if a number follows: "a:b:2" is
      // variable "a:b" with number 2, while "a:b" alone is refused because "b" is no number.
      const std::size_t colon = item.rfind(':');
      if (colon != std::string_view::npos) {
        variable = item.substr(0, colon);
        const std::string_view number = trimBlanks(item.substr(colon + 1));
        const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(),
                                                  indicator.indicatorNumber);
        // from_chars stops at the first character it cannot use, so the end is compared as well:
        // "2x" reads as 2 but leaves the x.
        if (error != std::errc() || end != number.data() + number.size() || number.empty() ||
            indicator.indicatorNumber < 1) {
          problems.add(optionProblem("'" + std::string(trimBlanks(item)) +
                                     "': the indicator number after ':' must be a whole number "
                                     "of 1 or more"));
          // A refused text such as "2x" or "-1" may have stored its value; 0 makes the indicator
          // count as unnumbered.
          indicator.indicatorNumber = 0;
        }
      }
      indicator.variable = std::string(trimBlanks(variable));
      if (indicator.variable.empty()) {
        problems.add(optionProblem("construct '" + std::string(trimBlanks(construct.name)) +
                                   "' has an empty variable name"));
        continue;
      }
      construct.indicators.push_back(indicator);
    }
    // Kept even without a name or indicators, so that later constructs keep their numbers.
    constructs.push_back(construct);
  }
  if (constructs.empty()) problems.add(optionProblem("no construct given"));
  return constructs;
}

ConstructCards layOutConstructs(const std::vector<ConstructDefinition>& constructs,
                                const std::vector<std::string>& variableNames,
                                ProblemList& problems) {
  ConstructCards cards;
  cards.constructOf.assign(variableNames.size(), 0);
  cards.indicatorNumber.assign(variableNames.size(), 0);

  std::vector<std::string> names;
  std::size_t numbered = 0;
  std::size_t indicators = 0;
  // The totals are needed before any variable is placed, since they decide whether the given
  // numbers are used at all.
  for (const ConstructDefinition& construct : constructs)
    for (const ConstructIndicator& indicator : construct.indicators) {
      ++indicators;
      if (indicator.indicatorNumber > 0) ++numbered;
    }
  if (numbered != 0 && numbered != indicators)
    problems.add(optionProblem("give every variable an indicator number (variable:k) or none: " +
                               std::to_string(numbered) + " of " + std::to_string(indicators) +
                               " have one"));

  for (std::size_t c = 0; c < constructs.size(); ++c) {
    const ConstructDefinition& construct = constructs[c];
    names.push_back(construct.name);
    for (const ConstructIndicator& indicator : construct.indicators) {
      std::size_t v = 0;
      while (v < variableNames.size() && variableNames[v] != indicator.variable) ++v;
      if (v == variableNames.size()) {
        problems.add({kOption, 0, 0, indicator.variable, "not one of the dyadic variables"});
        continue;
      }
      // The first naming stands and later ones are only reported, whether in the same construct or
      // another; 0 means not yet placed.
      if (cards.constructOf[v] != 0) {
        problems.add({kOption, 0, 0, indicator.variable,
                      "the variable is named twice; each dyadic variable is an indicator of "
                      "exactly one construct"});
        continue;
      }
      cards.constructOf[v] = static_cast<int>(c) + 1;
      // Without given numbers the third dyadic variable gets 3, so no two variables share one. The
      // same happens when only some have numbers, a mixture already reported above.
      cards.indicatorNumber[v] =
          numbered == indicators ? indicator.indicatorNumber : static_cast<int>(v) + 1;
    }
  }
  checkDesign(cards, constructs.size(), variableNames, names, problems);
  return cards;
}

}  // namespace kolvan::table
