#include "output/OutputTarget.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace kolvan {
namespace {

// As many links as the system follows when it opens a name.
constexpr int kMostLinksFollowed = 40;

[[noreturn]] void failWith(int error) { throw std::system_error(error, std::generic_category()); }

// A name that can only be a folder: "dir/", ".", "..".
bool namesAFolder(const std::string& path) {
  const std::string name = fileNameIn(path);
  return name.empty() || name == "." || name == "..";
}

// A link inside /proc (reached as /dev/stdout or /dev/fd/1, say) names a file that
// a process holds open; its text ("pipe:[1234]", a deleted file) need not be a path,
// so such a link is opened as it is, like a shell redirection does.
bool namesAnOpenFileOfAProcess(const std::string& linkPath) {
  std::error_code error;
  const std::string folder = std::filesystem::canonical(folderOf(linkPath), error).string();
  return !error && (folder == "/proc" || folder.starts_with("/proc/"));
}

std::string linkText(const std::string& linkPath, std::size_t length) {
  std::string text(length + 1, '\0');
  for (;;) {
    const ssize_t read = ::readlink(linkPath.c_str(), text.data(), text.size());
    if (read < 0) failWith(errno);
    if (static_cast<std::size_t>(read) < text.size()) {
      text.resize(static_cast<std::size_t>(read));
      return text;
    }
    text.resize(text.size() * 2);  // the link changed meanwhile
  }
}

OutputTarget existingTarget(std::string path, const struct stat& status) {
  OutputTarget target;
  target.path = std::move(path);
  target.status = status;
  target.kind = S_ISREG(status.st_mode) ? TargetKind::RegularFile : TargetKind::Stream;
  return target;
}

}  // namespace

std::string folderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string fileNameIn(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

OutputTarget findOutputTarget(const std::string& name) {
  if (name.empty()) failWith(ENOENT);
  std::string path = name;
  for (int linksFollowed = 0;; ++linksFollowed) {
    if (namesAFolder(path)) failWith(EISDIR);
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
      if (errno != ENOENT) failWith(errno);
      OutputTarget target;
      target.path = std::move(path);
      return target;
    }
    if (S_ISDIR(status.st_mode)) failWith(EISDIR);
    if (!S_ISLNK(status.st_mode)) return existingTarget(std::move(path), status);

    if (linksFollowed == kMostLinksFollowed) failWith(ELOOP);
    if (namesAnOpenFileOfAProcess(path)) {
      if (::stat(path.c_str(), &status) != 0) failWith(errno);
      if (S_ISDIR(status.st_mode)) failWith(EISDIR);
      OutputTarget target = existingTarget(std::move(path), status);
      target.kind = TargetKind::Stream;
      return target;
    }
    const std::string text = linkText(path, static_cast<std::size_t>(status.st_size));
    path = text.starts_with('/') ? text : folderOf(path) + "/" + text;
  }
}

}  // namespace kolvan
