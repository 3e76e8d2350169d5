#include "input/table/DelimitedTextReader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <utility>
#include <vector>

#include "input/table/GroupChunks.h"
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

long lineEndsIn(std::string_view text) {
  long count = 0;
  for (const char* at = text.data(); at < text.data() + text.size(); ++count) {
    at = static_cast<const char*>(std::memchr(at, '\n', text.data() + text.size() - at));
    if (at == nullptr) break;
    ++at;
  }
  return count;
}

// The table of a whole file in memory, parsed in parts of whole lines side by
// side: the header line first, then the rest in one part a thread. Taken
// only for a file whose rows hold no quote (so that every line is one record
// or none) and that one pass reads without a problem; nothing otherwise, and
// the one pass then reads the file and reports what it finds.
std::optional<DataTable> parseInParts(std::string_view content, const std::string& sourceName,
                                      const DelimitedReading& reading) {
  if (std::memchr(content.data(), 0, content.size()) != nullptr) return std::nullopt;
  const std::size_t headerEnd = content.find('\n');
  if (headerEnd == std::string_view::npos) return std::nullopt;
  const std::string_view rest = content.substr(headerEnd + 1);
  if (std::memchr(rest.data(), '"', rest.size()) != nullptr) return std::nullopt;
  DelimitedReading partReading = reading;
  partReading.watchRow = nullptr;
  std::vector<std::string> columns;
  try {
    const DataTable header = parseDelimitedText(content.substr(0, headerEnd + 1), sourceName, partReading);
    if (header.rowCount() != 0) return std::nullopt;
    for (std::size_t c = 0; c < header.columnCount(); ++c) columns.push_back(header.columnName(c));
  } catch (const TableProblemsError&) {
    return std::nullopt;
  }
  // The parts, each of whole lines, and the lines before each.
  const auto parts = static_cast<std::size_t>(std::max(reading.threads, 1));
  std::vector<std::string_view> pieces;
  std::vector<long> linesBefore;
  std::size_t start = 0;
  long lines = 1;  // the header's
  for (std::size_t part = 0; part < parts && start < rest.size(); ++part) {
    std::size_t end = rest.size();
    if (part + 1 < parts) {
      const std::size_t cut = rest.find('\n', std::max(start, rest.size() * (part + 1) / parts));
      end = cut == std::string_view::npos ? rest.size() : cut + 1;
    }
    pieces.push_back(rest.substr(start, end - start));
    linesBefore.push_back(lines);
    lines += lineEndsIn(pieces.back());
    start = end;
  }
  std::vector<std::optional<DataTable>> tables(pieces.size());
  std::vector<char> failed(pieces.size(), 0);  // one byte a part: the parts are side by side
  forEachChunk(pieces.size(), reading.threads, [&](std::size_t part) {
    try {
      // Each part counts its lines on from those before it, its data rows
      // from 1; the first part holds the rows of the whole file in the end.
      LineFeeder feeder(sourceName, partReading, part == 0 ? rest.size() : pieces[part].size(),
                        columns, linesBefore[part]);
      feeder.feed(pieces[part]);
      tables[part].emplace(feeder.finish());
    } catch (...) {
      failed[part] = 1;
    }
  });
  if (std::find(failed.begin(), failed.end(), 1) != failed.end() || tables.empty())
    return std::nullopt;
  DataTable table = std::move(*tables.front());
  try {
    for (std::size_t part = 1; part < tables.size(); ++part)
      table.appendRows(std::move(*tables[part]), static_cast<long>(table.rowCount()));
  } catch (const TableProblemsError&) {
    return std::nullopt;
  }
  // The rows as one pass would have shown them to the watcher.
  if (reading.watchRow)
    for (std::size_t row = 0; row < table.rowCount(); ++row) reading.watchRow(table, row);
  return table;
}

// The whole file, or nothing when it cannot be read in one piece.
std::optional<std::string> wholeFile(const std::filesystem::path& path, std::size_t size) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string content(size, '\0');
  if (!in.read(content.data(), static_cast<std::streamsize>(size)) ||
      static_cast<std::size_t>(in.gcount()) != size || in.peek() != std::ifstream::traits_type::eof())
    return std::nullopt;
  return content;
}

}  // namespace

DataTable readDelimitedTextFile(const std::filesystem::path& path, const DelimitedReading& reading) {
  if (reading.threads > 1) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (!error && size >= kSplitFrom && !std::filesystem::is_directory(path, error))
      if (const std::optional<std::string> content = wholeFile(path, static_cast<std::size_t>(size)))
        if (std::optional<DataTable> table = parseInParts(*content, path.string(), reading))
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
