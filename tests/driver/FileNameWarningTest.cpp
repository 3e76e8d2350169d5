// A file name longer than the 80 characters of a line is cut, as it always was,
// but never silently and never inside a UTF-8 character.
#include <gtest/gtest.h>

#include <filesystem>

#include "OutputProblems.h"

namespace kolvan::testing {
namespace {

namespace fs = std::filesystem;

struct LongName {
  const char* name;
  std::string line;     // as written in the I/O instructions file or typed
  std::string kept;     // the name used: the file that exists
  bool typed;           // the I/O instructions file's name, typed at the console
  std::string warning;  // standard error, with <kept> for the name used
};

class LongFileName : public ::testing::TestWithParam<LongName> {};

TEST_P(LongFileName, IsCutWithAWarning) {
  const LongName& c = GetParam();
  const fs::path folder = freshFolder();
  // Empty setup and data files: a run that writes an empty listing.
  writeWholeFile(folder / "setup.txt", "");
  writeWholeFile(folder / "data.txt", "");
  ConsoleRun run;
  if (c.typed) {
    writeWholeFile(folder / c.kept, instructionLines({"setup.txt", "data.txt", "listing.txt"}));
    run = runFromConsole(c.line + "\n", folder);
  } else {
    writeWholeFile(folder / c.kept, "");
    writeWholeFile(folder / "io.txt", instructionLines({c.line, "data.txt", "listing.txt"}));
    run = runFromConsole("io.txt\n", folder);
  }
  EXPECT_EQ(run.status, 0);
  std::string warning = c.warning;
  if (const auto at = warning.find("<kept>"); at != std::string::npos)
    warning.replace(at, 6, c.kept);
  EXPECT_EQ(run.errors, warning);
  EXPECT_TRUE(fs::exists(folder / "listing.txt"));
  fs::remove_all(folder);
}

const std::string k80(80, 'n');
const std::string k79(79, 'n');
// U+00E9 (two bytes) in bytes 80 and 81, U+20AC (three bytes) in bytes 79 to 81.
const std::string kEAcute = "\xC3\xA9";
const std::string kEuro = "\xE2\x82\xAC";

INSTANTIATE_TEST_SUITE_P(
    Cut, LongFileName,
    ::testing::Values(
        LongName{"AsciiName", k80 + "-longer.txt", k80, false,
                 "kolvan: warning: io.txt:1: the file name is longer than 80 characters; only "
                 "'<kept>' is used\n"},
        LongName{"TwoByteCharacterAtTheLimit", k79 + kEAcute + "x", k79, false,
                 "kolvan: warning: io.txt:1: the file name is longer than 80 characters; only "
                 "'<kept>' is used (cut before the character that column 80 would split)\n"},
        LongName{"ThreeByteCharacterAcrossTheLimit", std::string(78, 'n') + kEuro,
                 std::string(78, 'n'), false,
                 "kolvan: warning: io.txt:1: the file name is longer than 80 characters; only "
                 "'<kept>' is used (cut before the character that column 80 would split)\n"},
        LongName{"TypedAtTheConsole", k80 + "x", k80, true,
                 "kolvan: warning: the console answer: the file name is longer than 80 "
                 "characters; only '<kept>' is used\n"},
        // Blanks beyond column 80 are not part of a name.
        LongName{"BlanksAfterEightyCharacters", k80 + "     ", k80, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kolvan::testing
