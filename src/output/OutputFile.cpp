/*
 * Gathers text in a buffer and sends it either straight to a stream or to a temporary file that
 * later replaces the target by a rename. The constructor picks the way, and an open folder_ marks
 * the temporary-file way from then on. write() and writeLine() keep the first system error in
 * writeError_ instead of throwing it, so a failed write surfaces in finishWriting(). The calls run
 * in the order write, finishWriting(), putInPlace(), with commit() joining the last two; a system
 * failure up to the rename goes through abandon(), which removes the temporary file.
 */
#include "output/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "output/OutputError.h"
#include "output/OutputTarget.h"

namespace kolvan {
namespace {

// Bytes gathered before a write: a listing is many short lines.
constexpr std::size_t kBufferCapacity = std::size_t{1} << 16;

// Bytes of the target's name kept in the temporary file's name.
constexpr std::size_t kTargetNameKept = 40;

constexpr int kCreateAttempts = 100;

[[noreturn]] void failWith(int error) { throw std::system_error(error, std::generic_category()); }

// ".<target>.<16 hex digits>.tmp": hidden, recognisable, unique in practice;
// creating it exclusively settles the rest.
std::string temporaryNameFor(const std::string& targetName) {
  std::random_device entropy;
  const std::uint64_t tag = (std::uint64_t{entropy()} << 32) ^ std::uint64_t{entropy()};
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(tag));
  return "." + targetName.substr(0, kTargetNameKept) + "." + digits + ".tmp";
}

// Sets what the system allows; a file system without owners or modes (a FAT
// stick) still takes the output.
void keepOwnerAndMode(int file, const struct stat& earlier) {
  if (earlier.st_uid != ::geteuid() || earlier.st_gid != ::getegid()) {
    if (::fchown(file, earlier.st_uid, earlier.st_gid) != 0) {
      // The user ID -1 leaves the owner alone, so the group can still be kept when changing the
      // owner is refused.
      [[maybe_unused]] const int groupOnly = ::fchown(file, static_cast<uid_t>(-1), earlier.st_gid);
    }
  }
  // The mask drops the set-ID and sticky bits. fchmod() is not subject to the umask, which did
  // limit the mode given to openat().
  [[maybe_unused]] const int mode = ::fchmod(file, earlier.st_mode & 0777);
}

}  // namespace

OutputFile::OutputFile(std::string name, std::string role)
    : name_(std::move(name)), role_(std::move(role)) {
  if (name_.empty())
    throw OutputError(OutputFailure::Create, role_, name_, "the file name is blank");
  try {
    const OutputTarget target = findOutputTarget(name_);
    if (target.isWrittenInPlace())
      openInPlace(target.path);
    else
      createTemporaryBeside(target);
    buffer_.reserve(kBufferCapacity);
  } catch (const OutputError&) {
    // No destructor runs for an object whose constructor throws, so each handler cleans up itself.
    // OutputError and std::system_error derive from std::runtime_error and must be caught before
    // it.
    abandon();
    throw;
  } catch (const std::system_error& error) {
    abandon();
    throw OutputError(OutputFailure::Create, role_, name_, std::strerror(error.code().value()));
  } catch (const std::runtime_error& error) {  // the registry is full
    abandon();
    throw OutputError(OutputFailure::Create, role_, name_, error.what());
  } catch (...) {
    abandon();
    throw;
  }
}

void OutputFile::openInPlace(const std::string& path) {
  // Without O_CREAT, a stream that vanished after the lookup is an error and does not become a
  // regular file.
  file_ = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY);
  if (file_ < 0) failWith(errno);
}

void OutputFile::createTemporaryBeside(const OutputTarget& target) {
  const std::string folder = folderOf(target.path);
  targetName_ = fileNameIn(target.path);
  // A rename needs write permission on the folder, not on the target, so a write-protected target
  // has to be refused here.
  if (target.exists() && ::faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) != 0)
    failWith(errno);
  // Later steps name the file relative to this descriptor, so they reach the same folder even if
  // its path changes meanwhile.
  folder_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder_ < 0) failWith(errno);
  for (int attempt = 0; attempt < kCreateAttempts && file_ < 0; ++attempt) {
    temporaryName_ = temporaryNameFor(targetName_);
    // Registered before it exists, so that no moment leaves it unregistered.
    registration_ = TemporaryFileRegistration(folder_, temporaryName_);
    file_ = ::openat(folder_, temporaryName_.c_str(),
                     O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (file_ >= 0) break;
    // Saved before release() can change errno. The name is cleared as well, since the file behind
    // it may belong to someone else and abandon() would unlink it.
    const int error = errno;
    registration_.release();
    temporaryName_.clear();
    if (error == EEXIST) continue;
    // The target may be writable while its folder is not: say which one failed.
    if (target.exists())
      throw OutputError(
          OutputFailure::Create, role_, name_,
          std::string(std::strerror(error)) + " (creating a temporary file in '" + folder + "')");
    failWith(error);
  }
  if (file_ < 0) failWith(EEXIST);
  if (target.exists()) keepOwnerAndMode(file_, target.status);
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : name_(std::move(other.name_)),
      role_(std::move(other.role_)),
      buffer_(std::move(other.buffer_)),
      file_(std::exchange(other.file_, -1)),
      folder_(std::exchange(other.folder_, -1)),
      temporaryName_(std::move(other.temporaryName_)),
      targetName_(std::move(other.targetName_)),
      registration_(std::move(other.registration_)),
      writeError_(std::exchange(other.writeError_, 0)),
      finished_(std::exchange(other.finished_, false)) {
  other.temporaryName_.clear();
}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  if (this == &other) return *this;
  abandon();
  name_ = std::move(other.name_);
  role_ = std::move(other.role_);
  buffer_ = std::move(other.buffer_);
  file_ = std::exchange(other.file_, -1);
  folder_ = std::exchange(other.folder_, -1);
  temporaryName_ = std::move(other.temporaryName_);
  other.temporaryName_.clear();
  targetName_ = std::move(other.targetName_);
  registration_ = std::move(other.registration_);
  writeError_ = std::exchange(other.writeError_, 0);
  finished_ = std::exchange(other.finished_, false);
  return *this;
}

void OutputFile::write(std::string_view text) {
  if (file_ < 0) throw std::logic_error("write to an output file that is not open");
  if (writeError_ != 0) return;
  // With 65000 bytes held, 536 still fit; a text of 600 first flushes the buffer and is then
  // gathered in it.
  if (text.size() > kBufferCapacity - buffer_.size()) {
    flushBuffer();
    if (text.size() >= kBufferCapacity) {
      writeThrough(text.data(), text.size());
      return;
    }
  }
  buffer_.append(text);
}

void OutputFile::writeLine(std::string_view text) {
  // Strictly less leaves room for the line end: with 65000 bytes held, up to 535 are taken here
  // and 536 go through write().
  if (file_ >= 0 && text.size() < kBufferCapacity - buffer_.size()) {
    buffer_.append(text);
    buffer_.push_back('\n');
    return;
  }
  write(text);
  write("\n");
}

void OutputFile::flushBuffer() {
  if (!buffer_.empty() && writeError_ == 0) writeThrough(buffer_.data(), buffer_.size());
  buffer_.clear();
}

void OutputFile::writeThrough(const char* bytes, std::size_t size) {
  // A write may take part of the bytes, so the loop goes on with the rest; EINTR matches neither
  // error branch and is tried again.
  while (size > 0 && writeError_ == 0) {
    const ssize_t written = ::write(file_, bytes, size);
    if (written > 0) {
      bytes += written;
      size -= static_cast<std::size_t>(written);
    } else if (written < 0 && errno != EINTR) {
      writeError_ = errno;
    } else if (written == 0) {
      writeError_ = EIO;  // no progress and no reason: stop rather than spin
    }
  }
}

void OutputFile::commit() {
  finishWriting();
  putInPlace();
}

void OutputFile::finishWriting() {
  if (file_ < 0) throw std::logic_error("an output file that is not open cannot be finished");
  flushBuffer();
  if (writeError_ != 0) failCommit(writeError_, nullptr);
  // Streams are not synced: fsync() fails on a pipe or a terminal.
  if (folder_ >= 0 && ::fsync(file_) != 0) failCommit(errno, nullptr);
  // The member is reset before the result is known, so that abandon() cannot close the same
  // descriptor twice.
  const int closed = ::close(std::exchange(file_, -1));
  // After EINTR the descriptor is gone all the same and the data were written.
  if (closed != 0 && errno != EINTR) failCommit(errno, nullptr);
  finished_ = true;
}

void OutputFile::putInPlace() {
  if (!finished_) throw std::logic_error("an output file is put in place before it is finished");
  finished_ = false;
  if (folder_ < 0) return;

  // Both names lie in one folder, so the rename is atomic: a reader finds the old file or the new
  // one.
  if (::renameat(folder_, temporaryName_.c_str(), folder_, targetName_.c_str()) != 0)
    failCommit(errno, "renaming it into place");
  registration_.release();
  temporaryName_.clear();
  // Some file systems cannot sync a folder (EINVAL); the rename stands there.
  const int synced = ::fsync(folder_);
  const int syncError = errno;
  ::close(std::exchange(folder_, -1));
  if (synced != 0 && syncError != EINVAL)
    throw OutputError(OutputFailure::Write, role_, name_,
                      std::string(std::strerror(syncError)) + " (syncing its folder)");
}

void OutputFile::failCommit(int error, const char* during) {
  // The parameter error is a copy, as abandon() resets writeError_ and may change errno. name_ and
  // role_ survive it for the message.
  abandon();
  std::string reason = std::strerror(error);
  if (during != nullptr) reason += std::string(" (") + during + ")";
  throw OutputError(OutputFailure::Write, role_, name_, std::move(reason));
}

// Can run repeatedly: closed descriptors are -1 and a removed name is empty.
void OutputFile::abandon() noexcept {
  if (file_ >= 0) ::close(std::exchange(file_, -1));
  finished_ = false;
  removeTemporaryFile();
  buffer_.clear();
  writeError_ = 0;
}

void OutputFile::removeTemporaryFile() noexcept {
  if (folder_ >= 0) {
    // The file goes before its registration, so an interrupt in between still finds it registered.
    if (!temporaryName_.empty()) ::unlinkat(folder_, temporaryName_.c_str(), 0);
    ::close(std::exchange(folder_, -1));
  }
  registration_.release();
  temporaryName_.clear();
}

}  // namespace kolvan
