/*
 * Checks the options of a problem card one after another, changing some of them on the way, and
 * then derives the subject totals. Fatal faults print a message and end the run, so later steps
 * can rely on the earlier ones. The order matters, because several checks read values that a step
 * before them has adjusted.
 */
#include "setup/ProblemCardChecks.h"

#include "setup/GroupSizeRules.h"

namespace kolvan {

namespace {
const Layout kDyadicCount("(/,6X,'NUMBER OF DYADIC VARIABLES MUST BE BETWEEN 1 AND 20')");
const Layout kNoGroups("(/,6X,'NUMBER OF GROUPS MUST BE AT LEAST ONE')");
const Layout kTooManyGroups("(/,6X,'NUMBER OF GROUPS MUST BE LESS THAN 201')");
const Layout kInputPattern("(/,6X,'INPUT OPTION MUST BE BETWEEN 0 AND 2')");
const Layout kPersonalitySignal("(/,6X,'PERSONALITY SIGNAL MUST BE 0, 1, OR 2')");
const Layout kPersonalityIgnored(
    "(/,6X,'PERSONALITY SIGNAL MUST BE 1 OR 2',/,6X,'IF THERE ARE PERSONALITY VARIABLES')");
const Layout kPersonalityWithDyads("(/,6X,'NO PERSONALITY VARIABLES WITH DYADIC INPUT')");
const Layout kOutputDefault("(/,6X,'INVALID OUTPUT OPTION; DEFAULT USED')");
const Layout kNothingDropped(
    "(/,6X,'THE NUMBER OF DROPPED SUBJECTS MUST BE GREATER ','THAN ZERO')");
const Layout kDropWithoutSignal("(/,6X,'CANNOT DROP SUBJECTS IF DROP SIGNAL ','IS ZERO')");

const Layout kJackknifeDigit("(/,6X,'JACKKNIFE OPTION MUST BE 0 OR 1')");
const Layout kSelfDigit("(/,6X,'SELF MEASURES OPTION MUST BE 0 OR 1')");
const Layout kTechnicalDigit("(/,6X,'TECHNICAL OPTION MUST BE BETWEEN 0 AND 7')");
const Layout kFormatDigit("(/,6X,'FORMAT OPTION MUST BE BETWEEN 0 AND 3')");
const Layout kExtraCardsDigit("(/,6X,'NUMBER OF ADDITIONAL FORMAT CARDS MUST BE BETWEEN 0 AND 3')");
const Layout kReciprocityDigit("(/,6X,'RECIPROCITY OPTION MUST BE 0 OR 1')");
const Layout kDropDigit("(/,6X,'DROP OPTION MUST BE 0, 1, OR 2')");
const Layout kTooManyPersonality("(/,6X,'NUMBER OF PERSONALITY VARIABLES MUST BE AT MOST 20')");

// Not multivariate output is marked by adding 8 to the technical option.
constexpr int kUnivariateMark = 8;

// Declared as not returning, which holds only as long as FINI ends the run.
[[noreturn]] void stop(Run& run, const Layout& message) {
  run.listing.print(message);
  FINI(run);
}

// Digits the card admits but the analysis cannot give a meaning, judged on the
// card's own digits (card) except the personality count, which may have been
// cleared when there is no personality signal.
void rejectUninterpreted(Run& run, const RunOptions& card, int personalityCount) {
  if (card.jackknife >= 2) stop(run, kJackknifeDigit);
  if (card.selfMeasures >= 2) stop(run, kSelfDigit);
  if (card.technical >= 8) stop(run, kTechnicalDigit);
  if (card.formatMode >= 4) stop(run, kFormatDigit);
  if (card.extraFormatCards >= 4) stop(run, kExtraCardsDigit);
  if (card.noReciprocity >= 2) stop(run, kReciprocityDigit);
  if (card.dropOption >= 3) stop(run, kDropDigit);
  if (personalityCount > kMaxVariables) stop(run, kTooManyPersonality);
}

void setSubjectTotal(RunOptions& o) {
  o.groupCountReal = static_cast<float>(o.groupCount);
  if (o.groupSize < 1) return;  // counted from the group size cards
  // Six persons in each of ten groups with 3 dropped give 57. The real total below is worked out
  // in double and rounded to float once.
  o.subjectTotal = o.groupSize * o.groupCount - o.droppedTotal;
  o.subjectTotalReal =
      static_cast<float>(double(static_cast<float>(o.groupSize)) * double(o.groupCountReal) -
                         double(static_cast<float>(o.droppedTotal)));
}
}  // namespace

void checkProblemCard(Run& run, RunOptions& o, SetupTables& tables) {
  // The copy keeps the digits as punched. A technical option of 7 may become 15 below, and the
  // limit of 7 must be judged on the 7.
  const RunOptions card = o;

  // A single group turns output option 1 into 0 and 3 into 2. Doing it first lets the later steps
  // see the final option.
  if (o.groupCount == 1) {
    if (o.outputOption == 1) o.outputOption = 0;
    if (o.outputOption == 3) o.outputOption = 2;
  }
  if (o.outputOption == 0 || o.outputOption == 1) o.technical += kUnivariateMark;
  // A size of 0 means that the sizes follow on their own cards and are checked there.
  if (o.groupSize != 0 && JKK(run, o.groupSize, o.noReciprocity, o.jackknife) != 0) FINI(run);
  if (o.dyadicCount < 1 || o.dyadicCount > kMaxVariables) stop(run, kDyadicCount);
  if (o.groupCount < 1) stop(run, kNoGroups);
  if (o.groupCount > kMaxGroups) stop(run, kTooManyGroups);
  if (o.inputPattern < 0 || o.inputPattern > 2) stop(run, kInputPattern);
  if (o.personalitySignal < 0 || o.personalitySignal > 2) stop(run, kPersonalitySignal);
  // Not fatal: the count is cleared and the run goes on, so a count of 25 without a signal also
  // passes the later limit.
  if (o.personalityCount != 0 && o.personalitySignal == 0) {
    run.listing.print(kPersonalityIgnored);
    o.personalityCount = 0;
  }
  if (o.inputPattern == 0 && o.personalitySignal > 0) stop(run, kPersonalityWithDyads);
  // The mark is added here because the step above saw a value outside 0 to 4 and skipped it; it
  // cannot be added twice.
  if (o.outputOption < 0 || o.outputOption > 4) {
    run.listing.print(kOutputDefault);
    o.outputOption = 0;
    o.technical += kUnivariateMark;
  }
  // Together with the next check this makes the drop signal and the number dropped agree: both set
  // or both zero.
  if (o.dropOption != 0 && o.droppedTotal <= 0) stop(run, kNothingDropped);
  if (o.dropOption < 1 && o.droppedTotal != 0) stop(run, kDropWithoutSignal);
  rejectUninterpreted(run, card, o.personalityCount);

  // With nobody dropped every person is kept; otherwise the flags are left as they are here.
  if (o.dropOption < 1) tables.keepFlags.fill(1);
  setSubjectTotal(o);
}

}  // namespace kolvan
