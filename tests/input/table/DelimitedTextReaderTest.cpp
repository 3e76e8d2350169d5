// Reading CSV and TSV texts: quoting, byte order mark, line ends, missing
// values, the line each row begins on, and the faults that stop the reading.
#include <gtest/gtest.h>

#include <string>

#include "../../ScratchFolder.h"
#include "input/table/DelimitedTextReader.h"
#include "input/table/StudyGroups.h"
#include "input/table/TableFile.h"
#include "input/table/TableProblem.h"

namespace kolvan::table {
namespace {

using namespace std::string_literals;

DataTable csv(const std::string& text) {
  return parseDelimitedText(text, "t.csv", FieldSeparator::comma);
}

// The problems a text gives, described one a line.
std::string problemsOf(const std::string& text, FieldSeparator separator = FieldSeparator::comma) {
  try {
    parseDelimitedText(text, "t.csv", separator);
  } catch (const TableProblemsError& error) {
    return error.report();
  }
  return "";
}

TEST(DelimitedTextReader, QuotingByteOrderMarkAndLineEnds) {
  // A byte order mark, CRLF line ends, a quoted field with a comma, a doubled
  // quote and a line end inside it, blanks around unquoted fields dropped,
  // blanks inside quotes kept, a line of blanks skipped.
  const DataTable table =
      csv("\xEF\xBB\xBFgroup,\"  LIKING\",note\r\n"
          "1, 7 ,\"a, \"\"b\"\"\"\r\n"
          "\r\n"
          "2,3.50,\"two\nlines\"\r\n"
          "3,NA,\"  x \"\r\n"
          "4,\" 8 \",\"NA\"\r\n");
  ASSERT_EQ(table.columnCount(), 3u);
  EXPECT_EQ(table.columnName(0), "group");  // the byte order mark is not part of it
  EXPECT_EQ(table.columnName(1), "  LIKING");
  EXPECT_EQ(table.trimmedColumnName(1), "LIKING");
  ASSERT_EQ(table.rowCount(), 4u);
  EXPECT_TRUE(table.cell(0, 1).isNumber());
  EXPECT_EQ(table.cell(0, 1).text, "7");
  EXPECT_EQ(table.cell(0, 1).number(), 7.0);
  EXPECT_EQ(table.cell(0, 2).text, "a, \"b\"");
  EXPECT_EQ(table.cell(1, 1).text, "3.50");  // the number's own text
  EXPECT_EQ(table.cell(1, 1).number(), 3.5);
  EXPECT_EQ(table.cell(1, 2).text, "two\nlines");
  EXPECT_TRUE(table.cell(2, 1).isMissing());
  // A quoted text keeps its blanks, and a quoted NA is the text NA; a
  // quoted number is a number.
  EXPECT_EQ(table.cell(2, 2).text, "  x ");
  EXPECT_TRUE(table.cell(3, 2).isText());
  EXPECT_EQ(table.cell(3, 2).text, "NA");
  EXPECT_TRUE(table.cell(3, 1).isNumber());
  EXPECT_EQ(table.cell(3, 1).text, "8");
  // Rows are numbered after the header; lines count the one of blanks.
  EXPECT_EQ(table.origin(0).dataRow, 1);
  EXPECT_EQ(table.origin(0).line, 2);
  EXPECT_EQ(table.origin(1).dataRow, 2);
  EXPECT_EQ(table.origin(1).line, 4);
  EXPECT_EQ(table.origin(2).line, 6);  // after the two lines of the quoted field
}

TEST(DelimitedTextReader, EmptyFieldsAndNaAreMissingOtherTextsAreTexts) {
  const DataTable table = csv("a,b,c,d,e,f\n,\"\",NA,.,n/a,-\n");
  ASSERT_EQ(table.rowCount(), 1u);
  for (std::size_t c = 0; c < 3; ++c) EXPECT_TRUE(table.cell(0, c).isMissing()) << c;
  for (std::size_t c = 3; c < 6; ++c) EXPECT_TRUE(table.cell(0, c).isText()) << c;
  EXPECT_FALSE(table.columnHoldsNumbers(0));
  EXPECT_TRUE(table.columnHoldsText(3));
}

// A European spreadsheet: fields separated by ';', a decimal comma, and
// missing codes the user declares (quoted or not).
TEST(DelimitedTextReader, SeparatorDecimalCommaAndMissingCodes) {
  DelimitedReading reading;
  reading.separator = ';';
  reading.cells = {{"n/a", "-99"}, true};
  const DataTable table = parseDelimitedText(
      "g;x;y;z\n1;3,5;n/a;1,2,3\n2;\"NA\";\"-99\";-0,25\n", "t.csv", reading);
  ASSERT_EQ(table.columnCount(), 4u);
  ASSERT_EQ(table.rowCount(), 2u);
  EXPECT_TRUE(table.cell(0, 1).isNumber());
  EXPECT_EQ(table.cell(0, 1).text, "3.5");
  EXPECT_TRUE(table.cell(0, 2).isMissing());
  EXPECT_TRUE(table.cell(0, 3).isText());  // two commas: no number
  EXPECT_TRUE(table.cell(1, 1).isText());
  EXPECT_TRUE(table.cell(1, 2).isMissing());
  EXPECT_EQ(table.cell(1, 3).number(), -0.25);
}

// A missing code of digits alone wins over the number those digits would be.
TEST(DelimitedTextReader, MissingCodeOfDigits) {
  DelimitedReading reading;
  reading.cells = {{"9"}, false};
  const DataTable table = parseDelimitedText("g,x\n1,9\n2,99\n", "t.csv", reading);
  EXPECT_TRUE(table.cell(0, 1).isMissing());
  EXPECT_TRUE(table.cell(1, 1).isNumber());
  EXPECT_TRUE(table.cell(1, 0).isNumber());
}

TEST(DelimitedTextReader, TabSeparatedKeepsBlanksOutOfFields) {
  const DataTable table = parseDelimitedText("g\tname\n1\t a b \n", "t.tsv", FieldSeparator::tab);
  ASSERT_EQ(table.columnCount(), 2u);
  EXPECT_EQ(table.cell(0, 0).number(), 1.0);
  EXPECT_EQ(table.cell(0, 1).text, "a b");
}

TEST(DelimitedTextReader, LastLineWithoutLineEnd) {
  const DataTable table = csv("a,b\n1,2");
  ASSERT_EQ(table.rowCount(), 1u);
  EXPECT_EQ(table.cell(0, 1).number(), 2.0);
}

// Lines without quotes are split without the parser's per-character work;
// each text below reads as its twin whose every record holds a quoted field
// at the end, which the parser alone reads.
TEST(DelimitedTextReader, PlainLinesReadAsTheirQuotedTwins) {
  struct Twins {
    const char* plain;
    const char* quoted;
    FieldSeparator separator;
  };
  const Twins cases[] = {
      // blanks and tabs around header names and values, a trailing empty field
      {" g ,\tv\t, w \n 1 , 2 ,\n\t7,x y ,NA\n",
       " g ,\tv\t, w ,\"q\"\n 1 , 2 ,,\"q\"\n\t7,x y ,NA,\"q\"\n", FieldSeparator::comma},
      // CRLF line ends, lines of blanks, a last line without a line end
      {"a,b\r\n1,2\r\n\r\n  \r\n3,4", "a,b,\"q\"\r\n1,2,\"q\"\r\n\r\n  \r\n3,4,\"q\"",
       FieldSeparator::comma},
      // tabs alone separate empty fields; blanks around values
      {"g\tv\tw\n\t\t\n 1 \t 2\t\n", "g\tv\tw\t\"q\"\n\t\t\t\"q\"\n 1 \t 2\t\t\"q\"\n",
       FieldSeparator::tab},
  };
  for (const Twins& twins : cases) {
    SCOPED_TRACE(twins.plain);
    const DataTable plain = parseDelimitedText(twins.plain, "t.csv", twins.separator);
    const DataTable quoted = parseDelimitedText(twins.quoted, "t.csv", twins.separator);
    ASSERT_EQ(plain.columnCount() + 1, quoted.columnCount());
    ASSERT_EQ(plain.rowCount(), quoted.rowCount());
    for (std::size_t c = 0; c < plain.columnCount(); ++c)
      EXPECT_EQ(plain.columnName(c), quoted.columnName(c));
    for (std::size_t r = 0; r < plain.rowCount(); ++r) {
      EXPECT_EQ(plain.origin(r).line, quoted.origin(r).line) << r;
      for (std::size_t c = 0; c < plain.columnCount(); ++c) {
        EXPECT_EQ(plain.cell(r, c).kind, quoted.cell(r, c).kind) << r << "," << c;
        EXPECT_EQ(plain.cell(r, c).text, quoted.cell(r, c).text) << r << "," << c;
      }
    }
  }
  // A carriage return alone ends a record, as it does for the parser.
  const DataTable returns = csv("a,b\n1,2\r3,4\n");
  ASSERT_EQ(returns.rowCount(), 2u);
  EXPECT_EQ(returns.cell(1, 0).text, "3");
}

// A file is read in blocks of a megabyte: lines that cross a block's end,
// a quoted field whose line ends fall on either side of one, and a line
// almost as long as a block read as the same text read whole.
class DelimitedTextFile : public testing::ScratchFolder {};

TEST_F(DelimitedTextFile, ReadsAsTheWholeText) {
  constexpr int kColumns = 20;
  std::string text = "c1";
  for (int c = 2; c <= kColumns; ++c) text += ",c" + std::to_string(c);
  text += '\n';
  const auto addRow = [&text](int row, std::size_t cellLength) {
    for (int c = 1; c <= kColumns; ++c) {
      if (c > 1) text += ',';
      if (c == 7 && row % 5 == 0)
        text += "\"a\nb, " + std::to_string(row) + "\"";
      else
        text += std::string(cellLength, static_cast<char>('a' + (row + c) % 26));
    }
    text += row % 3 == 0 ? "\r\n" : "\n";
  };
  int row = 0;
  const auto addRowsUpTo = [&](std::size_t size) {
    while (text.size() < size) {
      ++row;
      addRow(row, 1 + row % 37);
    }
  };
  addRowsUpTo(1536 * 1024);
  addRow(++row, 45000);  // a line of 0.9 megabytes, across a block's end
  addRowsUpTo(4 * 1024 * 1024);
  writeFile(at("long.csv"), text);

  const DataTable fromFile = readDelimitedTextFile(at("long.csv"), FieldSeparator::comma);
  const DataTable whole = parseDelimitedText(text, "whole", FieldSeparator::comma);
  ASSERT_EQ(fromFile.rowCount(), static_cast<std::size_t>(row));
  ASSERT_EQ(whole.rowCount(), fromFile.rowCount());
  for (std::size_t r = 0; r < whole.rowCount(); ++r) {
    ASSERT_EQ(fromFile.origin(r).line, whole.origin(r).line) << r;
    for (std::size_t c = 0; c < kColumns; ++c)
      ASSERT_EQ(fromFile.cell(r, c).text, whole.cell(r, c).text) << r << "," << c;
  }
}

struct ReadingFault {
  const char* name;
  std::string text;
  const char* report;
};

class DelimitedTextFaults : public ::testing::TestWithParam<ReadingFault> {};

TEST_P(DelimitedTextFaults, AreReportedWithTheirLine) {
  EXPECT_EQ(problemsOf(GetParam().text), GetParam().report);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DelimitedTextFaults,
    ::testing::Values(
        ReadingFault{"EmptyFile", "", "t.csv: no header row naming the columns\n"},
        ReadingFault{"QuoteInsideUnquotedField", "a,b\n1,2\"x\n",
                     "t.csv:2: malformed quoting: a quote inside an unquoted field, or text "
                     "after a closing quote (quote a field that holds quotes, and double the "
                     "quotes inside it)\n"},
        ReadingFault{"TextAfterClosingQuote", "a,b\n1,\"2\"x\n",
                     "t.csv:2: malformed quoting: a quote inside an unquoted field, or text "
                     "after a closing quote (quote a field that holds quotes, and double the "
                     "quotes inside it)\n"},
        ReadingFault{"UnclosedQuote", "a,b\n1,2\n3,\"4\n5\n",
                     "t.csv:3: a quoted field is not closed\n"},
        // Every row with the wrong number of fields, each with its line.
        ReadingFault{"FieldCounts", "a,b,c\n1,2\n1,2,3\n1,2,3,4\n",
                     "t.csv:2: row 1: 2 fields where the header has 3\n"
                     "t.csv:4: row 3: 4 fields where the header has 3\n"},
        ReadingFault{"Utf16LittleEndian", "\xFF\xFEg\0,\0a\0\n\0"s,
                     "t.csv: this file is UTF-16; save it as UTF-8\n"},
        ReadingFault{"Utf16BigEndian", "\xFE\xFF\0g\0,\0a\0\n"s,
                     "t.csv: this file is UTF-16; save it as UTF-8\n"},
        ReadingFault{"Utf16WithoutByteOrderMark", "g\0,\0a\0\n\0"s,
                     "t.csv: this file is UTF-16; save it as UTF-8\n"},
        ReadingFault{"NulByte", "a,b\n1,2\n3\0,4\n"s,
                     "t.csv:3: a NUL byte: this is not a text table (save the table as CSV in "
                     "UTF-8)\n"},
        // A header of one field that holds another separator.
        ReadingFault{"SemicolonSeparated", "group;actor;partner;x\n1;1;2;5\n",
                     "t.csv:1: the header row is one column, 'group;actor;partner;x', read with "
                     "the separator ','; the file seems separated by ';': give --delimiter "
                     "';'\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DelimitedTextReader, TooLongACellNamesItsRowAndColumn) {
  const std::string text = "a,b\n1," + std::string(DataTable::kLongestCell + 1, '7') + "\n";
  EXPECT_EQ(problemsOf(text),
            "t.csv:2: row 1, column 'b': a cell of 65536 characters; at most 65535 are read\n");
}

// A record beyond the longest is refused where it begins: one line, or a
// quoted field over many short lines.
TEST(DelimitedTextReader, TooLongARecordIsRefusedAtItsLine) {
  const std::string refusal =
      "t.csv:3: a record longer than 1048576 bytes (1 MB): a table's rows are shorter; is this a "
      "table?\n";
  EXPECT_EQ(problemsOf("a,b\n1,2\n3," + std::string(kLongestRecord, '7') + "\n"), refusal);
  std::string lines;
  while (lines.size() <= kLongestRecord) lines += "abcd\n";
  EXPECT_EQ(problemsOf("a,b\n1,2\n3,\"" + lines + "\"\n"), refusal);
}

class StreamedTable : public testing::ScratchFolder {
 protected:
  std::string problemsOfRatings(const std::string& name) {
    TableRequest request;
    request.tableFile = at(name);
    request.groupColumn = "group";
    try {
      readRatingsTable(request);
    } catch (const TableProblemsError& error) {
      return error.report();
    }
    return "";
  }
};

// A file is refused at the fault, without reading the rest: /dev/zero at
// its first block; a line without end at the longest record; a table of
// more groups than a run analyses at the row of the first group too many.
TEST_F(StreamedTable, IsRefusedAtTheFaultBeforeTheRest) {
  std::filesystem::create_symlink("/dev/zero", at("zero.csv"));
  EXPECT_EQ(problemsOfRatings("zero.csv"),
            at("zero.csv") +
                ":1: a NUL byte: this is not a text table (save the table as CSV in UTF-8)\n");

  writeFile(at("long.csv"), "group,a\n1,2\n" + std::string(3 * kLongestRecord, 'x'));
  EXPECT_EQ(problemsOfRatings("long.csv"),
            at("long.csv") +
                ":3: a line longer than 1048576 bytes (1 MB): a table's rows are shorter; is this "
                "a table?\n");

  // One row a group, the rows of a group together or not; after the group
  // too many a row that would be a fault of its own.
  std::string text = "group,a\n";
  for (std::size_t g = 1; g <= kMostGroups; ++g)
    text += std::to_string(g) + ",1\n" + (g % 2 ? "1,1\n" : "");
  text += std::to_string(kMostGroups + 1) + ",1\n\"unclosed\n";
  writeFile(at("groups.csv"), text);
  const std::size_t lastRow = kMostGroups + (kMostGroups + 1) / 2 + 1;
  EXPECT_EQ(problemsOfRatings("groups.csv"),
            at("groups.csv") + ":" + std::to_string(lastRow + 1) + ": row " +
                std::to_string(lastRow) + ", column 'group': group '" +
                std::to_string(kMostGroups + 1) + "' is group " + std::to_string(kMostGroups + 1) +
                "; a run analyses at most " + std::to_string(kMostGroups) +
                " groups (the rest of the table is not read)\n");
}

TEST_F(StreamedTable, DecimalCommaNeedsAnotherSeparator) {
  writeFile(at("t.csv"), "g,x\n1,2\n");
  TableReading reading;
  reading.cells.decimalComma = true;
  try {
    readTableFile(at("t.csv"), reading);
    FAIL() << "read";
  } catch (const TableProblemsError& error) {
    EXPECT_EQ(error.report(), "--decimal: with a decimal comma the fields of " +
                                  at("t.csv") +
                                  " cannot be separated by commas: give the separator, such as "
                                  "--delimiter ';'\n");
  }
}

TEST(DelimitedTextReader, MissingFileIsAProblemNotACrash) {
  try {
    readDelimitedTextFile("/nonexistent/ratings.csv", FieldSeparator::comma);
    FAIL() << "no problem reported";
  } catch (const TableProblemsError& error) {
    EXPECT_EQ(error.report(),
              "/nonexistent/ratings.csv: cannot read the table: No such file or directory\n");
  }
}

}  // namespace
}  // namespace kolvan::table
