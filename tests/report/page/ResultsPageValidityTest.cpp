// The page checked by an HTML5 checker from outside: Debian's tidy.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "PageFiles.h"
#include "PageFixtures.h"
#include "report/page/ResultsPage.h"

namespace kolvan::page {
namespace {

using testing::runCommand;
using testing::TemporaryFolder;

constexpr const char* kTidy = "/usr/bin/tidy";

TEST(ResultsPageValidity, TidyFindsNeitherErrorsNorWarnings) {
  if (!testing::isExecutable(kTidy)) GTEST_SKIP() << "no " << kTidy << " (Debian package tidy)";
  TemporaryFolder folder;
  ASSERT_TRUE(folder.made());
  const std::vector<std::pair<std::string, ResultsPage>> pages{
      {"two-variables", testing::twoVariablePage()},
      {"missing-ratings", testing::missingRatingsPage()},
      {"hostile-texts", testing::hostilePage()},
      {"identifiers", testing::identifiedPage()},
      {"named-persons", testing::namedPersonsPage()},
      {"empty", ResultsPage{}},
  };
  for (const auto& [name, page] : pages) {
    const std::string path = folder.file(name + ".html");
    testing::writeFile(path, writeResultsPage(page));
    // -e reports errors and warnings only; exit status 0 means there were none.
    const testing::CommandResult tidy =
        runCommand(std::string(kTidy) + " -q -e " + path, folder.file(name + ".tidy"));
    EXPECT_EQ(tidy.exitStatus, 0) << name;
    EXPECT_EQ(tidy.output, "") << name;
  }
}

}  // namespace
}  // namespace kolvan::page
