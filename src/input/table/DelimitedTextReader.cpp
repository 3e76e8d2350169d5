#include "input/table/DelimitedTextReader.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "input/table/ChunkedWork.h"
#include "input/table/TableProblem.h"

namespace kolvan::table {

namespace {

[[noreturn]] void malformed(const std::string& sourceName, long line, const std::string& what) {
  throw TableProblemsError(TableProblem{sourceName, line, 0, "", what});
}

std::string separatorName(char separator) {
  if (separator == '\t') return "tab";
  return std::string("'") + separator + "'";
}

// A header of one field that holds another likely separator: the table was
// written with that one.
void refuseOtherSeparator(const std::string& sourceName, const std::string& header,
                          char separator) {
  for (const char other : {';', '\t', ',', '|'}) {
    if (other == separator || header.find(other) == std::string::npos) continue;
    std::string shown;
    for (const char c : header.substr(0, 200)) shown += c == '\t' ? std::string("\\t") : std::string(1, c);
    if (header.size() > 200) shown += "...";
    throw TableProblemsError(TableProblem{
        sourceName, 1, 0, "",
        "the header row is one column, '" + shown + "', read with the separator " +
            separatorName(separator) + "; the file seems separated by " + separatorName(other) +
            ": give --delimiter " + (other == '\t' ? std::string("tab") : "'" + std::string(1, other) + "'")});
  }
}

// The records of a text, turned into a table: the first names the columns.
class RecordCollector {
 public:
  RecordCollector(const std::string& sourceName, const DelimitedReading& reading,
                  std::size_t contentSize)
      : sourceName_(sourceName), reading_(reading), contentSize_(contentSize) {}

  // The records of a later part of a file whose header named the columns.
  RecordCollector(const std::string& sourceName, const DelimitedReading& reading,
                  std::size_t contentSize, std::vector<std::string> columns)
      : RecordCollector(sourceName, reading, contentSize) {
    header_ = std::move(columns);
    startTable();
  }

  void field(std::string_view text, bool quoted, long recordLine) {
    if (!table_) {
      header_.emplace_back(quoted ? text : trimBlanks(text));
      return;
    }
    if (fieldsInRecord_ == 0) table_->beginRow({dataRows_ + 1, recordLine});
    ++fieldsInRecord_;
    if (fieldsInRecord_ <= table_->columnCount()) table_->addField(text, quoted);
  }

  void endRecord(long recordLine) {
    if (!table_) {
      if (header_.size() == 1) refuseOtherSeparator(sourceName_, header_.front(), reading_.separator);
      startTable();
      return;
    }
    ++dataRows_;
    const std::size_t expected = table_->columnCount();
    if (fieldsInRecord_ == 0) table_->beginRow({dataRows_, recordLine});
    if (fieldsInRecord_ != expected) {
      problems_.add({sourceName_, recordLine, dataRows_, "",
                     std::to_string(fieldsInRecord_) + " fields where the header has " +
                         std::to_string(expected)});
      table_->abandonRow();
    } else {
      table_->endRow();
      if (reading_.watchRow) reading_.watchRow(*table_, table_->rowCount() - 1);
    }
    fieldsInRecord_ = 0;
  }

  bool hasHeader() const { return table_.has_value(); }
  const ProblemList& problems() const { return problems_; }
  DataTable takeTable() { return std::move(*table_); }

 private:
  void startTable() {
    table_.emplace(sourceName_, std::move(header_));
    table_->setCellReading(reading_.cells);
    // A row takes at least one character a column (its separators and
    // line end): room for that many rows is reserved, touched only as used.
    table_->reserveRows(contentSize_ / std::max<std::size_t>(table_->columnCount(), 1));
  }

  const std::string& sourceName_;
  const DelimitedReading& reading_;
  std::size_t contentSize_;
  std::vector<std::string> header_;
  std::optional<DataTable> table_;
  ProblemList problems_;
  long dataRows_ = 0;
  std::size_t fieldsInRecord_ = 0;
};

// Splits a text handed over in pieces of whole lines into records and
// fields, so that every row knows the line it begins on.
class LineFeeder {
 public:
  LineFeeder(const std::string& sourceName, const DelimitedReading& reading, std::size_t totalSize)
      : sourceName_(sourceName),
        collector_(sourceName, reading, totalSize),
        separator_(reading.separator) {}

  // The lines of a later part of a file, after linesBefore lines (the header's
  // among them), with the columns the header named.
  LineFeeder(const std::string& sourceName, const DelimitedReading& reading, std::size_t totalSize,
             std::vector<std::string> columns, long linesBefore)
      : sourceName_(sourceName),
        collector_(sourceName, reading, totalSize, std::move(columns)),
        separator_(reading.separator),
        line_(linesBefore),
        byteOrderMarkChecked_(true) {}

  // Raw bytes of the file before they are split into lines: a text in
  // UTF-16, or holding NUL bytes, is no table. linesBefore: the line ends
  // read before these bytes.
  void inspect(std::string_view raw, long linesBefore) {
    if (!inspected_) {
      inspected_ = true;
      if (raw.size() >= 2 && ((raw[0] == '\xFF' && raw[1] == '\xFE') ||
                              (raw[0] == '\xFE' && raw[1] == '\xFF')))
        malformed(sourceName_, 0, "this file is UTF-16; save it as UTF-8");
      // Latin letters in UTF-16 without a byte order mark: every other byte is 0.
      if (raw.size() >= 4 && ((raw[0] != 0 && raw[1] == 0 && raw[2] != 0 && raw[3] == 0) ||
                              (raw[0] == 0 && raw[1] != 0 && raw[2] == 0 && raw[3] != 0)))
        malformed(sourceName_, 0, "this file is UTF-16; save it as UTF-8");
    }
    const void* nul = std::memchr(raw.data(), 0, raw.size());
    if (nul) {
      const auto before = raw.substr(0, static_cast<std::size_t>(static_cast<const char*>(nul) - raw.data()));
      const long line = linesBefore + 1 + static_cast<long>(std::count(before.begin(), before.end(), '\n'));
      malformed(sourceName_, line,
                "a NUL byte: this is not a text table (save the table as CSV in UTF-8)");
    }
  }

  // Whole lines; the last piece may end without a line end.
  void feed(std::string_view text) {
    if (line_ == 0 && !byteOrderMarkChecked_) {
      byteOrderMarkChecked_ = true;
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
    if (state_ == State::quoted) malformed(sourceName_, recordLine_, "a quoted field is not closed");
    if (recordOpen_) endRecord();
    if (!collector_.hasHeader()) malformed(sourceName_, 0, "no header row naming the columns");
    if (!collector_.problems().empty()) throw TableProblemsError(collector_.problems());
    return collector_.takeTable();
  }

  long lines() const { return line_; }
  long nextRecordLine() const { return recordOpen_ ? recordLine_ : line_ + 1; }

 private:
  enum class State { fieldStart, unquoted, quoted, quoteSeen, afterQuote };

  bool isBlank(char c) const { return c == ' ' || (c == '\t' && separator_ != '\t'); }

  void feedLine(std::string_view text) {
    ++line_;
    if (!recordOpen_ && splitPlainLine(text)) return;
    parseLine(text);
  }

  [[noreturn]] void tooLong() const {
    malformed(sourceName_, recordLine_,
              "a record longer than " + std::to_string(kLongestRecord) +
                  " bytes (1 MB): a table's rows are shorter; is this a table?");
  }

  void beginRecord() {
    recordOpen_ = true;
    recordLine_ = line_;
    recordBytes_ = 0;
    fields_.clear();
    quotedFields_.clear();
    field_.clear();
  }

  void endField() {
    fields_.push_back(field_);
    quotedFields_.push_back(state_ != State::unquoted && state_ != State::fieldStart);
    field_.clear();
    state_ = State::fieldStart;
  }

  void endRecord() {
    endField();
    recordOpen_ = false;
    // A line of blanks alone holds no record.
    if (fields_.size() == 1 && !quotedFields_[0] && trimBlanks(fields_[0]).empty()) return;
    for (std::size_t f = 0; f < fields_.size(); ++f)
      collector_.field(fields_[f], quotedFields_[f], recordLine_);
    collector_.endRecord(recordLine_);
  }

  [[noreturn]] void badQuoting() const {
    malformed(sourceName_, line_,
              "malformed quoting: a quote inside an unquoted field, or text after a closing "
              "quote (quote a field that holds quotes, and double the quotes inside it)");
  }

  // Character by character, for lines with quotes and records that go on
  // over line ends. A carriage return ends a record, as a line end does.
  void parseLine(std::string_view text) {
    for (const char c : text) {
      if (afterCarriageReturn_) {
        afterCarriageReturn_ = false;
        if (c == '\n') continue;
      }
      if (!recordOpen_) {
        if (c == '\n') continue;
        beginRecord();
      }
      if (++recordBytes_ > kLongestRecord) tooLong();
      const bool lineEnd = c == '\n' || c == '\r';
      switch (state_) {
        case State::fieldStart:
          if (c == '"') {
            state_ = State::quoted;
            break;
          }
          if (isBlank(c)) break;
          state_ = State::unquoted;
          [[fallthrough]];
        case State::unquoted:
          if (c == separator_) {
            endField();
          } else if (lineEnd) {
            endRecord();
          } else if (c == '"') {
            badQuoting();
          } else {
            field_ += c;
          }
          break;
        case State::quoted:
          if (c == '"')
            state_ = State::quoteSeen;
          else
            field_ += c;
          break;
        case State::quoteSeen:
          if (c == '"') {
            field_ += c;
            state_ = State::quoted;
            break;
          }
          state_ = State::afterQuote;
          [[fallthrough]];
        case State::afterQuote:
          if (c == separator_) {
            endField();
          } else if (lineEnd) {
            endRecord();
          } else if (!isBlank(c)) {
            badQuoting();
          }
          break;
      }
      if (lineEnd && !recordOpen_) afterCarriageReturn_ = c == '\r';
    }
  }

  // A whole line without quotes that begins a record is split at its
  // separators here, without the per-character work: most lines of a table
  // are like that. Returns false, having done nothing, for any other line.
  bool splitPlainLine(std::string_view text) {
    if (text.empty() || text.back() != '\n') return false;
    if (text.size() > kLongestRecord) {
      recordLine_ = line_;
      tooLong();
    }
    text.remove_suffix(1);
    if (afterCarriageReturn_) return false;
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    if (std::any_of(text.begin(), text.end(), [](char c) { return c == '"' || c == '\r'; }))
      return false;
    if (std::all_of(text.begin(), text.end(), [this](char c) { return isBlank(c); })) return true;
    // Fields are short: a plain loop finds their ends sooner than a search call would.
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
      if (i < text.size() && text[i] != separator_) continue;
      collector_.field(text.substr(start, i - start), false, line_);
      start = i + 1;
    }
    collector_.endRecord(line_);
    return true;
  }

  const std::string& sourceName_;
  RecordCollector collector_;
  char separator_;
  long line_ = 0;
  bool inspected_ = false;
  bool byteOrderMarkChecked_ = false;
  // The record being parsed character by character.
  State state_ = State::fieldStart;
  bool recordOpen_ = false;
  bool afterCarriageReturn_ = false;
  long recordLine_ = 0;
  std::size_t recordBytes_ = 0;
  std::string field_;
  std::vector<std::string> fields_;
  std::vector<bool> quotedFields_;
};

}  // namespace

char separatorCharacter(FieldSeparator separator) {
  return separator == FieldSeparator::tab ? '\t' : ',';
}

DataTable parseDelimitedText(std::string_view content, const std::string& sourceName,
                             const DelimitedReading& reading) {
  LineFeeder feeder(sourceName, reading, content.size());
  feeder.inspect(content, 0);
  feeder.feed(content);
  return feeder.finish();
}

DataTable parseDelimitedText(std::string_view content, const std::string& sourceName,
                             FieldSeparator separator) {
  DelimitedReading reading;
  reading.separator = separatorCharacter(separator);
  return parseDelimitedText(content, sourceName, reading);
}

namespace {

// Files from this size on are split when threads allow.
constexpr std::size_t kSplitFrom = std::size_t{1} << 20;

// A block of a file fed as whole lines: first the part of a line the blocks
// before left in pending, completed; the part of a line at its end waits in
// pending for the rest of it.
void feedBlock(LineFeeder& feeder, std::string_view read, std::string& pending) {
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

// A file read in blocks from a given place, with its own descriptor, so
// that parts of one file can be read side by side.
class FilePart {
 public:
  explicit FilePart(const std::filesystem::path& path)
      : file_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~FilePart() {
    if (file_ >= 0) ::close(file_);
  }
  FilePart(const FilePart&) = delete;
  FilePart& operator=(const FilePart&) = delete;
  bool open() const { return file_ >= 0; }
  // Up to size bytes from offset; fewer only at the end of the file; -1 on an error.
  long read(char* into, std::size_t size, std::size_t offset) const {
    std::size_t got = 0;
    while (got < size) {
      const ssize_t n = ::pread(file_, into + got, size - got, static_cast<off_t>(offset + got));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return -1;
      if (n == 0) break;
      got += static_cast<std::size_t>(n);
    }
    return static_cast<long>(got);
  }

 private:
  int file_;
};

// Where the line that holds the byte at `offset` ends (the byte after its
// line end), or nothing when no line end follows within the longest record.
std::optional<std::size_t> lineStartFrom(const FilePart& file, std::size_t offset,
                                         std::size_t fileSize) {
  std::vector<char> block(1 << 16);
  for (std::size_t at = offset; at < fileSize && at - offset <= kLongestRecord; at += block.size()) {
    const long got = file.read(block.data(), block.size(), at);
    if (got <= 0) return std::nullopt;
    const void* end = std::memchr(block.data(), '\n', static_cast<std::size_t>(got));
    if (end) return at + static_cast<std::size_t>(static_cast<const char*>(end) - block.data()) + 1;
  }
  return std::nullopt;
}

// The bytes [first, last) of a file fed to a feeder in blocks of whole lines;
// false when they hold a quote or a NUL byte, a line longer than the longest
// record, or cannot be read.
bool feedPart(const FilePart& file, std::size_t first, std::size_t last, LineFeeder& feeder) {
  std::vector<char> block(std::size_t{1} << 20);
  std::string pending;
  for (std::size_t at = first; at < last;) {
    const std::size_t wanted = std::min(block.size(), last - at);
    const long got = file.read(block.data(), wanted, at);
    if (got != static_cast<long>(wanted)) return false;
    const std::string_view read(block.data(), wanted);
    at += wanted;
    if (read.find('"') != std::string_view::npos || read.find('\0') != std::string_view::npos)
      return false;
    feedBlock(feeder, read, pending);
    if (pending.size() > kLongestRecord) return false;
  }
  feeder.feed(pending);
  return true;
}

// The table of a file read in parts of whole lines side by side: the header
// line first, then the rest in one part a thread. Taken only for a file
// whose rows hold no quote (so that every line is one record or none) and
// that one pass reads without a problem; nothing otherwise, and the one pass
// then reads the file and reports what it finds.
std::optional<DataTable> parseInParts(const std::filesystem::path& path, std::size_t fileSize,
                                      const std::string& sourceName,
                                      const DelimitedReading& reading) {
  const FilePart file(path);
  if (!file.open()) return std::nullopt;
  const std::optional<std::size_t> bodyStart = lineStartFrom(file, 0, fileSize);
  if (!bodyStart) return std::nullopt;
  DelimitedReading partReading = reading;
  partReading.watchRow = nullptr;
  std::vector<std::string> columns;
  try {
    std::string headerLine(*bodyStart, '\0');
    if (file.read(headerLine.data(), headerLine.size(), 0) != static_cast<long>(headerLine.size()))
      return std::nullopt;
    const DataTable header = parseDelimitedText(headerLine, sourceName, partReading);
    if (header.rowCount() != 0) return std::nullopt;
    for (std::size_t c = 0; c < header.columnCount(); ++c) columns.push_back(header.columnName(c));
  } catch (const TableProblemsError&) {
    return std::nullopt;
  }
  // The parts, each of whole lines.
  const auto parts = static_cast<std::size_t>(std::max(reading.threads, 1));
  std::vector<std::size_t> starts{*bodyStart};
  for (std::size_t part = 1; part < parts; ++part) {
    const std::size_t cut = std::max(starts.back(), *bodyStart + (fileSize - *bodyStart) * part / parts);
    if (cut >= fileSize) break;
    const std::optional<std::size_t> next = lineStartFrom(file, cut, fileSize);
    if (!next) return std::nullopt;
    if (*next > starts.back() && *next < fileSize) starts.push_back(*next);
  }
  starts.push_back(fileSize);
  const std::size_t pieces = starts.size() - 1;
  std::vector<std::optional<DataTable>> tables(pieces);
  std::vector<long> lines(pieces, 0);
  std::vector<char> failed(pieces, 0);  // one byte a part: the parts are side by side
  forEachChunk(pieces, reading.threads, [&](std::size_t part) {
    try {
      // The first part counts its lines on from the header's and holds the rows
      // of the whole file in the end; the others count their own lines from 0.
      const long before = part == 0 ? 1 : 0;
      LineFeeder feeder(sourceName, partReading,
                        part == 0 ? fileSize - *bodyStart : starts[part + 1] - starts[part],
                        columns, before);
      const FilePart own(path);
      if (!own.open() || !feedPart(own, starts[part], starts[part + 1], feeder)) {
        failed[part] = 1;
        return;
      }
      tables[part].emplace(feeder.finish());
      lines[part] = feeder.lines() - before;
    } catch (...) {
      failed[part] = 1;
    }
  });
  if (std::find(failed.begin(), failed.end(), 1) != failed.end()) return std::nullopt;
  DataTable table = std::move(*tables.front());
  long linesBefore = 1 + lines.front();
  try {
    for (std::size_t part = 1; part < pieces; ++part) {
      table.appendRows(std::move(*tables[part]), linesBefore, static_cast<long>(table.rowCount()));
      linesBefore += lines[part];
    }
  } catch (const TableProblemsError&) {
    return std::nullopt;
  }
  // The rows as one pass would have shown them to the watcher.
  if (reading.watchRow)
    for (std::size_t row = 0; row < table.rowCount(); ++row) reading.watchRow(table, row);
  return table;
}

}  // namespace

DataTable readDelimitedTextFile(const std::filesystem::path& path, const DelimitedReading& reading) {
  if (reading.threads > 1) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (!error && size >= kSplitFrom && std::filesystem::is_regular_file(path, error))
      if (std::optional<DataTable> table =
              parseInParts(path, static_cast<std::size_t>(size), path.string(), reading))
        return std::move(*table);
  }
  const std::string sourceName = path.string();
  std::error_code error;
  if (std::filesystem::is_directory(path, error))
    malformed(sourceName, 0, "cannot read the table: it is a directory");
  std::ifstream in(path, std::ios::binary);
  if (!in) malformed(sourceName, 0, std::string("cannot read the table: ") + std::strerror(errno));
  const auto size = std::filesystem::file_size(path, error);
  LineFeeder feeder(sourceName, reading, error ? 0 : static_cast<std::size_t>(size));
  // Pieces of whole lines, fed from the block where it holds them; the part
  // of a line at the end of a block waits for the rest of it, up to the
  // longest record.
  constexpr std::size_t kBlock = 1 << 20;
  std::string pending;
  std::vector<char> block(kBlock);
  while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0) {
    const std::string_view read(block.data(), static_cast<std::size_t>(in.gcount()));
    feeder.inspect(read, feeder.lines());
    feedBlock(feeder, read, pending);
    if (pending.size() > kLongestRecord)
      malformed(sourceName, feeder.nextRecordLine(),
                "a line longer than " + std::to_string(kLongestRecord) +
                    " bytes (1 MB): a table's rows are shorter; is this a table?");
  }
  if (in.bad()) malformed(sourceName, 0, "cannot read the table: read error");
  feeder.feed(pending);
  return feeder.finish();
}

DataTable readDelimitedTextFile(const std::filesystem::path& path, FieldSeparator separator) {
  DelimitedReading reading;
  reading.separator = separatorCharacter(separator);
  return readDelimitedTextFile(path, reading);
}

}  // namespace kolvan::table
