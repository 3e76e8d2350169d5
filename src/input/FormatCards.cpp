/*
 * Reads one to four 80-column format cards, echoing each and noting its line, then parses their
 * joined text as one input format and turns a parse error back into a card and column.
 */
#include "input/FormatCards.h"

namespace kolvan {

namespace {
const ReadLayout kCard("(A80)");
const Layout kEcho("(20X,A80)");
const Layout kPremature("(/,6X,'PREMATURE END OF DATA, EXPECTING FORMAT CARD')");
}  // namespace

void FFF(Run& run, DataFormat& format, int extraFormatCards) {
  const int cards = 1 + std::min(std::max(extraFormatCards, 0), 3);
  format.text.clear();
  format.lines.fill(0);
  std::string card;
  const ReadItem item = ReadItem::of(card, 80);
  for (int i = 0; i < cards; ++i) {
    if (!readCard(run, kCard, std::span<const ReadItem>(&item, 1))) {
      run.listing.print(kPremature);
      FINI(run);
    }
    format.lines[static_cast<std::size_t>(i)] = run.setup.lineNumber();
    run.listing.print(kEcho, {card});
    format.text += card;
  }
  format.text.resize(320, ' ');
  try {
    format.format = parseFormat(format.text, FormatUse::Input);
  } catch (const FormatError& error) {
    // An error at joined column 85 falls on card index 1 and is reported as column 6; one in the
    // blank padding goes to the last card read.
    const int card = std::min(error.column / 80, cards - 1);
    throw ReadError(run.setup.role(), run.setup.name(),
                    format.lines[static_cast<std::size_t>(card)], error.column - card * 80 + 1,
                    std::string(error.what()) + " in format card");
  }
}

}  // namespace kolvan
