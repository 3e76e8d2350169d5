/*
 * Hands out setup and group header values by reading the next cards of the setup file. Each method
 * builds a list of items pointing straight at the destination variables and reads it through a
 * fixed layout, with a message for a file that ends too soon. Nothing looks a card up by its
 * content, so the methods must be called in the order in which the cards stand.
 */
#include "input/cards/CardValues.h"

#include <algorithm>
#include <array>
#include <span>

#include "input/ProblemCard.h"
#include "input/cards/SetupCards.h"

namespace kolvan {

namespace {
const Layout kPrematureProblemCard("(/,6X,'PREMATURE END OF DATA, EXPECTING PROBLEM CARD')");
// 27 sizes per line; the layout reverts for further lines.
const ReadLayout kGroupSizeCard("(26(I2,1X),I2)");
const Layout kPrematureSizes("(/,6X,'PREMATURE END OF DATA, EXPECTING GROUP SIZE CARD')");
const Layout kPrematureDyadic(
    "(/,6X,'PREMATURE END OF DATA,',' EXPECTING DYADIC VARIABLE NAMES CARD')");
const Layout kPrematurePersonality(
    "(/,6X,'PREMATURE END OF DATA,',' EXPECTING PERSONALITY VARIABLE NAMES CARD')");
// Twenty numbers of two columns fill a card; 25 numbers take a second card for the last five.
const ReadLayout kNumbersCard("(20I2)");
const Layout kPrematureDesignation(
    "(/,6X,'PREMATURE END OF DATA IN GROUP,',' EXPECTING CONSTRUCT DESIGNATION CARD')");
const Layout kPrematureIndicator(
    "(/,6X,'PREMATURE END OF DATA IN GROUP,',' EXPECTING CORRELATED INDICATOR CARD')");
const Layout kPrematureConstructNames(
    "(/,6X,'PREMATURE END OF DATA,',' EXPECTING CONSTRUCT NAMES CARD')");
// Columns 1-5 the limit sum, then one column per dyadic variable.
const ReadLayout kReverseCard("(F5.0,74I1)");
const Layout kPrematureReverse("(/,6X,'PREMATURE END OF DATA,',' EXPECTING REVERSE VARIABLE CARD')");
const ReadLayout kDropCard("(79I1)");
const Layout kPrematureDrop(
    "(/,6X,'PREMATURE END OF DATA IN GROUP,',' EXPECTING DROP SUBJECTS CARD')");

// The items hold the addresses of numbers(1) to numbers(count), so the card fills the caller's
// vector directly and count must stay within its size.
void readNumbersCard(TextInput& setup, int count, IntegerVector& numbers, const Layout& premature) {
  std::vector<ReadItem> items;
  for (int i = 1; i <= count; ++i) items.push_back(ReadItem::of(numbers(i)));
  readRequiredCard(setup, kNumbersCard, items, premature);
}
}  // namespace

// Items follow the order of kProblemCardColumns, so the layout's fields must stand in that same
// order.
ProblemCard SetupCardValues::problemCard() {
  ProblemCard card;
  std::vector<ReadItem> items;
  for (const ProblemCardColumns& field : kProblemCardColumns)
    items.push_back(ReadItem::of(card.*field.value));
  readRequiredCard(setup_, problemCardLayout(), items, kPrematureProblemCard);
  return card;
}

// The kind plays no part: names are handed out in the order of the calls, so asking in another
// order would swap the files.
std::string SetupCardValues::resultFileName(ResultFileKind) { return nextFileName_(); }

// For 30 groups the first card holds 27 sizes and the second the other 3.
void SetupCardValues::groupSizes(int groupCount, SetupTables& tables) {
  std::vector<ReadItem> items;
  for (int g = 1; g <= groupCount; ++g) items.push_back(ReadItem::of(tables.groupSizes(g)));
  readRequiredCard(setup_, kGroupSizeCard, items, kPrematureSizes);
}

std::vector<std::string> SetupCardValues::dyadicNames(int count) {
  return readLabelCard(setup_, count, kPrematureDyadic);
}

std::vector<std::string> SetupCardValues::personalityNames(int count) {
  return readLabelCard(setup_, count, kPrematurePersonality);
}

// Reads construct numbers, then indicator numbers, then construct names; swapping two reads would
// put one card's values into the other's table.
void SetupCardValues::constructCards(int dyadicCount, int constructCount, SetupTables& t) {
  readNumbersCard(setup_, dyadicCount, t.constructOf, kPrematureDesignation);
  readNumbersCard(setup_, dyadicCount, t.indicatorNumber, kPrematureIndicator);
  const std::vector<std::string> labels =
      readLabelCard(setup_, constructCount, kPrematureConstructNames);
  // Labels beyond the table's size are dropped, and names past the last label keep what they held.
  const int kept = std::min(static_cast<int>(labels.size()), kMaxVariables);
  for (int c = 1; c <= kept; ++c) t.constructNames(c) = labels[static_cast<std::size_t>(c - 1)];
}

void SetupCardValues::reverseCard(int dyadicCount, SetupTables& t) {
  // The limit comes first in the list because it takes columns 1-5; the flag of variable 3 then
  // stands in column 8.
  std::vector<ReadItem> items{ReadItem::of(t.reverseLimit)};
  for (int v = 1; v <= dyadicCount; ++v) items.push_back(ReadItem::of(t.reverseFlags(v)));
  readRequiredCard(setup_, kReverseCard, items, kPrematureReverse);
}

// Replaces the data format alone; the personality format stays as it was.
void GroupHeaderCards::dataFormat(Printer& listing, int) {
  formats_.data = readFormatCards(setup_, listing, extraFormatCards_);
}

void GroupHeaderCards::personalityFormat(Printer& listing, int) {
  formats_.personality = readFormatCards(setup_, listing, extraFormatCards_);
}

void GroupHeaderCards::dropFlags(int, int rawSize, KeepFlags& keepFlags) {
  // A small group still has the flags up to mostPersons read, beyond its own size. The clamp needs
  // mostPersons to be no larger than kMaxPersons.
  const int flags = std::clamp(rawSize, kCardLimits.mostPersons, kMaxPersons);
  std::array<ReadItem, kMaxPersons> items;
  for (int i = 1; i <= flags; ++i)
    items[static_cast<std::size_t>(i - 1)] = ReadItem::of(keepFlags(i));
  // The span ends at the last flag set up above, as the array's later items have no target.
  readRequiredCard(setup_, kDropCard, std::span<const ReadItem>(items.data(), flags),
                   kPrematureDrop);
}

}  // namespace kolvan
