// Every option that --help names is documented: in the manual page, and in an option table of the
// README or of a page under docs/. The packages the build asks for are those the install script
// installs.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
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
      matches(build, std::regex(R"(kolvan_(?:require|optional)\(\w+ ([a-z0-9.+-]+) )"));
  ASSERT_GE(asked.size(), 8u);
  // the script's list: one package a line, then the kinds that need it
  const std::string script = readText(kSource / "tools" / "install-dependencies");
  const std::set<std::string> listed =
      matches(script, std::regex(R"((?:^|\n)([a-z0-9.+-]+) +(?:program|test|bench)(?=\n))"));
  for (const auto& package : asked) {
    EXPECT_TRUE(listed.count(package)) << package << " is asked for by the build, not installed";
  }
}

// Every block the manual page opens is closed in its section: an indented block (.RS) by .RE, a
// block without filling (.nf) by .fi before anything else begins. A block left open turns the
// rest of the page into code.
TEST(OptionDocumentation, TheManualPageClosesEveryBlockItOpens) {
  std::istringstream manual(readText(KOLVAN_MAN_PAGE));
  std::string line;
  int number = 0;
  int indented = 0;
  bool unfilled = false;
  while (std::getline(manual, line)) {
    ++number;
    const std::string request = line.substr(0, line.find(' '));
    if (unfilled && (request == ".RS" || request == ".RE" || request == ".SH" ||
                     request == ".PP" || request == ".TP" || request == ".nf")) {
      ADD_FAILURE() << "kolvan.1:" << number << ": " << request << " inside .nf without .fi";
      unfilled = false;
    }
    if (request == ".SH" && indented != 0) {
      ADD_FAILURE() << "kolvan.1:" << number << ": section begins with " << indented
                    << " .RS open";
      indented = 0;
    }
    if (request == ".RS") ++indented;
    if (request == ".RE" && --indented < 0) {
      ADD_FAILURE() << "kolvan.1:" << number << ": .RE without .RS";
      indented = 0;
    }
    if (request == ".nf") unfilled = true;
    if (request == ".fi") unfilled = false;
  }
  EXPECT_FALSE(unfilled) << "the page ends inside .nf";
  EXPECT_EQ(indented, 0) << "the page ends inside .RS";
}

// groff renders the page without a warning (all warnings on).
TEST(OptionDocumentation, TheManualPageRendersWithoutWarnings) {
  if (std::system("command -v groff >/dev/null 2>&1") != 0) GTEST_SKIP() << "no groff here";
  // -z writes nothing but the warnings
  const std::string command =
      std::string("groff -man -Tutf8 -ww -z '") + KOLVAN_MAN_PAGE + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string warnings;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) warnings += buffer;
  EXPECT_EQ(pclose(pipe), 0);
  EXPECT_EQ(warnings, "");
}

// The page names every CSV file that --csv can write.
TEST(OptionDocumentation, TheManualPageNamesEveryCsvFile) {
  std::string manual = readText(KOLVAN_MAN_PAGE);
  manual = std::regex_replace(manual, std::regex(R"(\\-)"), "-");
  std::set<std::string> written;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(kSource / "src" / "report" / "results")) {
    const std::set<std::string> names =
        matches(readText(entry.path()), std::regex(R"re("([a-z_]+\.csv)")re"));
    written.insert(names.begin(), names.end());
  }
  ASSERT_GE(written.size(), 10u);
  for (const auto& name : written)
    EXPECT_NE(manual.find(name), std::string::npos) << name << " is not in kolvan.1";
}
