#pragma once
// The outputs of a run that wait, written whole, for the end of the run, and the
// one short moment at which they are put in place:
//
//   OutputCommit pending;
//   pending.add(std::move(resultFile), KeptWhen::Always);     // finished now
//   pending.add(std::move(json), KeptWhen::OnSuccess);
//   ...
//   for (const OutputError& error : pending.putInPlace(status == 0)) ...
//
// add() finishes the output (every byte written, synced, closed) at once, so
// that a failing write is known before anything is put in place. putInPlace()
// renames every kept output over its target in the order they were added, with
// SIGINT, SIGTERM and SIGHUP held back until the last one is in place: an
// interrupt lands before (every target as it was) or after (every target new).
// A run that did not succeed keeps only the outputs marked Always; the others
// are dropped and their targets stay as they were.
#include <vector>

#include "output/OutputError.h"
#include "output/OutputFile.h"

namespace kolvan {

enum class KeptWhen {
  Always,     // put in place whatever the end of the run (the listing, finished result files)
  OnSuccess,  // put in place only when the run succeeded (JSON, CSV, page, saved cards)
};

class OutputCommit {
 public:
  // Finishes the open output and keeps it. Throws OutputError when a write, the
  // sync or the close failed; the output is abandoned then.
  void add(OutputFile output, KeptWhen kept);

  // Puts the kept outputs in place (only those marked Always unless `succeeded`)
  // and drops the rest. Returns the failures: an output that could not be put in
  // place leaves its target as it was; the others are put in place all the same.
  std::vector<OutputError> putInPlace(bool succeeded);

  // Drops every output: no target changes.
  void abandonAll() noexcept { waiting_.clear(); }

 private:
  struct Waiting {
    OutputFile output;
    KeptWhen kept;
  };
  std::vector<Waiting> waiting_;
};

}  // namespace kolvan
