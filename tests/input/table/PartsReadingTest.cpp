// A large text table read in parts side by side holds what one pass over the
// file holds: every cell, every row's line and data row, with blank lines,
// CR LF line ends, long cells and a last line without its line end; a file
// with quotes or with a faulty row is read in one pass, with the same result
// or problems; and a table beyond a run's groups stops at the same row.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../../RunHarness.h"
#include "input/table/DelimitedTextReader.h"
#include "input/table/TableFile.h"
#include "input/table/TableProblem.h"

namespace kolvan::table {
namespace {

namespace fs = std::filesystem;

// More than the megabyte from which a file is read in parts.
std::string largeTable(int groups, const std::string& extra = "") {
  std::string text = "group,actor,partner,x,note\r\n";
  long row = 0;
  for (int g = 1; g <= groups; ++g)
    for (int a = 1; a <= 20; ++a)
      for (int p = 1; p <= 20; ++p) {
        if (a == p) continue;
        ++row;
        text += std::to_string(g) + "," + std::to_string(a) + "," + std::to_string(p) + "," +
                std::to_string(row % 9) + "." + std::to_string(row % 7) + "," +
                (row % 97 == 0 ? "a note longer than six" : row % 5 == 0 ? "" : "n") +
                (row % 3 == 0 ? "\r\n" : "\n");
        if (row % 1001 == 0) text += "\n  \n";  // blank lines hold no row
      }
  return text + extra;
}

void expectSameTables(const DataTable& parts, const DataTable& once) {
  ASSERT_EQ(parts.rowCount(), once.rowCount());
  ASSERT_EQ(parts.columnCount(), once.columnCount());
  std::size_t differing = 0;
  for (std::size_t r = 0; r < once.rowCount(); ++r) {
    differing += parts.origin(r).line != once.origin(r).line;
    differing += parts.origin(r).dataRow != once.origin(r).dataRow;
    for (std::size_t c = 0; c < once.columnCount(); ++c) {
      const CellView a = parts.cell(r, c);
      const CellView b = once.cell(r, c);
      differing += a.kind != b.kind || a.text != b.text;
    }
  }
  EXPECT_EQ(differing, 0u);
  for (std::size_t c = 0; c < once.columnCount(); ++c) {
    EXPECT_EQ(parts.columnHoldsText(c), once.columnHoldsText(c));
    EXPECT_EQ(parts.columnHoldsNumbers(c), once.columnHoldsNumbers(c));
  }
}

std::string problemsOf(const fs::path& file, int threads) {
  DelimitedReading reading;
  reading.threads = threads;
  try {
    readDelimitedTextFile(file, reading);
  } catch (const TableProblemsError& error) {
    return error.report();
  }
  return "";
}

TEST(PartsReading, HoldsWhatOnePassHolds) {
  const fs::path folder = kolvan::testing::freshFolder();
  struct File {
    const char* name;
    std::string text;
  };
  const File files[] = {
      {"plain.csv", largeTable(250)},
      {"no-last-line-end.csv", largeTable(250, "9,1,2,3.5,x")},
      {"quoted.csv", largeTable(250, "9,1,2,3,\"a, b\"\n")},
  };
  ASSERT_GT(files[0].text.size(), std::size_t{1} << 20);
  for (const File& file : files) {
    SCOPED_TRACE(file.name);
    kolvan::testing::writeWholeFile(folder / file.name, file.text);
    DelimitedReading once;
    const DataTable whole = readDelimitedTextFile(folder / file.name, once);
    for (const int threads : {2, 3, 7}) {
      DelimitedReading parts;
      parts.threads = threads;
      expectSameTables(readDelimitedTextFile(folder / file.name, parts), whole);
    }
  }
}

TEST(PartsReading, ProblemsAreThoseOfOnePass) {
  const fs::path folder = kolvan::testing::freshFolder();
  // A row of four fields near the end, and a table beyond a run's 999 groups.
  kolvan::testing::writeWholeFile(folder / "short.csv", largeTable(250, "9,1,2,3\n"));
  const std::string once = problemsOf(folder / "short.csv", 1);
  ASSERT_NE(once, "");
  EXPECT_EQ(problemsOf(folder / "short.csv", 4), once);

  std::string many = "group,actor,partner,x\n";
  for (int g = 1; g <= 1200; ++g) many += std::to_string(g) + ",1,2,3\n" + std::string(900, ' ') + "\n";
  kolvan::testing::writeWholeFile(folder / "many.csv", many);
  TableRequest request;
  request.tableFile = folder / "many.csv";
  request.groupColumn = "group";
  std::string stops[2];
  for (const int threads : {1, 4}) {
    request.threads = threads;
    try {
      readRatingsTable(request);
    } catch (const TableProblemsError& error) {
      stops[threads == 1 ? 0 : 1] = error.report();
    }
  }
  EXPECT_NE(stops[0].find("is group 1000"), std::string::npos) << stops[0];
  EXPECT_EQ(stops[1], stops[0]);
}

}  // namespace
}  // namespace kolvan::table
