#pragma once
// What a check notices while the setup and data files are read as a run reads
// them: columns no field reads, blank lines and blank rows read as zeros,
// fields with blanks between their characters, scores outside --range, own
// positions that hold a value without self measures, and the data lines each
// group takes. It is attached as the observer of both files.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "driver/CommandLine.h"
#include "input/InputObserver.h"
#include "input/TextInput.h"
#include "model/SetupTables.h"

namespace kolvan {

// The descriptor of one value: "5F2.0" reads each of its values as "F2.0".
std::string_view oneValueDescriptor(std::string_view descriptor);

// A warning of the check, placed in its file so that the warnings of a
// problem can be listed in the order of the files.
struct CheckWarning {
  int fileRank = 0;  // 0 setup file, 1 data file, 2 no place in a file
  long line = 0;
  int column = 0;
  std::string text;  // "file:line:column: what", or just what
};

// The data lines a group's records take; 0 when it took none.
struct LineSpan {
  long first = 0;
  long last = 0;
};

class CheckObserver : public InputObserver {
 public:
  CheckObserver(const TextInput& setup, const TextInput& data, std::optional<ScoreRange> range)
      : setup_(setup), data_(data), range_(range) {}

  // The tables may still be empty: they are read when the names are needed.
  void beginProblem(const SetupTables& tables);
  void beginGroup();
  // Ends the group: its blank rows become warnings. Returns the lines it took.
  LineSpan endGroup();
  // Finishes the lines still open and hands out the warnings found since the
  // last call, in the order of the files.
  std::vector<CheckWarning> takeWarnings();
  // After a reading error: the lines being read are left as they are, not
  // judged on the fields read before the error.
  void abandonOpenLines();
  void addWarning(CheckWarning warning) { warnings_.push_back(std::move(warning)); }

  // The text of a setup line taken in this problem (at most its first 200
  // characters), or nothing.
  std::optional<std::string> setupLine(long line) const;

  void lineTaken(const TextInput& input, std::string_view line) override;
  void fieldTaken(const TextInput& input, const FieldSource& field, std::string_view text) override;
  void scoreStored(const TextInput& data, const ScoreSource& score) override;
  void personalityStored(const TextInput& data, const PersonalitySource& value) override;

 private:
  // The line of a file being read: which of its columns fields have taken.
  struct OpenLine {
    long number = 0;
    std::string text;
    std::vector<bool> read;
    int fields = 0;
    bool open = false;
  };
  // Lines in a row whose unread non-blank columns are the same: one warning.
  struct UnreadRun {
    long first = 0;
    long last = 0;
    std::vector<std::pair<int, int>> columns;  // 1-based, inclusive
    std::string sample;                        // what the first line holds there
  };
  struct FileWatch {
    OpenLine line;
    std::optional<UnreadRun> unread;
  };
  // An actor's values of one variable (0: the personality values) in a group.
  struct RowFields {
    int fields = 0;
    int blankFields = 0;
    int onBlankLines = 0;
    FieldSource first;
  };

  FileWatch& watchOf(const TextInput& input) {
    return &input == &setup_ ? setupWatch_ : dataWatch_;
  }
  int rankOf(const TextInput& input) const { return &input == &setup_ ? 0 : 1; }
  void finishLine(const TextInput& input, FileWatch& watch);
  void flushUnread(const TextInput& input, FileWatch& watch);
  void noteRow(int actor, int variable, const FieldSource& field);
  std::string variableName(int variable) const;
  std::string placeText(const TextInput& input, long line, int column) const;

  const TextInput& setup_;
  const TextInput& data_;
  std::optional<ScoreRange> range_;
  const SetupTables* tables_ = nullptr;
  FileWatch setupWatch_;
  FileWatch dataWatch_;
  std::vector<std::pair<long, std::string>> setupLines_;
  int group_ = 0;
  LineSpan groupLines_;
  std::set<long> blankDataLines_;
  std::map<std::pair<int, int>, RowFields> rows_;
  std::vector<CheckWarning> warnings_;
};

}  // namespace kolvan
