// Text from the user's files shown on a terminal: control characters escaped
// as the listing escapes them, bytes that are not UTF-8 replaced by U+FFFD, and
// every valid character kept; a run's messages on standard error pass through it.
#include <gtest/gtest.h>

#include <sstream>

#include "../RunHarness.h"
#include "layout/TerminalText.h"

namespace kolvan::testing {
namespace {

TEST(TerminalText, EscapesWhatATerminalWouldActOn) {
  const struct {
    std::string text;
    std::string shown;
  } cases[] = {
      {"plain text\n", "plain text\n"},
      {"\x1B]0;owned\x07", "\\x1B]0;owned\\x07"},
      {"\x1B[2J", "\\x1B[2J"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"tab\there\rthere\nmore\n", "tab\\there\\rthere\\nmore\n"},
      {"\x7F", "\\x7F"},
      {"\xC2\x9B" "31m", "\\u009B31m"},  // the one-byte CSI of C1
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
      {"\xFF" "x", "\xEF\xBF\xBDx"},
      {"\xC3", "\xEF\xBF\xBD"},                          // cut short at the end
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},          // overlong
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
      {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // past U+10FFFF
  };
  for (const auto& c : cases) EXPECT_EQ(escapedForTerminal(c.text), c.shown) << c.text;
}

TEST(TerminalText, StreamEscapesLineByLine) {
  std::ostringstream target;
  {
    TerminalStream stream(target);
    stream << "kolvan: group '\x1B[2J" << "' is left out\n" << "no line end \x07";
    EXPECT_EQ(target.str(), "kolvan: group '\\x1B[2J' is left out\n");
  }
  EXPECT_EQ(target.str(), "kolvan: group '\\x1B[2J' is left out\nno line end \\x07");
}

// A table's name with an escape sequence and a byte that is not UTF-8, in the
// message that it cannot be opened.
TEST(TerminalText, RunMessagesAreEscaped) {
  const ConsoleRun run = runWithArguments({"table", "\x1B]2;owned\x07\xFF.csv"}, freshFolder());
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.errors.find('\x1B'), std::string::npos);
  EXPECT_NE(run.errors.find("'\\x1B]2;owned\\x07\xEF\xBF\xBD.csv'"), std::string::npos)
      << run.errors;
}

}  // namespace
}  // namespace kolvan::testing
