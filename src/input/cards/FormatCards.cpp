/*
 * Joins a group's format cards into one text, parses it once and keeps each card's line number, so
 * that a fault in the joined text can be reported at the card and column where it was punched.
 */
#include "input/cards/FormatCards.h"

#include <algorithm>

#include "input/GroupHeader.h"
#include "input/cards/SetupCards.h"

namespace kolvan {

namespace {
const ReadLayout kCard("(A80)");
const Layout kPremature("(/,6X,'PREMATURE END OF DATA, EXPECTING FORMAT CARD')");
}  // namespace

DataFormat readFormatCards(TextInput& setup, Printer& listing, int extraFormatCards) {
  // The cap keeps the card count within the four entries of format.lines.
  const int cards = 1 + std::min(std::max(extraFormatCards, 0), 3);
  DataFormat format;
  std::string card;
  const ReadItem item = ReadItem::of(card, 80);
  for (int i = 0; i < cards; ++i) {
    readRequiredCard(setup, kCard, std::span<const ReadItem>(&item, 1), kPremature);
    format.lines[static_cast<std::size_t>(i)] = setup.lineNumber();
    echoFormatCard(listing, card);
    format.text += card;
  }
  format.text.resize(320, ' ');
  try {
    format.format = parseFormat(format.text, FormatUse::Input);
  } catch (const FormatError& error) {
    // The error column counts from 0 over the joined text: 85 with two cards gives card index 1,
    // column 6.
    const int faulty = std::min(error.column / 80, cards - 1);
    throw ReadError(setup.role(), setup.name(), format.lines[static_cast<std::size_t>(faulty)],
                    error.column - faulty * 80 + 1, std::string(error.what()) + " in format card");
  }
  return format;
}

}  // namespace kolvan
