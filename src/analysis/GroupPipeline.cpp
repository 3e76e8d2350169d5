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

// A value that threads share, reachable only while its lock is held: the
// only way to it is an Access, which holds the lock for as long as it lives.
template <typename T>
class Guarded {
 public:
  class Access {
   public:
    explicit Access(Guarded& guarded) : lock_(guarded.mutex_), value_(guarded.value_) {}
    T* operator->() { return &value_; }
    T& operator*() { return value_; }
    // Waits for a notification, the lock let go meanwhile.
    void wait(std::condition_variable& condition) { condition.wait(lock_); }
    template <typename Predicate>
    void wait(std::condition_variable& condition, Predicate ready) {
      condition.wait(lock_, [&] { return ready(value_); });
    }
    // Runs work with the lock let go: work is given no access to the value.
    // The lock is held again when it returns or throws.
    template <typename Work>
    auto unlocked(Work&& work) {
      lock_.unlock();
      struct Relock {
        std::unique_lock<std::mutex>& lock;
        ~Relock() { lock.lock(); }
      } relock{lock_};
      return work();
    }

   private:
    std::unique_lock<std::mutex> lock_;
    T& value_;
  };

  template <typename... Arguments>
  explicit Guarded(Arguments&&... arguments) : value_(std::forward<Arguments>(arguments)...) {}
  Access lock() { return Access(*this); }

 private:
  std::mutex mutex_;
  T value_;
};

enum class SlotState { Free, Waiting, Estimating, Estimated, Failed };

// What the calling thread and the workers share.
struct SharedSlots {
  explicit SharedSlots(int slots)
      : state(static_cast<std::size_t>(slots), SlotState::Free),
        errors(static_cast<std::size_t>(slots)) {}
  std::vector<SlotState> state;
  std::vector<std::exception_ptr> errors;  // of the slots that failed
  std::deque<int> waiting;                 // groups read and not yet taken, oldest first
  bool stopping = false;                   // the workers stop

  SlotState& of(int slot) { return state[static_cast<std::size_t>(slot)]; }
  std::exception_ptr& errorOf(int slot) { return errors[static_cast<std::size_t>(slot)]; }
  bool settled(int slot) {
    return of(slot) == SlotState::Estimated || of(slot) == SlotState::Failed;
  }
};

// What the calling thread keeps for itself: the workers never see it.
struct CallerSlots {
  std::vector<int> free;
  std::deque<int> inOrder;  // groups read and not yet finished, in group order
  bool readingDone = false;
};

// How reading a group into a slot ended.
struct ReadOutcome {
  bool read = false;            // the slot holds a group (estimable unless failure is set)
  std::exception_ptr failure;  // the reading failed: the slot holds what it printed
};

class Pipeline {
 public:
  Pipeline(GroupSteps& steps, int threads, int slots)
      : steps_(steps), slots_(slots), shared_(slots) {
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
    shared_.lock()->stopping = true;
    queued_.notify_all();
    for (std::thread& worker : workers_) worker.join();
  }

  Pipeline(const Pipeline&) = delete;
  Pipeline& operator=(const Pipeline&) = delete;

  // The calling thread: finishes the oldest group as soon as it is
  // estimated, reads while a slot is free, and otherwise estimates a waiting
  // group itself or waits for a worker.
  void run() {
    CallerSlots caller;
    for (int slot = slots_ - 1; slot >= 0; --slot) caller.free.push_back(slot);
    auto shared = shared_.lock();
    for (;;) {
      if (!caller.inOrder.empty() && shared->settled(caller.inOrder.front())) {
        const int slot = caller.inOrder.front();
        caller.inOrder.pop_front();
        const std::exception_ptr failure = shared->errorOf(slot);
        shared->errorOf(slot) = nullptr;
        shared.unlocked([&] { finishInOrder(slot, failure); });
        shared->of(slot) = SlotState::Free;
        caller.free.push_back(slot);
        continue;
      }
      if (!caller.readingDone && !caller.free.empty()) {
        const int slot = caller.free.back();
        caller.free.pop_back();
        const ReadOutcome outcome = shared.unlocked([&] { return readInto(slot); });
        if (!outcome.read) {
          caller.readingDone = true;
          caller.free.push_back(slot);
          continue;
        }
        caller.inOrder.push_back(slot);
        if (outcome.failure) {
          caller.readingDone = true;
          shared->errorOf(slot) = outcome.failure;
          shared->of(slot) = SlotState::Failed;
        } else {
          shared->of(slot) = SlotState::Waiting;
          shared->waiting.push_back(slot);
          queued_.notify_one();
        }
        continue;
      }
      if (caller.readingDone && caller.inOrder.empty()) return;
      if (!shared->waiting.empty()) {
        estimateNext(shared, 0);
        continue;
      }
      shared.wait(estimated_);
    }
  }

 private:
  using Access = typename Guarded<SharedSlots>::Access;

  // Reads the next group into a slot that no worker can see yet.
  ReadOutcome readInto(int slot) {
    try {
      return {steps_.read(slot), nullptr};
    } catch (...) {
      return {true, std::current_exception()};
    }
  }

  // Takes the oldest waiting group and estimates it, without the lock.
  void estimateNext(Access& shared, int worker) {
    const int slot = shared->waiting.front();
    shared->waiting.pop_front();
    shared->of(slot) = SlotState::Estimating;
    const std::exception_ptr failure = shared.unlocked([&]() -> std::exception_ptr {
      try {
        steps_.estimate(slot, worker);
        return nullptr;
      } catch (...) {
        return std::current_exception();
      }
    });
    shared->errorOf(slot) = failure;
    shared->of(slot) = failure ? SlotState::Failed : SlotState::Estimated;
  }

  void finishInOrder(int slot, const std::exception_ptr& failure) {
    if (failure) {
      steps_.finishFailed(slot);
      std::rethrow_exception(failure);
    }
    steps_.finish(slot);
  }

  void work(int worker) {
    auto shared = shared_.lock();
    for (;;) {
      shared.wait(queued_, [](SharedSlots& s) { return s.stopping || !s.waiting.empty(); });
      if (shared->stopping) return;
      estimateNext(shared, worker);
      estimated_.notify_one();
    }
  }

  GroupSteps& steps_;
  const int slots_;
  Guarded<SharedSlots> shared_;
  std::condition_variable queued_;     // a group waits for estimation, or the workers stop
  std::condition_variable estimated_;  // a worker has settled a group
  std::vector<std::thread> workers_;
};

}  // namespace

void runGroupPipeline(GroupSteps& steps, int threads, int slots) {
  if (threads <= 1) return runInTurn(steps);
  Pipeline pipeline(steps, threads, slots < threads ? threads : slots);
  pipeline.run();
}

}  // namespace kolvan
