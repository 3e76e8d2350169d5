#include "driver/RunDriver.h"

#include "analysis/ProblemAnalysis.h"
#include "driver/ProblemSetup.h"
#include "driver/ResultOutputs.h"
#include "driver/ScoreRange.h"
#include "input/SetupCards.h"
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
const Layout kInvalidInput("(/,6X,'INVALID INPUT IN ',A,' LINE',I6)");
const ReadLayout kTitleCard("(A80)");
const ReadLayout kEmpty("()");

// The name of the I/O instructions file: the console's answer, or the command line's.
std::string instructionsName(RunFiles& run, std::istream& console,
                             const CardRunSettings& settings) {
  if (settings.ioInstructionsFile) return *settings.ioInstructionsFile;
  run.console.print(kPrompt);
  StreamInput answer(console);
  std::string line;
  if (!answer.nextLine(line)) throw InstructionsTooShort{};
  return fileNameOf(std::move(line));
}

// The I/O instructions file and the three names it gives first.
void openFiles(RunFiles& run, std::istream& console, const CardRunSettings& settings) {
  openInputFile(run.instructions, instructionsName(run, console, settings), "I/O instructions");
  run.instructions.setRole("I/O INSTRUCTIONS FILE");

  const std::string setupName = readFileName(run);
  run.console.print(kSetupEcho, {nameField(setupName)});
  openInputFile(run.setup, setupName, "setup");
  run.setup.setRole("SETUP FILE");

  const std::string dataName = readFileName(run);
  run.console.print(kDataEcho, {nameField(dataName)});
  openInputFile(run.data, dataName, "data");
  run.data.setRole("DATA FILE");

  const std::string outputName = readFileName(run);
  run.console.print(kOutputEcho, {nameField(outputName)});
  openOutputFile(run, run.listing, outputName, "output");
}

void runProblems(RunFiles& run, RunResults& results) {
  const ProblemStreams streams{run.setup,
                               run.data,
                               run.listing,
                               run.constructResults,
                               run.individualDifferences,
                               run.constructNumbering,
                               *run.groupData};
  for (;;) {
    std::string title;
    const ReadItem item = ReadItem::of(title, 80);
    if (!readCard(run.setup, kTitleCard, std::span<const ReadItem>(&item, 1))) break;
    run.listing.print(kBanner);
    const ProblemSetup setup = readProblemSetup(run, title);
    ProblemResults& problem =
        results.problems.emplace_back(analyseProblem(streams, setup.options, setup.tables));
    problem.number = static_cast<int>(results.problems.size());
    const auto groups = problem.groups.size();
    if (groups > 1)
      run.listing.print(kGroups, {static_cast<int>(groups)});
    else if (groups == 1)
      run.listing.print(kOneGroup);
  }
  if (readRecord(run.data, kEmpty.format(), {}) == ReadResult::Done) run.listing.print(kDataRemain);
}

}  // namespace

int runCards(const ConsoleStreams& streams, const CardRunSettings& settings) {
  std::ostream& errors = streams.errors;
  StreamPrinter consolePrinter(streams.out);
  SilentPrinter silent;
  RunFiles run(settings.common.quiet ? static_cast<Printer&>(silent) : consolePrinter, errors);
  // --range: a line on standard error for each score outside it; the listing stays as it is.
  ScoreRangeWarnings rangeWarnings(settings.common.scoreRange.value_or(ScoreRange{}), errors);
  if (settings.common.scoreRange) run.data.setObserver(&rangeWarnings);
  int status = 0;
  try {
    openFiles(run, streams.in, settings);
    RunResults results = startRunResults(run);
    runProblems(run, results);
    writeResultOutputs(run, results, settings.common);
  } catch (const InstructionsTooShort&) {
    run.console.print(kTooShort);
    run.console.print(fatalLines());
    errors << "kolvan: the I/O instructions file must have more lines\n";
    status = 1;
  } catch (const FatalError& error) {
    printFatalError(error, run.listing);
    errors << "kolvan: processing discontinued, see " << run.listing.path() << '\n';
    status = 1;
  } catch (const ReadError& error) {
    run.listing.print(kInvalidInput, {error.role, static_cast<int>(error.line)});
    run.listing.print(fatalLines());
    errors << "kolvan: " << error.file << ':' << error.line << ':' << error.column << ": "
           << error.what() << '\n';
    status = 1;
  } catch (const FileError& error) {
    if (run.listing.isOpen()) {
      run.listing.print(kCannotOpen, {error.name});
      run.listing.print(fatalLines());
    }
    errors << "kolvan: cannot open " << error.role << " file '" << error.name
           << "': " << error.what() << '\n';
    status = 2;
  }
  const std::string listingName = run.listing.path();
  if (!run.listing.close() && status == 0) {
    errors << "kolvan: cannot write output file '" << listingName << "'\n";
    status = 2;
  }
  run.constructResults.close();
  run.individualDifferences.close();
  return status;
}

int runConsoleSession(std::istream& console, std::ostream& consoleOut, std::ostream& errors) {
  return runCards({console, consoleOut, errors}, {});
}

}  // namespace kolvan
