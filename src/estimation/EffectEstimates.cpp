/*
 * Estimates the actor and partner effects of one group and sends them to the outputs that the
 * options select. Displays that need shifted effects or transformed scores change the caller's
 * data in place and undo it after printing.
 */
#include "estimation/EffectEstimates.h"

#include "estimation/Effects.h"
#include "report/PersonTables.h"
#include "report/ResultFiles.h"

namespace kolvan {

namespace {
const Layout kEffectsHeading("(/,/,10X,'EFFECT ESTIMATES')");
const Layout kInteractionHeading("(/,/,10X,'INTERACTION EFFECT ESTIMATES')");
}  // namespace

void ESSE(Run& run, const RunOptions& options, const SetupTables& tables,
          const GroupSizeFactors& factors, RoundRobinData& data, GroupEffects& effects,
          const IntVector20& hasSelfData, PooledAccumulators& pooled) {
  const int V = options.dyadicCount;
  const int n = options.groupSize;
  const int g = tables.groupsProcessed;
  // Runs whatever the output options are, since the effects are also used by the interaction table
  // below.
  estimateEffects(data, options, factors, effects, pooled);
  const int o = options.actorPartnerOption;
  if (o == 2 || o == 3) {
    run.listing.print(kEffectsHeading);
    OUTS(run.listing, V, n, g, effects.actorEffects, effects.partnerEffects, tables.dyadicNames);
  } else if (o == 4) {
    run.listing.print(kEffectsHeading);
    addGroupMeans(effects, data, options);
    OUTS(run.listing, V, n, g, effects.actorEffects, effects.partnerEffects, tables.dyadicNames);
    // The means must come off again before the interaction step, which subtracts the group mean
    // itself.
    removeGroupMeans(effects, data, options);
  } else if (o >= 5) {
    for (int i = 1; i <= n; ++i)
      writePersonRecords(run.individualDifferences, g, i, effects, data, V, options.selfMeasures,
                         options.personalityCount);
  }
  if (options.interactionOption >= 2) {
    run.listing.print(kInteractionHeading);
    // OUTER prints data.scores, so the scores are overwritten for the print. Restoring them needs
    // these same effects and the saved self cells.
    const SavedSelfCells saved = toRelationshipEffects(data, effects, hasSelfData, options);
    OUTER(run.listing, V, n, g, data.scores, tables.dyadicNames);
    restoreScores(data, effects, hasSelfData, saved, options);
  }
}

}  // namespace kolvan
