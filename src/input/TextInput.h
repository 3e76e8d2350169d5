#pragma once
// A text file read line by line. A line ends at LF; a CR just before the LF
// is not part of it; a last line without a line end is still a line.
#include <cstdio>
#include <istream>
#include <memory>
#include <string>
#include <vector>

namespace kolvan {

class InputObserver;

// The characters of a line that are kept; the rest of a longer line is
// passed over while it is read, so that memory does not grow with it.
inline constexpr std::size_t kMaxLineLength = std::size_t{1} << 20;

class TextInput {
 public:
  virtual ~TextInput() = default;
  // The next line, or false at the end of the file. Of a line longer than
  // kMaxLineLength only the first kMaxLineLength characters are handed out.
  virtual bool nextLine(std::string& line) = 0;
  // Whether the last line handed out was longer than what was kept of it.
  bool lineCut() const { return lineCut_; }
  // 1-based number of the last line handed out.
  long lineNumber() const { return lineNumber_; }
  const std::string& name() const { return name_; }
  // How the listing names the file in a reading error ("SETUP FILE", "DATA FILE").
  const std::string& role() const { return role_; }
  void setRole(std::string role) { role_ = std::move(role); }
  // Who is told where the values read from this input come from; null: nobody.
  InputObserver* observer() const { return observer_; }
  void setObserver(InputObserver* observer) { observer_ = observer; }

 protected:
  // Ends a line of which 'length' characters were met and 'line' holds the first ones.
  void finishLine(std::string& line, std::size_t length);

  long lineNumber_ = 0;
  bool lineCut_ = false;
  std::string name_;
  std::string role_;
  InputObserver* observer_ = nullptr;
};

// Lines from a file opened for reading only.
class FileInput : public TextInput {
 public:
  FileInput() = default;
  ~FileInput() override;
  FileInput(const FileInput&) = delete;
  FileInput& operator=(const FileInput&) = delete;
  // False with errno set when the file cannot be opened for reading.
  bool open(const std::string& path);
  bool nextLine(std::string& line) override;

 private:
  std::FILE* file_ = nullptr;
  std::vector<char> buffer_ = std::vector<char>(1 << 16);
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool eof_ = false;
};

// Lines from a stream (the console, tests).
class StreamInput : public TextInput {
 public:
  explicit StreamInput(std::istream& in, std::string name = "console") : in_(in) {
    name_ = std::move(name);
  }
  bool nextLine(std::string& line) override;

 private:
  std::istream& in_;
};

}  // namespace kolvan
