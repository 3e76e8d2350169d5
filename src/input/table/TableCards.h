#pragma once
// The cards a user would write by hand for a checked table, as values: the
// title, the problem card, per group the data format card(s), and the text of
// every value in the records. A table run hands these values to the analysis
// as its cards would (the same echo, the same checks, the same floats);
// --save-cards writes them out (CardDeck.h).
//
// The records are in the "persons fastest moving" pattern, each actor's
// record one line per dyadic variable (the scores for partners 1..n, the
// actor's own place holding the self rating or 0), then a line of
// personality values. Every value is written as the table holds it: a number
// given as decimal text as that very text (a text longer than 40 characters
// as the shortest text of the single-precision value the format reads from
// it), a binary number as the shortest text of its value rounded to single
// precision. Each variable has one field width for the whole problem: its
// longest text and a blank. The format reads every field with Fw.0, so a
// written point or exponent counts as written.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "input/table/DataTable.h"
#include "input/table/TableStudy.h"
#include "model/ProblemOptions.h"

namespace kolvan::table {

// Room for the shortest text of a float ("-1.17549435e-38") and more.
using TextBuffer = std::array<char, 32>;

// The text a cell is written as in the records, of a person who stays or of a
// dropped one (whose values the analysis reads and discards: "0" stands for
// whatever is not a number there). A text of the cell's own is handed out as it
// stands in the table; any other is made in the buffer.
std::string_view cardText(const CellView& cell, TextBuffer& buffer);

// The value the data format reads from the cell's text (cardText), without
// writing the text.
float cardValue(const CellView& cell);

// The value a field of the given text reads as through Fw.0 (0 for a text
// that is not a number).
float readAsCardField(std::string_view text);

struct TableCards {
  std::string title;  // the title card's text (at most 80 characters, no trailing blank)
  ProblemCard problemCard;
  bool equalSizes = false;
  // Every variable's field width (a blank included) for the whole problem.
  std::vector<std::size_t> dyadicWidths;
  std::vector<std::size_t> personalityWidths;
  // The format cards of each group that reads them (only the first with
  // equal sizes), each as many as the problem card says (blank ones fill up).
  std::vector<std::vector<std::string>> formatCards;
};

// The cards of the study. Reads every value of the table once for the
// widths, the groups side by side with the request's threads above 1.
TableCards tableCards(const TableStudy& study);

}  // namespace kolvan::table
