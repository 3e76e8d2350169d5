#include "driver/ResultOutputs.h"

#include <filesystem>
#include <system_error>

#include "driver/Version.h"
#include "layout/OutputError.h"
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

// Whether two names reach the same file, whether or not it exists yet.
bool sameName(const std::string& a, const std::string& b) {
  std::error_code error;
  const fs::path first = fs::weakly_canonical(a, error);
  if (error) return false;
  const fs::path second = fs::weakly_canonical(b, error);
  return !error && first == second;
}

}  // namespace

RunResults startRunResults(const RunFiles& run) {
  RunResults results;
  results.programVersion = std::string(kProgramVersion);
  results.inputFiles = {run.instructions.name(), run.setup.name(), run.data.name()};
  results.listingFile = run.listing.name();
  return results;
}

void writeResultOutputs(RunFiles& run, const RunResults& results, const CommonOptions& options) {
  std::vector<CsvFile> csvFiles;
  if (options.csvFolder) csvFiles = resultsCsv(results);
  const auto csvName = [&](const CsvFile& file) {
    return (fs::path(*options.csvFolder) / file.name).string();
  };
  if (options.jsonFile) {
    for (const CsvFile& file : csvFiles)
      if (sameName(*options.jsonFile, csvName(file)))
        throw OutputError(OutputFailure::Reuse, "JSON file", *options.jsonFile,
                          "it is the same file as the CSV file '" + csvName(file) + "'");
  }
  if (options.csvFolder) {
    makeFolder(*options.csvFolder);
    for (const CsvFile& file : csvFiles)
      writeWholeOutput(run, csvName(file), "CSV file", file.text);
  }
  if (options.jsonFile) writeWholeOutput(run, *options.jsonFile, "JSON file", resultsJson(results));
}

}  // namespace kolvan
