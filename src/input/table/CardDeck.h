#pragma once
// The setup cards and data records that a user would write by hand for a
// checked table (see TableCards.h): title, problem card, group size card when
// the groups differ in size, names cards, construct cards, reverse card, and
// per group the data format card(s) and the drop subjects card; then the data
// records. Written only when a table run saves its cards (--save-cards): run
// as a card run, they give the table run's listing.
#include <optional>
#include <string>

#include "input/table/TableCards.h"
#include "input/table/TableStudy.h"

namespace kolvan::table {

struct CardDeck {
  std::string setupText;  // setup.txt
  std::string dataText;   // data.txt
  // The I/O instructions naming the setup, data and listing files, then the
  // result files the problem asks for (resultFiles: those names, in order).
  // Throws std::invalid_argument when a name does not fit the 80 characters
  // of a line or ends in a blank.
  std::string ioInstructions(const std::string& setupName, const std::string& dataName,
                             const std::string& listingName) const;
  std::vector<std::string> resultFiles;
};

// Why the study's cards cannot be written, in words: a value beyond the
// columns of its card (more dropped persons than the problem card holds, a
// reverse limit longer than the reverse card's 5 columns); nothing when they
// can. The classic limits of groups and persons are the caller's to check.
std::optional<std::string> cardsCannotHold(const TableStudy& study, const TableCards& cards);

// Throws std::invalid_argument when cardsCannotHold says why.
CardDeck writeCardDeck(const TableStudy& study, const TableCards& cards);

}  // namespace kolvan::table
