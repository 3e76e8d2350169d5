// Every option that --help names is documented: in the manual page, and in an option table of the
// README or of a page under docs/. The packages the build asks for are those the install script
// installs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "driver/CommandLine.h"

namespace {

std::string readText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::set<std::string> matches(const std::string& text, const std::regex& pattern) {
  std::set<std::string> found;
  for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it) {
    found.insert((*it)[1].str());
  }
  return found;
}

const std::filesystem::path kSource = KOLVAN_SOURCE_DIR;

}  // namespace

TEST(OptionDocumentation, EveryHelpOptionIsInTheManualPageAndAnOptionTable) {
  const std::set<std::string> options =
      matches(kolvan::helpText(), std::regex(R"((?:^|[\s,])(--[a-z][a-z0-9-]*))"));
  ASSERT_GT(options.size(), 30u);  // the help lists more than thirty options today

  // the manual page writes a hyphen as \-
  std::string manual = readText(KOLVAN_MAN_PAGE);
  manual = std::regex_replace(manual, std::regex(R"(\\-)"), "-");
  // an option table row starts with the option in backquotes
  std::string tables = readText(kSource / "README.md");
  for (const auto& entry : std::filesystem::directory_iterator(kSource / "docs")) {
    if (entry.path().extension() == ".md") tables += readText(entry.path());
  }
  const std::set<std::string> tabled = matches(tables, std::regex(R"(`(--[a-z][a-z0-9-]*)[^`]*`)"));

  for (const auto& option : options) {
    EXPECT_NE(manual.find(option), std::string::npos) << option << " is not in kolvan.1";
    EXPECT_TRUE(tabled.count(option)) << option << " is in no option table of README.md or docs/";
  }
}

TEST(OptionDocumentation, TheInstallScriptInstallsEveryPackageTheBuildAsksFor) {
  const std::string build = readText(kSource / "CMakeLists.txt");
  const std::set<std::string> asked =
      matches(build, std::regex(R"(kolvan_require\(\w+ ([a-z0-9.+-]+) )"));
  ASSERT_GE(asked.size(), 8u);
  // the script's list: one package a line, then the kinds that need it
  const std::string script = readText(kSource / "tools" / "install-dependencies");
  const std::set<std::string> listed =
      matches(script, std::regex(R"((?:^|\n)([a-z0-9.+-]+) +(?:program|test|bench)(?=\n))"));
  for (const auto& package : asked) {
    EXPECT_TRUE(listed.count(package)) << package << " is asked for by the build, not installed";
  }
}
