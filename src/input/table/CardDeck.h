#pragma once
// The setup cards and data records that a user would write by hand for a
// checked table: title, problem card, group size card when the groups differ
// in size, names cards, construct cards, reverse card, and per group the
// data format card(s) and the drop subjects card; the data in the "persons
// fastest moving" pattern, each actor's record one line per dyadic variable
// (the scores for partners 1..n, the actor's own place holding the self
// rating or 0), then a line of personality values.
//
// Every value is written as the table holds it: a number given as decimal
// text as that very text (a text longer than 40 characters as the shortest
// text of the single-precision value the format reads from it), a binary
// number as the shortest text of its value rounded to single precision.
// Each variable has one field width for the whole problem: its longest text
// and a blank. The format reads every field with Fw.0, so a written point or
// exponent counts as written.
#include <filesystem>
#include <string>
#include <vector>

#include "input/table/DataTable.h"
#include "input/table/StudyGroups.h"
#include "input/table/StudyLayout.h"
#include "input/table/TableNotes.h"
#include "input/table/TableRequest.h"
#include "model/MissingRatingsPlan.h"

namespace kolvan::table {

// Which identifier became which person of a group, for the listing.
struct PersonIdentity {
  std::string identifier;
  int dataPosition = 0;    // place in the group's data records, from 1
  int analysedNumber = 0;  // number in the analysis, from 1; 0 when dropped
  bool dropped() const { return analysedNumber == 0; }
};

struct GroupIdentity {
  std::string identifier;
  std::vector<PersonIdentity> persons;
  // Why the group is left out of the cards (too few persons with enough
  // ratings under --missing impute); empty for a group in the cards.
  std::string exclusion;
  bool excluded() const { return !exclusion.empty(); }
};

struct CardDeck {
  std::string setupText;              // setup.txt
  std::string dataText;               // data.txt
  std::vector<GroupIdentity> groups;  // every group of the table, in its order
  // The groups of the cards that are estimated with missing ratings.
  MissingRatingsPlan missingRatings;
  // The columns of the variables and the labels the cards give them.
  std::vector<std::string> dyadicNames;
  std::vector<std::string> dyadicLabels;
  std::vector<std::string> personalityNames;
  std::vector<std::string> personalityLabels;
  std::filesystem::path constructResultsFile;  // empty: not written
  std::filesystem::path effectsFile;           // empty: not written
  TableNotes notes;  // how the table was read, for the console and the listing

  // The I/O instructions naming the setup, data and listing files, then the
  // result files the problem asks for. Throws std::invalid_argument when a
  // name does not fit the 80 characters of a line or ends in a blank.
  std::string ioInstructions(const std::string& setupName, const std::string& dataName,
                             const std::string& listingName) const;
};

CardDeck writeCardDeck(const std::vector<StudyGroup>& groups, const DataTable& ratings,
                       const DataTable* persons, const StudyLayout& layout,
                       const TableRequest& request);

}  // namespace kolvan::table
