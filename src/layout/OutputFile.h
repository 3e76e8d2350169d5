#pragma once
// An output file of a run (the listing, a result file, a JSON or CSV file),
// written so that it is either whole or not there:
//
//   OutputFile listing(name, "output file");  // throws OutputError (OutputFailure::Create)
//   listing.writeLine(text);                  // buffered; a failure is remembered
//   listing.commit();                         // throws OutputError (OutputFailure::Write)
//
// A regular file (or a new one) is written to a temporary file beside its target,
// ".<target>.<hex digits>.tmp", and commit() renames it over the target once the
// buffer is flushed, every write and the close have succeeded and the file is
// synced; the folder is synced after the rename. Until then an earlier file of
// that name is untouched: abandon(), the destructor of an output not committed
// (an exception unwinding past it), and SIGINT, SIGTERM or SIGHUP once
// installInterruptCleanup() has run, all remove the temporary file and leave the
// earlier file as it was. Two runs writing one target each leave a whole file;
// the last to commit wins. A run that stops with a fatal error still commits its
// listing: the listing documents the error.
//
// As a shell redirection does:
// - an existing target keeps its permission bits (and its owner and group where
//   the system allows setting them); a new file gets 0666 less the umask; a target
//   the user may not write is refused (Permission denied);
// - a symbolic link is followed to its target, also a dangling one (which creates
//   the target); the temporary file goes beside the target, the link stays a link;
// - a target that is not a regular file (a character device such as /dev/null or
//   /dev/full, a FIFO) or that names an open file through /proc (/dev/stdout) is
//   opened and written in place, never renamed over; every write and the close
//   are still checked, so /dev/full fails with "No space left on device".
// The one difference: replacing a regular file makes a new file, so another hard
// link to the earlier file keeps the earlier contents.
//
// Opening fails (OutputError, OutputFailure::Create) for a blank name, a
// directory, a folder that does not exist, a target or folder the user may not
// write. Writes never throw: the first failure (its errno) is kept, later writes
// are dropped, and commit() reports it with the system's reason; failed() lets a
// caller stop early. Every OutputError names the role, the name as given and the
// reason (strerror text). After commit() or abandon() the object is closed; a
// closed output may be reopened by assigning a new one to it (an assignment over
// an open output abandons it).
//
// One object belongs to one thread at a time; distinct objects may be used by
// distinct threads at once.
//
// In the run driver, every output goes through three steps, and no file changes
// before the last (a device or FIFO, written in place, gets its bytes as they
// come):
// - claimed: main calls installInterruptCleanup() before anything is opened;
//   each output name goes through fileNameOfLine() (warn when it cut) and
//   OutputClaims::claim() (no input of the run, no other output of it) before
//   OutputFile(name, role) opens its temporary file; a printer writes its
//   finished lines (trailing blanks already dropped) with writeLine();
// - written: a finished output goes to OutputCommit::add(), which calls
//   finishWriting() at once, so that a failed write, sync or close is known
//   while every target is still as it was;
// - put in place: when the run ends, OutputCommit::putInPlace() calls
//   putInPlace() on each waiting output in one short step with SIGINT, SIGTERM
//   and SIGHUP held: after a run that succeeded all of them, otherwise only the
//   listing (it documents the stop) and the result files of the problems that
//   ended. Every OutputError ends the run with exit status 2; an output that is
//   not put in place leaves the earlier file as it was.
#include <string>
#include <string_view>

#include "layout/InterruptCleanup.h"

namespace kolvan {

struct OutputTarget;

class OutputFile {
 public:
  OutputFile() = default;
  // Opens the output `name`; `role` names it in errors ("output file",
  // "construct results file", ...).
  OutputFile(std::string name, std::string role);
  ~OutputFile() { abandon(); }
  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&& other) noexcept;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Appends bytes; throws std::logic_error when the output is not open.
  void write(std::string_view text);
  // Appends the text and a line end.
  void writeLine(std::string_view text);

  // Puts the output in place (see above) and closes it: finishWriting(), then
  // putInPlace(). On failure the temporary file is removed, the earlier target is
  // left as it was, the output is closed and OutputError is thrown.
  void commit();
  // The first half of commit(): every byte written, the temporary file synced and
  // closed (a stream is closed and done). Afterwards isOpen() is false and
  // isFinished() true until putInPlace() or abandon().
  void finishWriting();
  // The second half: the finished temporary file renamed over its target and the
  // folder synced; nothing for a stream. Short and without writes of data, so that
  // a run can put all its outputs in place at one moment.
  void putInPlace();
  // Closes the output and removes its temporary file; buffered bytes are dropped.
  void abandon() noexcept;

  bool isOpen() const { return file_ >= 0; }
  bool isWrittenInPlace() const { return isOpen() && folder_ < 0; }
  bool failed() const { return writeError_ != 0; }
  bool isFinished() const { return finished_; }
  const std::string& name() const { return name_; }
  const std::string& role() const { return role_; }

 private:
  void openInPlace(const std::string& path);
  void createTemporaryBeside(const OutputTarget& target);
  void flushBuffer();
  void writeThrough(const char* bytes, std::size_t size);
  void removeTemporaryFile() noexcept;
  [[noreturn]] void failCommit(int error, const char* during);

  std::string name_;
  std::string role_;
  std::string buffer_;
  int file_ = -1;
  int folder_ = -1;            // the open folder of the temporary file; -1 when written in place
  std::string temporaryName_;  // inside folder_
  std::string targetName_;     // inside folder_
  TemporaryFileRegistration registration_;
  int writeError_ = 0;
  bool finished_ = false;  // written whole and closed; not yet in place
};

}  // namespace kolvan
