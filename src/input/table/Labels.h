#pragma once
// The 10-character labels of variables and constructs, made from the names a
// table or an option gives them. A name is right-justified in its 10 columns,
// so that it lines up with the numbers of the listing ("COLD" becomes
// "      COLD"). A name written with blanks before or after it (a quoted CSV
// header such as "  LIKING") is placed as written instead, as a name punched
// on a names card. Either way it is cut to its first 10 characters (bytes,
// at the start of a UTF-8 character). Names that become the same label (the
// blanks around them aside) are refused, as are names holding control
// characters.
#include <string>
#include <string_view>
#include <vector>

#include "input/table/TableProblem.h"

namespace kolvan::table {

constexpr std::size_t kLabelWidth = 10;

std::string labelOf(std::string_view name);

// Checks the names that become the labels of one names card; problems name
// 'source' and each offending name as its column.
void checkLabels(const std::vector<std::string>& names, const std::string& source,
                 const std::string& what, ProblemList& problems);

// Whether a text holds a control character (a tab, a line end, ...), which
// would break the card it is written on.
bool holdsControlCharacter(std::string_view text);

// An identifier as the listing shows it: a byte that is not printable is
// written as an escape (\t, \n, \r, \xHH), so that it stays on its line.
std::string printableIdentifier(std::string_view identifier);

// The first 'width' bytes of a text, cut at the start of a UTF-8 character.
std::string_view cutToWidth(std::string_view text, std::size_t width);

}  // namespace kolvan::table
