#pragma once
// Where the lines of a layout go (the listing, the result files, the console):
// every line written through a layout, trailing blanks dropped.
#include <initializer_list>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>

#include "layout/Layout.h"
#include "output/OutputFile.h"

namespace kolvan {

// A real value that is not a finite number was handed to a printer. Nothing
// prints NaN or Infinity: the analysis stops a problem whose estimates
// overflow before printing them, and this is the last line of defence for a
// value that escaped those checks (scores near the largest single-precision
// number overflow even the means).
class NonFiniteValueError : public std::runtime_error {
 public:
  NonFiniteValueError()
      : std::runtime_error(
            "a result to be printed is not a finite number: the scores are too "
            "large") {}
};

class Printer : public LineSink {
 public:
  virtual ~Printer() = default;
  // Throws NonFiniteValueError, before any line is written, when a real value
  // is NaN or infinite.
  void print(const Layout& layout, std::initializer_list<Value> values = {}) {
    print(layout, std::span<const Value>(values.begin(), values.size()));
  }
  void print(const Layout& layout, std::span<const Value> values);
};

// Lines to a stream (the console, tests).
class StreamPrinter : public Printer {
 public:
  explicit StreamPrinter(std::ostream& out) : out_(out) {}
  void line(std::string_view text) override;

 private:
  std::ostream& out_;
};

// Lines that go nowhere (a quiet console).
class SilentPrinter : public Printer {
 public:
  void line(std::string_view) override {}
};

// Lines to an output file of the run (see OutputFile: written beside the
// target and put in place whole by commit()). Lines printed while no file is
// open go nowhere.
class OutputPrinter : public Printer {
 public:
  // Opens the output `name`; `role` names it in errors ("output file").
  // Throws OutputError; an output still open is abandoned first.
  void open(const std::string& name, const std::string& role);
  bool isOpen() const { return file_.isOpen(); }
  // A write has failed; commit() reports it with the system's reason.
  bool failed() const { return file_.failed(); }
  // Puts the file in place; throws OutputError. Nothing happens when no file is open.
  void commit();
  // Hands the open file over (to wait for the end of the run); the printer is
  // closed afterwards, and its name and role stay.
  OutputFile takeFile() { return std::move(file_); }
  // Removes what was written; an earlier file of the name stays as it was.
  void abandon() noexcept { file_.abandon(); }
  // The name of the file last opened, as given.
  const std::string& name() const { return name_; }
  const std::string& role() const { return role_; }

  void line(std::string_view text) override;
  // Text written as it is, line ends included.
  void write(std::string_view text);

 private:
  OutputFile file_;
  std::string name_;
  std::string role_;
};

// The text without its trailing blanks.
std::string_view withoutTrailingBlanks(std::string_view text);

// The text with its letters a-z in upper case, as the listing prints its texts.
std::string upperCase(std::string text);

}  // namespace kolvan
