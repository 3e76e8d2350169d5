#include "output/InterruptCleanup.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <stdexcept>

namespace kolvan {
namespace {

// States of a slot: free, being filled by a thread, holding a file.
constexpr int kFree = 0;
constexpr int kFilling = 1;
constexpr int kHeld = 2;

// More outputs than a run ever holds at once: every output of a run waits
// for the end of the run as a temporary file.
constexpr int kSlotCount = 1024;

struct TemporaryFileSlot {
  std::atomic<int> state{kFree};
  int folder = -1;
  char name[TemporaryFileRegistration::kLongestName + 1] = {};
};

static_assert(std::atomic<int>::is_always_lock_free,
              "the signal handler reads the slot states without locks");

// The registry the signal handler reads (see the header for why it is global).
TemporaryFileSlot temporaryFiles[kSlotCount];

constexpr int kCleanedSignals[] = {SIGINT, SIGTERM, SIGHUP};

// While a run puts its outputs in place, a signal that reaches another thread
// is noted here and acted on once the last output is in place.
std::atomic<bool> holdingBack{false};
std::atomic<int> heldSignal{0};

static_assert(std::atomic<bool>::is_always_lock_free);

void removeTemporaryFilesAndEnd(int signalNumber) {
  if (holdingBack.load(std::memory_order_acquire)) {
    heldSignal.store(signalNumber, std::memory_order_release);
    return;
  }
  for (TemporaryFileSlot& slot : temporaryFiles)
    if (slot.state.load(std::memory_order_acquire) == kHeld)
      static_cast<void>(::unlinkat(slot.folder, slot.name, 0));

  struct sigaction defaultAction {};
  defaultAction.sa_handler = SIG_DFL;
  sigemptyset(&defaultAction.sa_mask);
  static_cast<void>(::sigaction(signalNumber, &defaultAction, nullptr));
  sigset_t thisSignal;
  sigemptyset(&thisSignal);
  sigaddset(&thisSignal, signalNumber);
  static_cast<void>(::pthread_sigmask(SIG_UNBLOCK, &thisSignal, nullptr));
  static_cast<void>(::raise(signalNumber));
  ::_exit(128 + signalNumber);
}

}  // namespace

void installInterruptCleanup() {
  struct sigaction cleanup {};
  cleanup.sa_handler = removeTemporaryFilesAndEnd;
  sigemptyset(&cleanup.sa_mask);
  // A second signal waits until the first one's cleanup is done.
  for (const int signalNumber : kCleanedSignals) sigaddset(&cleanup.sa_mask, signalNumber);
  for (const int signalNumber : kCleanedSignals) {
    struct sigaction current {};
    if (::sigaction(signalNumber, nullptr, &current) != 0) continue;
    if (current.sa_handler == SIG_IGN) continue;
    static_cast<void>(::sigaction(signalNumber, &cleanup, nullptr));
  }
}

InterruptsHeldBack::InterruptsHeldBack() {
  sigset_t cleaned;
  sigemptyset(&cleaned);
  for (const int signalNumber : kCleanedSignals) sigaddset(&cleaned, signalNumber);
  heldSignal.store(0, std::memory_order_relaxed);
  holdingBack.store(true, std::memory_order_release);
  static_cast<void>(::pthread_sigmask(SIG_BLOCK, &cleaned, &previousMask_));
}

InterruptsHeldBack::~InterruptsHeldBack() {
  holdingBack.store(false, std::memory_order_release);
  // A signal blocked in this thread arrives here, when the mask is restored.
  static_cast<void>(::pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr));
  const int signalNumber = heldSignal.exchange(0, std::memory_order_acq_rel);
  if (signalNumber != 0) removeTemporaryFilesAndEnd(signalNumber);
}

TemporaryFileRegistration::TemporaryFileRegistration(int folderDescriptor, std::string_view name) {
  if (name.empty() || name.size() > kLongestName)
    throw std::runtime_error("a temporary file name is empty or too long to register");
  for (int index = 0; index < kSlotCount; ++index) {
    TemporaryFileSlot& slot = temporaryFiles[index];
    int expected = kFree;
    if (!slot.state.compare_exchange_strong(expected, kFilling, std::memory_order_acquire))
      continue;
    slot.folder = folderDescriptor;
    std::memcpy(slot.name, name.data(), name.size());
    slot.name[name.size()] = '\0';
    slot.state.store(kHeld, std::memory_order_release);
    slot_ = index;
    return;
  }
  throw std::runtime_error("too many output files are open at once");
}

TemporaryFileRegistration& TemporaryFileRegistration::operator=(
    TemporaryFileRegistration&& other) noexcept {
  if (this != &other) {
    release();
    slot_ = other.slot_;
    other.slot_ = kNoSlot;
  }
  return *this;
}

void TemporaryFileRegistration::release() noexcept {
  if (slot_ == kNoSlot) return;
  temporaryFiles[slot_].state.store(kFree, std::memory_order_release);
  slot_ = kNoSlot;
}

}  // namespace kolvan
