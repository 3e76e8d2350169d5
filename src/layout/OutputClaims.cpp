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
  if (const Claim* const earlier = identity.isStream ? nullptr : earlierClaimOf(identity)) {
    const std::string earlierFile = "the " + earlier->role + " '" + earlier->name + "'";
    throw OutputError(
        OutputFailure::Reuse, role, name,
        earlier->isInput
            ? "it is the same file as " + earlierFile + " and would be overwritten"
            : "it is the same file as " + earlierFile + ", another output of this run");
  }
  claims_.push_back({name, std::move(role), std::move(identity), false});
}

const OutputClaims::Claim* OutputClaims::earlierClaimOf(const FileIdentity& candidate) const {
  // The same path, or the file the earlier path holds now (the run may have
  // created or replaced it), first: a replaced file's inode may since have been
  // given to another file of the run, and the message should name the right one.
  for (const Claim& earlier : claims_) {
    const FileIdentity& known = earlier.identity;
    if (known.isStream) continue;
    if (candidate.path == known.path) return &earlier;
    struct stat now {};
    if (candidate.hasInode && ::stat(known.path.c_str(), &now) == 0 &&
        now.st_dev == candidate.device && now.st_ino == candidate.inode)
      return &earlier;
  }
  // The file the earlier path held when it was claimed: a hard link to a file
  // that the run has since replaced.
  for (const Claim& earlier : claims_) {
    const FileIdentity& known = earlier.identity;
    if (!known.isStream && candidate.hasInode && known.hasInode &&
        known.device == candidate.device && known.inode == candidate.inode)
      return &earlier;
  }
  return nullptr;
}

}  // namespace kolvan
