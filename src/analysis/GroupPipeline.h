#pragma once
// The groups of a problem through three steps: each group is read in group
// order on the calling thread, estimated on any thread, and finished (written,
// pooled, reported) in group order on the calling thread. What a group leaves
// for the next step is kept in a slot; at most `slots` groups are in flight.
namespace kolvan {

class GroupSteps {
 public:
  virtual ~GroupSteps() = default;
  // Reads the next group into the slot; false when there is none left.
  virtual bool read(int slot) = 0;
  // Estimates the group in the slot; worker numbers the thread that runs it,
  // from 0 (the calling thread) to threads - 1.
  virtual void estimate(int slot, int worker) = 0;
  // Writes, pools and reports the group in the slot.
  virtual void finish(int slot) = 0;
  // Writes what the group in the slot printed before it failed.
  virtual void finishFailed(int slot) = 0;
};

// Runs every group through the steps with `threads` threads, the calling one
// included; 1 runs each group's three steps in turn on the calling thread. A
// step that throws fails its group: the groups before it are finished, then
// finishFailed of the group, then the exception is thrown again; the groups
// after it are dropped unwritten. No thread outlives the call.
void runGroupPipeline(GroupSteps& steps, int threads, int slots);

}  // namespace kolvan
