// Reads a long table and turns it into cards. The first byte chooses the
// separator and the options; the rest is the table, whose columns group,
// actor and partner name the group, the actor and the partner. With the
// highest bit the table is read as European spreadsheets write it: ';'
// between fields, a decimal comma, and "-99" and "." as missing codes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "input/table/DelimitedTextReader.h"
#include "input/table/TableProblem.h"
#include "input/table/TableRoute.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size < 1) return 0;
  const unsigned choice = bytes[0];
  const std::string_view text(reinterpret_cast<const char*>(bytes) + 1, size - 1);
  namespace table = kolvan::table;
  table::TableRequest request;
  request.tableFile = "fuzz.csv";
  request.groupColumn = "group";
  request.actorColumn = "actor";
  request.partnerColumn = "partner";
  request.selfRatings = (choice & 2U) != 0;
  request.dropIncomplete = (choice & 4U) != 0;
  request.imputeMissing = !request.dropIncomplete && (choice & 8U) != 0;
  request.noReciprocity = (choice & 16U) != 0;
  request.jackknife = (choice & 32U) != 0;
  if ((choice & 64U) != 0) request.valueRange = "1:7";
  try {
    table::DelimitedReading reading;
    reading.separator = (choice & 1U) != 0 ? '\t' : ',';
    if ((choice & 128U) != 0) {
      reading.separator = ';';
      reading.cells.decimalComma = true;
      reading.cells.missingCodes = {"-99", "."};
    }
    const table::DataTable ratings = table::parseDelimitedText(text, "fuzz.csv", reading);
    const table::CardDeck deck = table::buildCardDeck(request, ratings, nullptr);
    (void)deck;
  } catch (const table::TableProblemsError&) {
  }
  return 0;
}
