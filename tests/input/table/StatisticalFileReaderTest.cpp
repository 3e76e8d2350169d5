// Reading SPSS, Stata and SAS files written in the test with ReadStat's
// writer: numbers stay binary, every kind of missing value is missing, text
// identifiers are texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../../ReadStatSupport.h"
#include "../../RunHarness.h"
#include "StatisticalFileWriting.h"
#include "input/table/TableFile.h"
#include "input/table/TableProblem.h"

namespace kolvan::table {
namespace {

namespace fs = std::filesystem;
using testing::ColumnToWrite;
using testing::WrittenKind;

// The kind chooses how the file is written and the extension in fileName chooses how it is read,
// so the two must agree.
struct WrittenFile {
  const char* name;
  const char* fileName;
  WrittenKind kind;
};

// Each test gets a folder of its own. TearDown also runs after a failed ASSERT, so the written
// file is removed in that case too.
class StatisticalFileReader : public ::testing::TestWithParam<WrittenFile> {
 protected:
  void SetUp() override { folder_ = kolvan::testing::freshFolder(); }
  void TearDown() override { fs::remove_all(folder_); }
  fs::path folder_;
};

TEST_P(StatisticalFileReader, NumbersTextsAndMissingValues) {
  KOLVAN_SKIP_WITHOUT_READSTAT();
  const WrittenFile& written = GetParam();
  const fs::path path = folder_ / written.fileName;
  // 99 is declared missing (SPSS only); "" is system missing; ".a" a tagged
  // missing value (Stata and SAS only); 0.1 has no exact binary value.
  const bool tagged = written.kind == WrittenKind::stata || written.kind == WrittenKind::sas;
  testing::writeStatisticalFile(
      path, written.kind, {{"team", true, {}}, {"rater", false, {}}, {"liking", false, {99.0}}},
      {{"red", "1", "7"},
       {"red", "2", ""},
       {"blue", "10", tagged ? ".a" : "99"},
       {"", "3", "0.1"}});
  const DataTable table = readTableFile(path);
  ASSERT_EQ(table.columnCount(), 3u);
  EXPECT_EQ(table.columnName(0), "team");
  EXPECT_EQ(table.columnName(2), "liking");
  ASSERT_EQ(table.rowCount(), 4u);
  EXPECT_EQ(table.cell(0, 0).text, "red");
  EXPECT_EQ(table.cell(2, 0).text, "blue");
  EXPECT_TRUE(table.cell(3, 0).isMissing());  // an empty text
  EXPECT_EQ(table.cell(2, 1).number(), 10.0);
  EXPECT_TRUE(table.cell(0, 2).isNumber());
  EXPECT_EQ(table.cell(0, 2).number(), 7.0);
  EXPECT_TRUE(table.cell(0, 2).text.empty());  // binary: no text of its own
  EXPECT_TRUE(table.cell(1, 2).isMissing());   // system missing
  EXPECT_TRUE(table.cell(2, 2).isMissing());   // declared or tagged missing
  EXPECT_EQ(table.cell(3, 2).number(), 0.1);   // the double as stored
  EXPECT_EQ(table.origin(3).dataRow, 4);
  EXPECT_EQ(table.origin(3).line, 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, StatisticalFileReader,
                         ::testing::Values(WrittenFile{"Spss", "t.sav", WrittenKind::spss},
                                           WrittenFile{"CompressedSpss", "t.zsav",
                                                       WrittenKind::compressedSpss},
                                           WrittenFile{"Stata", "t.dta", WrittenKind::stata},
                                           WrittenFile{"Sas", "t.sas7bdat", WrittenKind::sas}),
                         [](const auto& info) { return std::string(info.param.name); });

// The value labels of a column stay with it, keyed by the text an identifier of the value
// reads as; a column without labels has none.
TEST(StatisticalFileValueLabels, AreKeptByColumn) {
  KOLVAN_SKIP_WITHOUT_READSTAT();
  const fs::path folder = kolvan::testing::freshFolder();
  for (const WrittenFile& written : {WrittenFile{"Spss", "t.sav", WrittenKind::spss},
                                     WrittenFile{"Stata", "t.dta", WrittenKind::stata}}) {
    SCOPED_TRACE(written.name);
    const fs::path path = folder / written.fileName;
    testing::writeStatisticalFile(
        path, written.kind,
        {{"team", false, {}, {{1, "Red team"}, {2, "Blue team"}}},
         {"rater", false, {}, {{7, "Anna"}, {12, "Ben"}}},
         {"liking", false, {}}},
        {{"1", "7", "5"}, {"2", "12", "3"}, {"1", "8", "4"}});
    const DataTable table = readTableFile(path);
    EXPECT_EQ(table.valueLabels(0), (ValueLabels{{"1", "Red team"}, {"2", "Blue team"}}));
    EXPECT_EQ(table.valueLabels(1), (ValueLabels{{"12", "Ben"}, {"7", "Anna"}}));
    EXPECT_TRUE(table.valueLabels(2).empty());
    EXPECT_EQ(table.cell(0, 1).number(), 7.0);  // the values stay the codes
  }
  fs::remove_all(folder);
}

// An empty result means that the file was read without a problem. An exception of another type is
// not caught here and fails the calling test.
std::string problemsReading(const fs::path& path) {
  try {
    readTableFile(path);
  } catch (const TableProblemsError& error) {
    return error.report();
  }
  return "";
}

// The extension is compared without regard to case. The two refused files are not created here, so
// their reports must come from the name alone, before an attempt to open them.
TEST(TableFile, ExtensionChoosesTheReaderAndUnknownOnesAreRefused) {
  EXPECT_EQ(tableFormatOf("a/b.CSV"), TableFormat::commaSeparated);
  EXPECT_EQ(tableFormatOf("b.tab"), TableFormat::tabSeparated);
  EXPECT_EQ(tableFormatOf("b.zsav"), TableFormat::spss);
  EXPECT_EQ(tableFormatOf("b.Dta"), TableFormat::stata);
  EXPECT_EQ(tableFormatOf("b.sas7bdat"), TableFormat::sas);
  EXPECT_EQ(problemsReading("ratings.xlsx"),
            "ratings.xlsx: an unknown kind of table '.xlsx': KOLVAN reads .csv, .tsv, .tab, "
            ".sav, .zsav, .dta and .sas7bdat files\n");
  EXPECT_EQ(problemsReading("ratings"),
            "ratings: a file name without an extension: KOLVAN reads .csv, .tsv, .tab, .sav, "
            ".zsav, .dta and .sas7bdat files\n");
}

TEST(TableFile, AFileThatIsNotWhatItsExtensionSaysIsAProblem) {
  KOLVAN_SKIP_WITHOUT_READSTAT();
  const fs::path folder = kolvan::testing::freshFolder();
  kolvan::testing::writeWholeFile(folder / "fake.sav", "group,actor\n1,2\n");
  const std::string report = problemsReading(folder / "fake.sav");
  EXPECT_EQ(report.rfind((folder / "fake.sav").string() + ": cannot read the SPSS file: ", 0), 0u)
      << report;
  EXPECT_EQ(
      problemsReading(folder / "none.dta"),
      (folder / "none.dta").string() + ": cannot read the table: No such file or directory\n");
  fs::remove_all(folder);
}

// A build without ReadStat reads cards and CSV tables; a statistical file stops the run with
// the package to install (a missing file is still a missing file).
TEST(TableFile, WithoutReadStatAStatisticalFileNamesThePackageToInstall) {
  if (KOLVAN_HAVE_READSTAT) GTEST_SKIP() << "this build has ReadStat";
  const fs::path folder = kolvan::testing::freshFolder();
  for (const auto& [name, kind] : {std::pair{"t.sav", "SPSS"}, std::pair{"t.dta", "Stata"},
                                   std::pair{"t.sas7bdat", "SAS"}}) {
    kolvan::testing::writeWholeFile(folder / name, "group,actor\n1,2\n");
    EXPECT_EQ(problemsReading(folder / name),
              (folder / name).string() + ": cannot read " + kind +
                  " files: this kolvan was built without ReadStat: install the package "
                  "libreadstat-dev (tools/install-dependencies program does) and build kolvan "
                  "again, or save the table as CSV\n");
  }
  EXPECT_EQ(
      problemsReading(folder / "none.dta"),
      (folder / "none.dta").string() + ": cannot read the table: No such file or directory\n");
  fs::remove_all(folder);
}

}  // namespace
}  // namespace kolvan::table
