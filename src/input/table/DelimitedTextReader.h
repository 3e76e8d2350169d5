#pragma once
// CSV and TSV files (or any one-character separator): RFC 4180 quoting
// (strict: a quote inside an unquoted field, text after a closing quote or
// an unclosed quote is an error), UTF-8 with or without a byte order mark,
// LF or CRLF line ends. The first record names the columns; empty lines are
// skipped; an empty field or an unquoted NA is a missing value.
//
// The file is read as a stream: a record longer than kLongestRecord, a file
// in UTF-16 or holding NUL bytes is refused where it is met, and a row
// watcher may refuse a table beyond a study's limits at the row that passes
// them, before the rest is read.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "input/table/DataTable.h"

namespace kolvan::table {

enum class FieldSeparator { comma, tab };

struct DelimitedReading {
  char separator = ',';
  CellReading cells;
  RowWatcher watchRow;
  // With threads above 1 a large file whose rows hold no quotes is split
  // into parts of whole lines parsed side by side; the table, and every
  // problem, are the same as one pass over the file gives.
  int threads = 1;
};

// The longest record (a line, or the lines of a record with quoted line
// ends) that is read.
constexpr std::size_t kLongestRecord = std::size_t{1} << 20;

char separatorCharacter(FieldSeparator separator);

// Throws TableProblemsError: a file that cannot be read, malformed quoting
// (at the line where it stands), a file without a header, a file that is
// not UTF-8 text, too long a record, and every row whose number of fields
// differs from the header's (those rows are listed).
DataTable readDelimitedTextFile(const std::filesystem::path& path, const DelimitedReading& reading);
DataTable readDelimitedTextFile(const std::filesystem::path& path, FieldSeparator separator);

// The same for a text in memory; sourceName names it in problems.
DataTable parseDelimitedText(std::string_view content, const std::string& sourceName,
                             const DelimitedReading& reading);
DataTable parseDelimitedText(std::string_view content, const std::string& sourceName,
                             FieldSeparator separator);

}  // namespace kolvan::table
