#include "driver/ResultOutputs.h"

#include <ctime>
#include <filesystem>
#include <system_error>

#include "driver/Version.h"
#include "layout/OutputError.h"
#include "report/page/PageFromResults.h"
#include "report/page/ResultsPage.h"
#include "report/results/ResultsCsv.h"
#include "report/results/ResultsJson.h"

namespace kolvan {

namespace {

namespace fs = std::filesystem;

// The folder of the CSV files, created with its parents when missing.
void makeFolder(const std::string& folder) {
  std::error_code error;
  if (fs::is_directory(folder, error)) return;
  if (fs::exists(folder, error))
    throw OutputError(OutputFailure::Create, "CSV folder", folder, "it is not a folder");
  fs::create_directories(folder, error);
  if (error) throw OutputError(OutputFailure::Create, "CSV folder", folder, error.message());
}

// Whether two names reach the same file, whether or not it exists yet. Made absolute
// first: of a relative name whose first part does not exist ("out.json") the
// canonical form would stay relative and never equal that of "./out.json".
bool sameName(const std::string& a, const std::string& b) {
  const auto resolved = [](const std::string& name, std::error_code& error) {
    const fs::path absolute = fs::absolute(name, error);
    return error ? fs::path() : fs::weakly_canonical(absolute, error);
  };
  std::error_code error;
  const fs::path first = resolved(a, error);
  if (error) return false;
  const fs::path second = resolved(b, error);
  return !error && first == second;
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

RunResults startRunResults(const RunFiles& run) {
  RunResults results;
  results.programVersion = std::string(kProgramVersion);
  results.inputFiles = {run.instructions.name(), run.setup.name(), run.data.name()};
  results.listingFile = run.listing.name();
  return results;
}

void writeResultOutputs(RunFiles& run, const RunResults& results, const CommonOptions& options,
                        const std::string& runDate) {
  struct PlannedOutput {
    std::string name;
    std::string role;
    std::string text;
  };
  std::vector<PlannedOutput> outputs;
  if (options.csvFolder) {
    for (CsvFile& file : resultsCsv(results))
      outputs.push_back(
          {(fs::path(*options.csvFolder) / file.name).string(), "CSV file", std::move(file.text)});
  }
  if (options.jsonFile) outputs.push_back({*options.jsonFile, "JSON file", resultsJson(results)});
  if (options.reportFile) {
    outputs.push_back({*options.reportFile, "results page",
                       page::writeResultsPage(page::pageFromResults(results, runDate))});
  }
  // Two result files in one file would overwrite each other: refused before any is written.
  for (std::size_t later = 1; later < outputs.size(); ++later)
    for (std::size_t earlier = 0; earlier < later; ++earlier)
      if (sameName(outputs[later].name, outputs[earlier].name))
        throw OutputError(OutputFailure::Reuse, outputs[later].role, outputs[later].name,
                          "it is the same file as the " + outputs[earlier].role + " '" +
                              outputs[earlier].name + "'");
  if (options.csvFolder) makeFolder(*options.csvFolder);
  for (const PlannedOutput& output : outputs)
    writeWholeOutput(run, output.name, output.role, output.text);
}

}  // namespace kolvan
