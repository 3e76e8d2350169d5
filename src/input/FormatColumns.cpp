/*
 * Finds where a format places its values by running the real record reader over made-up empty
 * lines. An observer on those lines notes the line count and copies the place of each converted
 * field into the result. The values themselves are thrown away. Running out of lines or a reading
 * error becomes the problem text, and the fields noted until then stay in the result.
 */
#include "input/FormatColumns.h"

#include <algorithm>
#include <vector>

#include "input/RecordReader.h"

namespace kolvan {

namespace {

// Empty lines, as many as a read takes, up to kMaxLaidOutLines.
class BlankLines : public TextInput {
 public:
  bool nextLine(std::string& line) override {
    line.clear();
    // Returning false makes readRecord report the end of the file, which ends the walk of a format
    // that keeps asking for lines.
    if (lineNumber_ >= kMaxLaidOutLines) return false;
    finishLine(line, 0);
    return true;
  }
};

class FieldNotes : public InputObserver {
 public:
  explicit FieldNotes(RecordColumns& record) : record_(record) {}
  void lineTaken(const TextInput& input, std::string_view) override {
    record_.lines = input.lineNumber();
  }
  void fieldTaken(const TextInput&, const FieldSource& field, std::string_view) override {
    record_.values.push_back(
        {field.line, field.column, field.width, std::string(field.descriptor)});
  }

 private:
  RecordColumns& record_;
};

}  // namespace

RecordColumns recordColumns(const Format& format, int valueCount) {
  RecordColumns record;
  FieldNotes notes(record);
  BlankLines lines;
  lines.setObserver(&notes);
  std::vector<float> values(static_cast<std::size_t>(std::max(valueCount, 0)));
  std::vector<ReadItem> items;
  items.reserve(values.size());
  for (float& value : values) items.push_back(ReadItem::of(value));
  try {
    if (readRecord(lines, format, items) == ReadResult::EndOfFile)
      record.problem =
          "a record would take more than " + std::to_string(kMaxLaidOutLines) + " lines";
  } catch (const ReadError& error) {
    record.problem = error.what();
  }
  return record;
}

}  // namespace kolvan
