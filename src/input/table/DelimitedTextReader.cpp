#include "input/table/DelimitedTextReader.h"

#include <csv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <fstream>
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
  RecordCollector(const std::string& sourceName, std::size_t contentSize)
      : sourceName_(sourceName), contentSize_(contentSize) {}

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
        // A row takes at least one character a column (its separators and
        // line end): room for that many rows is reserved, touched only as used.
        table_->reserveRows(contentSize_ / std::max<std::size_t>(table_->columnCount(), 1));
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

  // Whether a record has begun and not yet ended: a quoted field goes on
  // past the end of its line.
  bool inRecord() const { return inRecord_; }
  void rethrowFailure() const {
    if (failure_) std::rethrow_exception(failure_);
  }
  long recordLine() const { return recordLine_; }
  bool hasHeader() const { return table_.has_value(); }
  const ProblemList& problems() const { return problems_; }
  DataTable takeTable() { return std::move(*table_); }

 private:
  const std::string& sourceName_;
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

[[noreturn]] void malformed(const std::string& sourceName, long line, const std::string& what) {
  throw TableProblemsError(TableProblem{sourceName, line, 0, "", what});
}

// Feeds libcsv one line at a time, so that every row knows the line it
// begins on, from a text handed over in pieces of whole lines.
class LineFeeder {
 public:
  LineFeeder(const std::string& sourceName, FieldSeparator separator, std::size_t totalSize)
      : sourceName_(sourceName),
        collector_(sourceName, totalSize),
        tabSeparates_(separator == FieldSeparator::tab) {
    if (csv_init(&parser_, CSV_STRICT | CSV_STRICT_FINI) != 0)
      malformed(sourceName, 0, "cannot start the CSV parser");
    if (separator == FieldSeparator::tab) {
      csv_set_delim(&parser_, '\t');
      csv_set_space_func(&parser_, isSpaceInTsv);
    } else {
      csv_set_space_func(&parser_, isSpaceInCsv);
    }
  }
  ~LineFeeder() { csv_free(&parser_); }
  LineFeeder(const LineFeeder&) = delete;
  LineFeeder& operator=(const LineFeeder&) = delete;

  // Whole lines; the last piece may end without a line end.
  void feed(std::string_view text) {
    if (line_ == 0) {
      constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
      if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());
    }
    std::size_t position = 0;
    while (position < text.size()) {
      const std::size_t newline = text.find('\n', position);
      const std::size_t end = newline == std::string_view::npos ? text.size() : newline + 1;
      feedLine(text.substr(position, end - position));
      position = end;
    }
  }

  DataTable finish() {
    if (csv_fini(&parser_, onField, onRecordEnd, &collector_) != 0)
      malformed(sourceName_, collector_.recordLine(), "a quoted field is not closed");
    collector_.rethrowFailure();
    if (!collector_.hasHeader()) malformed(sourceName_, 0, "no header row naming the columns");
    if (!collector_.problems().empty()) throw TableProblemsError(collector_.problems());
    return collector_.takeTable();
  }

 private:
  void feedLine(std::string_view text) {
    ++line_;
    // A line of blanks alone holds no record (a tab separates fields in TSV).
    const bool blank = std::all_of(text.begin(), text.end(), [this](char c) {
      return c == ' ' || c == '\r' || c == '\n' || (c == '\t' && !tabSeparates_);
    });
    const bool betweenRecords = !collector_.inRecord();
    collector_.startLine(line_, blank);
    if (betweenRecords && splitPlainLine(text, blank)) return;
    const std::size_t parsed =
        csv_parse(&parser_, text.data(), text.size(), onField, onRecordEnd, &collector_);
    collector_.rethrowFailure();
    if (parsed != text.size())
      malformed(sourceName_, line_,
                "malformed quoting: a quote inside an unquoted field, or text after a closing "
                "quote (quote a field that holds quotes, and double the quotes inside it)");
  }

  // A whole line without quotes that begins a record is split at its
  // separators here, as the parser would split it, without its per-character
  // work: most lines of a table are like that. Returns false, having done
  // nothing, for any other line.
  bool splitPlainLine(std::string_view text, bool blank) {
    if (text.empty() || text.back() != '\n') return false;
    text.remove_suffix(1);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    if (std::any_of(text.begin(), text.end(), [](char c) { return c == '"' || c == '\r'; }))
      return false;
    if (blank) return true;
    // The blanks around a field are not part of it. Fields are short: a
    // plain loop finds their ends sooner than a search call would.
    const char separator = tabSeparates_ ? '\t' : ',';
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
      if (i < text.size() && text[i] != separator) continue;
      const std::string_view field = trimBlanks(text.substr(start, i - start));
      collector_.field(field.data(), field.size());
      start = i + 1;
    }
    collector_.endRecord();
    collector_.rethrowFailure();
    return true;
  }

  const std::string& sourceName_;
  csv_parser parser_{};
  RecordCollector collector_;
  bool tabSeparates_;
  long line_ = 0;
};

}  // namespace

DataTable parseDelimitedText(std::string_view content, const std::string& sourceName,
                             FieldSeparator separator) {
  LineFeeder feeder(sourceName, separator, content.size());
  feeder.feed(content);
  return feeder.finish();
}

DataTable readDelimitedTextFile(const std::filesystem::path& path, FieldSeparator separator) {
  const std::string sourceName = path.string();
  std::error_code error;
  if (std::filesystem::is_directory(path, error))
    malformed(sourceName, 0, "cannot read the table: it is a directory");
  std::ifstream in(path, std::ios::binary);
  if (!in) malformed(sourceName, 0, std::string("cannot read the table: ") + std::strerror(errno));
  const auto size = std::filesystem::file_size(path, error);
  LineFeeder feeder(sourceName, separator, error ? 0 : static_cast<std::size_t>(size));
  // Pieces of whole lines, fed from the block where it holds them; the part
  // of a line at the end of a block waits for the rest of it.
  constexpr std::size_t kBlock = 1 << 20;
  std::string pending;
  std::vector<char> block(kBlock);
  while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0) {
    const std::string_view read(block.data(), static_cast<std::size_t>(in.gcount()));
    const std::size_t lastNewline = read.rfind('\n');
    const std::size_t wholeLines = lastNewline == std::string_view::npos ? 0 : lastNewline + 1;
    std::string_view lines = read.substr(0, wholeLines);
    if (!pending.empty() && !lines.empty()) {
      const std::size_t firstLine = lines.find('\n') + 1;
      pending.append(lines.substr(0, firstLine));
      feeder.feed(pending);
      pending.clear();
      lines.remove_prefix(firstLine);
    }
    feeder.feed(lines);
    pending.append(read.substr(wholeLines));
  }
  if (in.bad()) malformed(sourceName, 0, "cannot read the table: read error");
  feeder.feed(pending);
  return feeder.finish();
}

}  // namespace kolvan::table
