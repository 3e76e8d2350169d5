#pragma once
// Removing the temporary files of unfinished outputs when a run is interrupted.
//
// Every OutputFile registers its temporary file here for as long as the file
// exists. installInterruptCleanup(), called once at the start of main, makes
// SIGINT, SIGTERM and SIGHUP remove every registered temporary file and then end
// the process by the same signal with its default action: the earlier files stay
// untouched, the shell reports the status 128 + signal (130, 143, 129), and a
// script that ran the program stops as it would for any other interrupted command.
// If the default action does not end the process, it exits with 128 + signal.
//
// The registry is the one piece of process-wide mutable state of the program:
// a signal handler receives nothing but the signal number, so the files it must
// remove have to be reachable from a global. It is fixed storage (no allocation)
// of slots claimed with atomic operations, each holding the descriptor of an open
// folder and a file name inside it. The handler therefore needs only
// async-signal-safe calls (unlinkat, sigaction, pthread_sigmask, raise, _exit);
// the folder descriptor keeps the name valid whatever the working folder, and
// several threads may register and release files at once.
//
// A run that ends by std::exit, std::abort or SIGKILL runs no handler and no
// destructor: its temporary files stay (named ".<target>.<hex digits>.tmp").
#include <signal.h>

#include <cstddef>
#include <string_view>

namespace kolvan {

// Installs the handlers. A signal that is ignored when this is called (as nohup
// and the shell's background jobs arrange) stays ignored.
void installInterruptCleanup();

// For as long as it lives, SIGINT, SIGTERM and SIGHUP wait: blocked in the
// calling thread, and noted (not acted on) when another thread receives one.
// When it ends, a signal that came meanwhile removes the temporary files that
// are left and ends the process as above. A run holds interrupts back while it
// puts its finished outputs in place, so that an interrupt lands before
// (nothing changed) or after (everything changed). Only one may live at a time.
class InterruptsHeldBack {
 public:
  InterruptsHeldBack();
  ~InterruptsHeldBack();
  InterruptsHeldBack(const InterruptsHeldBack&) = delete;
  InterruptsHeldBack& operator=(const InterruptsHeldBack&) = delete;

 private:
  sigset_t previousMask_{};
};

// The registration of one temporary file: while it is held, an interrupt removes
// the file. Releasing it (or destroying it) does not remove the file.
class TemporaryFileRegistration {
 public:
  // The longest file name a registration holds (the temporary names are short).
  static constexpr std::size_t kLongestName = 127;

  TemporaryFileRegistration() = default;
  // Registers the file `name` inside the open folder `folderDescriptor`.
  // Throws std::runtime_error when the name is too long or every slot is taken.
  TemporaryFileRegistration(int folderDescriptor, std::string_view name);
  ~TemporaryFileRegistration() { release(); }
  TemporaryFileRegistration(TemporaryFileRegistration&& other) noexcept : slot_(other.slot_) {
    other.slot_ = kNoSlot;
  }
  TemporaryFileRegistration& operator=(TemporaryFileRegistration&& other) noexcept;
  TemporaryFileRegistration(const TemporaryFileRegistration&) = delete;
  TemporaryFileRegistration& operator=(const TemporaryFileRegistration&) = delete;

  void release() noexcept;
  bool isHeld() const { return slot_ != kNoSlot; }

 private:
  static constexpr int kNoSlot = -1;
  int slot_ = kNoSlot;
};

}  // namespace kolvan
