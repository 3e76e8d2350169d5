#include "layout/OutputClaims.h"

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <system_error>

#include "layout/OutputError.h"
#include "layout/OutputTarget.h"

namespace kolvan {
namespace {

namespace fs = std::filesystem;

// The path with its folder absolute and canonical as far as it exists.
std::string normalisedPath(const std::string& path) {
  std::error_code error;
  fs::path absolute = fs::absolute(path, error);
  if (error) absolute = fs::path(path);
  const fs::path folder = fs::weakly_canonical(absolute.parent_path(), error);
  const fs::path whole =
      error ? absolute.lexically_normal() : (folder / absolute.filename()).lexically_normal();
  return whole.string();
}

bool isStream(const struct stat& status) {
  return S_ISCHR(status.st_mode) || S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode);
}

}  // namespace

void OutputClaims::addInput(const std::string& name, std::string role) {
  FileIdentity identity;
  identity.path = normalisedPath(name);
  struct stat status {};
  if (::stat(name.c_str(), &status) == 0) {
    identity.hasInode = true;
    identity.device = status.st_dev;
    identity.inode = status.st_ino;
    identity.isStream = isStream(status);
  }
  claims_.push_back({name, std::move(role), std::move(identity), true});
}

void OutputClaims::claim(const std::string& name, std::string role) {
  if (name.empty()) throw OutputError(OutputFailure::Create, role, name, "the file name is blank");
  FileIdentity identity;
  try {
    const OutputTarget target = findOutputTarget(name);
    identity.path = normalisedPath(target.path);
    if (target.exists()) {
      identity.hasInode = true;
      identity.device = target.status.st_dev;
      identity.inode = target.status.st_ino;
      identity.isStream = isStream(target.status);
    }
  } catch (const std::system_error& error) {
    throw OutputError(OutputFailure::Create, role, name, std::strerror(error.code().value()));
  }
  if (!identity.isStream) {
    for (const Claim& earlier : claims_) {
      if (!sameFile(identity, earlier)) continue;
      const std::string earlierFile = "the " + earlier.role + " '" + earlier.name + "'";
      throw OutputError(
          OutputFailure::Reuse, role, name,
          earlier.isInput
              ? "it is the same file as " + earlierFile + " and would be overwritten"
              : "it is the same file as " + earlierFile + " written earlier in this run");
    }
  }
  claims_.push_back({name, std::move(role), std::move(identity), false});
}

bool OutputClaims::sameFile(const FileIdentity& candidate, const Claim& earlier) {
  const FileIdentity& known = earlier.identity;
  if (known.isStream) return false;
  if (candidate.path == known.path) return true;
  if (!candidate.hasInode) return false;
  if (known.hasInode && known.device == candidate.device && known.inode == candidate.inode)
    return true;
  // What the earlier path holds now: the run may have created or replaced it.
  struct stat now {};
  return ::stat(known.path.c_str(), &now) == 0 && now.st_dev == candidate.device &&
         now.st_ino == candidate.inode;
}

}  // namespace kolvan
