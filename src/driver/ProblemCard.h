#pragma once
// The problem card: its nineteen fields and their echo in the listing.
#include <string>
#include <vector>

#include "driver/RunFiles.h"
#include "model/ProblemOptions.h"

namespace kolvan {

// Whether the result files a problem card asks for are opened (a run) or only
// named (a check, which writes no file).
enum class ResultFileOpening { Open, NameOnly };

// Where a problem card is echoed and what becomes of the result files it asks for.
struct ResultFileEcho {
  RunFiles& run;
  Printer& listing;
  ResultFileOpening opening = ResultFileOpening::Open;
};

// A result file a problem card asks for, as the I/O instructions file names it.
struct NamedResultFile {
  std::string role;  // "construct results" or "individual differences"
  std::string name;
};

// Reads the problem card; stops the run at the end of the setup file.
ProblemCard readProblemCard(TextInput& setup);

// Echoes the card as punched, before any check. Where the card asks for a
// construct results or an individual differences file, its name is taken from
// the I/O instructions file at that point of the echo, shown on the console
// and, for a run, the file is opened. Returns the files named, in order.
std::vector<NamedResultFile> echoProblemCard(const ResultFileEcho& echo, const ProblemCard& card);

}  // namespace kolvan
