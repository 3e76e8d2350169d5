#pragma once
// The problem card's nineteen fields: where each stands on the card, and the
// one place that reads, writes, echoes and checks their digits, for every
// source of problems. A card run reads the digits from the setup file; a
// table run builds the card from its options and goes through the same echo
// and the same checks; --save-cards writes the same fields back as text.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "input/RecordReader.h"
#include "layout/Printer.h"
#include "model/Limits.h"
#include "model/ProblemOptions.h"

namespace kolvan {

// One field: the member of ProblemCard it fills, its columns and its name.
struct ProblemCardColumns {
  int ProblemCard::*value;
  int firstColumn;
  int width;
  const char* name;  // "group size"
  constexpr int lastColumn() const { return firstColumn + width - 1; }
};

inline constexpr std::array<ProblemCardColumns, 19> kProblemCardColumns{{
    {&ProblemCard::groupSize, 1, 2, "group size"},
    {&ProblemCard::dyadicCount, 3, 2, "dyadic variables"},
    {&ProblemCard::groupCount, 5, 3, "groups"},
    {&ProblemCard::jackknife, 8, 1, "jackknife"},
    {&ProblemCard::inputPattern, 9, 1, "input pattern"},
    {&ProblemCard::outputOption, 10, 1, "output option"},
    {&ProblemCard::personalitySignal, 11, 1, "personality signal"},
    {&ProblemCard::personalityCount, 12, 2, "personality variables"},
    {&ProblemCard::selfMeasures, 14, 1, "self measures"},
    {&ProblemCard::technical, 15, 1, "technical output"},
    {&ProblemCard::formatMode, 16, 1, "format option"},
    {&ProblemCard::extraFormatCards, 17, 1, "additional format cards"},
    {&ProblemCard::constructCount, 18, 2, "constructs"},
    {&ProblemCard::actorPartnerOption, 20, 1, "actor and partner effects"},
    {&ProblemCard::interactionOption, 21, 1, "interaction terms"},
    {&ProblemCard::noReciprocity, 22, 1, "no reciprocity"},
    {&ProblemCard::reverseOption, 23, 1, "reverse option"},
    {&ProblemCard::dropOption, 24, 1, "drop option"},
    {&ProblemCard::droppedTotal, 25, 3, "total number dropped"},
}};

// The last column any field of the problem card reads.
inline constexpr int kProblemCardWidth = kProblemCardColumns.back().lastColumn();

// The layout the card is read through: an integer field for each field, in
// card order.
const ReadLayout& problemCardLayout();

// The first field whose value does not fit its columns; none when all fit.
std::optional<ProblemCardColumns> fieldBeyondItsColumns(const ProblemCard& card);

// The card as text (with its line end): every field right-justified in its
// columns. Throws std::invalid_argument naming the field when a value does not
// fit its columns (see fieldBeyondItsColumns).
std::string problemCardText(const ProblemCard& card);

// The result files a problem card can ask for.
enum class ResultFileKind { ConstructResults, IndividualDifferences };

struct NamedResultFile {
  ResultFileKind kind = ResultFileKind::ConstructResults;
  std::string name;
};

// Echoes the card as punched, before any check. Where the card asks for a
// construct results or an individual differences file, nameResultFile is
// called at that point of the echo (a run takes the file's name and opens
// it). Returns the files named, in order.
std::vector<NamedResultFile> echoProblemCard(
    Printer& listing, const ProblemCard& card,
    const std::function<NamedResultFile(ResultFileKind)>& nameResultFile);

// Checks the card in a fixed order, each failure with its message; the first
// fatal one stops the run (FatalError). Two faults only take a default and go
// on, with their message in the listing. Returns the options the checked card
// means, with the subject totals of equal-sized groups. The sizes are checked
// against the limits of the route the card came by.
ProblemOptions checkProblemCard(Printer& listing, const ProblemCard& card,
                                InputLimits limits = kCardLimits);

// The nineteen fields told in words: the columns, the value as punched and
// what that value makes of the problem (for --check).
struct ProblemCardField {
  int firstColumn = 0;
  int lastColumn = 0;
  std::string name;  // "group size"
  int value = 0;
  std::string meaning;  // "every group has 5 persons, dropped persons included"
};

std::vector<ProblemCardField> problemCardFields(const ProblemCard& card);

}  // namespace kolvan
