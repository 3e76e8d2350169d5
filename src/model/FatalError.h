#pragma once
// A fault that makes the run meaningless. It carries the listing lines of its
// message; the run driver writes them, then the two fatal lines, and ends the
// run with status 1. Thrown where the fault is found.
#include <exception>
#include <initializer_list>
#include <string>
#include <vector>

#include "layout/Layout.h"

namespace kolvan {

class FatalError : public std::exception {
 public:
  explicit FatalError(std::vector<std::string> lines);
  explicit FatalError(const Layout& message, std::initializer_list<Value> values = {});
  const std::vector<std::string>& lines() const { return lines_; }
  const char* what() const noexcept override { return text_.c_str(); }

 private:
  std::vector<std::string> lines_;
  std::string text_;  // the non-empty lines, trimmed and joined
};

// The two lines that end the listing of a run stopped by a fatal error.
const Layout& fatalLines();

// The lines of the error's message, then the two fatal lines.
void printFatalError(const FatalError& error, LineSink& listing);

}  // namespace kolvan
