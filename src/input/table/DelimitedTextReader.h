#pragma once
// CSV and TSV files through libcsv: RFC 4180 quoting (strict: a quote inside
// an unquoted field, text after a closing quote or an unclosed quote is an
// error), UTF-8 with or without a byte order mark, LF or CRLF line ends. The
// first record names the columns; empty lines are skipped; an empty field or
// NA is a missing value.
#include <filesystem>
#include <string>
#include <string_view>

#include "input/table/DataTable.h"

namespace kolvan::table {

enum class FieldSeparator { comma, tab };

// Throws TableProblemsError: a file that cannot be read, malformed quoting
// (at the line where it stands), a file without a header, and every row
// whose number of fields differs from the header's (those rows are listed).
DataTable readDelimitedTextFile(const std::filesystem::path& path, FieldSeparator separator);

// The same for a text in memory; sourceName names it in problems.
DataTable parseDelimitedText(std::string_view content, const std::string& sourceName,
                             FieldSeparator separator);

}  // namespace kolvan::table
