#include "driver/PlanCommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string_view>

#include "driver/CommandLine.h"

namespace kolvan {

namespace {

// Upper bound for --threads; a larger number is refused, not cut down.
constexpr int kMaxThreads = 256;

// Marks a mistake in the arguments. The parser catches this type alone, so any other exception,
// such as a failed allocation, passes through to the caller.
struct PlanArgumentError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// Converts the whole text or nothing. std::from_chars takes no leading plus, so one is removed
// first; a lone "+" stays and fails. The end test refuses trailing characters, as in "5x", and the
// isfinite test refuses "inf" and "nan", which from_chars would accept.
std::optional<double> realOf(std::string_view text) {
  if (text.size() > 1 && text.front() == '+') text.remove_prefix(1);
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
      !std::isfinite(value))
    return std::nullopt;
  return value;
}

// The integer counterpart of realOf: "4.0" fails because the parse stops at the point, and a
// number too large for long long comes back as an error, not as a wrapped value.
std::optional<long long> wholeOf(std::string_view text) {
  if (text.size() > 1 && text.front() == '+') text.remove_prefix(1);
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Returns at least one part, and keeps empty ones: "4,,6" gives "4", "" and "6", so the number
// parsers refuse the gap instead of skipping it. The parts are views into the caller's text, which
// must outlive them.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const auto at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

// "x" or "x,y": one value per variable (one value serves both).
std::vector<double> realList(const std::string& option, std::string_view text, double low,
                             double high, const char* range) {
  std::vector<double> values;
  for (const std::string_view part : split(text, ',')) {
    const auto value = realOf(part);
    if (!value)
      throw PlanArgumentError(option + ": " + quoted(part) + " is not a number");
    // Both bounds are allowed values. A caller that needs an open end has to test it afterwards,
    // as requestOf does for --alpha; range is just the wording for the message.
    if (*value < low || *value > high)
      throw PlanArgumentError(option + ": " + quoted(part) + " is not " + range);
    values.push_back(*value);
  }
  return values;
}

// Variances: 0, or within the bounds a plan keeps to.
std::vector<double> varianceList(const std::string& option, std::string_view text) {
  const std::string range = std::string("a variance of ") + kPlanVarianceRange;
  const std::vector<double> values =
      realList(option, text, 0.0, kLargestPlanVariance, range.c_str());
  for (const std::string_view part : split(text, ','))
    if (!isPlanVariance(*realOf(part)))
      throw PlanArgumentError(option + ": " + quoted(part) + " is not " + range);
  return values;
}

double realOne(const std::string& option, std::string_view text, double low, double high,
               const char* range) {
  const std::vector<double> values = realList(option, text, low, high, range);
  // Goes through realList so that "2,3" gets a message about the count instead of failing as a
  // malformed number.
  if (values.size() != 1) throw PlanArgumentError(option + ": one number");
  return values[0];
}

// Callers cast the result to int, so the bounds they pass must fit an int; the range test here is
// what makes that cast lossless.
long long wholeIn(const std::string& option, std::string_view text, long long low,
                  long long high) {
  const auto value = wholeOf(text);
  if (!value || *value < low || *value > high)
    throw PlanArgumentError(option + ": " + quoted(text) + " is not a whole number from " +
                            std::to_string(low) + " to " + std::to_string(high));
  return *value;
}

// "5:40:5" (from, to, step), "4:8" (step 1) and single numbers, separated by commas.
std::vector<int> designList(const std::string& option, std::string_view text, int low, int high) {
  std::vector<int> values;
  for (const std::string_view item : split(text, ',')) {
    const std::vector<std::string_view> parts = split(item, ':');
    if (parts.size() > 3)
      throw PlanArgumentError(option + ": " + quoted(item) + " is not N, FROM:TO or FROM:TO:STEP");
    // A single number is treated as a range from itself to itself. The step is at least 1, so the
    // loop below ends, and the end is included only if the steps land on it: "5:12:5" gives 5 and
    // 10.
    const int from = static_cast<int>(wholeIn(option, parts[0], low, high));
    const int to = parts.size() > 1 ? static_cast<int>(wholeIn(option, parts[1], low, high)) : from;
    const int step = parts.size() > 2 ? static_cast<int>(wholeIn(option, parts[2], 1, high)) : 1;
    if (to < from) throw PlanArgumentError(option + ": " + quoted(item) + " counts down");
    for (int value = from; value <= to; value += step) values.push_back(value);
  }
  // std::unique removes neighbouring repeats only, so the sort must come first. "10,5:15:5"
  // expands to 10, 5, 10, 15 and ends as 5, 10, 15, so overlapping items do not simulate a design
  // twice.
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
  return values;
}

// The value of the i-th variable from a list of one value per variable.
double ofVariable(const std::vector<double>& values, std::size_t v) {
  // Needs a list of length 1 or one longer than v; populationOf checks the lengths before it calls
  // this.
  return values.size() == 1 ? values[0] : values[v];
}

constexpr const char* kPerVariableOptions[] = {
    "--actor-variance", "--partner-variance", "--relationship-variance", "--actor-partner-r",
    "--reciprocity-r",  "--group-mean-variance"};
constexpr const char* kCrossOptions[] = {
    "--cross-actor-r",          "--cross-partner-r",          "--cross-actor-partner-r",
    "--cross-partner-actor-r",  "--cross-intra-r",            "--cross-inter-r"};
constexpr const char* kValueOptions[] = {
    "--shares", "--total-variance", "--variables", "--scale",   "--missing-rate",
    "--groups", "--persons",        "--test",      "--alpha",   "--replications",
    "--target-power", "--seed",     "--threads",   "--shard",   "--json",
    "--csv",    "--report",         "--estimator"};

bool takesValue(const std::string& name) {
  for (const char* option : kPerVariableOptions)
    if (name == option) return true;
  for (const char* option : kCrossOptions)
    if (name == option) return true;
  for (const char* option : kValueOptions)
    if (name == option) return true;
  return false;
}

// Catches a forgotten file name: in "--json --csv out.csv" the parser takes "--csv" as the value
// of --json, and this refuses it. A lone "-" is let through.
std::string outputName(const std::string& option, const std::string& value) {
  if (value.empty()) throw PlanArgumentError(option + ": the name is empty");
  if (value.size() > 1 && value.front() == '-')
    throw PlanArgumentError(option + ": " + quoted(value) +
                            " looks like an option, not a name; write ./" + value +
                            " for a file of that name");
  return value;
}

Population populationOf(const std::map<std::string, std::string>& given) {
  auto has = [&](const char* name) { return given.count(name) > 0; };
  std::map<std::string, std::vector<double>> lists;
  std::size_t variables = 1;
  for (const char* name : kPerVariableOptions) {
    if (!has(name)) continue;
    const bool correlation = std::string_view(name).ends_with("-r");
    lists[name] = correlation
                      ? realList(name, given.at(name), -1.0, 1.0, "a correlation from -1 to 1")
                      : varianceList(name, given.at(name));
    if (lists[name].size() > kMaxPlanVariables)
      throw PlanArgumentError(std::string(name) + ": at most " +
                              std::to_string(kMaxPlanVariables) + " values, one per variable");
    variables = std::max(variables, lists[name].size());
  }
  std::vector<double> shares;
  if (has("--shares")) {
    shares = realList("--shares", given.at("--shares"), 0.0, 1.0, "a share from 0 to 1");
    if (shares.size() != 3 && shares.size() != 6)
      throw PlanArgumentError(
          "--shares: give the actor, partner and relationship shares (three numbers, or six "
          "for two variables)");
    variables = std::max(variables, shares.size() / 3);
    for (std::size_t v = 0; v < shares.size() / 3; ++v) {
      const double sum = shares[3 * v] + shares[3 * v + 1] + shares[3 * v + 2];
      if (std::abs(sum - 1.0) > 1e-9)
        throw PlanArgumentError("--shares: the three shares of a variable must sum to 1");
    }
    for (const char* name : {"--actor-variance", "--partner-variance", "--relationship-variance"})
      if (has(name))
        throw PlanArgumentError(std::string(name) + " and --shares: give one or the other");
  } else {
    if (has("--total-variance"))
      throw PlanArgumentError("--total-variance goes with --shares");
    if (!has("--actor-variance") && !has("--partner-variance") && !has("--relationship-variance"))
      throw PlanArgumentError(
          "no population: give --shares A,P,R or the variances (--actor-variance, "
          "--partner-variance, --relationship-variance)");
  }
  if (has("--variables")) {
    const auto count = static_cast<std::size_t>(
        wholeIn("--variables", given.at("--variables"), 1, kMaxPlanVariables));
    if (count < variables)
      throw PlanArgumentError("--variables " + std::to_string(count) + ": some option gives " +
                              std::to_string(variables) + " values");
    variables = count;
  }
  if (shares.size() == 6 && variables != 2)
    throw PlanArgumentError("--shares: six numbers are two variables");
  const double total =
      has("--total-variance")
          ? realOne("--total-variance", given.at("--total-variance"), kSmallestPlanVariance,
                    kLargestPlanVariance, "a variance from 1e-12 to 1e12")
          : 1.0;
  Population population;
  for (std::size_t v = 0; v < variables; ++v) {
    auto value = [&](const char* name) {
      return lists.count(name) ? ofVariable(lists.at(name), v) : 0.0;
    };
    for (const auto& [name, list] : lists)
      if (list.size() != 1 && list.size() != variables)
        throw PlanArgumentError(name + ": give one value, or one per variable");
    PopulationVariable p;
    if (!shares.empty()) {
      const std::size_t base = shares.size() == 3 ? 0 : 3 * v;
      p.actorVariance = shares[base] * total;
      p.partnerVariance = shares[base + 1] * total;
      p.relationshipVariance = shares[base + 2] * total;
    } else {
      p.actorVariance = value("--actor-variance");
      p.partnerVariance = value("--partner-variance");
      p.relationshipVariance = value("--relationship-variance");
    }
    p.actorPartnerCorrelation = value("--actor-partner-r");
    p.reciprocityCorrelation = value("--reciprocity-r");
    p.groupMeanVariance = value("--group-mean-variance");
    population.variables.push_back(p);
  }
  std::vector<double> cross;
  for (const char* name : kCrossOptions) {
    if (!has(name)) {
      cross.push_back(0.0);
      continue;
    }
    if (variables != 2) throw PlanArgumentError(std::string(name) + " needs two variables");
    const std::vector<double> list = realList(name, given.at(name), -1.0, 1.0, "a correlation from -1 to 1");
    if (list.size() != 1) throw PlanArgumentError(std::string(name) + ": one correlation");
    cross.push_back(list[0]);
  }
  population.cross = {cross[0], cross[1], cross[2], cross[3], cross[4], cross[5]};
  if (has("--scale")) {
    const std::string& text = given.at("--scale");
    const std::vector<std::string_view> ends = split(text, ':');
    if (ends.size() != 2)
      throw PlanArgumentError("--scale " + quoted(text) + ": expected LOW:HIGH, such as 1:7");
    const int low = static_cast<int>(wholeIn("--scale", ends[0], -1000000, 1000000));
    const int high = static_cast<int>(wholeIn("--scale", ends[1], -1000000, 1000000));
    if (low >= high) throw PlanArgumentError("--scale " + quoted(text) + ": LOW must be below HIGH");
    population.scale = RatingScale{low, high};
  }
  if (has("--missing-rate"))
    population.missingRate = realOne("--missing-rate", given.at("--missing-rate"), 0.0, 0.5, "a share from 0 to 0.5");
  // What the options make together: the variances the shares give.
  if (const std::string fault = populationFault(population); !fault.empty())
    throw PlanArgumentError(fault + (shares.empty() ? "" : " (the share times --total-variance)"));
  return population;
}

PlanRequest requestOf(const std::map<std::string, std::string>& given) {
  auto has = [&](const char* name) { return given.count(name) > 0; };
  PlanRequest request;
  request.population = populationOf(given);
  if (!has("--groups") || !has("--persons"))
    throw PlanArgumentError("give the designs: --groups LIST and --persons LIST (such as "
                            "--groups 5:40:5 --persons 4,6,8,10)");
  request.groupCounts = designList("--groups", given.at("--groups"), 1, kMaxPlanGroups);
  request.groupSizes =
      designList("--persons", given.at("--persons"), kMinPlanPersons, kMaxPlanPersons);
  if (static_cast<long long>(request.groupCounts.size() * request.groupSizes.size()) >
      kMaxPlanDesigns)
    throw PlanArgumentError("the grid has more than " + std::to_string(kMaxPlanDesigns) +
                            " designs");
  if (has("--estimator")) {
    const std::string& name = given.at("--estimator");
    if (name == "reml")
      request.estimator = PlanEstimator::Reml;
    else if (name != "moments")
      throw PlanArgumentError("--estimator: " + quoted(name) + " is not moments or reml");
  }
  const bool reml = request.estimator == PlanEstimator::Reml;
  if (has("--test")) {
    for (const std::string_view name : split(given.at("--test"), ',')) {
      bool known = false;
      for (const PlanTest test : kPlanTests) {
        // "all" is every test of the estimator.
        const bool ofEstimator = (test == PlanTest::Reml) == reml;
        if (name == planTestName(test) || (name == "all" && ofEstimator)) {
          if (!ofEstimator)
            throw PlanArgumentError(
                "--test " + std::string(name) +
                (reml ? ": --estimator reml has its own tests (--test reml, the default)"
                      : ": the reml test is the test of --estimator reml"));
          if (std::find(request.tests.begin(), request.tests.end(), test) == request.tests.end())
            request.tests.push_back(test);
          known = known || name == planTestName(test) || name == "all";
        }
      }
      if (!known)
        throw PlanArgumentError("--test: " + quoted(name) +
                                " is not a test (across-groups, jackknife, lashley-bond, "
                                "reml, all)");
    }
    std::sort(request.tests.begin(), request.tests.end());
  } else {
    request.tests = {reml ? PlanTest::Reml : PlanTest::AcrossGroups};
  }
  if (has("--alpha")) {
    request.alpha = realOne("--alpha", given.at("--alpha"), 0.0, 1.0, "a level between 0 and 0.5");
    if (request.alpha <= 0.0 || request.alpha >= 0.5)
      throw PlanArgumentError("--alpha: between 0 and 0.5");
  }
  if (has("--target-power")) {
    request.targetPower = realOne("--target-power", given.at("--target-power"), 0.0, 1.0, "a power above 0, at most 1");
    if (request.targetPower <= 0.0) throw PlanArgumentError("--target-power: above 0, at most 1");
  }
  if (has("--replications"))
    request.replications = static_cast<int>(
        wholeIn("--replications", given.at("--replications"), 1, kMaxPlanReplications));
  if (has("--seed")) {
    const std::string& text = given.at("--seed");
    std::uint64_t seed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
      throw PlanArgumentError("--seed: " + quoted(text) + " is not a whole number from 0 to " +
                              std::to_string(UINT64_MAX));
    request.seed = seed;
  }
  if (has("--shard")) {
    const std::string& text = given.at("--shard");
    const std::vector<std::string_view> parts = split(text, '/');
    if (parts.size() != 2) throw PlanArgumentError("--shard " + quoted(text) + ": expected I/N, such as 2/8");
    request.shardCount = static_cast<int>(wholeIn("--shard", parts[1], 1, 1000000));
    request.shardIndex = static_cast<int>(wholeIn("--shard", parts[0], 1, request.shardCount));
  }
  return request;
}

}  // namespace

// Scans from left to right, so whichever comes first wins: an unknown option before --help gives a
// usage error, while --help before it shows the help. For a simulation the action keeps its
// initial value.
PlanCommandLine parsePlanCommandLine(const std::vector<std::string>& arguments) {
  PlanCommandLine command;
  command.threadCount = defaultThreadCount();
  try {
    std::map<std::string, std::string> given;
    std::vector<std::string> positional;
    // "merge" counts as the subcommand in first place only; later on it is an ordinary argument,
    // which a simulation refuses.
    const bool merging = !arguments.empty() && arguments[0] == "merge";
    for (std::size_t i = merging ? 1 : 0; i < arguments.size(); ++i) {
      const std::string& argument = arguments[i];
      if (argument == "--help" || argument == "-h") {
        command.action = PlanAction::ShowHelp;
        return command;
      }
      if (argument == "-q" || argument == "--quiet") {
        command.quiet = true;
        continue;
      }
      // A text that reads as a number, such as "-5", is not taken for an option, nor is a lone
      // "-". Both fall through to the positional arguments.
      if (argument.size() > 1 && argument[0] == '-' && !realOf(argument)) {
        std::string name = argument;
        std::optional<std::string> value;
        // Splits at the first equals sign, so "--json=a=b" names the file "a=b". "--json=" yields
        // an empty value, which is different from no value and does not consume the next argument.
        if (const auto equals = argument.find('='); equals != std::string::npos) {
          name = argument.substr(0, equals);
          value = argument.substr(equals + 1);
        }
        if (!takesValue(name)) throw PlanArgumentError("unknown option " + quoted(name));
        if (!value) {
          if (i + 1 >= arguments.size()) throw PlanArgumentError(name + " needs a value");
          // Takes the next argument whatever it starts with, so that "--actor-partner-r -0.3"
          // works, and moves i past it.
          value = arguments[++i];
        }
        // A repeat is an error, so neither value silently replaces the other.
        if (given.count(name)) throw PlanArgumentError(name + " is given more than once");
        given[name] = *value;
        continue;
      }
      if (!merging) throw PlanArgumentError("unexpected argument " + quoted(argument));
      positional.push_back(argument);
    }
    for (const char* name : {"--json", "--csv", "--report"}) {
      if (!given.count(name)) continue;
      std::string value = outputName(name, given.at(name));
      // Output names leave the map here, and --threads below, so that whatever is left belongs to
      // a simulation. The merge test relies on this.
      given.erase(name);
      (std::string(name) == "--json"  ? command.jsonFile
       : std::string(name) == "--csv" ? command.csvFile
                                      : command.reportFile) = value;
    }
    if (given.count("--threads")) {
      command.threadCount =
          static_cast<int>(wholeIn("--threads", given.at("--threads"), 1, kMaxThreads));
      given.erase("--threads");
    }
    if (merging) {
      // The map is sorted by name, so with several misplaced options the message names the
      // alphabetically first, not the first typed.
      if (!given.empty())
        throw PlanArgumentError(given.begin()->first +
                                " belongs to a simulation, not to a merge (the files hold it)");
      if (positional.empty()) throw PlanArgumentError("merge: name the shards' JSON files");
      command.action = PlanAction::Merge;
      command.mergedFiles = positional;
      return command;
    }
    command.request = requestOf(given);
    // A single part, "1/1", is the whole grid and needs no JSON file; from two parts on, the file
    // is what a merge joins.
    if (command.request.shardCount > 1 && !command.jsonFile)
      throw PlanArgumentError("--shard: name the shard's --json file, which `kolvan plan merge` joins");
  } catch (const PlanArgumentError& error) {
    // Fields set before the error keep their values, so a caller must look at action before using
    // the rest.
    command.action = PlanAction::UsageError;
    command.usageError = error.what();
  }
  return command;
}

std::string planUsageText() {
  return "usage: kolvan plan (--shares A,P,R | --actor-variance X ...)\n"
         "                   --groups LIST --persons LIST [OPTIONS]\n"
         "       kolvan plan merge FILE... [--json FILE] [--csv FILE] [--report FILE.html]\n"
         "Try 'kolvan plan --help' for more information.\n";
}

std::string planHelpText() {
  return R"(usage: kolvan plan (--shares A,P,R | --actor-variance X ...)
                   --groups LIST --persons LIST [OPTIONS]
       kolvan plan merge FILE... [--json FILE] [--csv FILE] [--report FILE.html]

Plans a round-robin study by simulation: for every design of the grid (number of
groups by group size), draws many studies from the assumed population, analyses
each with the estimates and tests of `kolvan table`, and reports power, mean
estimate, bias, empirical SD, mean standard error, 95% coverage, the rate of
negative variance estimates and the Monte Carlo error of the power, and the
smallest design that reaches the target power. The table goes to standard
output.

Population (one value, or one per variable for two variables):
  --shares A,P,R             shares of actor, partner and relationship variance,
                             summing to 1 (six numbers for two variables)
  --total-variance X         the variance the shares divide (default 1);
                             every variance is 0 or from 1e-12 to 1e12
  --actor-variance X         actor, partner and relationship variances
  --partner-variance X       (instead of --shares; unnamed ones are 0)
  --relationship-variance X
  --actor-partner-r R        correlation of a person's actor and partner effects
  --reciprocity-r R          correlation of the two relationship effects of a
                             dyad
  --group-mean-variance X    variance of the group means (default 0)
  --variables 1|2            number of variables (default: as the lists give)
  --cross-actor-r R          two variables: actor 1 with actor 2; also
                             --cross-partner-r, --cross-actor-partner-r (actor 1
                             with partner 2), --cross-partner-actor-r,
                             --cross-intra-r (g1(i,j) with g2(i,j)) and
                             --cross-inter-r (g1(i,j) with g2(j,i)); default 0
  --scale LOW:HIGH           round scores to the whole numbers LOW..HIGH,
                             centred on the middle of the scale
  --missing-rate P           share of ratings missing at random (0 to 0.5),
                             estimated with imputed cells as `--missing impute`
                             (with --estimator reml: from the observed ratings)

Designs and tests:
  --groups LIST              numbers of groups (1-1000): 5:40:5, 10,20,40 or
                             both
  --persons LIST             group sizes, as --groups (4-45)
  --test TESTS               across-groups (default), jackknife, lashley-bond,
                             or all; several separated by commas
  --estimator moments|reml   moments (default): each group by the method of
                             moments, pooled; reml: one pooled restricted
                             maximum likelihood fit of the observed ratings,
                             tested by --test reml (its default): likelihood
                             ratio for actor and partner variances, z else
  --alpha A                  significance level (default 0.05)
  --replications R           studies per design (default 2000, at most 100000)
  --target-power P           power to reach (default 0.8)
  --seed N                   seed of the random numbers (default 1)
  --threads N                threads (default: the number of cores)
  --shard I/N                do the I-th of N parts of the grid (needs --json)

Outputs:
  --json FILE                the results as JSON (what `plan merge` reads)
  --csv FILE                 a row per design, component and test
  --report FILE.html         a page with the power curves
  -q, --quiet                no progress bar (it shows only on a terminal)

The results do not depend on --threads or --shard: a design's replications
draw their numbers from the seed, the design and the replication alone.
)";
}

}  // namespace kolvan
