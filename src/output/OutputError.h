#pragma once
// The failure of an output file: which output (its role and its name as the user
// gave it), what could not be done, and the system's reason. what() is a whole
// sentence without the program's name, e.g.
//   cannot write construct results file 'x.out': No space left on device
#include <stdexcept>
#include <string>

namespace kolvan {

enum class OutputFailure {
  Create,  // the file (or its temporary file) could not be opened or created
  Write,   // a write, the close, the sync or the rename into place failed
  Reuse,   // the file is an input of the run or an earlier output of the run
};

class OutputError : public std::runtime_error {
 public:
  OutputError(OutputFailure failure, std::string role, std::string name, std::string reason)
      : std::runtime_error(sentence(failure, role, name, reason)),
        failure_(failure),
        role_(std::move(role)),
        name_(std::move(name)),
        reason_(std::move(reason)) {}

  OutputFailure failure() const { return failure_; }
  // Nothing was written: the output was refused or could not be opened.
  bool isOpenFailure() const { return failure_ != OutputFailure::Write; }
  const std::string& role() const { return role_; }
  const std::string& name() const { return name_; }
  const std::string& reason() const { return reason_; }

 private:
  static std::string sentence(OutputFailure failure, const std::string& role,
                              const std::string& name, const std::string& reason) {
    const char* const action = failure == OutputFailure::Create  ? "cannot create "
                               : failure == OutputFailure::Write ? "cannot write "
                                                                 : "cannot use ";
    return action + role + " '" + name + "': " + reason;
  }

  OutputFailure failure_;
  std::string role_;
  std::string name_;
  std::string reason_;
};

}  // namespace kolvan
