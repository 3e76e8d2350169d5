#pragma once
// Where the bytes of an output end up, found as a shell redirection finds it:
// symbolic links are followed (a dangling one names the file to create), a
// directory is refused, and a target that is not a regular file is a stream
// written in place. Shared by OutputFile (which writes there) and OutputClaims
// (which tells whether two names end up in one file).
#include <sys/stat.h>
#include <sys/types.h>

#include <string>

namespace kolvan {

enum class TargetKind {
  NewFile,      // nothing there yet (or the folder is missing, which creating reports)
  RegularFile,  // an existing regular file, replaced as a whole
  Stream,       // a device, a FIFO, a socket, or an open file named through /proc
};

struct OutputTarget {
  // The name with every symbolic link followed; for a stream, the name to open.
  std::string path;
  TargetKind kind = TargetKind::NewFile;
  // The target's status (following links) when it exists.
  struct stat status {};

  bool exists() const { return kind != TargetKind::NewFile; }
  bool isWrittenInPlace() const { return kind == TargetKind::Stream; }
};

// Throws std::system_error (generic category, the errno value) when the name is
// blank (ENOENT), names a directory (EISDIR), has too many links (ELOOP), or
// cannot be looked at (ENOTDIR, EACCES, ...).
OutputTarget findOutputTarget(const std::string& name);

// The folder part of a path ("." when there is none) and the name inside it.
std::string folderOf(const std::string& path);
std::string fileNameIn(const std::string& path);

}  // namespace kolvan
