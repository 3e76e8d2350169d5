/*
 * Prints one group's values as fixed-position lines that start with the group and person numbers.
 * Both functions build a list of items per person and leave the line breaks to the layouts, so the
 * order of the items must match the layout fields. printPersonPairs takes variables five at a
 * time, while printDyadSquares prints a full square per variable.
 */
#include "report/PersonTables.h"

#include <algorithm>
#include <vector>

namespace kolvan {
namespace {

const Layout kPairTitle("(1X,'GROUP',20X,'ACTOR FOLLOWED BY PARTNER')");
const Layout kPairBandHeading("(4X,'PERSON',/,7X,'CARD',6X,5(2X,A10,10X))");
// Three numbers for group, person and card, then ten values: five variables with an actor and a
// partner value each.
const Layout kPairLine("(1X,3I3,10F11.4)");

const Layout kSquareName("(/,19X,A10)");
const Layout kSquareHeading(
    "(2X,'GROUP',16X,'PARTNER',/,4X,'ACTOR',4X,13(I2,6X),/,7X,13(6X,I2),/,7X,13(6X,I2),/,"
    "7X,6(6X,I2))");
// The lines hold 13 + 13 + 13 + 6 = 45 partners, which is where kClassicSquarePersons comes from;
// the wide layouts hold 7 * 13 + 8 = 99.
const Layout kSquareActor("(2X,2I3,13F8.3,/,8X,13F8.3,/,8X,13F8.3,/,8X,6F8.3)");
// Groups of more than 45 persons (table runs): lines of 13 partners up to 99.
const Layout kWideSquareHeading(
    "(2X,'GROUP',16X,'PARTNER',/,4X,'ACTOR',4X,13(I2,6X),/,7X,13(6X,I2),/,7X,13(6X,I2),/,"
    "7X,13(6X,I2),/,7X,13(6X,I2),/,7X,13(6X,I2),/,7X,13(6X,I2),/,7X,8(6X,I2))");
const Layout kWideSquareActor(
    "(2X,2I3,13F8.3,/,8X,13F8.3,/,8X,13F8.3,/,8X,13F8.3,/,8X,13F8.3,/,8X,13F8.3,/,8X,13F8.3,/,"
    "8X,8F8.3)");
constexpr int kClassicSquarePersons = 45;

constexpr int kVariablesPerCard = 5;

}  // namespace

void printPersonPairs(Printer& out, const PersonPairs& pairs, const Labels& names) {
  const int variableCount = pairs.variables;
  const int personCount = pairs.persons;
  const int groupNumber = pairs.groupNumber;
  const PersonMatrix& actorSide = pairs.actorSide;
  const PersonMatrix& partnerSide = pairs.partnerSide;
  out.print(kPairTitle);
  // Seven variables give card 1 with variables 1 to 5 and card 2 with 6 and 7; the loop stops at
  // card 3 because 5 * 2 is not below 7.
  for (int card = 1; kVariablesPerCard * (card - 1) < variableCount; ++card) {
    const int first = kVariablesPerCard * (card - 1) + 1;
    const int last = std::min(kVariablesPerCard * card, variableCount);
    std::vector<Value> heading;
    for (int v = first; v <= last; ++v) heading.emplace_back(names(v));
    out.print(kPairBandHeading, heading);
    for (int p = 1; p <= personCount; ++p) {
      std::vector<Value> items{groupNumber, p, card};
      for (int v = first; v <= last; ++v) {
        items.emplace_back(actorSide(p, v));
        items.emplace_back(partnerSide(p, v));
      }
      out.print(kPairLine, items);
    }
  }
}

void printDyadSquares(Printer& out, int groupNumber, const RoundRobinData& data,
                      const Labels& names) {
  const int variableCount = data.variables;
  const int personCount = data.persons;
  const ScoreCube& dyads = data.scores;
  // The partner numbers are the same for every variable, so the list is built once and reused.
  std::vector<Value> partnerNumbers;
  for (int p = 1; p <= personCount; ++p) partnerNumbers.emplace_back(p);
  for (int v = 1; v <= variableCount; ++v) {
    out.print(kSquareName, {names(v)});
    // 45 persons still use the classic layout and 46 the wide one. Heading and rows must switch
    // together to stay aligned.
    const bool wide = personCount > kClassicSquarePersons;
    out.print(wide ? kWideSquareHeading : kSquareHeading, partnerNumbers);
    for (int i = 1; i <= personCount; ++i) {
      std::vector<Value> items{groupNumber, i};
      for (int j = 1; j <= personCount; ++j) items.emplace_back(dyads(i, j, v));
      out.print(wide ? kWideSquareActor : kSquareActor, items);
    }
  }
}

}  // namespace kolvan
