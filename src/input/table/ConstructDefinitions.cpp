/*
 * Turns the text of the constructs option first into a list of constructs with their variables,
 * then into values per dyadic variable for the cards. parseConstructs looks at the syntax alone;
 * layOutConstructs takes its result, finds the variables by name and checks how indicator numbers
 * match within and between constructs. Both add what they find to the caller's ProblemList and go
 * on, so one run can report several mistakes. What they return is therefore usable only if no
 * problem was added.
 */
#include "input/table/ConstructDefinitions.h"

#include <charconv>

#include "input/table/DataTable.h"
#include "input/table/Labels.h"

namespace kolvan::table {

namespace {

const std::string kOption = "--constructs";

TableProblem optionProblem(const std::string& message) { return {kOption, 0, 0, "", message}; }

// Keeps empty parts: 'a,,b' gives three, and an empty text gives one empty part, so the caller
// decides what an empty part means. The parts are views into text and must not outlive it.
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

}  // namespace

std::vector<ConstructDefinition> parseConstructs(std::string_view text, ProblemList& problems) {
  std::vector<ConstructDefinition> constructs;
  for (const std::string_view part : split(text, ';')) {
    if (trimBlanks(part).empty()) continue;  // 'A=x,y;' ends with an empty part
    const std::size_t equals = part.find('=');
    if (equals == std::string_view::npos) {
      problems.add(optionProblem("'" + std::string(part) + "' is not NAME=variable,variable"));
      continue;
    }
    ConstructDefinition construct;
    construct.name = std::string(trimBlanks(part.substr(0, equals)));
    // The construct is kept even without a name, so that its variables are still parsed and later
    // checked.
    if (trimBlanks(construct.name).empty())
      problems.add(optionProblem("a construct without a name before '='"));
    for (const std::string_view item : split(part.substr(equals + 1), ',')) {
      ConstructIndicator indicator;
      std::string_view variable = item;
      // The last colon counts, so a name that holds a colon can be given with a number: 'a:b:2' is
      // variable 'a:b' with number 2.
      const std::size_t colon = item.rfind(':');
      if (colon != std::string_view::npos) {
        variable = item.substr(0, colon);
        const std::string_view number = trimBlanks(item.substr(colon + 1));
        // from_chars stops at the first character it cannot use, hence the test that it reached
        // the end: '2x' reads 2 but is rejected. It takes a minus sign, so values below 1 need
        // their own test.
        const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(),
                                                  indicator.indicatorNumber);
        if (error != std::errc() || end != number.data() + number.size() || number.empty() ||
            indicator.indicatorNumber < 1) {
          problems.add(optionProblem("'" + std::string(trimBlanks(item)) +
                                     "': the indicator number after ':' must be a whole number "
                                     "of 1 or more"));
          // from_chars may have stored a value already, such as the 2 of '2x'. Back to 0, not
          // given; the variable itself is still kept.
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
    constructs.push_back(construct);
  }
  // Reached with an empty text or only semicolons, and also, as a second message, when each part
  // lacked its '='.
  if (constructs.empty()) problems.add(optionProblem("no construct given"));
  return constructs;
}

ConstructCards layOutConstructs(const std::vector<ConstructDefinition>& constructs,
                                const std::vector<std::string>& variableNames,
                                ProblemList& problems) {
  const int variableCount = static_cast<int>(variableNames.size());
  ConstructCards cards;
  // Construct numbers start at 1, so 0 means that no construct has claimed the variable. The
  // checks for double and forgotten variables below rest on this.
  cards.constructOf.assign(variableNames.size(), 0);
  cards.indicatorNumber.assign(variableNames.size(), 0);

  std::vector<std::string> names;
  std::size_t numbered = 0;
  std::size_t indicators = 0;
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
    // One name per construct, whatever becomes of its variables, so that names[c] stays the name
    // of construct number c + 1.
    names.push_back(construct.name);
    for (const ConstructIndicator& indicator : construct.indicators) {
      // The comparison is exact, upper and lower case differing, and the first column of that name
      // is taken.
      std::size_t v = 0;
      while (v < variableNames.size() && variableNames[v] != indicator.variable) ++v;
      if (v == variableNames.size()) {
        problems.add({kOption, 0, 0, indicator.variable, "not one of the dyadic variables"});
        continue;
      }
      if (cards.constructOf[v] != 0) {
        problems.add({kOption, 0, 0, indicator.variable,
                      "the variable is named twice; each dyadic variable is an indicator of "
                      "exactly one construct"});
        continue;
      }
      cards.constructOf[v] = static_cast<int>(c) + 1;
      // Given numbers are used only if every indicator has one. Otherwise the place counts: the
      // third dyadic variable gets 3. Places are all different, so they can never match between
      // constructs.
      cards.indicatorNumber[v] =
          numbered == indicators ? indicator.indicatorNumber : static_cast<int>(v) + 1;
    }
  }
  for (std::size_t v = 0; v < variableNames.size(); ++v)
    if (cards.constructOf[v] == 0)
      problems.add({kOption, 0, 0, variableNames[v],
                    "the dyadic variable is in no construct; each is an indicator of exactly one"});
  checkLabels(names, kOption, "construct", problems);  // trimmed: right-justified labels
  cards.names.clear();
  for (const std::string& name : names) cards.names.push_back(labelOf(name));

  // Indicator numbers, as the construct cards are checked.
  const int constructCount = static_cast<int>(constructs.size());
  // Counts the variables really laid out; one that was unknown or named twice adds nothing to the
  // construct that failed to get it.
  std::vector<int> indicatorCount(constructs.size(), 0);
  for (int v = 0; v < variableCount; ++v) {
    const int c = cards.constructOf[static_cast<std::size_t>(v)];
    if (c == 0) continue;
    ++indicatorCount[static_cast<std::size_t>(c - 1)];
    const int number = cards.indicatorNumber[static_cast<std::size_t>(v)];
    if (number > variableCount)
      problems.add({kOption, 0, 0, variableNames[static_cast<std::size_t>(v)],
                    "indicator number " + std::to_string(number) +
                        " is above the number of dyadic variables (" +
                        std::to_string(variableCount) + ")"});
    // Looking only at earlier variables reports each clashing pair once. Three variables with the
    // same number in one construct still give three messages, one per pair.
    for (int w = 0; w < v; ++w)
      if (cards.constructOf[static_cast<std::size_t>(w)] == c &&
          cards.indicatorNumber[static_cast<std::size_t>(w)] == number)
        problems.add({kOption, 0, 0, variableNames[static_cast<std::size_t>(v)],
                      "indicators of the same construct cannot have correlated errors: '" +
                          variableNames[static_cast<std::size_t>(w)] + "' and '" +
                          variableNames[static_cast<std::size_t>(v)] + "' both have number " +
                          std::to_string(number)});
  }
  for (int a = 1; a <= constructCount; ++a)
    for (int b = a + 1; b <= constructCount; ++b) {
      const int countA = indicatorCount[static_cast<std::size_t>(a - 1)];
      const int countB = indicatorCount[static_cast<std::size_t>(b - 1)];
      if (countA <= 1 || countB <= 1) continue;  // one indicator: never correlated errors
      // Numbers within a construct should differ by now, so this counts the numbers the two
      // constructs share. With A=x:1,y:2;B=z:1,w:2 it is 2, equal to countA, and all is well. With
      // w:3 instead it is 1: the counts agree, but y has no partner, and the last message below is
      // given.
      int matching = 0;
      for (int v = 0; v < variableCount; ++v)
        for (int w = 0; w < variableCount; ++w)
          if (cards.constructOf[static_cast<std::size_t>(v)] == a &&
              cards.constructOf[static_cast<std::size_t>(w)] == b &&
              cards.indicatorNumber[static_cast<std::size_t>(v)] ==
                  cards.indicatorNumber[static_cast<std::size_t>(w)])
            ++matching;
      // Constructs that share no number have no correlated errors, and their sizes may differ
      // freely.
      if (matching == 0) continue;
      const std::string nameA(trimBlanks(names[static_cast<std::size_t>(a - 1)]));
      const std::string nameB(trimBlanks(names[static_cast<std::size_t>(b - 1)]));
      if (countA != countB)
        problems.add(optionProblem("for correlated errors the constructs '" + nameA + "' (" +
                                   std::to_string(countA) + " indicators) and '" + nameB + "' (" +
                                   std::to_string(countB) +
                                   ") must have the same number of indicators"));
      else if (matching != countA)
        problems.add(optionProblem("each indicator of construct '" + nameA +
                                   "' must share its number with one indicator of '" + nameB +
                                   "'"));
    }
  return cards;
}

}  // namespace kolvan::table
