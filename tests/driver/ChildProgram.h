#pragma once
// The program as a process of its own, started from a test: its folder, its
// arguments, and what its standard descriptors and limits are.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace kolvan::testing {

struct ChildSetting {
  int standardOutput = -1;        // a descriptor of the test for descriptor 1; -1: /dev/null
  std::string standardErrorFile;  // a file for descriptor 2; empty: /dev/null
  std::vector<int> closed;        // standard descriptors left closed
  long fileSizeLimit = -1;        // bytes (ulimit -f), -1: none
};

// Starts the program in `folder` with the arguments. The signals a test sends
// get their default action in the child, whatever the test runner ignores.
inline pid_t startProgram(const std::filesystem::path& folder,
                          const std::vector<std::string>& arguments,
                          const ChildSetting& setting = {}) {
  std::vector<std::string> words{KOLVAN_PROGRAM};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const pid_t child = ::fork();
  if (child != 0) return child;
  for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ})
    ::signal(signalNumber, SIG_DFL);
  const int nowhere = ::open("/dev/null", O_RDWR);
  if (nowhere < 0 || ::chdir(folder.c_str()) != 0) ::_exit(126);
  const int errors = setting.standardErrorFile.empty()
                         ? nowhere
                         : ::open(setting.standardErrorFile.c_str(),
                                  O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ::dup2(nowhere, 0);
  ::dup2(setting.standardOutput >= 0 ? setting.standardOutput : nowhere, 1);
  ::dup2(errors, 2);
  for (const int descriptor : setting.closed) ::close(descriptor);
  if (setting.fileSizeLimit >= 0) {
    const rlimit limit{static_cast<rlim_t>(setting.fileSizeLimit),
                       static_cast<rlim_t>(setting.fileSizeLimit)};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ::execv(KOLVAN_PROGRAM, argv.data());
  ::_exit(127);
}

// The exit status as a shell reports it: 128 + the signal that ended the process.
inline int shellStatus(pid_t child) {
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return -1;
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace kolvan::testing
