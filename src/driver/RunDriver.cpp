#include "driver/RunDriver.h"

#include "analysis/EstimateOverflow.h"
#include "analysis/ProblemAnalysis.h"
#include "driver/ResultOutputs.h"
#include "driver/ScoreRange.h"
#include "input/cards/CardSource.h"
#include "output/OutputError.h"
#include "model/FatalError.h"

namespace kolvan {

namespace {

const Layout kPrompt("(1X,'WHAT FILE CONTAINS I/O INSTRUCTIONS?  ')");
const Layout kSetupEcho("(/,10X,'INSTRUCTIONS TO KOLVAN: ',A)");
const Layout kDataEcho("(/,10X,'DATA FILE: ',A)");
const Layout kOutputEcho("(/,10X,'OUTPUT FILE: ',A)");
const Layout kTooShort("(/,10X,'   SETUP FILE MUST HAVE MORE LINES')");
const Layout kBanner(
    "(/,/,/,10X,'PROGRAM KOLVAN         VERSION V.1 7/93',/,/,12X,"
    "'PROGRAM DESIGNED FOR SOCIAL RELATIONS ANALYSIS',/,12X,'OF ROUND ROBIN DESIGNS')");
const Layout kOneGroup("(/,21X,'END OF PROCESSING FOR ONE GROUP')");
const Layout kGroups("(/,21X,'END OF PROCESSING FOR ',I3,' GROUPS')");
const Layout kDataRemain(
    "(/,6X,'DATA STILL REMAIN AT THE END OF DATA FILE',/,6X,'CHECK TO SEE THAT ALL THE DATA ARE "
    "READ')");
const Layout kCannotOpen("(/,6X,'CANNOT OPEN FILE: ',A)");
const Layout kCannotWrite("(/,6X,'CANNOT WRITE FILE: ',A)");
const Layout kNotFinite("(/,6X,'SCORES TOO LARGE: A RESULT IS NOT A FINITE NUMBER')");
const Layout kInvalidInput("(/,6X,'INVALID INPUT IN ',A,' LINE',I6)");

// The name of the I/O instructions file: the console's answer, or the command line's.
std::string instructionsName(RunFiles& run, std::istream& console,
                             const CardRunSettings& settings) {
  if (settings.ioInstructionsFile) return *settings.ioInstructionsFile;
  run.console.print(kPrompt);
  StreamInput answer(console);
  std::string line;
  if (!answer.nextLine(line)) throw InstructionsTooShort{};
  return fileNameOf(run, line, "the console answer");
}

// The I/O instructions file and the three names it gives first.
void openFiles(RunFiles& run, std::istream& console, const CardRunSettings& settings) {
  openInputFile(run, run.instructions, instructionsName(run, console, settings),
                "I/O instructions");
  run.instructions.setRole("I/O INSTRUCTIONS FILE");

  const std::string setupName = readFileName(run);
  run.console.print(kSetupEcho, {nameField(setupName)});
  openInputFile(run, run.setupFile, setupName, "setup");
  run.setupFile.setRole("SETUP FILE");

  const std::string dataName = readFileName(run);
  run.console.print(kDataEcho, {nameField(dataName)});
  openInputFile(run, run.dataFile, dataName, "data");
  run.dataFile.setRole("DATA FILE");

  const std::string outputName = readFileName(run);
  run.console.print(kOutputEcho, {nameField(outputName)});
  openOutputFile(run, run.listing, outputName, kListingRole);
}

// The result files of the problem that just ended are whole: they wait for the
// end of the run. A run whose listing cannot be written ends early (with the
// system's reason).
void endProblemOutputs(RunFiles& run) {
  for (OutputPrinter* file : {&run.constructResults, &run.individualDifferences})
    if (file->isOpen()) run.pending.add(file->takeFile(), KeptWhen::Always);
  if (run.listing.failed()) run.listing.takeFile().finishWriting();
}

void runProblems(RunFiles& run, ProblemSource& source, RunResults& results,
                 const CommonOptions& common) {
  // What the groups of the problems so far left on the score diagonal.
  ScoreDiagonal diagonal;
  while (source.nextProblem()) {
    run.listing.print(kBanner);
    ProblemSetup setup;
    source.readSetup(
        run.listing, [&run](const NamedResultFile& file) { openResultFile(run, file); }, setup);
    ProblemOptions options = setup.options;
    options.lashleyBondTests = common.lashleyBondTests;
    // The person and dyad effects of the JSON and CSV files; a run without them
    // estimates no more than its listing needs.
    options.recordsEffects = common.jsonFile.has_value() || common.csvFolder.has_value();
    const ProblemStreams streams{run.listing,
                                 run.constructResults,
                                 run.individualDifferences,
                                 run.constructNumbering,
                                 source.groups(diagonal),
                                 diagonal};
    ProblemResults& problem = results.problems.emplace_back(
        analyseProblem(streams, options, setup.tables, common.threadCount));
    problem.number = static_cast<int>(results.problems.size());
    if (run.fullNames) nameVariablesInFull(problem, *run.fullNames);
    const auto groups = problem.groups.size();
    if (groups > 1)
      run.listing.print(kGroups, {static_cast<int>(groups)});
    else if (groups == 1)
      run.listing.print(kOneGroup);
    if (run.afterProblem) run.afterProblem(problem);
    endProblemOutputs(run);
  }
  if (source.dataRemain()) run.listing.print(kDataRemain);
}

// How a run ended, before its listing is put in place.
struct RunEnding {
  int status = 0;
  // The reason of a stop that the listing documents: standard error points to
  // the listing once it is in place, and gives the reason itself when it is not.
  std::optional<std::string> reasonInListing;
};

// Every output is put in place at one moment, the listing last: after a run that
// succeeded everything; otherwise the listing (it documents the stop) and the
// result files of the problems that ended. Returns the exit status.
int finishOutputs(RunFiles& run, RunEnding ending) {
  run.constructResults.abandon();
  run.individualDifferences.abandon();
  const bool listingOpen = run.listing.isOpen();
  bool listingWritten = false;
  if (listingOpen) {
    for (const std::string& line : run.closingLines) run.listing.line(line);
    try {
      run.pending.add(run.listing.takeFile(), KeptWhen::Always);
      listingWritten = true;
    } catch (const OutputError& error) {
      if (ending.reasonInListing)
        run.errors << "kolvan: processing discontinued: " << *ending.reasonInListing << '\n';
      ending.reasonInListing.reset();
      run.errors << "kolvan: " << error.what() << '\n';
      ending.status = 2;
    }
  }
  const bool succeeded = ending.status == 0;
  const std::vector<OutputError> failures = run.pending.putInPlace(succeeded);
  if (!succeeded) removeEmptyFoldersMade(run);
  bool listingInPlace = listingWritten;
  for (const OutputError& failure : failures)
    if (failure.role() == kListingRole && failure.name() == run.listing.name())
      listingInPlace = false;
  if (ending.reasonInListing) {
    if (listingInPlace)
      run.errors << "kolvan: processing discontinued, see " << run.listing.name() << '\n';
    else
      run.errors << "kolvan: processing discontinued: " << *ending.reasonInListing << '\n';
  }
  for (const OutputError& failure : failures) {
    run.errors << "kolvan: " << failure.what() << '\n';
    ending.status = 2;
  }
  return ending.status;
}

}  // namespace

int runToCompletion(RunFiles& run, ProblemSource& source, const CommonOptions& common,
                    const std::function<void()>& openFiles) {
  std::ostream& errors = run.errors;
  RunEnding ending;
  const std::string runDate = common.runDate ? *common.runDate : todaysDate();
  try {
    openFiles();
    // Every output is named and claimed before the first problem is read.
    claimResultOutputs(run, common);
    RunResults results = startRunResults(run, source);
    runProblems(run, source, results, common);
    // Whole outputs of the run (JSON, CSV, the results page), written before the listing ends.
    writeResultOutputs(run, results, common, runDate);
  } catch (const InstructionsTooShort&) {
    run.console.print(kTooShort);
    run.console.print(fatalLines());
    errors << "kolvan: the I/O instructions file must have more lines\n";
    ending.status = 1;
  } catch (const ScoresTooLarge& error) {
    printFatalError(error, run.listing);
    if (error.location()) {
      const ScoreLocation& where = *error.location();
      errors << "kolvan: " << where.file << ':' << where.line << ": " << where.description << '\n';
    } else {
      ending.reasonInListing = error.what();
    }
    ending.status = 1;
  } catch (const FatalError& error) {
    printFatalError(error, run.listing);
    ending.reasonInListing = error.what();
    ending.status = 1;
  } catch (const NonFiniteValueError& error) {
    run.listing.print(kNotFinite);
    run.listing.print(fatalLines());
    ending.reasonInListing = error.what();
    ending.status = 1;
  } catch (const ReadError& error) {
    run.listing.print(kInvalidInput, {error.role, static_cast<int>(error.line)});
    run.listing.print(fatalLines());
    errors << "kolvan: " << error.file << ':' << error.line << ':' << error.column << ": "
           << error.what() << '\n';
    ending.status = 1;
  } catch (const FileError& error) {
    if (run.listing.isOpen()) {
      run.listing.print(kCannotOpen, {error.name});
      run.listing.print(fatalLines());
    }
    errors << "kolvan: cannot open " << error.role << " file '" << error.name
           << "': " << error.what() << '\n';
    ending.status = 2;
  } catch (const OutputError& error) {
    if (run.listing.isOpen()) {
      run.listing.print(error.isOpenFailure() ? kCannotOpen : kCannotWrite, {error.name()});
      run.listing.print(fatalLines());
    }
    errors << "kolvan: " << error.what() << '\n';
    ending.status = 2;
  }
  return finishOutputs(run, std::move(ending));
}

int runCards(const ConsoleStreams& streams, const CardRunSettings& settings) {
  StreamPrinter consolePrinter(streams.out);
  SilentPrinter silent;
  RunFiles run(settings.common.quiet ? static_cast<Printer&>(silent) : consolePrinter,
               streams.errors);
  // --range: a line on standard error for each score outside it; the listing stays as it is.
  ScoreRangeWarnings rangeWarnings(settings.common.scoreRange.value_or(ScoreRange{}),
                                   streams.errors);
  if (settings.common.scoreRange) run.dataFile.setObserver(&rangeWarnings);
  CardSource source(
      run.setupFile, run.dataFile, [&run] { return readFileName(run); },
      [&run] {
        return std::vector<std::string>{run.instructions.name(), run.setupFile.name(),
                                        run.dataFile.name()};
      });
  return runToCompletion(run, source, settings.common,
                         [&] { openFiles(run, streams.in, settings); });
}

int runConsoleSession(std::istream& console, std::ostream& consoleOut, std::ostream& errors) {
  return runCards({console, consoleOut, errors}, {});
}

}  // namespace kolvan
