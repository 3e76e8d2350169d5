#pragma once
// The files of a run, how they are named and opened, and the errors that end
// a run before or outside the listing.
//
// Every output goes through OutputPrinter or OutputFile (written beside its
// target) after OutputClaims has checked that it is none of the run's inputs and
// no other output of the run. A finished output waits in `pending` and is put in
// place with all the others at the end of the run.
#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/FullNames.h"
#include "input/ProblemCard.h"
#include "input/TextInput.h"
#include "output/OutputClaims.h"
#include "output/OutputCommit.h"
#include "layout/Printer.h"
#include "report/ResultFiles.h"

namespace kolvan {

struct RunFiles {
  RunFiles(Printer& console_, std::ostream& errors_) : console(console_), errors(errors_) {}
  RunFiles(const RunFiles&) = delete;
  RunFiles& operator=(const RunFiles&) = delete;

  Printer& console;
  std::ostream& errors;
  OutputClaims claims;     // every input and output of the run
  FileInput instructions;  // the I/O instructions file (card runs)
  FileInput setupFile;     // card runs
  FileInput dataFile;      // card runs
  OutputPrinter listing;
  OutputPrinter constructResults;
  OutputPrinter individualDifferences;
  // Finished outputs, put in place together when the run ends.
  OutputCommit pending;
  // Folders the run made for its outputs, outermost first; removed again when
  // the run puts nothing there.
  std::vector<std::string> foldersMade;
  ConstructFileNumbering constructNumbering;
  // Lines written at the very end of the listing, after a normal end or a stop
  // (the identifiers of a table run).
  std::vector<std::string> closingLines;
  // The full names of a table run's variables, which the result record
  // gives in place of their labels; empty for card runs.
  std::optional<VariableNames> fullNames;
  // How a table run read its table, for the result record; empty for card runs.
  std::optional<TableMapping> tableMapping;
  // Called after each problem's END OF PROCESSING, before its result files are put aside: a
  // table run's likelihood estimates add their section and records. May throw FatalError.
  std::function<void(ProblemResults&)> afterProblem;
};

// The roles of the outputs in messages ("cannot write construct results file ...").
inline constexpr const char* kListingRole = "output file";
inline constexpr const char* kConstructResultsRole = "construct results file";
inline constexpr const char* kIndividualDifferencesRole = "individual differences file";

inline const char* resultFileRole(ResultFileKind kind) {
  return kind == ResultFileKind::ConstructResults ? kConstructResultsRole
                                                  : kIndividualDifferencesRole;
}

// The printer of the result file a problem card asks for.
inline OutputPrinter& resultFilePrinter(RunFiles& run, ResultFileKind kind) {
  return kind == ResultFileKind::ConstructResults ? run.constructResults
                                                  : run.individualDifferences;
}

// The I/O instructions file ended where a file name was expected.
struct InstructionsTooShort {};

// An input file that cannot be opened or read.
struct FileError : std::runtime_error {
  std::string role;
  std::string name;
  FileError(std::string role_, std::string name_, const std::string& reason)
      : std::runtime_error(reason), role(std::move(role_)), name(std::move(name_)) {}
};

// A file name as a line gives it: the first 80 characters (never half of a
// UTF-8 character) without trailing blanks. A name that was cut is reported on
// run.errors as a warning naming `where` ("io.txt:4").
std::string fileNameOf(RunFiles& run, const std::string& line, const std::string& where);

// A file name as the echo shows it: blank-filled to 80 characters.
std::string nameField(const std::string& name);

// The next file name from the I/O instructions file. Throws
// InstructionsTooShort at its end.
std::string readFileName(RunFiles& run);

// Claims the output `name` for the run and opens it. Throws OutputError when it
// is one of the run's inputs or an earlier output of the run, or cannot be created.
void openOutputFile(RunFiles& run, OutputPrinter& file, const std::string& name,
                    const std::string& role);

// A result file a problem card names: shown on the console, claimed and
// opened in place of any earlier one of its role. Throws OutputError.
void openResultFile(RunFiles& run, const NamedResultFile& file);

// Writes a whole output of the run (JSON, CSV, the results page, saved cards),
// claimed earlier under the given name, to its temporary file; it is put in
// place at the end of a run that succeeds. role names it in messages ("JSON
// file"). Throws OutputError when it cannot be written.
void writeWholeOutput(RunFiles& run, const std::string& name, const std::string& role,
                      const std::string& text);

// The same for a text written piece by piece: `write` hands each piece to the
// function it is given, and the pieces go to the file as they come.
void writeStreamedOutput(
    RunFiles& run, const std::string& name, const std::string& role,
    const std::function<void(const std::function<void(std::string_view)>&)>& write);

// Makes the folder (and its missing parents) for outputs of the run, noting in
// run.foldersMade what it made. Throws OutputError naming the role when the
// name is not a folder or cannot be made.
void makeOutputFolder(RunFiles& run, const std::string& folder, const std::string& role);

// Removes the folders the run made that hold nothing (after a run that put
// nothing there), innermost first.
void removeEmptyFoldersMade(RunFiles& run) noexcept;

// Opens an input file that must exist; throws FileError.
void openReadableFile(FileInput& file, const std::string& name, const std::string& role);

// Opens an input file that must exist and registers it with the run's claims.
// `role` names it in messages ("setup" for "cannot open setup file ...").
void openInputFile(RunFiles& run, FileInput& file, const std::string& name,
                   const std::string& role);

}  // namespace kolvan
