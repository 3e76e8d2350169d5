#include "driver/ResultOutputs.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "driver/Version.h"
#include "output/OutputTarget.h"
#include "report/page/PageFromResults.h"
#include "report/page/ResultsPage.h"
#include "report/results/ResultsCsv.h"
#include "report/results/ResultsJson.h"

namespace kolvan {

namespace {

namespace fs = std::filesystem;

constexpr const char* kCsvRole = "CSV file";
constexpr const char* kJsonRole = "JSON file";
constexpr const char* kPageRole = "results page";

// The path of a CSV file in the folder the options name.
std::string csvPath(const CommonOptions& options, const std::string& file) {
  return (fs::path(*options.csvFolder) / file).string();
}

// Whether the output goes to a device, a pipe or another stream as it is written.
bool isWrittenInPlace(const std::string& name) {
  try {
    return findOutputTarget(name).isWrittenInPlace();
  } catch (const std::system_error&) {
    return false;  // opening it reports why
  }
}

}  // namespace

std::string todaysDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) == nullptr) return {};
  char text[16];
  if (std::strftime(text, sizeof text, "%Y-%m-%d", &local) == 0) return {};
  return text;
}

RunResults startRunResults(const RunFiles& run, const ProblemSource& source) {
  RunResults results;
  results.programVersion = std::string(kProgramVersion);
  results.inputFiles = source.inputFiles();
  results.listingFile = run.listing.name();
  results.table = run.tableMapping;
  return results;
}

void claimResultOutputs(RunFiles& run, const CommonOptions& options) {
  if (options.csvFolder) {
    makeOutputFolder(run, *options.csvFolder, "CSV folder");
    // The files are the same for every run: those of a run without problems.
    for (const CsvFile& file : resultsCsv(RunResults{}))
      run.claims.claim(csvPath(options, file.name), kCsvRole);
  }
  if (options.jsonFile) run.claims.claim(*options.jsonFile, kJsonRole);
  if (options.reportFile) run.claims.claim(*options.reportFile, kPageRole);
}

void writeResultOutputs(RunFiles& run, const RunResults& results, const CommonOptions& options,
                        const std::string& runDate) {
  struct WholeOutput {
    std::string name;
    const char* role;
    std::string text;
  };
  std::vector<WholeOutput> outputs;
  if (options.csvFolder)
    for (CsvFile& file : resultsCsv(results))
      outputs.push_back({csvPath(options, file.name), kCsvRole, std::move(file.text)});
  if (options.jsonFile) outputs.push_back({*options.jsonFile, kJsonRole, resultsJson(results)});
  if (options.reportFile)
    outputs.push_back({*options.reportFile, kPageRole,
                       page::writeResultsPage(page::pageFromResults(results, runDate))});
  // Files first: what goes to a device or a pipe cannot be taken back when a
  // later output fails.
  std::stable_partition(outputs.begin(), outputs.end(),
                        [](const WholeOutput& output) { return !isWrittenInPlace(output.name); });
  for (const WholeOutput& output : outputs)
    writeWholeOutput(run, output.name, output.role, output.text);
}

}  // namespace kolvan
