/*
 * Runs one problem from its first group to the pooled report. MAMA prepares one ProblemState and
 * calls processGroup until the groups processed reach the group count. Each pass fills the state's
 * group values, adds to its pooled sums and prints that group's report. After the last pass the
 * same summary object is refilled from the pooled matrices, the pooled tests are run and the
 * pooled report is printed, unless the output option stops it first.
 */
#include "analysis/Analysis.h"

#include <memory>

#include "analysis/ConstructPartitioning.h"
#include "analysis/Personality.h"
#include "analysis/PooledCorrelationTests.h"
#include "analysis/Pooling.h"
#include "analysis/ProblemState.h"
#include "analysis/Reports.h"
#include "analysis/SelfMeasures.h"
#include "estimation/Components.h"
#include "estimation/EffectEstimates.h"
#include "estimation/Jackknife.h"
#include "input/GroupHeader.h"
#include "input/GroupReader.h"

namespace kolvan {

namespace {

const Layout kDroppedMismatch(
    "(8X,'TOTAL NUMBER OF DELETED SUBJECTS (',I3,')',/,8X,'DOES NOT EQUAL THE NUMBER ON THE "
    "PROBLEM CARD (',I3,')')");
const Layout kEndOfInput("(/,/,15X,'END OF INPUT SETUP ',/,/)");

// The per-variable components the variance tables read, from one group.
void summariseGroup(const RunOptions& options, ProblemState& state) {
  // Variances of a single variable stand on the diagonals, so only element (i, i) of each matrix
  // is read.
  const GroupComponents& c = state.components;
  VarianceSummary& s = state.summary;
  for (int i = 1; i <= options.dyadicCount; ++i) {
    s.actorVariance(i) = c.actorActor(i, i);
    s.partnerVariance(i) = c.partnerPartner(i, i);
    s.relationshipVariance(i) = c.relIntra(i, i);
    s.actorPartnerCovariance(i) = c.actorPartner(i, i);
    s.relationshipCovariance(i) = c.relInter(i, i);
  }
  setGroupSelfSummary(options, state.self, s);
}

// The same from the pooled matrices.
void summarisePooled(const RunOptions& options, ProblemState& state) {
  const PooledAccumulators& p = state.pooled;
  // This is the object summariseGroup fills, so pooled values overwrite those of the last group;
  // it must run after the last group's report.
  VarianceSummary& s = state.summary;
  for (int i = 1; i <= options.dyadicCount; ++i) {
    s.actorVariance(i) = p.componentMeans[kActor](i, i);
    s.partnerVariance(i) = p.componentMeans[kPartner](i, i);
    s.relationshipVariance(i) = p.componentMeans[kRelIntra](i, i);
    s.actorPartnerCovariance(i) = p.componentMeans[kActorPartner](i, i);
    s.relationshipCovariance(i) = p.componentMeans[kRelInter](i, i);
  }
  setPooledSelfSummary(options, p, s);
}

void processGroup(Run& run, RunOptions& options, SetupTables& tables, ProblemState& state) {
  RoundRobinData& data = *run.groupData;
  PAPA(run, options, tables, state.formats, state.factors, data, state.self, state.pooled);
  BABY(run, options, tables, state.formats, state.factors, data, state.pooled);
  // Output options 1 and 3 turn on the group detail, which also gates the construct partitioning
  // at the end of this function.
  state.groupDetail = options.outputOption == 1 || options.outputOption == 3 ? 1 : 0;
  groupSelfMeans(run.listing, options, tables, data, state.factors, state.groupDetail,
                 state.hasSelfData, state.self, state.pooled);
  if (options.interactionOption > 0 || options.actorPartnerOption > 0 ||
      options.selfMeasures + options.personalityCount > 0)
    ESSE(run, options, tables, state.factors, data, state.effects, state.hasSelfData, state.pooled);
  // The jackknife step and summariseGroup both work on state.components, so the components have to
  // be estimated before either of them.
  estimateComponents(data, options, state.factors, state.components, state.pooled);
  if (options.jackknife == 1) JJ(data, options, state.factors, state.components, state.pooled);
  groupPersonality(run.listing, options, tables, data, state.effects, state.factors,
                   state.groupDetail, state.personality, state.pooled);
  groupSelfEffects(options, state.hasSelfData, data, state.effects, state.factors, state.self,
                   state.personality, state.pooled);
  summariseGroup(options, state);
  groupReport(run, options, tables, state);
  // Has to follow groupReport, whose matrix tables leave behind the construct values used here.
  if (state.groupDetail == 1 && options.constructCount != 0)
    partitionConstructs(run.listing, options, tables, state.reports.constructs, state.marks);
}

}  // namespace

void MAMA(Run& run, RunOptions& options, SetupTables& tables) {
  auto state = std::make_unique<ProblemState>();
  INIT(options, state->pooled);
  // The body runs at least once, and the loop ends only because groupsProcessed advances during
  // processGroup: with a group count of 3 it repeats at 1 and 2 and stops at 3.
  do {
    processGroup(run, options, tables, *state);
  } while (options.groupCount > tables.groupsProcessed);

  // The dropped count is complete only after the last group, so it can't be compared with the
  // announced total any earlier.
  if (options.dropOption != 0 && state->pooled.droppedCount != options.droppedTotal) {
    run.listing.print(kDroppedMismatch, {state->pooled.droppedCount, options.droppedTotal});
    FINI(run);
  }
  summarisePooled(options, *state);
  const int componentDf = testPooledComponents(options, state->pooled);
  completeSymmetric(options, state->pooled);
  // Stays default-constructed when neither personality nor self measures call for the tests, and
  // is passed to the report either way.
  PooledCorrelationTests correlations;
  if (options.personalitySignal + options.selfMeasures != 0)
    correlations = testPooledCorrelations(options, state->pooled);
  run.listing.print(kEndOfInput);
  // Option 4 leaves out only the pooled report; the pooled summary and tests above have still been
  // computed.
  if (options.outputOption == 4) return;
  pooledReport(run, options, tables, *state, componentDf, correlations);
}

}  // namespace kolvan
