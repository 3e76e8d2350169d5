// Reading CSV and TSV texts: quoting, byte order mark, line ends, missing
// values, the line each row begins on, and the faults that stop the reading.
#include <gtest/gtest.h>

#include <string>

#include "../../layout/ScratchFolder.h"
#include "input/table/DelimitedTextReader.h"
#include "input/table/TableProblem.h"

namespace kolvan::table {
namespace {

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
          "3,NA,\"  x \"\r\n");
  ASSERT_EQ(table.columnCount(), 3u);
  EXPECT_EQ(table.columnName(0), "group");  // the byte order mark is not part of it
  EXPECT_EQ(table.columnName(1), "  LIKING");
  EXPECT_EQ(table.trimmedColumnName(1), "LIKING");
  ASSERT_EQ(table.rowCount(), 3u);
  EXPECT_TRUE(table.cell(0, 1).isNumber());
  EXPECT_EQ(table.cell(0, 1).text, "7");
  EXPECT_EQ(table.cell(0, 1).number(), 7.0);
  EXPECT_EQ(table.cell(0, 2).text, "a, \"b\"");
  EXPECT_EQ(table.cell(1, 1).text, "3.50");  // the number's own text
  EXPECT_EQ(table.cell(1, 1).number(), 3.5);
  EXPECT_EQ(table.cell(1, 2).text, "two\nlines");
  EXPECT_TRUE(table.cell(2, 1).isMissing());
  EXPECT_EQ(table.cell(2, 2).text, "x");  // a text's blanks do not count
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
// longer than a block read as the same text read whole.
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
  addRow(++row, 60000);  // a line of 1.2 megabytes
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
  const char* text;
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
                     "t.csv:4: row 3: 4 fields where the header has 3\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DelimitedTextReader, TooLongACellNamesItsRowAndColumn) {
  const std::string text = "a,b\n1," + std::string(DataTable::kLongestCell + 1, '7') + "\n";
  EXPECT_EQ(problemsOf(text),
            "t.csv:2: row 1, column 'b': a cell of 65536 characters; at most 65535 are read\n");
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
