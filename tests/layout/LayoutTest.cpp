/*
 * Renders Fortran-style format strings with small value lists and compares the lines with text
 * worked out by hand, so no compiler is needed. The tests of whole layouts cover how line ends
 * count, where output stops when the values run out, and where the format resumes when values are
 * left over. They drop trailing blanks before comparing. The table of single fields compares the
 * rendered text as it is, because width, justification, rounding and overflow are its subject. The
 * last test needs no values: a bad format must fail while the Layout is being constructed.
 */
#include <gtest/gtest.h>

#include "layout/Layout.h"
#include "layout/Printer.h"

namespace kolvan {
namespace {

using Lines = std::vector<std::string>;

// Lines as the listing holds them: trailing blanks dropped.
Lines trimmed(const Layout& layout, std::initializer_list<Value> values) {
  Lines lines = renderLines(layout, values);
  for (auto& line : lines) line = std::string(withoutTrailingBlanks(line));
  return lines;
}

// The leading slash ends a line that is still empty, hence the first "". I3 right-justifies, so 2
// follows "FOR " as "  2" and 12 as " 12".
TEST(Layout, TextAndIntegerWithLeadingLineEnd) {
  const Layout layout("(/,21X,'END OF PROCESSING FOR ',I3,' GROUPS')");
  EXPECT_EQ(trimmed(layout, {2}),
            (Lines{"", "                     END OF PROCESSING FOR   2 GROUPS"}));
  EXPECT_EQ(trimmed(layout, {12}),
            (Lines{"", "                     END OF PROCESSING FOR  12 GROUPS"}));
}

// Slashes at the start each give an empty line, three before 'A'. Between two texts the first
// slash only ends the current line, so the two after 'A' leave one empty line.
TEST(Layout, NoValuesWritesEveryTextAndLineEnd) {
  const Layout layout("(/,6X,'FATAL ERROR ENCOUNTERED',/,6X,'PROCESSING DISCONTINUED')");
  EXPECT_EQ(trimmed(layout, {}),
            (Lines{"", "      FATAL ERROR ENCOUNTERED", "      PROCESSING DISCONTINUED"}));
  const Layout banner("(/,/,/,10X,'A',/,/,12X,'B')");
  EXPECT_EQ(trimmed(banner, {}), (Lines{"", "", "", "          A", "", "            B"}));
}

// After the last value, texts and slashes are still written until a descriptor asks for another
// value. With only 5 given, 'B' appears, the second I2 stops the output and 'C' is never reached.
// In the second layout the slash still opens a new, empty line.
TEST(Layout, ValuesRunningOutStopAtTheNextDataDescriptor) {
  const Layout layout("(1X,'A',I2,'B',I2,'C')");
  EXPECT_EQ(trimmed(layout, {5}), (Lines{" A 5B"}));
  const Layout slash("(I3,/)");
  EXPECT_EQ(trimmed(slash, {7}), (Lines{"  7", ""}));
}

// The first pass takes the name and ten reals. The other three resume at 10(2X,F10.4), repeat
// count included, and not at 3X,A10, so the second line starts with the two blanks of 2X and then
// "   11.0000".
TEST(Layout, ReversionResumesAtTheLastTopLevelGroup) {
  const Layout layout("(3X,A10,10(2X,F10.4))");
  // Padded to ten characters because A10 right-justifies a shorter text, which would move the name
  // within its field.
  std::vector<Value> values{std::string_view("NAME      ")};
  for (int i = 1; i <= 13; ++i) values.emplace_back(static_cast<float>(i));
  LineCollector sink;
  render(layout, values, sink);
  ASSERT_EQ(sink.lines.size(), 2u);
  EXPECT_EQ(std::string(withoutTrailingBlanks(sink.lines[0])),
            "   NAME            1.0000      2.0000      3.0000      4.0000      5.0000      6.0000"
            "      7.0000      8.0000      9.0000     10.0000");
  EXPECT_EQ(std::string(withoutTrailingBlanks(sink.lines[1])),
            "     11.0000     12.0000     13.0000");
}

// With no inner group the whole format repeats: eight names of ten characters fill 80 columns and
// the other four go to a second line. The names count modulo 10, so the last two are NAME0 and
// NAME1 again.
TEST(Layout, ReversionWithoutGroupsStartsAgain) {
  const Layout layout("(8A10)");
  std::vector<Value> values;
  std::vector<std::string> names;
  for (int i = 0; i < 12; ++i) names.push_back("NAME" + std::to_string(i % 10) + "     ");
  for (const auto& n : names) values.emplace_back(n);
  LineCollector sink;
  render(layout, values, sink);
  ASSERT_EQ(sink.lines.size(), 2u);
  EXPECT_EQ(sink.lines[0].size(), 80u);
  EXPECT_EQ(std::string(withoutTrailingBlanks(sink.lines[1])),
            "NAME8     NAME9     NAME0     NAME1");
}

TEST(Layout, FullLineFollowedByBlankLineStaysEmpty) {
  // A layout whose values fill the line exactly still ends that line and
  // writes the blanks before the next data descriptor on a line of their own.
  const Layout layout("(2X,2I3,2F8.3,/,8X,2F8.3)");
  EXPECT_EQ(trimmed(layout, {1, 2, 1.0f, 2.0f}), (Lines{"    1  2   1.000   2.000", ""}));
}

struct EditCase {
  const char* layout;
  Value value;
  const char* expected;
};

class EditTable : public ::testing::TestWithParam<EditCase> {};

TEST_P(EditTable, RendersTheField) {
  const EditCase& c = GetParam();
  const Layout layout(c.layout);
  // Uses renderLines directly instead of trimmed, so the comparison covers every blank of the
  // field.
  const Lines lines = renderLines(layout, {c.value});
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], c.expected);
}

// Rounding works on the stored float, not on the decimal in the source. A field that is too narrow
// is filled with asterisks: -0.5 under F4.3 still needs the five characters of "-.500" after its
// leading zero is dropped. The cases have no names and are reported by index, so a row inserted in
// the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Fields, EditTable,
    ::testing::Values(EditCase{"(F10.4)", 1000000.0f, "**********"},  // needs 12 characters
                      EditCase{"(I2)", 100, "**"},                    // too wide
                      EditCase{"(I4)", -12, " -12"},                  //
                      EditCase{"(I3)", -100, "***"},                  //
                      EditCase{"(F5.0)", 8.0f, "   8."},              // the point is always there
                      EditCase{"(F8.3)", -0.00004f, "   0.000"},      // no minus on a negative zero
                      EditCase{"(F8.3)", -0.0f, "   0.000"},          //
                      EditCase{"(F5.3)", 0.5f, "0.500"},              // leading zero fits
                      EditCase{"(F4.3)", 0.5f, ".500"},               // leading zero dropped
                      EditCase{"(F5.3)", -0.5f, "-.500"},             //
                      EditCase{"(F4.3)", -0.5f, "****"},              //
                      EditCase{"(F6.1)", 0.25f, "   0.3"},   // exact tie rounds away from zero
                      EditCase{"(F6.1)", -0.25f, "  -0.3"},  //
                      EditCase{"(F6.2)", 2.675f, "  2.67"},  // 2.67499995... is below the tie
                      EditCase{"(F6.0)", 2.5f, "    3."},    //
                      EditCase{"(F6.0)", 0.4f, "    0."},    //
                      EditCase{"(F10.4)", 99999.99995f, "**********"},   // 99999.9999 stored 100000
                      EditCase{"(F10.4)", -9999.5f, "-9999.5000"},       //
                      EditCase{"(F10.4)", -10000.0f, "**********"},      //
                      EditCase{"(A4)", std::string_view("AB"), "  AB"},  // right-justified
                      EditCase{"(A2)", std::string_view("ABCD"), "AB"},  // first characters
                      EditCase{"(A)", std::string_view(" YES"), " YES"}));

// Among the faults are missing or unbalanced parentheses, empty list items, a repeat count of
// zero, F without decimals, an unknown letter and 3H with too few characters left. I0 is rejected
// too, although newer Fortran accepts it for output.
TEST(Layout, MalformedLayoutsAreRejected) {
  for (const char* text :
       {"", "I3", "(I3", "((I3)", "(I3,,I4)", "(0I3)", "(F4)", "(Q4)", "(I0)", "(3H)", "(,I3)"})
    EXPECT_THROW(Layout{text}, FormatError) << text;
}

}  // namespace
}  // namespace kolvan
