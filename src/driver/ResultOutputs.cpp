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
    // The files are the same for every run.
    for (const std::string& file : csvFileNames())
      run.claims.claim(csvPath(options, file), kCsvRole);
  }
  if (options.jsonFile) run.claims.claim(*options.jsonFile, kJsonRole);
  if (options.reportFile) run.claims.claim(*options.reportFile, kPageRole);
}

void writeResultOutputs(RunFiles& run, const RunResults& results, const CommonOptions& options,
                        const std::string& runDate) {
  // Each output is written to its file as it is made: the effects of a large study are
  // far more text than anything else of the record.
  struct WrittenOutput {
    std::string name;
    const char* role;
    std::function<void(const TextSink&)> write;
  };
  std::vector<WrittenOutput> outputs;
  if (options.csvFolder)
    for (CsvOutput& file : resultsCsvOutputs(results))
      outputs.push_back({csvPath(options, file.name), kCsvRole, std::move(file.write)});
  if (options.jsonFile)
    outputs.push_back({*options.jsonFile, kJsonRole,
                       [&results](const TextSink& sink) { writeResultsJson(results, sink); }});
  if (options.reportFile)
    outputs.push_back({*options.reportFile, kPageRole, [&](const TextSink& sink) {
                         sink(page::writeResultsPage(page::pageFromResults(results, runDate)));
                       }});
  // Files first: what goes to a device or a pipe cannot be taken back when a
  // later output fails.
  std::stable_partition(outputs.begin(), outputs.end(),
                        [](const WrittenOutput& output) { return !isWrittenInPlace(output.name); });
  for (const WrittenOutput& output : outputs)
    writeStreamedOutput(run, output.name, output.role, output.write);
}

}  // namespace kolvan
