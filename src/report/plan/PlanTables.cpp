/*
 * Formats the results of a planning run in two ways from one record: as aligned columns with
 * rounded numbers and a dash where a value is undefined, and as comma-separated rows with
 * unrounded numbers and an empty field instead. Both walk designs, components and tests and rely
 * on position: the summary at index c of a design belongs to the component at index c of the
 * results. The text form opens with the assumption lines, which depend on the request alone.
 * Nothing is kept between calls.
 */
#include "report/plan/PlanTables.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

namespace kolvan {

namespace {

// The sign is dropped only when the rest of the text holds nothing but zeros and the point:
// -0.00004 with four decimals prints as -0.0000 and becomes 0.0000, while -0.0001 keeps its sign.
std::string fixed(double value, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  std::string text = buffer;
  // No minus sign on a value that rounds to zero.
  if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  return text;
}

std::string fixedOrDash(const std::optional<double>& value, int decimals) {
  return value ? fixed(*value, decimals) : std::string("-");
}

// How a component's estimates and standard errors are written: four decimals
// in the range of everyday units, three significant digits with an exponent
// otherwise (a variance of 1e12 or 1e-9 stays readable and within its column).
struct ValueFormat {
  bool scientific = false;
  std::size_t width = 9;  // of the bias, emp sd and mean se columns; mean est one more

  std::string operator()(double value) const {
    if (!scientific) return fixed(value, 4);
    char buffer[64];
    // Negative zero compares equal to 0.0 and is replaced by plain zero, so the text carries no
    // minus sign.
    std::snprintf(buffer, sizeof buffer, "%.3e", value == 0.0 ? 0.0 : value);
    return buffer;
  }
  std::string operator()(const std::optional<double>& value) const {
    return value ? (*this)(*value) : std::string("-");
  }
};

// One format serves the whole table of component c, so its columns line up across designs. It is
// chosen from the largest magnitude among the true value, the mean estimates and the empirical
// sds.
ValueFormat valueFormatOf(const PlanResults& results, std::size_t c) {
  double scale = std::abs(results.components[c].trueValue);
  for (const PlanDesignResult& result : results.designs) {
    const PlanComponentSummary& summary = result.components[c];
    scale = std::max({scale, std::abs(summary.meanEstimate), summary.empiricalSd});
  }
  // A largest magnitude of 0.2 stays in fixed form, as does exactly 0; 0.005 or 100000 switches to
  // the exponent form, where 0.005 reads 5.000e-03. The lower bound is included and the upper one
  // is not.
  if (scale == 0.0 || (scale >= 1e-2 && scale < 1e5)) return {};
  // A signed value such as -1.234e+12 takes 10 characters, so a width of 11 leaves a space before
  // it.
  return {true, 11};
}

std::string shortest(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  // to_chars writes no terminating zero, so the end of the text is taken from the pointer it
  // returns.
  return std::string(buffer, result.ptr);
}

// Text that already fills the width is returned whole, so an overlong value pushes the rest of its
// row to the right. The check also keeps the unsigned difference from wrapping around.
std::string padLeft(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string padRight(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// A field is quoted only if it holds a comma, a quote or a line break; quotes inside are doubled,
// so a "b" becomes "a ""b""".
std::string csvField(const std::string& text) {
  if (text.find_first_of(",\"\n\r") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string listOf(const std::vector<int>& values) {
  std::string text;
  for (std::size_t i = 0; i < values.size(); ++i) text += (i ? "," : "") + std::to_string(values[i]);
  return text;
}

}  // namespace

// 0.2 gives 0.2 and 1234567 gives 1.23457e+06; negative zero is written as 0.
std::string planValueText(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.6g", value == 0.0 ? 0.0 : value);
  return buffer;
}

std::vector<std::string> planAssumptionLines(const PlanRequest& request) {
  std::vector<std::string> lines;
  const Population& population = request.population;
  // The prefix that numbers the variables and the line of correlations between them appear only
  // with exactly two variables; a single one is described without a number.
  const bool two = population.variables.size() == 2;
  for (std::size_t v = 0; v < population.variables.size(); ++v) {
    const PopulationVariable& p = population.variables[v];
    const std::string name = two ? "variable " + std::to_string(v + 1) + ": " : "";
    lines.push_back(name + "actor variance " + planValueText(p.actorVariance) +
                    ", partner variance " + planValueText(p.partnerVariance) +
                    ", relationship variance " + planValueText(p.relationshipVariance) +
                    ", actor-partner r " + planValueText(p.actorPartnerCorrelation) +
                    ", reciprocity r " + planValueText(p.reciprocityCorrelation) +
                    ", group-mean variance " + planValueText(p.groupMeanVariance));
  }
  if (two) {
    const CrossCorrelations& r = population.cross;
    lines.push_back("between the variables: actor-actor r " + planValueText(r.actorActor) +
                    ", partner-partner r " + planValueText(r.partnerPartner) +
                    ", actor-partner r " + planValueText(r.actorPartner) + ", partner-actor r " +
                    planValueText(r.partnerActor) + ", intrapersonal relationship r " +
                    planValueText(r.relationshipIntra) + ", interpersonal relationship r " +
                    planValueText(r.relationshipInter));
  }
  lines.push_back(population.scale ? "scores rounded to the scale " +
                                         std::to_string(population.scale->low) + " to " +
                                         std::to_string(population.scale->high)
                                   : std::string("scores not rounded"));
  lines.push_back("ratings missing at random: " + shortest(population.missingRate) +
                  (population.missingRate > 0.0 ? " (estimated with imputed cells)" : ""));
  lines.push_back("groups " + listOf(request.groupCounts) + "; persons per group " +
                  listOf(request.groupSizes));
  std::string tests;
  for (std::size_t t = 0; t < request.tests.size(); ++t)
    tests += (t ? ", " : "") + std::string(planTestName(request.tests[t]));
  lines.push_back("tests " + tests + "; alpha " + shortest(request.alpha) + "; target power " +
                  shortest(request.targetPower));
  lines.push_back("seed " + std::to_string(request.seed) + "; " +
                  std::to_string(request.replications) + " replications per design" +
                  (request.shardCount > 1 ? "; shard " + std::to_string(request.shardIndex) +
                                                " of " + std::to_string(request.shardCount)
                                          : ""));
  return lines;
}

std::string planTextTable(const PlanResults& results) {
  std::string text = "Planning a round-robin study by simulation\n";
  for (const std::string& line : planAssumptionLines(results.request)) text += "  " + line + "\n";
  const std::vector<PlanTest>& tests = results.request.tests;
  for (std::size_t c = 0; c < results.components.size(); ++c) {
    const PlanComponent& component = results.components[c];
    text += "\n" + component.name + " (true value " + planValueText(component.trueValue) + ")\n";
    const ValueFormat value = valueFormatOf(results, c);
    // The header and the rows below must use the same widths: the literal start of the header
    // takes 15 characters, and a row opens with 6 for the groups, 8 for the persons and a space.
    const std::size_t w = value.width;
    text += "groups persons " + padRight("test", 13) + padLeft("power", 7) + padLeft("mc se", 7) +
            padLeft("mean est", w + 1) + padLeft("bias", w) + padLeft("emp sd", w) +
            padLeft("mean se", w) + padLeft("cover95", 8) + padLeft("negative", 9) + "\n";
    for (const PlanDesignResult& result : results.designs) {
      const PlanComponentSummary& summary = result.components[c];
      for (std::size_t t = 0; t < tests.size(); ++t) {
        // Summaries are matched to tests by position, so they must stand in the order of the
        // request. Estimate, bias, empirical sd and negative rate belong to the component and
        // repeat on each of its test rows; the other numbers are the test's own.
        const PlanTestSummary& test = summary.tests[t];
        text += padLeft(std::to_string(result.design.groups), 6) +
                padLeft(std::to_string(result.design.persons), 8) + " " +
                padRight(planTestName(tests[t]), 13) + padLeft(fixedOrDash(test.power, 3), 7) +
                padLeft(fixedOrDash(test.powerMonteCarloError, 3), 7) +
                padLeft(value(summary.meanEstimate), w + 1) + padLeft(value(summary.bias), w) +
                padLeft(value(summary.empiricalSd), w) + padLeft(value(test.meanStandardError), w) +
                padLeft(fixedOrDash(test.coverage, 3), 8) +
                padLeft(fixedOrDash(summary.negativeRate, 3), 9) + "\n";
      }
    }
  }
  text += "\nSmallest design reaching power " + shortest(results.request.targetPower) + "\n";
  for (const PlanRecommendation& recommendation : results.recommendations) {
    text += "  " + results.components[std::size_t(recommendation.component)].name + ", " +
            planTestName(recommendation.test) + ": ";
    // The power is read without a check of its own, so whatever fills a recommendation must set it
    // together with the design.
    if (recommendation.design)
      text += std::to_string(recommendation.design->groups) + " groups of " +
              std::to_string(recommendation.design->persons) + " (power " +
              fixed(*recommendation.power, 3) + ")\n";
    else
      text += "none of the grid\n";
  }
  return text;
}

std::string planCsvText(const PlanResults& results) {
  // The names here and the values appended below must keep the same order; both have 17 fields.
  std::string text =
      "seed,groups,persons,component,test,true_value,analysed_replications,tested_replications,"
      "power,power_mc_se,mean_estimate,bias,empirical_sd,mean_se,mean_squared_se,coverage95,"
      "negative_rate\n";
  // An empty text still gets its commas, so the columns after it stay in place.
  auto optional = [](const std::optional<double>& value) {
    return value ? shortest(*value) : std::string();
  };
  for (const PlanDesignResult& result : results.designs) {
    for (std::size_t c = 0; c < results.components.size(); ++c) {
      const PlanComponentSummary& summary = result.components[c];
      for (const PlanTestSummary& test : summary.tests) {
        text += std::to_string(results.request.seed) + "," + std::to_string(result.design.groups) +
                "," + std::to_string(result.design.persons) + "," +
                csvField(results.components[c].name) + "," + planTestName(test.test) + "," +
                shortest(results.components[c].trueValue) + "," +
                std::to_string(result.analysedReplications) + "," +
                std::to_string(test.testedReplications) + "," + optional(test.power) + "," +
                optional(test.powerMonteCarloError) + "," + shortest(summary.meanEstimate) + "," +
                shortest(summary.bias) + "," + shortest(summary.empiricalSd) + "," +
                optional(test.meanStandardError) + "," + optional(test.meanSquaredStandardError) +
                "," + optional(test.coverage) + "," + optional(summary.negativeRate) + "\n";
      }
    }
  }
  return text;
}

}  // namespace kolvan
