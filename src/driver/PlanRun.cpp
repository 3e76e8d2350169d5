/*
 * Carries out a parsed plan command and turns its outcome into an exit status. A PlanResults comes
 * either from simulating the requested designs, with a progress bar where allowed, or from reading
 * shard files and interleaving their designs into one grid. Both paths then meet: the requested
 * files are written first, and the text table goes to standard output only once they are in place.
 * Failures below runPlan travel as exceptions, and the type of the exception decides between
 * status 1 and 2.
 */
#include "driver/PlanRun.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "analysis/PlanSimulation.h"
#include "driver/PlanCommandLine.h"
#include "driver/Version.h"
#include "output/OutputClaims.h"
#include "output/OutputError.h"
#include "output/OutputCommit.h"
#include "output/OutputFile.h"
#include "report/plan/PlanJson.h"
#include "report/plan/PlanPage.h"
#include "report/plan/PlanTables.h"

namespace kolvan {

namespace {

// Shards that do not add up to one run.
struct MergeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A file named on the command line that cannot be read.
struct PlanInputError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// "[#######.............] 3/8 designs  41,000 replications/s  0:12 left", redrawn
// in place at most five times a second.
class ProgressBar {
 public:
  ProgressBar(std::ostream& errors, long long replicationsPerDesign)
      : errors_(errors), perDesign_(replicationsPerDesign), start_(Clock::now()), last_(start_) {}

  void show(long long done, long long total) {
    const Clock::time_point now = Clock::now();
    // The last call, with done equal to total, skips the time limit, so the full bar is always
    // drawn. As last_ begins at the start time, work still unfinished shows nothing in its first
    // 200 ms.
    if (done < total && now - last_ < std::chrono::milliseconds(200)) return;
    last_ = now;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    const int width = 24;
    // With 3000 of 8000 replications done this gives 24 * 3000 / 8000 = 9 marks. A total of zero
    // counts as a full bar and avoids the division.
    const int filled = total > 0 ? static_cast<int>(width * done / total) : width;
    std::ostringstream line;
    line << "\r[" << std::string(std::size_t(filled), '#')
         << std::string(std::size_t(width - filled), '.') << "] " << done / perDesign_ << "/"
         << total / perDesign_ << " designs";
    // Both guards keep the rate above zero, since it divides below. With 3000 done in 2 seconds
    // the rate is 1500, and the 5000 left take 3.33 seconds, shown as 0:03.
    if (seconds > 0.0 && done > 0) {
      const double rate = double(done) / seconds;
      const long long left = static_cast<long long>(double(total - done) / rate + 0.5);
      line << "  " << static_cast<long long>(rate) << " replications/s  " << left / 60 << ":"
           << (left % 60 < 10 ? "0" : "") << left % 60 << " left";
    }
    // The line is redrawn over the previous one, so these spaces cover up to three characters left
    // over when the text gets shorter.
    line << "   ";
    errors_ << line.str() << std::flush;
    shown_ = true;
  }

  void clear() {
    // Blanks 80 columns and returns to the line start, so the next message begins on an empty
    // line. Nothing is written if no bar was ever drawn.
    if (shown_) errors_ << "\r" << std::string(80, ' ') << "\r" << std::flush;
  }

 private:
  using Clock = std::chrono::steady_clock;
  std::ostream& errors_;
  long long perDesign_;
  Clock::time_point start_;
  Clock::time_point last_;
  bool shown_ = false;
};

// Reads in binary, so the bytes arrive unchanged. An empty file gives an empty string, not an
// error here, and is left to the JSON parser to judge.
std::string readWholeFile(const std::string& name) {
  std::ifstream file(name, std::ios::binary);
  if (!file) throw PlanInputError("cannot open plan file '" + name + "': " + std::strerror(errno));
  std::ostringstream text;
  text << file.rdbuf();
  if (file.bad()) throw PlanInputError("cannot read plan file '" + name + "'");
  return text.str();
}

// The shards' files as the run over the whole grid gives them.
PlanResults mergeShards(const std::vector<std::string>& names) {
  std::vector<PlanResults> shards;
  for (const std::string& name : names) {
    try {
      // Only a parse failure becomes a MergeError (status 1). The PlanInputError of an unreadable
      // file passes this handler and ends as status 2.
      shards.push_back(planFromJsonText(readWholeFile(name)));
    } catch (const PlanFileError& error) {
      throw MergeError(name + ": " + error.what());
    }
  }
  const int count = shards.front().request.shardCount;
  if (static_cast<int>(shards.size()) != count)
    throw MergeError("the files are " + std::to_string(shards.size()) + " but the grid is in " +
                     std::to_string(count) + " shards");
  // Points into `shards`, which must not grow from here on, or the pointers would dangle.
  std::vector<const PlanResults*> byIndex(static_cast<std::size_t>(count), nullptr);
  for (std::size_t s = 0; s < shards.size(); ++s) {
    PlanRequest request = shards[s].request;
    // The index is the one field in which shards of the same run may differ, so it is made equal
    // before the whole requests are compared.
    request.shardIndex = shards.front().request.shardIndex;
    if (!(request == shards.front().request))
      throw MergeError(names[s] + " is a shard of another run than " + names.front() +
                       " (population, grid, tests, seed or replications differ)");
    // Shard indexes count from 1, slots from 0. With as many files as shards and no slot taken
    // twice, each slot is filled when the loop ends, which the dereferences below rely on.
    const PlanResults*& slot = byIndex[std::size_t(shards[s].request.shardIndex - 1)];
    if (slot) throw MergeError(names[s] + ": shard " + std::to_string(shards[s].request.shardIndex) +
                               " is given twice");
    slot = &shards[s];
  }
  PlanResults merged;
  merged.request = shards.front().request;
  // The merged result stands as a single unsharded run, shard 1 of 1.
  merged.request.shardIndex = 1;
  merged.request.shardCount = 1;
  merged.components = shards.front().components;
  const std::vector<PlanDesign> grid = merged.request.grid();
  std::vector<std::size_t> taken(static_cast<std::size_t>(count), 0);
  for (std::size_t position = 0; position < grid.size(); ++position) {
    // Designs are dealt to the shards in turn: with 3 shards and 7 designs, shard 1 holds
    // positions 0, 3 and 6, shard 2 holds 1 and 4, shard 3 holds 2 and 5. `taken` remembers how
    // far each shard has been read.
    const std::size_t shard = position % static_cast<std::size_t>(count);
    const PlanResults& from = *byIndex[shard];
    const std::size_t next = taken[shard]++;
    if (next >= from.designs.size() || !(from.designs[next].design == grid[position]))
      throw MergeError("shard " + std::to_string(shard + 1) + " does not hold the designs of its "
                       "part of the grid");
    merged.designs.push_back(from.designs[next]);
  }
  // The loop above finds missing or misplaced designs; this one finds those left over after the
  // grid is complete.
  for (std::size_t shard = 0; shard < taken.size(); ++shard)
    if (taken[shard] != byIndex[shard]->designs.size())
      throw MergeError("shard " + std::to_string(shard + 1) + " holds designs outside its part");
  // Runs after the last design is added, so that it works on the whole grid.
  recommendDesigns(merged);
  return merged;
}

void writeOutputs(const PlanCommandLine& command, const PlanResults& results,
                  OutputClaims& claims) {
  const std::string version(kProgramVersion);
  struct Wanted {
    const std::optional<std::string>& name;
    const char* role;
    std::string text;
  };
  std::vector<Wanted> wanted;
  if (command.jsonFile) wanted.push_back({command.jsonFile, "JSON file", planJsonText(results, version)});
  if (command.csvFile) wanted.push_back({command.csvFile, "CSV file", planCsvText(results)});
  if (command.reportFile)
    wanted.push_back({command.reportFile, "report file", planPageHtml(results, version, "")});
  // All texts are built and all names claimed before the first file is opened, so a refused name
  // leaves nothing half written.
  for (const Wanted& output : wanted) claims.claim(*output.name, output.role);
  // All written first, then put in place together: one that fails leaves every target as it was.
  OutputCommit pending;
  for (const Wanted& output : wanted) {
    OutputFile file(*output.name, output.role);
    file.write(output.text);
    pending.add(std::move(file), KeptWhen::OnSuccess);
  }
  const std::vector<OutputError> failures = pending.putInPlace(true);
  // Only the first failure is reported, through the OutputError handler of runPlan.
  if (!failures.empty()) throw failures.front();
}

}  // namespace

int runPlan(const std::vector<std::string>& arguments, const ConsoleStreams& console,
            bool errorsIsTerminal) {
  const PlanCommandLine command = parsePlanCommandLine(arguments);
  switch (command.action) {
    case PlanAction::ShowHelp: console.out << planHelpText(); return 0;
    case PlanAction::UsageError:
      console.errors << "kolvan: plan: " << command.usageError << '\n' << planUsageText();
      return 2;
    case PlanAction::Simulate:
    case PlanAction::Merge: break;
  }
  try {
    OutputClaims claims;
    PlanResults results;
    if (command.action == PlanAction::Merge) {
      // The plan files are registered before writeOutputs claims the outputs on the same object.
      for (const std::string& name : command.mergedFiles) claims.addInput(name, "plan file");
      results = mergeShards(command.mergedFiles);
    } else {
      // Outputs are claimed before the work, so that a name that cannot be used
      // is reported at once.
      OutputClaims early;
      for (const auto& [name, role] :
           {std::pair{command.jsonFile, "JSON file"}, std::pair{command.csvFile, "CSV file"},
            std::pair{command.reportFile, "report file"}})
        if (name) early.claim(*name, role);
      ProgressBar bar(console.errors, command.request.replications);
      const bool showsProgress = errorsIsTerminal && !command.quiet;
      // The callback holds `bar` by reference, so the bar must outlive this call. Without a
      // terminal, or with -q, an empty PlanProgress is passed instead.
      results = simulatePlan(command.request, command.threadCount,
                             showsProgress ? PlanProgress([&bar](long long done, long long total) {
                               bar.show(done, total);
                             })
                                           : PlanProgress());
      bar.clear();
    }
    writeOutputs(command, results, claims);
    console.out << planTextTable(results) << std::flush;
    return 0;
  } catch (const OutputError& error) {
    console.errors << "kolvan: " << error.what() << '\n';
    return 2;
  } catch (const PlanInputError& error) {
    console.errors << "kolvan: " << error.what() << '\n';
    return 2;
  } catch (const MergeError& error) {
    console.errors << "kolvan: plan merge: " << error.what() << '\n';
    return 1;
  } catch (const std::invalid_argument& error) {
    console.errors << "kolvan: plan: " << error.what() << '\n';
    return 1;
  }
}

}  // namespace kolvan
