#include "setup/ProblemSetup.h"

namespace kolvan {

namespace {
const ReadLayout kProblemCard("(2I2,I3,4I1,I2,4I1,I2,5I1,I3)");
const Layout kPrematureProblem("(/,6X,'PREMATURE END OF DATA, EXPECTING PROBLEM CARD')");
const Layout kTitle("(/,7X,A80,/)");
}  // namespace

void readProblemSetup(Run& run, RunOptions& options, SetupTables& tables) {
  int* fields[] = {&options.groupSize,          &options.dyadicCount,        &options.groupCount,
                   &options.jackknife,          &options.inputPattern,       &options.outputOption,
                   &options.personalitySignal,  &options.personalityCount,   &options.selfMeasures,
                   &options.technical,          &options.formatMode,         &options.extraFormatCards,
                   &options.constructCount,     &options.actorPartnerOption, &options.interactionOption,
                   &options.noReciprocity,      &options.reverseOption,      &options.dropOption,
                   &options.droppedTotal};
  std::vector<ReadItem> items;
  for (int* field : fields) items.push_back(ReadItem::of(*field));
  if (!readCard(run, kProblemCard, items)) {
    run.listing.print(kPrematureProblem);
    FINI(run);
  }
  run.listing.print(kTitle, {tables.title});
}

}  // namespace kolvan
