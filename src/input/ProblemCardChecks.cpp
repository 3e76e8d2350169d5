/*
 * Turns the raw numbers of a problem card into ProblemOptions, or ends the run with a FatalError.
 * checkProblemCard works on a copy of the card: it applies range and cross-field checks, replaces
 * a few values the run can do without, and hands the copy to decode. The untouched card stays
 * beside the copy because rejectUninterpreted judges the digits as they were given. decode and its
 * helpers report no errors, so they must come after the checks.
 */
#include "input/ProblemCard.h"

#include "model/FatalError.h"
#include "model/GroupSizeRules.h"

namespace kolvan {

namespace {
// The layouts use Fortran format notation: / starts a new line, 6X leaves six blanks, quoted text
// prints as it stands and A takes a string. kPersonalityIgnored and kOutputDefault are printed as
// warnings; the others here end the run.
const Layout kDyadicCount("(/,6X,'NUMBER OF DYADIC VARIABLES MUST BE BETWEEN 1 AND 20')");
const Layout kNoGroups("(/,6X,'NUMBER OF GROUPS MUST BE AT LEAST ONE')");
const Layout kTooManyGroups("(/,6X,'NUMBER OF GROUPS MUST BE LESS THAN ',A)");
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

// For messages without values; kTooManyGroups needs its limit filled in and is thrown directly.
[[noreturn]] void stop(const Layout& message) { throw FatalError(message); }

// Digits the card admits but the analysis cannot give a meaning, judged on the
// card's own digits (card) except the personality count, which may have been
// cleared when there is no personality signal.
void rejectUninterpreted(const ProblemCard& card, int personalityCount) {
  if (card.jackknife >= 2) stop(kJackknifeDigit);
  if (card.selfMeasures >= 2) stop(kSelfDigit);
  if (card.technical >= 8) stop(kTechnicalDigit);
  if (card.formatMode >= 4) stop(kFormatDigit);
  if (card.extraFormatCards >= 4) stop(kExtraCardsDigit);
  if (card.noReciprocity >= 2) stop(kReciprocityDigit);
  if (card.dropOption >= 3) stop(kDropDigit);
  if (personalityCount > kCardLimits.mostVariables) stop(kTooManyPersonality);
}

// Option 0 reaches the default. checkProblemCard has by then replaced options outside 0 to 4 by 0,
// and 1 and 3 where there is one group.
ReportChoice reportChoice(int outputOption) {
  switch (outputOption) {
    case 1: return ReportChoice::GroupResults;
    case 2: return ReportChoice::MultivariateSummary;
    case 3: return ReportChoice::MultivariateGroupResults;
    case 4: return ReportChoice::ConstructResultsFile;
    default: return ReportChoice::Summary;
  }
}

// No check limits this option, so the default takes 5 and every other value not listed.
EffectListing effectListing(int actorPartnerOption) {
  switch (actorPartnerOption) {
    case 0: return EffectListing::None;
    case 1: return EffectListing::MarginalMeans;
    case 2: return EffectListing::Estimates;
    case 3: return EffectListing::MeansAndEstimates;
    case 4: return EffectListing::EstimatesWithGroupMeans;
    default: return EffectListing::EstimatesToFile;
  }
}

RelationshipListing relationshipListing(int interactionOption) {
  switch (interactionOption) {
    case 0: return RelationshipListing::None;
    case 1: return RelationshipListing::CellScores;
    case 2: return RelationshipListing::Estimates;
    default: return RelationshipListing::CellScoresAndEstimates;
  }
}

// The options of a card whose every field has passed the checks.
ProblemOptions decode(const ProblemCard& o) {
  ProblemOptions options;
  // A common size of 0 marks groups that differ in size; takeGroupSizes then supplies the sizes
  // and the totals.
  options.commonGroupSize = o.groupSize >= 1 ? o.groupSize : 0;
  options.dyadicCount = o.dyadicCount;
  options.groupCount = o.groupCount;
  options.personalityCount = o.personalityCount;
  options.constructCount = o.constructCount;
  options.extraFormatCards = o.extraFormatCards;
  options.droppedTotal = o.droppedTotal;
  options.jackknife = o.jackknife == 1;
  options.selfMeasures = o.selfMeasures == 1;
  options.noReciprocity = o.noReciprocity == 1;
  options.technical = o.technical != 0;
  // Mode 3 combines modes 1 and 2, so it sets both this flag and the next.
  options.newFormatEachGroup = o.formatMode == 1 || o.formatMode == 3;
  options.separatePersonalityFormat = o.formatMode == 2 || o.formatMode == 3;
  options.reverseCard = o.reverseOption == 1;
  // The last branch stands for 2 without testing it, which holds only because the range was
  // checked before; the personality signal and drop option rely on the same.
  options.inputPattern = o.inputPattern == 0   ? InputPattern::Dyads
                         : o.inputPattern == 1 ? InputPattern::VariablesFastest
                                               : InputPattern::PersonsFastest;
  options.personalityPlace = o.personalitySignal == 0   ? PersonalityPlace::None
                             : o.personalitySignal == 1 ? PersonalityPlace::BeforeDyadic
                                                        : PersonalityPlace::AfterDyadic;
  options.report = reportChoice(o.outputOption);
  options.effects = effectListing(o.actorPartnerOption);
  options.relationships = relationshipListing(o.interactionOption);
  options.drops = o.dropOption == 0   ? DropPattern::None
                  : o.dropOption == 1 ? DropPattern::PerGroup
                                      : DropPattern::SameForAll;
  options.groupCountReal = static_cast<float>(o.groupCount);
  // Six groups of 5 persons with 2 dropped give 6 * 5 - 2 = 28 subjects.
  if (options.equalSizes()) {
    // With unequal sizes the group size card gives the totals.
    options.subjectTotal = o.groupSize * o.groupCount - o.droppedTotal;
    // The operands are narrowed to float first, the arithmetic runs in double, and the result is
    // narrowed once at the end.
    options.subjectTotalReal = static_cast<float>(double(static_cast<float>(o.groupSize)) *
                                                      double(options.groupCountReal) -
                                                  double(static_cast<float>(o.droppedTotal)));
  }
  return options;
}
}  // namespace

ProblemOptions checkProblemCard(Printer& listing, const ProblemCard& card, InputLimits limits) {
  ProblemCard o = card;
  // With one group the pooled results are the group's own, so the options that add group results
  // fall back to their pooled forms: 1 to 0 and 3 to 2.
  if (o.groupCount == 1) {
    if (o.outputOption == 1) o.outputOption = 0;
    if (o.outputOption == 3) o.outputOption = 2;
  }
  // Size 0 is not an error here: each group's size is checked when takeGroupSizes reads it.
  if (o.groupSize != 0)
    checkGroupSize(o.groupSize, o.noReciprocity, o.jackknife, limits.mostPersons);
  if (o.dyadicCount < 1 || o.dyadicCount > limits.mostVariables) stop(kDyadicCount);
  if (o.groupCount < 1) stop(kNoGroups);
  // The message says LESS THAN, so it shows the limit plus one: a limit of 50 prints 51.
  if (o.groupCount > limits.mostGroups)
    throw FatalError(kTooManyGroups, {std::to_string(limits.mostGroups + 1)});
  if (o.inputPattern < 0 || o.inputPattern > 2) stop(kInputPattern);
  if (o.personalitySignal < 0 || o.personalitySignal > 2) stop(kPersonalitySignal);
  // Clearing the count here also spares it the upper limit in rejectUninterpreted: 30 variables
  // without a signal only bring the warning.
  if (o.personalityCount != 0 && o.personalitySignal == 0) {
    listing.print(kPersonalityIgnored);
    o.personalityCount = 0;
  }
  // The signal alone decides, even when the personality count is 0.
  if (o.inputPattern == 0 && o.personalitySignal > 0) stop(kPersonalityWithDyads);
  if (o.outputOption < 0 || o.outputOption > 4) {
    listing.print(kOutputDefault);
    o.outputOption = 0;
  }
  // Together these two tests let through only option 0 with a total of 0, or a positive option
  // with a positive total. A negative option stops at one or the other.
  if (o.dropOption != 0 && o.droppedTotal <= 0) stop(kNothingDropped);
  if (o.dropOption < 1 && o.droppedTotal != 0) stop(kDropWithoutSignal);
  // Takes the original card but the corrected personality count, and runs last, so a card with
  // several errors stops on the checks above first.
  rejectUninterpreted(card, o.personalityCount);
  return decode(o);
}

}  // namespace kolvan
