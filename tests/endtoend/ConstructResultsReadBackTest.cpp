// The construct results file read back: every construct-level matrix rebuilt
// from its records equals the table the listing prints for the same group.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "../RunHarness.h"

namespace kolvan::testing {
namespace {

// Four variables, two constructs whose indicators 1 and 2 share errors; three groups of six.
std::string setup(int outputOption) {
  return "READ BACK\n" +
         Card{.groupSize = 6,
              .dyadicCount = 4,
              .groupCount = 3,
              .inputPattern = 2,
              .outputOption = outputOption,
              .technical = 1,
              .constructCount = 2}
             .text() +
         "  LIKING    RESPECT   FUN       TRUST\n 1 1 2 2\n 1 2 1 2\nATTRACTIONREGARD\n(24F2.0)\n";
}

std::string data() {
  std::string text;
  for (int g = 0; g < 3; ++g)
    for (int a = 0; a < 6; ++a) {
      for (int v = 0; v < 4; ++v)
        for (int p = 0; p < 6; ++p)
          text += " " + std::to_string((g * 5 + a * 7 + v * 3 + p * p) % 9 + 1);
      text += "\n";
    }
  return text;
}

struct Record {
  int group;
  std::string code;  // the two letters and the part character
  std::vector<std::string> values;
};

std::vector<Record> readRecords(const std::string& text) {
  std::vector<Record> records;
  for (const std::string& line : splitLines(text)) {
    Record r;
    r.group = std::stoi(line.substr(0, 3));
    r.code = line.substr(6, 3);
    for (std::size_t at = 10; at < line.size(); at += 10) {
      std::string field = line.substr(at, 10);
      r.values.push_back(field.substr(field.find_first_not_of(' ')));
    }
    records.push_back(r);
  }
  return records;
}

// The values of the construct-level covariance tables printed in one group's
// report, in the order they appear.
std::vector<std::string> printedConstructValues(const std::vector<std::string>& lines, int group) {
  std::vector<std::string> values;
  bool inGroup = false;
  bool constructLevel = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.find("RESULTS FOR GROUP") != std::string::npos)
      inGroup = std::stoi(line.substr(line.size() - 4)) == group;
    if (line.find("END OF INPUT SETUP") != std::string::npos) break;
    if (!inGroup) continue;
    if (line.find("STABLE EFFECTS") != std::string::npos) constructLevel = true;
    if (line.find("COVARIANCE MATRIX") != std::string::npos && constructLevel) {
      // a heading line of labels, then one row per construct
      for (std::size_t row = i + 3; row < i + 5; ++row) {
        std::istringstream fields(lines[row].substr(13));
        for (std::string v; fields >> v;) values.push_back(v);
      }
      constructLevel = false;
    }
  }
  return values;
}

TEST(ConstructResults, RecordsRebuildThePrintedTables) {
  const RunResult printed = runProblem(setup(3), data());
  ASSERT_EQ(printed.status, 0) << printed.errors;
  const RunResult filed = runProblem(setup(4), data(), {"constructs.txt"});
  ASSERT_EQ(filed.status, 0) << filed.errors;
  const std::vector<Record> records = readRecords(filed.constructResults);
  // kinds 1 to 5, each stable then unstable, one record of four values each
  const std::vector<std::string> codes = {"AA ", "AA1", "PP ", "PP1", "AP ",
                                          "AP1", "RR ", "RR1", "R' ", "R'1"};
  ASSERT_EQ(records.size(), 3 * codes.size());
  for (int g = 1; g <= 3; ++g) {
    std::vector<std::string> fromFile;
    for (std::size_t k = 0; k < codes.size(); ++k) {
      const Record& r = records[(g - 1) * codes.size() + k];
      EXPECT_EQ(r.group, g);
      EXPECT_EQ(r.code, codes[k]);
      fromFile.insert(fromFile.end(), r.values.begin(), r.values.end());
    }
    const std::vector<std::string> fromListing = printedConstructValues(printed.listingLines, g);
    ASSERT_EQ(fromFile.size(), fromListing.size()) << "group " << g;
    for (std::size_t i = 0; i < fromFile.size(); ++i)
      EXPECT_EQ(fromFile[i], fromListing[i]) << "group " << g << ", value " << i + 1;
  }
}

}  // namespace
}  // namespace kolvan::testing
