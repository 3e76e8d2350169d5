#include "analysis/GroupPipeline.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace kolvan {

namespace {

// Each group's three steps in turn on the calling thread.
void runInTurn(GroupSteps& steps) {
  for (;;) {
    try {
      if (!steps.read(0)) return;
      steps.estimate(0, 0);
    } catch (...) {
      steps.finishFailed(0);
      throw;
    }
    steps.finish(0);
  }
}

enum class SlotState { Free, Waiting, Estimating, Estimated, Failed };

// The slots and the queue of groups waiting for estimation, shared by the
// calling thread and the workers under one lock.
class Pipeline {
 public:
  Pipeline(GroupSteps& steps, int threads, int slots)
      : steps_(steps),
        state_(static_cast<std::size_t>(slots), SlotState::Free),
        errors_(state_.size()) {
    for (int slot = slots - 1; slot >= 0; --slot) free_.push_back(slot);
    // A thread the system will not start leaves the work to the others; the
    // calling thread alone can do all of it.
    workers_.reserve(static_cast<std::size_t>(threads - 1));
    try {
      for (int worker = 1; worker < threads; ++worker)
        workers_.emplace_back([this, worker] { work(worker); });
    } catch (const std::system_error&) {
    }
  }

  // The workers finish the group in hand and stop; what they estimated is dropped.
  ~Pipeline() {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    queued_.notify_all();
    for (std::thread& worker : workers_) worker.join();
  }

  Pipeline(const Pipeline&) = delete;
  Pipeline& operator=(const Pipeline&) = delete;

  // The calling thread: finishes the oldest group as soon as it is
  // estimated, reads while a slot is free, and otherwise estimates a waiting
  // group itself or waits for a worker.
  void run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      if (!inOrder_.empty() && settled(inOrder_.front())) {
        const int slot = inOrder_.front();
        inOrder_.pop_front();
        lock.unlock();
        finishInOrder(slot);
        lock.lock();
        state(slot) = SlotState::Free;
        free_.push_back(slot);
        continue;
      }
      if (!readingDone_ && !free_.empty()) {
        const int slot = free_.back();
        free_.pop_back();
        lock.unlock();
        const bool read = readInto(slot);
        lock.lock();
        if (!read) {
          free_.push_back(slot);
          continue;
        }
        inOrder_.push_back(slot);
        if (state(slot) == SlotState::Waiting) {
          waiting_.push_back(slot);
          queued_.notify_one();
        }
        continue;
      }
      if (readingDone_ && inOrder_.empty()) return;
      if (!waiting_.empty()) {
        estimateNext(lock, 0);
        continue;
      }
      estimated_.wait(lock);
    }
  }

 private:
  SlotState& state(int slot) { return state_[static_cast<std::size_t>(slot)]; }
  std::exception_ptr& error(int slot) { return errors_[static_cast<std::size_t>(slot)]; }
  bool settled(int slot) {
    return state(slot) == SlotState::Estimated || state(slot) == SlotState::Failed;
  }

  // Reads the next group; a failure ends the reading and fails the slot.
  // Returns whether the slot holds a group. Called without the lock; the
  // slot is not yet visible to the workers.
  bool readInto(int slot) {
    try {
      if (!steps_.read(slot)) {
        readingDone_ = true;
        return false;
      }
      state(slot) = SlotState::Waiting;
    } catch (...) {
      error(slot) = std::current_exception();
      state(slot) = SlotState::Failed;
      readingDone_ = true;
    }
    return true;
  }

  // Takes the oldest waiting group and estimates it, without the lock.
  void estimateNext(std::unique_lock<std::mutex>& lock, int worker) {
    const int slot = waiting_.front();
    waiting_.pop_front();
    state(slot) = SlotState::Estimating;
    lock.unlock();
    std::exception_ptr failure;
    try {
      steps_.estimate(slot, worker);
    } catch (...) {
      failure = std::current_exception();
    }
    lock.lock();
    error(slot) = failure;
    state(slot) = failure ? SlotState::Failed : SlotState::Estimated;
  }

  void finishInOrder(int slot) {
    if (state(slot) == SlotState::Failed) {
      steps_.finishFailed(slot);
      std::rethrow_exception(error(slot));
    }
    steps_.finish(slot);
  }

  void work(int worker) {
    std::unique_lock lock(mutex_);
    for (;;) {
      queued_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
      if (stopping_) return;
      estimateNext(lock, worker);
      estimated_.notify_one();
    }
  }

  GroupSteps& steps_;
  std::mutex mutex_;
  std::condition_variable queued_;     // a group waits for estimation, or the workers stop
  std::condition_variable estimated_;  // a worker has settled a group
  std::vector<SlotState> state_;
  std::vector<std::exception_ptr> errors_;
  std::vector<int> free_;
  std::deque<int> waiting_;  // groups read and not yet taken, oldest first
  std::deque<int> inOrder_;  // groups read and not yet finished, in group order
  bool readingDone_ = false;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace

void runGroupPipeline(GroupSteps& steps, int threads, int slots) {
  if (threads <= 1) return runInTurn(steps);
  Pipeline pipeline(steps, threads, slots < threads ? threads : slots);
  pipeline.run();
}

}  // namespace kolvan
