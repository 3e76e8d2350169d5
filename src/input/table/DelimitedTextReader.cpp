#include "input/table/DelimitedTextReader.h"

#include <csv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <fstream>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "input/table/TableProblem.h"

namespace kolvan::table {

namespace {

// Blanks around an unquoted field are not part of it; a tab is a blank only
// where it does not separate the fields.
int isSpaceInCsv(unsigned char c) { return c == ' ' || c == '\t'; }
int isSpaceInTsv(unsigned char c) { return c == ' '; }

// The parser's state between callbacks. libcsv calls back through C, so no
// exception may leave a callback: the first one is kept and thrown after.
class RecordCollector {
 public:
  RecordCollector(const std::string& sourceName, std::size_t expectedRows, std::size_t contentSize)
      : sourceName_(sourceName), expectedRows_(expectedRows), contentSize_(contentSize) {}

  void startLine(long line, bool blank) {
    currentLine_ = line;
    if (!inRecord_ && !blank) {
      inRecord_ = true;
      recordLine_ = line;
    }
  }

  void field(const void* data, std::size_t length) {
    if (failure_) return;
    try {
      if (!inRecord_) {
        inRecord_ = true;
        recordLine_ = currentLine_;
      }
      const std::string_view text(static_cast<const char*>(data), data ? length : 0);
      if (!table_) {
        header_.emplace_back(text);
        return;
      }
      if (fieldsInRecord_ == 0) table_->beginRow({dataRows_ + 1, recordLine_});
      ++fieldsInRecord_;
      if (fieldsInRecord_ <= table_->columnCount()) table_->addField(text);
    } catch (...) {
      failure_ = std::current_exception();
    }
  }

  void endRecord() {
    if (failure_) return;
    try {
      inRecord_ = false;
      if (!table_) {
        table_.emplace(sourceName_, std::move(header_));
        // A row takes at least one character a column: no more is reserved.
        const std::size_t columns = std::max<std::size_t>(table_->columnCount(), 1);
        table_->reserveRows(std::min(expectedRows_, contentSize_ / columns));
        return;
      }
      ++dataRows_;
      const std::size_t expected = table_->columnCount();
      if (fieldsInRecord_ == 0) table_->beginRow({dataRows_, recordLine_});
      if (fieldsInRecord_ != expected) {
        problems_.add({sourceName_, recordLine_, dataRows_, "",
                       std::to_string(fieldsInRecord_) + " fields where the header has " +
                           std::to_string(expected)});
        table_->abandonRow();
      } else {
        table_->endRow();
      }
      fieldsInRecord_ = 0;
    } catch (...) {
      failure_ = std::current_exception();
    }
  }

  void rethrowFailure() const {
    if (failure_) std::rethrow_exception(failure_);
  }
  bool inRecord() const { return inRecord_; }
  long recordLine() const { return recordLine_; }
  bool hasHeader() const { return table_.has_value(); }
  const ProblemList& problems() const { return problems_; }
  DataTable takeTable() { return std::move(*table_); }

 private:
  const std::string& sourceName_;
  std::size_t expectedRows_;
  std::size_t contentSize_;
  std::vector<std::string> header_;
  std::optional<DataTable> table_;
  ProblemList problems_;
  std::exception_ptr failure_;
  long currentLine_ = 0;
  long recordLine_ = 0;
  long dataRows_ = 0;
  std::size_t fieldsInRecord_ = 0;
  bool inRecord_ = false;
};

void onField(void* data, std::size_t length, void* collector) {
  static_cast<RecordCollector*>(collector)->field(data, length);
}

void onRecordEnd(int, void* collector) { static_cast<RecordCollector*>(collector)->endRecord(); }

struct ParserDeleter {
  void operator()(csv_parser* parser) const { csv_free(parser); }
};

[[noreturn]] void malformed(const std::string& sourceName, long line, const std::string& what) {
  throw TableProblemsError(TableProblem{sourceName, line, 0, "", what});
}

}  // namespace

DataTable parseDelimitedText(std::string_view content, const std::string& sourceName,
                             FieldSeparator separator) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (content.substr(0, kByteOrderMark.size()) == kByteOrderMark)
    content.remove_prefix(kByteOrderMark.size());

  csv_parser parser;
  if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0)
    malformed(sourceName, 0, "cannot start the CSV parser");
  const std::unique_ptr<csv_parser, ParserDeleter> owner(&parser);
  if (separator == FieldSeparator::tab) {
    csv_set_delim(&parser, '\t');
    csv_set_space_func(&parser, isSpaceInTsv);
  } else {
    csv_set_space_func(&parser, isSpaceInCsv);
  }

  // As many rows as lines, but for the header: room reserved once.
  std::size_t lines = 0;
  for (const char c : content) lines += c == '\n';
  RecordCollector collector(sourceName, lines, content.size());
  // One line at a time, so that every row knows the line it begins on.
  long line = 0;
  std::size_t position = 0;
  while (position < content.size()) {
    const std::size_t newline = content.find('\n', position);
    const std::size_t end = newline == std::string_view::npos ? content.size() : newline + 1;
    const std::string_view text = content.substr(position, end - position);
    ++line;
    const bool blank = text.find_first_not_of("\r\n") == std::string_view::npos;
    collector.startLine(line, blank);
    const std::size_t parsed =
        csv_parse(&parser, text.data(), text.size(), onField, onRecordEnd, &collector);
    collector.rethrowFailure();
    if (parsed != text.size())
      malformed(sourceName, line,
                "malformed quoting: a quote inside an unquoted field, or text after a closing "
                "quote (quote a field that holds quotes, and double the quotes inside it)");
    position = end;
  }
  if (csv_fini(&parser, onField, onRecordEnd, &collector) != 0)
    malformed(sourceName, collector.recordLine(), "a quoted field is not closed");
  collector.rethrowFailure();
  if (!collector.hasHeader()) malformed(sourceName, 0, "no header row naming the columns");
  if (!collector.problems().empty()) throw TableProblemsError(collector.problems());
  return collector.takeTable();
}

DataTable readDelimitedTextFile(const std::filesystem::path& path, FieldSeparator separator) {
  const std::string sourceName = path.string();
  std::error_code error;
  if (std::filesystem::is_directory(path, error))
    malformed(sourceName, 0, "cannot read the table: it is a directory");
  std::ifstream in(path, std::ios::binary);
  if (!in) malformed(sourceName, 0, std::string("cannot read the table: ") + std::strerror(errno));
  std::string content;
  char buffer[1 << 16];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
    content.append(buffer, static_cast<std::size_t>(in.gcount()));
  if (in.bad()) malformed(sourceName, 0, "cannot read the table: read error");
  return parseDelimitedText(content, sourceName, separator);
}

}  // namespace kolvan::table
