// Compares the layout interpreter and the record reader with a Fortran
// compiler's own formatted I/O on the same formats and values. Skipped when
// no gfortran is installed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../RunHarness.h"
#include "input/RecordReader.h"
#include "layout/Layout.h"
#include "layout/Printer.h"

namespace kolvan {
namespace {

// One format with the values to write through it. The test takes the integers when there are any
// and the reals otherwise, so a row cannot mix the two kinds.
struct OutputCase {
  const char* format;
  std::vector<float> reals;
  std::vector<int> integers = {};  // used instead of reals when not empty
};

struct InputCase {
  const char* format;
  const char* line;
};

// The literals are rounded to float before either side sees them: -9999.9999f is stored as -10000,
// which needs 11 characters and overflows F10.4. Thirteen reals against 10(2X,F10.4) make the
// format start over on a second line.
const std::vector<OutputCase> kOutputCases = {
    {"(F10.4)", {1000000.0f}},
    {"(F10.4)", {-3.14159f}},
    {"(F8.3)", {0.0005f}},
    {"(F8.3)", {123.4565f}},
    {"(F5.0)", {8.0f}},
    {"(F4.3)", {0.5f}},
    {"(F5.3)", {-0.5f}},  // exact ties are the processor's choice: not compared
    {"(F6.1)", {0.35f}},
    {"(F6.2)", {2.675f}},
    {"(F10.4)", {99999.5f}},
    {"(F10.4)", {-9999.9999f}},
    {"(F9.3)", {1.0e-6f}},
    {"(F12.4)", {16777217.0f}},
    {"(3X,10(2X,F10.4))", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
    {"(1X,3I3,10F11.4)", {}, {1, 2, 3}},
    {"(I2)", {}, {100}},
    {"(I4)", {}, {-123}},
    {"(/,21X,'END OF PROCESSING FOR ',I3,' GROUPS')", {}, {12}},
    {"(2X,'GROUP',16X,'PARTNER',/,4X,'ACTOR',4X,13(I2,6X),/,7X,13(6X,I2))", {}, {1, 2, 3, 4}},
    {"(2X,2I3,2F8.3,/,8X,2F8.3)", {}, {1, 2}},
};

// Without a point in the field, the format places it: "1234" under F4.2 is 12.34. BZ turns blanks
// into zeros, so "5   " is 5000. The scale factor 2P divides by 100 only when the field has no
// exponent: "  1500" gives 15.
const std::vector<InputCase> kInputCases = {
    {"(F4.1)", " 2 5"},
    {"(F5.2)", "12.5 "},
    {"(F4.2)", "1234"},
    {"(E8.2)", "   15E1 "},
    {"(D8.2)", "  1.5D-1"},
    {"(E7.1)", " 2.5+01"},
    {"(G6.1)", "   123"},
    {"(2PF6.0)", "  1500"},
    {"(2P,E8.1)", "  15E+1"},
    {"(BZ,F4.0)", " 1 2"},
    {"(BZ,F4.0)", "5   "},
    {"(F10.0)", "0.1"},
    {"(F12.3)", "123456789"},
    {"(F8.0)", "3.4E38"},
    {"(F9.5)", "-.00001"},
    {"(T3,F2.0)", "1234"},
    {"(F20.0)", "0.33333333333333333"},
    {"(F6.0)", "  -0  "},
    {"(E12.4)", "1.2345678E-3"},
};

// Formats hold quoted texts of their own, so each apostrophe is doubled; a single one would end
// the Fortran literal early.
std::string fortranString(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("''") : std::string(1, c);
  return out + "'";
}

// Ten significant digits are enough to restore the same float: 0.35f becomes 3.499999940e-01. With
// fewer, the two sides could round different values.
std::string realLiteral(float v) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.9e", static_cast<double>(v));
  return buffer;
}

class FortranAgreement : public ::testing::Test {
 protected:
  void SetUp() override {
    // The skip returns from SetUp at once, so folder_ stays empty and the test body does not run.
    if (std::system("command -v gfortran >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "gfortran is not installed";
    folder_ = testing::freshFolder();
  }
  void TearDown() override {
    // TearDown also runs after a skip, when there is no folder to remove.
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }
  // Puts the statements into a program, compiles and runs it, and returns what it printed, line by
  // line. The variables x, bits and line are declared for the input test.
  std::vector<std::string> runFortran(const std::string& body) {
    const auto source = folder_ / "check.f90";
    std::ofstream(source) << "program check\n  implicit none\n  real :: x\n  integer :: bits\n"
                          << "  character(len=300) :: line\n"
                          << body << "end program check\n";
    const std::string program = (folder_ / "check").string();
    // The option lifts the 132-column limit of free-form source, which the write statement with
    // thirteen literals exceeds. The program runs only if the compilation succeeds.
    const std::string command = "gfortran -ffree-line-length-none -o " + program + " " +
                                source.string() + " 2>" + (folder_ / "compile.log").string() +
                                " && " + program + " > " + (folder_ / "out.txt").string();
    EXPECT_EQ(std::system(command.c_str()), 0) << testing::readWholeFile(folder_ / "compile.log");
    auto lines = testing::splitLines(testing::readWholeFile(folder_ / "out.txt"));
    for (auto& l : lines) l = std::string(withoutTrailingBlanks(l));
    return lines;
  }
  std::filesystem::path folder_;
};

// All cases go into one program, so the compiler runs once. The lines are compared as one flat
// list in case order; a case that writes a line too many shifts the ones after it.
TEST_F(FortranAgreement, LinesWrittenThroughLayouts) {
  std::string body;
  std::vector<std::string> ours;
  for (const auto& c : kOutputCases) {
    std::string list;
    std::vector<Value> values;
    if (!c.integers.empty()) {
      for (int v : c.integers) {
        list += (list.empty() ? "" : ", ") + std::to_string(v);
        values.emplace_back(v);
      }
    } else {
      for (float v : c.reals) {
        list += (list.empty() ? "" : ", ") + realLiteral(v);
        values.emplace_back(v);
      }
    }
    body += "  write(*, " + fortranString(c.format) + ") " + list + "\n";
    LineCollector sink;
    render(Layout(c.format), values, sink);
    for (const auto& l : sink.lines) ours.emplace_back(withoutTrailingBlanks(l));
  }
  EXPECT_EQ(runFortran(body), ours);
}

TEST_F(FortranAgreement, FieldsReadThroughFormats) {
  std::string body;
  std::vector<std::string> ours;
  for (const auto& c : kInputCases) {
    // The assignment pads line with blanks to 300 characters, so F10.0 on "0.1" finds a full field
    // there, while the record reader gets just the three characters. Comparing bits instead of
    // printed decimals catches a difference in the last place and keeps -0 (80000000) apart from
    // 0.
    body += "  line = " + fortranString(c.line) + "\n  read(line, " + fortranString(c.format) +
            ") x\n  bits = transfer(x, bits)\n  write(*, '(Z8.8)') bits\n";
    std::istringstream stream(c.line);
    StreamInput input(stream);
    // No case reads as -1, so a reader that stores nothing shows up as BF800000.
    float value = -1.0f;
    const ReadItem item = ReadItem::of(value);
    readRecord(input, parseFormat(c.format, FormatUse::Input), std::span<const ReadItem>(&item, 1));
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    char hex[16];
    // Eight upper-case digits with leading zeros, the same shape as Z8.8: 12.5 gives 41480000 on
    // both sides.
    std::snprintf(hex, sizeof hex, "%08X", bits);
    ours.emplace_back(hex);
  }
  EXPECT_EQ(runFortran(body), ours);
}

}  // namespace
}  // namespace kolvan
