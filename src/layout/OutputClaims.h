#pragma once
// The files a run reads and writes, so that no output overwrites one of the
// run's input files or another output of the same run (claimed before it).
//
//   OutputClaims claims;                        // one per run
//   claims.addInput(setupName, "setup file");   // each input, once it is open
//   claims.claim(name, "individual differences file");  // before opening each output
//   OutputFile output(name, "individual differences file");
//
// Two names are the same file when they end up at one path once symbolic links
// are followed and the folder is made absolute and canonical (so `sub/../id.out`
// and `./id.out` are `id.out`, also before the file exists), or when they are one
// file by device and inode (a hard link is its original). An earlier output is
// compared by its identity when it was claimed and by what its path holds now, so
// a hard link to a file the run has since replaced is still refused. A character
// device or a FIFO (/dev/null, a terminal, a pipe) is a stream, not a file an
// output could overwrite: it may serve several outputs, and as an input it never
// conflicts. Claiming the same name twice is refused too: the driver claims each
// output once per opening.
//
// Not thread-safe: a run's outputs are opened one after another.
#include <sys/types.h>

#include <string>
#include <vector>

namespace kolvan {

class OutputClaims {
 public:
  // Remembers an input file of the run; `role` names it in errors ("data file").
  void addInput(const std::string& name, std::string role);

  // Remembers the output `name` in `role`, or throws OutputError
  // (OutputFailure::Reuse) naming both roles when it is one of the run's input
  // files or an earlier output of the run. A name that cannot be looked at
  // (a directory, a name below a file) throws OutputFailure::Create.
  void claim(const std::string& name, std::string role);

 private:
  struct FileIdentity {
    std::string path;  // absolute, canonical folder, links followed
    bool hasInode = false;
    dev_t device = 0;
    ino_t inode = 0;
    bool isStream = false;
  };
  struct Claim {
    std::string name;
    std::string role;
    FileIdentity identity;
    bool isInput = false;
  };

  // The earlier claim that is the same file as the candidate, or null.
  const Claim* earlierClaimOf(const FileIdentity& candidate) const;

  std::vector<Claim> claims_;
};

}  // namespace kolvan
