#pragma once
// The 10-character labels of variables and constructs, made from the names a
// table or an option gives them. A name is right-justified in its 10 columns,
// so that it lines up with the numbers of the listing ("COLD" becomes
// "      COLD"). A name written with blanks before or after it (a quoted CSV
// header such as "  LIKING") is placed as written instead, as a name punched
// on a names card. Either way it is cut to its first 10 characters (bytes,
// at the start of a UTF-8 character). Names holding control characters are
// refused. Variables whose names become the same label get distinct labels
// of their own (the start of the name, '~' and its distinguishing end:
// "metaliking_a" and "metaliking_b" become "metaliki~a" and "metaliki~b"),
// unless a label is chosen for them.
#include <string>
#include <string_view>
#include <vector>

#include "input/table/TableProblem.h"
#include "input/table/TableRequest.h"
#include "model/Limits.h"

namespace kolvan::table {

constexpr std::size_t kLabelWidth = kTableLimits.labelCharacters;

std::string labelOf(std::string_view name);

// The labels of the variables of one names card, distinct: a chosen label
// where one is given for the name, otherwise the name's label, made distinct
// as above where names share it. Problems (naming 'source' and the name as
// its column): a control character, two variables of the same name, a chosen
// label that is empty, longer than 10 characters or the label of another
// variable.
std::vector<std::string> variableLabels(const std::vector<std::string>& names,
                                        const std::vector<ChosenLabel>& chosen,
                                        const std::string& source, const std::string& what,
                                        ProblemList& problems);

// Checks the names that become the labels of one names card (names that
// become the same label are refused); problems name 'source' and each
// offending name as its column.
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
