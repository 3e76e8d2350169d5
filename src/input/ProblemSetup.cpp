/*
 * Reads one problem's setup from a SetupValues source, echoing each part to the listing and
 * checking it as it goes. readProblemSetupInto fixes the order: problem card, result files,
 * options, group sizes, names, constructs, reversed variables. The options decoded from the card
 * decide which later parts are asked for, and the names must be in the tables before the
 * constructs and reversals that print them. A failed check throws FatalError and leaves in the
 * ProblemSetup what had been stored until then.
 */
#include "input/ProblemSetup.h"

#include <algorithm>

#include "model/ConstructRules.h"
#include "model/FatalError.h"
#include "model/GroupSizeRules.h"

namespace kolvan {

namespace {
const Layout kTitle("(/,7X,A80,/)");

const Layout kSizesHeading("(/,/,6X,'GROUP #     SIZE')");
const Layout kSizeLine("(8X,I2,8X,I2)");

// Five names on the label line, five on each further line.
const Layout kDyadicNames("(/,6X,'DYADIC VARIABLE NAMES:',5(2X,A10),3(/,28X,5(2X,A10)))");
// Further lines start at column offset 33, the 6 blanks plus the 27 characters of the label, so
// the names stand under each other. Five names and three more lines of five make 20.
const Layout kPersonalityNames(
    "(/,6X,'PERSONALITY VARIABLE NAMES:',5(2X,A10),3(/,33X,5(2X,A10)))");

const Layout kConstructHeading("(/,/,10X,'****CONSTRUCT SPECIFICATIONS****',/)");
const Layout kTooManyConstructs("(5X,'NUMBER OF CONSTRUCTS MUST BE GREATER THAN VARIABLES')");
const Layout kNoSuchConstruct("(/,8X,'THERE IS NO CONSTRUCT ',I3,' FOR ',A10)");
const Layout kIndicatorCount("(/,5X,'NUMBER OF INDICATORS OF CONSTRUCT ',A10,' IS ',I2)");
const Layout kBadIndicatorNumber("(/,5X,'ERROR IN CORRELATED INDICATOR CARD FOR ',A10)");
const Layout kIndicatorLine("(9X,A10,' IS INDICATOR',I3)");
const Layout kSameConstruct(
    "(/,5X,'INDICATORS OF THE SAME CONSTRUCT CANNOT HAVE ','CORRELATED ERROR',/,10X,A10,' AND ',"
    "A10,' DO')");
const Layout kUnequalCounts(
    "(/,5X,'FOR CORRELATED ERRORS THE NUMBER OF INDICATORS',' MUST BE THE SAME',/,10X,A10,"
    "' HAS ',I2,' AND ',A10,' HAS',I2)");
const Layout kUnmatched(
    "(/,5X,'EACH INDICATOR OF CONSTRUCT ',A10,/,8X,'MUST CORRELATE WITH ONE INDICATOR OF ',A10,"
    "/)");
const Layout kConstructError("(5X,'ERROR IN CONSTRUCT CARDS')");

const Layout kNoneReversed("(/,/,5X,'NO VARIABLES REVERSED')");
const Layout kLimit("(/,5X,'UPPER PLUS LOWER LIMIT IS ',F5.0)");
const Layout kReversedHeading("(/,5X,'VARIABLES REVERSED ')");
const Layout kReversedName("(10X,A10)");

// When the groups differ in size: every group with its size, each checked
// against the group-size rules (the first that fails stops the run), and the
// subject totals.
void takeGroupSizes(SetupValues& values, const SetupEcho& echo, ProblemOptions& o,
                    SetupTables& tables) {
  // With a common size there are no sizes to take, and decode has already formed the totals.
  if (o.equalSizes()) return;
  values.groupSizes(o.groupCount, tables);
  echo.listing.print(kSizesHeading);
  // Starting below zero takes the dropped persons off once for all groups: sizes 5, 6 and 7 with 2
  // dropped end at 16.
  int total = -o.droppedTotal;
  for (int g = 1; g <= o.groupCount; ++g) {
    const int size = tables.groupSizes(g);
    total += size;
    echo.listing.print(kSizeLine, {g, size});
    // Checked after printing, so the size that breaks a rule is the last line of the list.
    checkGroupSize(size, o.noReciprocity, o.jackknife, echo.limits.mostPersons);
  }
  o.subjectTotal = total;
  o.subjectTotalReal = static_cast<float>(total);
}

// Keeps at most the 20 slots of the names and echoes those kept.
void keepNames(Printer& listing, const Layout& layout, const std::vector<std::string>& labels,
               Labels& names) {
  // Labels beyond the slots are neither stored nor echoed: of 22 labels the first 20 stay. With
  // fewer labels, the remaining slots keep their contents.
  const int kept = std::min(static_cast<int>(labels.size()), kMaxVariables);
  std::vector<Value> values;
  for (int i = 1; i <= kept; ++i) {
    names(i) = labels[static_cast<std::size_t>(i - 1)];
    values.emplace_back(names(i));
  }
  listing.print(layout, values);
}

void takeNames(SetupValues& values, Printer& listing, const ProblemOptions& o,
               SetupTables& tables) {
  keepNames(listing, kDyadicNames, values.dyadicNames(o.dyadicCount), tables.dyadicNames);
  // Without personality variables the source is not asked for their names, so no card is taken for
  // them.
  if (o.hasPersonality())
    keepNames(listing, kPersonalityNames, values.personalityNames(o.personalityCount),
              tables.personalityNames);
}

// Every construct with its indicators, and every fault of the construct
// cards in the listing before the run stops on any of them.
void listConstructs(Printer& listing, const ProblemOptions& o, const SetupTables& t,
                    const std::vector<ConstructFault>& faults) {
  // Whether a fault of this kind was found for this variable.
  const auto has = [&faults](ConstructFault::Kind kind, int variable) {
    return std::any_of(faults.begin(), faults.end(), [&](const ConstructFault& fault) {
      return fault.kind == kind && fault.variable == variable;
    });
  };
  // Listed ahead of the constructs, because the loop below shows a variable only under a construct
  // numbered 1 to constructCount.
  for (const ConstructFault& fault : faults)
    if (fault.kind == ConstructFault::Kind::NoSuchConstruct)
      listing.print(kNoSuchConstruct, {t.constructOf(fault.variable), t.dyadicNames(fault.variable)});
  for (int c = 1; c <= o.constructCount; ++c) {
    listing.print(kIndicatorCount, {t.constructNames(c), t.indicatorCount(c)});
    for (int j = 1; j <= o.dyadicCount; ++j) {
      if (t.constructOf(j) != c) continue;
      if (has(ConstructFault::Kind::IndicatorNumberOutOfRange, j))
        listing.print(kBadIndicatorNumber, {t.dyadicNames(j)});
      listing.print(kIndicatorLine, {t.dyadicNames(j), t.indicatorNumber(j)});
      // A variable may share its number with several others, so every such fault is printed below
      // its line, not just the first.
      for (const ConstructFault& fault : faults)
        if (fault.kind == ConstructFault::Kind::SharedIndicatorNumber && fault.variable == j)
          listing.print(kSameConstruct,
                        {t.dyadicNames(fault.otherVariable), t.dyadicNames(fault.variable)});
    }
  }
  // These faults concern a pair of constructs and follow once all constructs have been listed with
  // their indicators.
  for (const ConstructFault& fault : faults) {
    const int a = fault.construct;
    const int b = fault.otherConstruct;
    if (fault.kind == ConstructFault::Kind::UnequalIndicatorCounts)
      listing.print(kUnequalCounts, {t.constructNames(a), t.indicatorCount(a),
                                     t.constructNames(b), t.indicatorCount(b)});
    if (fault.kind == ConstructFault::Kind::UnmatchedIndicators)
      listing.print(kUnmatched, {t.constructNames(a), t.constructNames(b)});
  }
}

void takeConstructs(SetupValues& values, Printer& listing, const ProblemOptions& o,
                    SetupTables& t) {
  if (o.constructCount == 0) return;
  listing.print(kConstructHeading);
  // The cards are taken before the counts are compared, so the source has moved past them even
  // when the next check stops the run.
  values.constructCards(o.dyadicCount, o.constructCount, t);
  t.indicatorCount.fill(0);
  // As many constructs as variables are allowed. The test stands before the tables are built from
  // these counts.
  if (o.dyadicCount < o.constructCount) throw FatalError(kTooManyConstructs);
  buildConstructTables(o.dyadicCount, o.constructCount, t);
  const std::vector<ConstructFault> faults = constructFaults(o.dyadicCount, o.constructCount, t);
  listConstructs(listing, o, t, faults);
  // Thrown only after listConstructs, so one run shows all the faults found and not just the
  // first.
  if (!faults.empty()) throw FatalError(kConstructError);
}

void takeReversal(SetupValues& values, Printer& listing, const ProblemOptions& o,
                  SetupTables& t) {
  // Cleared before the early return, so a problem without a reverse card has no variable flagged.
  t.reverseFlags.fill(0);
  if (!o.reverseCard) return;
  values.reverseCard(o.dyadicCount, t);
  int flagSum = 0;
  for (int v = 1; v <= o.dyadicCount; ++v) flagSum += t.reverseFlags(v);
  if (flagSum == 0) {
    listing.print(kNoneReversed);
    return;
  }
  // A limit of 0 prints no line.
  if (t.reverseLimit != 0.0f) listing.print(kLimit, {t.reverseLimit});
  listing.print(kReversedHeading);
  // A flag other than 1 counts in the sum but reverses nothing.
  for (int v = 1; v <= o.dyadicCount; ++v)
    if (t.reverseFlags(v) == 1) listing.print(kReversedName, {t.dyadicNames(v)});
}

}  // namespace

// Gives exactly 80 characters: a title of 3 is padded with 77 blanks, and one of 90 loses its last
// 10.
std::string titleCard(std::string_view title) {
  std::string card(title.substr(0, std::min<std::size_t>(title.size(), 80)));
  card.resize(80, ' ');
  return card;
}

void readProblemSetupInto(SetupValues& values, const SetupEcho& echo, const std::string& title,
                          ProblemSetup& setup) {
  Printer& listing = echo.listing;
  setup.tables.title = title;
  // The card is stored at once and stays as it was read; checkProblemCard corrects only its own
  // copy.
  const ProblemCard& card = setup.card.emplace(values.problemCard());
  listing.print(kTitle, {title});
  // The callback runs while the card is being echoed, before checkProblemCard, so result files are
  // named and reported even for a card that is then rejected. If resultFileNamed throws,
  // setup.resultFiles is not assigned.
  setup.resultFiles = echoProblemCard(listing, card, [&](ResultFileKind kind) {
    NamedResultFile file{kind, values.resultFileName(kind)};
    if (echo.resultFileNamed) echo.resultFileNamed(file);
    return file;
  });
  setup.options = checkProblemCard(listing, card, echo.limits);
  takeGroupSizes(values, echo, setup.options, setup.tables);
  takeNames(values, listing, setup.options, setup.tables);
  takeConstructs(values, listing, setup.options, setup.tables);
  takeReversal(values, listing, setup.options, setup.tables);
}

}  // namespace kolvan
