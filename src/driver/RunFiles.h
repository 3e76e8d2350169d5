#pragma once
// The open files of a run, how they are named and opened, and the errors that
// end a run before or outside the listing.
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

#include "input/TextInput.h"
#include "layout/Printer.h"
#include "model/RoundRobinData.h"
#include "report/ResultFiles.h"

namespace kolvan {

struct RunFiles {
  RunFiles(Printer& console_, std::ostream& errors_) : console(console_), errors(errors_) {}
  Printer& console;
  std::ostream& errors;
  FileInput instructions;  // the I/O instructions file
  FileInput setup;
  FileInput data;
  FilePrinter listing;
  FilePrinter constructResults;
  FilePrinter individualDifferences;
  ConstructFileNumbering constructNumbering;
  // One group's data; it lives for the whole run, so that a diagonal the
  // data never fill keeps what an earlier problem stored there.
  std::unique_ptr<RoundRobinData> groupData = std::make_unique<RoundRobinData>();
};

// The I/O instructions file ended where a file name was expected.
struct InstructionsTooShort {};

// A named file that cannot be opened, read or created.
struct FileError : std::runtime_error {
  std::string role;
  std::string name;
  FileError(std::string role_, std::string name_, const std::string& reason)
      : std::runtime_error(reason), role(std::move(role_)), name(std::move(name_)) {}
};

// A file name as its line gives it: the first 80 characters without trailing blanks.
std::string fileNameOf(std::string line);

// A file name as the echo shows it: blank-filled to 80 characters.
std::string nameField(const std::string& name);

// The next file name from the I/O instructions file. Throws InstructionsTooShort at its end.
std::string readFileName(RunFiles& run);

// Opens an output file by name, refusing a file that is one of the run's
// input files or another output of the run.
void openOutputFile(RunFiles& run, FilePrinter& file, const std::string& name,
                    const std::string& role);

// Writes a whole result file of the run (JSON, CSV, the results page) under
// the given name; role names it in messages ("JSON file"). Throws FileError
// when the file cannot be written whole.
void writeWholeOutput(RunFiles& run, const std::string& name, const std::string& role,
                      const std::string& text);

// Opens an input file that must exist.
void openInputFile(FileInput& file, const std::string& name, const std::string& role);

}  // namespace kolvan
