/*
 * Passes outputs through a queue: add() completes an output before storing it, and putInPlace()
 * empties the queue, then renames while interrupts are held back.
 */
#include "output/OutputCommit.h"

#include <utility>

#include "output/InterruptCleanup.h"

namespace kolvan {

void OutputCommit::add(OutputFile output, KeptWhen kept) {
  output.finishWriting();
  waiting_.push_back({std::move(output), kept});
}

std::vector<OutputError> OutputCommit::putInPlace(bool succeeded) {
  std::vector<Waiting> waiting = std::exchange(waiting_, {});
  if (!succeeded)
    for (Waiting& entry : waiting)
      if (entry.kept == KeptWhen::OnSuccess) entry.output.abandon();
  std::vector<OutputError> failures;
  const InterruptsHeldBack heldBack;
  for (Waiting& entry : waiting) {
    // Outputs abandoned above no longer count as finished and are passed over.
    if (!entry.output.isFinished()) continue;
    try {
      entry.output.putInPlace();
    } catch (const OutputError& error) {
      failures.push_back(error);
    }
  }
  return failures;
}

}  // namespace kolvan
