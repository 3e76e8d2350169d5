/*
 * Reads the problem card into its integer fields and prints them back in words, in a fixed order.
 * The fields are echoed as they stand, without judging them, so odd values must not stop the echo.
 * Two options also ask for a result file, whose name is the next one in the I/O instructions file.
 * The order of the echo is therefore also the order in which names are consumed, and a check must
 * consume them just as a run does.
 */
#include "driver/ProblemCard.h"

#include <string>

#include "input/SetupCards.h"

namespace kolvan {

namespace {
// The nineteen fields fill columns 1 to 27, mostly one digit each. A card that starts with " 6 3
// 4" has group size 6, 3 dyadic variables and 4 groups.
const ReadLayout kProblemCard("(2I2,I3,4I1,I2,4I1,I2,5I1,I3)");
const Layout kPremature("(/,6X,'PREMATURE END OF DATA, EXPECTING PROBLEM CARD')");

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

// These two go to the console, not to the listing.
const Layout kConstructFileEcho("(/,10X,'CONSTRUCT RESULTS FOR EACH GROUP FILE: ',A)");
const Layout kIndividualFileEcho("(/,10X,'INDIVIDUAL DIFFERENCES FILE: ',A)");

// Both words are four characters long, to fill the A4 fields of the layouts above.
const char* const kYes = " YES";
const char* const kNo = "  NO";

const char* yesNo(bool yes) { return yes ? kYes : kNo; }

// Takes the next name of the I/O instructions file and shows it on the
// console; a run claims and opens the file in place of any earlier one of the
// same role, a check only notes the name.
void nameResultFile(const ResultFileEcho& echo, const Layout& consoleEcho, OutputPrinter& file,
                    const char* role, std::vector<NamedResultFile>& named) {
  RunFiles& run = echo.run;
  const std::string name = readFileName(run);
  run.console.print(consoleEcho, {nameField(name)});
  if (echo.opening == ResultFileOpening::Open) openOutputFile(run, file, name, role);
  // The name is noted in both modes, so a check returns the same list as a run.
  named.push_back({role, name});
}

void echoInputPattern(Printer& listing, int inputPattern) {
  switch (inputPattern) {
    case 0: listing.print(kDyad); break;
    case 1: listing.print(kVariablesFastest); break;
    case 2: listing.print(kPersonsFastest); break;
    default: break;
  }
}

// Without a personality signal nothing is printed, not even the line on a separate format card.
void echoPersonalityPlace(Printer& listing, const ProblemCard& o) {
  if (o.personalitySignal < 1) return;
  if (o.personalitySignal == 1) listing.print(kPersonalityBefore);
  if (o.personalitySignal == 2) listing.print(kPersonalityAfter);
  if (o.formatMode > 1) listing.print(kSeparateFormat);
}

// Option 4 replaces the OUTPUT block by the name of the construct results file. The others combine
// two answers: 0 is summary only, 1 neither, 2 multivariate and summary only, 3 multivariate with
// the group results.
void echoOutput(const ResultFileEcho& echo, const ProblemCard& o,
                std::vector<NamedResultFile>& named) {
  if (o.outputOption == 4) {
    nameResultFile(echo, kConstructFileEcho, echo.run.constructResults, kConstructResultsRole,
                   named);
    return;
  }
  const bool multivariate = o.outputOption != 0 && o.outputOption != 1;
  const bool summaryOnly = o.outputOption != 1 && o.outputOption != 3;
  echo.listing.print(kOutput, {yesNo(multivariate), yesNo(summaryOnly)});
}

// Option 1 prints YES for the means and NO for the estimates, 2 the reverse, and 3 YES for both; 4
// prints as 2 does, with a line on the added group means.
void echoActorPartner(Printer& listing, int option) {
  if (option == 0) return;
  listing.print(kActorPartner, {yesNo(option == 1 || option == 3), yesNo(option != 1)});
  if (option == 4) listing.print(kGroupMeansAdded);
}

// Option 1 shows only the cell scores and 2 only the estimates. Higher digits answer YES to both
// questions.
void echoInteraction(Printer& listing, int option) {
  if (option == 0) return;
  listing.print(kInteraction, {yesNo(option != 2), yesNo(option != 1)});
}

// Note the order of the codes: 1 is a pattern for each group, 2 one pattern for all groups.
void echoDrop(Printer& listing, const ProblemCard& o) {
  if (o.dropOption == 0) return;
  listing.print(kDropSubjects, {kYes});
  if (o.dropOption == 2) listing.print(kPatternSame);
  if (o.dropOption == 1) listing.print(kPatternDifferent);
  listing.print(kTotalDropped, {o.droppedTotal});
}
}  // namespace

ProblemCard readProblemCard(TextInput& setup) {
  ProblemCard options;
  // The pointers must stand in the order of the fields in kProblemCard, since values are matched
  // by position alone. Two entries exchanged would still read without an error but put the numbers
  // into the wrong options.
  int* const fields[] = {
      &options.groupSize,         &options.dyadicCount,        &options.groupCount,
      &options.jackknife,         &options.inputPattern,       &options.outputOption,
      &options.personalitySignal, &options.personalityCount,   &options.selfMeasures,
      &options.technical,         &options.formatMode,         &options.extraFormatCards,
      &options.constructCount,    &options.actorPartnerOption, &options.interactionOption,
      &options.noReciprocity,     &options.reverseOption,      &options.dropOption,
      &options.droppedTotal};
  std::vector<ReadItem> items;
  for (int* field : fields) items.push_back(ReadItem::of(*field));
  // The items refer to the members of options, so reading the card fills the record that is
  // returned.
  readRequiredCard(setup, kProblemCard, items, kPremature);
  return options;
}

std::vector<NamedResultFile> echoProblemCard(const ResultFileEcho& echo, const ProblemCard& o) {
  Printer& listing = echo.listing;
  std::vector<NamedResultFile> named;
  // A size below 1 means that the groups differ in size, so there is no common size to print.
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
  // If the card asks for both result files, the construct results name is taken here and the
  // individual differences name at the end. Moving either call would exchange the two names.
  echoOutput(echo, o, named);
  if (o.technical > 0) listing.print(kTechnical, {kYes});
  echoActorPartner(listing, o.actorPartnerOption);
  echoInteraction(listing, o.interactionOption);
  if (o.noReciprocity > 0) listing.print(kReciprocity, {kNo});
  echoDrop(listing, o);
  // Digits 5 to 9 all ask for the individual differences file.
  if (o.actorPartnerOption >= 5)
    nameResultFile(echo, kIndividualFileEcho, echo.run.individualDifferences,
                   kIndividualDifferencesRole, named);
  return named;
}

}  // namespace kolvan
