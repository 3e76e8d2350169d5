/*
 * Turns the problem card into a read layout, card text and listing lines. The layout, the range
 * check and the written card all walk kProblemCardColumns, so they agree on each field's width.
 * The echo instead tests the options by hand, in listing order, and shows them without correcting
 * or refusing a value. Where an option needs a result file, the echo calls back for its name at
 * that point and returns the names gathered.
 */
#include "input/ProblemCard.h"

#include <stdexcept>
#include <string>

namespace kolvan {

namespace {
const Layout kSizesUnequal("(12X,'GROUP SIZES UNEQUAL')");
const Layout kGroupSize("(12X,'GROUP SIZE:',I4)");
const Layout kCounts("(12X,'NUMBER OF DYADIC VARIABLES:',I3,/,12X,'NUMBER OF GROUPS:',I4)");
const Layout kConstructCount("(12X,'NUMBER OF CONSTRUCTS:',I3)");
const Layout kPersonalityCount("(12X,'NUMBER OF PERSONALITY VARIABLES:',I3)");
const Layout kJackknife("(12X,'JACKKNIFE:',A4)");
const Layout kSelfMeasures("(12X,'SELF MEASURES:',A4)");
const Layout kDyad("(12X,'INPUT PATTERN',/,15X,'DYAD')");
const Layout kVariablesFastest("(12X,'INPUT PATTERN',/,15X,'VARIABLES FASTEST MOVING')");
const Layout kPersonsFastest("(12X,'INPUT PATTERN',/,15X,'PERSONS FASTEST MOVING')");
const Layout kExtraFormatCards("(15X,'NUMBER OF ADDITIONAL FORMAT CARDS: ',I1)");
const Layout kPersonalityBefore("(15X,'PERSONALITY VARIABLES BEFORE DYADIC VARIABLES')");
const Layout kPersonalityAfter("(15X,'PERSONALITY VARIABLES AFTER DYADIC VARIABLES')");
const Layout kSeparateFormat("(15X,'SEPARATE FORMAT CARD FOR PERSONALITY VARIABLES')");
const Layout kOutput("(12X,'OUTPUT',/,15X,'MULTIVARIATE:',A4,/,15X,'SUMMARY ONLY:',A4)");
const Layout kTechnical("(15X,'TECHNICAL:',A4)");
const Layout kActorPartner(
    "(15X,'ACTOR AND PARTNER EFFECTS',/,18X,'MARGINAL MEANS:',A4,/,18X,'EFFECT ESTIMATES:',A4)");
const Layout kGroupMeansAdded("(18X,'(GROUP MEANS ADDED)')");
const Layout kInteraction(
    "(15X,'INTERACTION TERMS',/,18X,'CELL SCORES:',A4,/,18X,'EFFECT ESTIMATES:',A4)");
const Layout kReciprocity("(12X,'DYADIC RECIPROCITY:',A4)");
const Layout kDropSubjects("(12X,'DROP SUBJECTS:',A4)");
const Layout kPatternSame("(15X,'PATTERN SAME FOR EACH GROUP')");
const Layout kPatternDifferent("(15X,'PATTERN DIFFERENT FOR EACH GROUP')");
const Layout kTotalDropped("(15X,'TOTAL NUMBER DROPPED:',I4)");

// Both words are padded to four characters to fill the A4 fields of the layouts above.
const char* const kYes = " YES";
const char* const kNo = "  NO";

const char* yesNo(bool yes) { return yes ? kYes : kNo; }

// The largest value a field of the given width holds, and the smallest.
int largestIn(int width) {
  // Ten to the width, less one: width 3 gives 999. From width 10 on the product would overflow a
  // 32-bit int.
  int largest = 1;
  for (int i = 0; i < width; ++i) largest *= 10;
  return largest - 1;
}
// The minus sign takes one column: width 3 goes down to -99, width 2 to -9, and width 1 holds no
// negative value.
int smallestIn(int width) { return width <= 1 ? 0 : -largestIn(width - 1); }

// The text begins "(I2,I2,I3,I1". It holds widths and no column positions, so the table must stay
// in card order without gaps for each firstColumn to be true.
std::string readLayoutText() {
  std::string text = "(";
  for (const ProblemCardColumns& field : kProblemCardColumns) {
    if (text.size() > 1) text += ',';
    text += "I" + std::to_string(field.width);
  }
  return text + ")";
}

void echoInputPattern(Printer& listing, int inputPattern) {
  switch (inputPattern) {
    case 0: listing.print(kDyad); break;
    case 1: listing.print(kVariablesFastest); break;
    case 2: listing.print(kPersonsFastest); break;
    default: break;
  }
}

void echoPersonalityPlace(Printer& listing, const ProblemCard& o) {
  if (o.personalitySignal < 1) return;
  if (o.personalitySignal == 1) listing.print(kPersonalityBefore);
  if (o.personalitySignal == 2) listing.print(kPersonalityAfter);
  if (o.formatMode > 1) listing.print(kSeparateFormat);
}

// Option 1 shows YES and NO, 2 shows NO and YES, 3 shows YES twice; 4 shows the same as 2 and adds
// the group means line.
void echoActorPartner(Printer& listing, int option) {
  if (option == 0) return;
  listing.print(kActorPartner, {yesNo(option == 1 || option == 3), yesNo(option != 1)});
  if (option == 4) listing.print(kGroupMeansAdded);
}

void echoInteraction(Printer& listing, int option) {
  if (option == 0) return;
  listing.print(kInteraction, {yesNo(option != 2), yesNo(option != 1)});
}

// The total is printed for every nonzero option, even one that has no pattern line.
void echoDrop(Printer& listing, const ProblemCard& o) {
  if (o.dropOption == 0) return;
  listing.print(kDropSubjects, {kYes});
  if (o.dropOption == 2) listing.print(kPatternSame);
  if (o.dropOption == 1) listing.print(kPatternDifferent);
  listing.print(kTotalDropped, {o.droppedTotal});
}

}  // namespace

// Built from the table on the first call and kept for the rest of the run, so the returned
// reference stays valid.
const ReadLayout& problemCardLayout() {
  static const ReadLayout layout(readLayoutText());
  return layout;
}

std::optional<ProblemCardColumns> fieldBeyondItsColumns(const ProblemCard& card) {
  for (const ProblemCardColumns& field : kProblemCardColumns) {
    const int value = card.*field.value;
    if (value > largestIn(field.width) || value < smallestIn(field.width)) return field;
  }
  return std::nullopt;
}

std::string problemCardText(const ProblemCard& card) {
  // This check must come first: it ensures that no number is longer than its width, without which
  // the unsigned subtraction below would wrap to a huge count of blanks.
  if (const auto beyond = fieldBeyondItsColumns(card))
    throw std::invalid_argument("the " + std::string(beyond->name) + " (" +
                                std::to_string(card.*beyond->value) + ") does not fit columns " +
                                std::to_string(beyond->firstColumn) + "-" +
                                std::to_string(beyond->lastColumn()) + " of the problem card");
  std::string text;
  for (const ProblemCardColumns& field : kProblemCardColumns) {
    const std::string digits = std::to_string(card.*field.value);
    // A group size of 5 in two columns gets one blank before it; 12 gets none.
    text.append(static_cast<std::size_t>(field.width) - digits.size(), ' ');
    text += digits;
  }
  return text + "\n";
}

std::vector<NamedResultFile> echoProblemCard(
    Printer& listing, const ProblemCard& o,
    const std::function<NamedResultFile(ResultFileKind)>& nameResultFile) {
  std::vector<NamedResultFile> named;
  if (o.groupSize < 1)
    listing.print(kSizesUnequal);
  else
    listing.print(kGroupSize, {o.groupSize});
  listing.print(kCounts, {o.dyadicCount, o.groupCount});
  if (o.constructCount > 0) listing.print(kConstructCount, {o.constructCount});
  if (o.personalityCount > 0) listing.print(kPersonalityCount, {o.personalityCount});
  if (o.jackknife > 0) listing.print(kJackknife, {kYes});
  if (o.selfMeasures > 0) listing.print(kSelfMeasures, {kYes});
  echoInputPattern(listing, o.inputPattern);
  if (o.extraFormatCards > 0) listing.print(kExtraFormatCards, {o.extraFormatCards});
  echoPersonalityPlace(listing, o);
  // Option 4 prints no OUTPUT block; the construct results file is named in its place.
  if (o.outputOption == 4) {
    named.push_back(nameResultFile(ResultFileKind::ConstructResults));
  } else {
    // Option 0 shows NO and YES, 1 shows NO twice, 2 shows YES twice, and 3 shows YES and NO.
    const bool multivariate = o.outputOption != 0 && o.outputOption != 1;
    const bool summaryOnly = o.outputOption != 1 && o.outputOption != 3;
    listing.print(kOutput, {yesNo(multivariate), yesNo(summaryOnly)});
  }
  if (o.technical > 0) listing.print(kTechnical, {kYes});
  echoActorPartner(listing, o.actorPartnerOption);
  echoInteraction(listing, o.interactionOption);
  if (o.noReciprocity > 0) listing.print(kReciprocity, {kNo});
  echoDrop(listing, o);
  // Asked for last, so when both files are wanted the construct results file comes first, in the
  // calls and in the returned list.
  if (o.actorPartnerOption >= 5)
    named.push_back(nameResultFile(ResultFileKind::IndividualDifferences));
  return named;
}

}  // namespace kolvan
