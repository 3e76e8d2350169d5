// The group pipeline with steps that only record what they are asked to do:
// groups finished in their order on the calling thread, every group estimated
// once, the number of groups in flight bounded, and a failure in any step
// finishing the groups before it, then its own lines, then nothing more.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "analysis/GroupPipeline.h"

namespace kolvan {
namespace {

// Which step fails, and in which group (0: none).
struct Failures {
  int read = 0;
  int estimate = 0;
  int finish = 0;
};

class RecordingSteps : public GroupSteps {
 public:
  RecordingSteps(int groups, int threads, int slots, Failures failures)
      : groups_(groups),
        threads_(threads),
        slots_(slots),
        failures_(failures),
        slotGroup_(static_cast<std::size_t>(slots), 0),
        estimates_(static_cast<std::size_t>(groups) + 1) {}

  bool read(int slot) override {
    onCallingThread("read");
    if (next_ > groups_) return false;
    const int group = next_++;
    EXPECT_EQ(this->group(slot), 0) << "slot " << slot << " still holds a group";
    this->group(slot) = group;
    inFlight_ = inFlight_ + 1;
    mostInFlight_ = std::max(mostInFlight_, inFlight_);
    if (group == failures_.read) throw std::runtime_error("read " + std::to_string(group));
    return true;
  }

  void estimate(int slot, int worker) override {
    EXPECT_GE(worker, 0);
    EXPECT_LT(worker, threads_);
    const int group = groupAt(slot);
    ++estimates_[static_cast<std::size_t>(group)];
    {
      const std::lock_guard lock(mutex_);
      ++estimatedCount_;
    }
    estimated_.notify_all();
    if (group == failures_.estimate) {
      // On a worker it fails only once the two groups after it are being
      // estimated, so that there are estimated groups to drop (the limit only
      // keeps a broken pipeline from hanging the test). The calling thread
      // cannot wait for that: it is the one that reads those groups, and when
      // every slot is taken it may be the one that estimates this group.
      if (worker != 0) {
        std::unique_lock lock(mutex_);
        failedOnWorker_ = true;
        estimated_.wait_for(lock, std::chrono::seconds(60),
                            [&] { return estimatedCount_ >= group + 2; });
      }
      throw std::runtime_error("estimate " + std::to_string(group));
    }
  }

  void finish(int slot) override {
    onCallingThread("finish");
    const int group = release(slot);
    events.push_back("finish " + std::to_string(group));
    if (group == failures_.finish) throw std::runtime_error("finish " + std::to_string(group));
  }

  void finishFailed(int slot) override {
    onCallingThread("finishFailed");
    events.push_back("failed " + std::to_string(release(slot)));
  }

  std::vector<std::string> events;  // finishes, in the order they came

  int timesEstimated(int group) const { return estimates_[static_cast<std::size_t>(group)]; }
  int mostInFlight() const { return mostInFlight_; }
  bool failedOnWorker() const { return failedOnWorker_; }

 private:
  int& group(int slot) { return slotGroup_[static_cast<std::size_t>(slot)]; }
  int groupAt(int slot) {
    EXPECT_GE(slot, 0);
    EXPECT_LT(slot, slots_);
    return group(slot);
  }
  int release(int slot) {
    const int held = groupAt(slot);
    group(slot) = 0;
    inFlight_ = inFlight_ - 1;
    return held;
  }
  void onCallingThread(const char* step) const {
    EXPECT_EQ(std::this_thread::get_id(), caller_) << step;
  }

  const int groups_;
  const int threads_;
  const int slots_;
  const Failures failures_;
  const std::thread::id caller_ = std::this_thread::get_id();
  int next_ = 1;
  int inFlight_ = 0;
  int mostInFlight_ = 0;
  std::vector<int> slotGroup_;  // written by the calling thread before a worker sees the slot
  std::vector<std::atomic<int>> estimates_;
  std::mutex mutex_;
  std::condition_variable estimated_;
  int estimatedCount_ = 0;
  bool failedOnWorker_ = false;
};

std::vector<std::string> finishes(int first, int last) {
  std::vector<std::string> events;
  for (int group = first; group <= last; ++group)
    events.push_back("finish " + std::to_string(group));
  return events;
}

// The slots the pipeline is given; with one thread it uses one.
int slotsFor(int threads) { return threads == 1 ? 1 : 2 * threads; }

TEST(GroupPipeline, EveryGroupEstimatedOnceAndFinishedInOrder) {
  for (const int threads : {1, 2, 7}) {
    SCOPED_TRACE(threads);
    const int groups = 60;
    RecordingSteps steps(groups, threads, slotsFor(threads), {});
    runGroupPipeline(steps, threads, slotsFor(threads));
    EXPECT_EQ(steps.events, finishes(1, groups));
    for (int group = 1; group <= groups; ++group)
      EXPECT_EQ(steps.timesEstimated(group), 1) << group;
    EXPECT_LE(steps.mostInFlight(), slotsFor(threads));
  }
}

// A failing group: the ones before it finished in order, then its own
// lines, then the exception; none after it is finished.
void expectFailure(int threads, Failures failures, const std::string& message,
                   const std::vector<std::string>& expected) {
  RecordingSteps steps(30, threads, slotsFor(threads), failures);
  try {
    runGroupPipeline(steps, threads, slotsFor(threads));
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(error.what(), message);
  }
  EXPECT_EQ(steps.events, expected);
  EXPECT_LE(steps.mostInFlight(), slotsFor(threads));
}

TEST(GroupPipeline, FailedReadingFinishesTheGroupsBefore) {
  for (const int threads : {1, 3}) {
    SCOPED_TRACE(threads);
    std::vector<std::string> expected = finishes(1, 5);
    expected.push_back("failed 6");
    expectFailure(threads, {.read = 6}, "read 6", expected);
  }
}

TEST(GroupPipeline, FailedEstimateDropsTheEstimatedGroupsAfterIt) {
  for (const int threads : {1, 4}) {
    SCOPED_TRACE(threads);
    std::vector<std::string> expected = finishes(1, 8);
    expected.push_back("failed 9");
    // With one thread the failing group waits for nobody: it is estimated alone.
    RecordingSteps steps(30, threads, slotsFor(threads), {.estimate = 9});
    try {
      runGroupPipeline(steps, threads, slotsFor(threads));
      ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), "estimate 9");
    }
    EXPECT_EQ(steps.events, expected);
    if (threads > 1) {
      // Unless the calling thread drew the failing group, the groups after it
      // were estimated and then dropped unfinished.
      if (steps.failedOnWorker()) {
        EXPECT_EQ(steps.timesEstimated(10), 1);
        EXPECT_EQ(steps.timesEstimated(11), 1);
      }
    }
  }
}

TEST(GroupPipeline, FailedFinishStopsThePipeline) {
  for (const int threads : {1, 5}) {
    SCOPED_TRACE(threads);
    expectFailure(threads, {.finish = 4}, "finish 4", finishes(1, 4));
  }
}

}  // namespace
}  // namespace kolvan
