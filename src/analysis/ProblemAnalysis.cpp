#include "analysis/ProblemAnalysis.h"

#include <memory>
#include <utility>

#include "analysis/EstimateOverflow.h"
#include "analysis/Personality.h"
#include "analysis/PooledCorrelationTests.h"
#include "analysis/Pooling.h"
#include "analysis/Reports.h"
#include "analysis/ResultRecords.h"
#include "analysis/SelfMeasures.h"
#include "estimation/Components.h"
#include "estimation/Effects.h"
#include "estimation/Jackknife.h"
#include "input/GroupHeader.h"
#include "input/GroupReader.h"
#include "model/FatalError.h"
#include "report/MatrixPrinting.h"
#include "report/PersonTables.h"
#include "report/ResultFiles.h"

namespace kolvan {

namespace {

const Layout kDroppedMismatch(
    "(8X,'TOTAL NUMBER OF DELETED SUBJECTS (',I3,')',/,8X,'DOES NOT EQUAL THE NUMBER ON THE "
    "PROBLEM CARD (',I3,')')");
const Layout kEndOfInput("(/,/,15X,'END OF INPUT SETUP ',/,/)");
const Layout kSubjects("(/,/,12X,'NUMBER OF SUBJECTS ',I2)");
const Layout kMeansHeading("(/,/,6X,'MEANS FOR THE DYADIC VARIABLES')");
const Layout kMarginalHeading("(/,/,10X,'MARGINAL MEANS')");
const Layout kRawHeading("(/,/,10X,'RAW DATA')");
const Layout kEffectsHeading("(/,/,10X,'EFFECT ESTIMATES')");
const Layout kInteractionHeading("(/,/,10X,'INTERACTION EFFECT ESTIMATES')");

class ProblemAnalysis {
 public:
  ProblemAnalysis(const ProblemStreams& streams, const ProblemOptions& options,
                  const SetupTables& tables)
      : streams_(streams),
        options_(options),
        tables_(tables),
        context_{streams.listing, streams.constructResults, streams.constructNumbering, options,
                 tables},
        results_(startProblemResults(options, tables)) {
    state_.self.enabled = options.selfMeasures;
    state_.pooled = startPooledSums(options);
  }

  ProblemResults run() {
    do {
      processGroup();
    } while (options_.groupCount > state_.groupsProcessed);
    finish();
    return std::move(results_);
  }

 private:
  // The group's header, its data and the pooled dyadic means, with the
  // listings of means, marginal means and raw data the options ask for.
  void readGroup() {
    Printer& listing = streams_.listing;
    const GroupHeader header =
        readGroupHeader(streams_.setup, listing, options_, tables_, state_.header);
    const int g = state_.groupsProcessed = header.number;
    if (header.sizeChanged) state_.factors = groupSizeFactors(header.size, options_);
    if (options_.printsGroupReports()) listing.print(kSubjects, {header.size});
    state_.pooled.droppedCount += header.dropped;

    RoundRobinData& data = streams_.groupData;
    dataLines_ = {streams_.data.name(), streams_.data.lineNumber() + 1, 0};
    readGroupScores(streams_.data, options_, tables_,
                    GroupRecords{g, state_.header, header.size, state_.factors}, data);
    dataLines_.last = streams_.data.lineNumber();
    poolGroupMeans(data.groupMeans, state_.factors, options_.dyadicCount, state_.pooled);
    if (options_.printsGroupReports()) {
      listing.print(kMeansHeading);
      printLabelledVector(listing, data.groupMeans, tables_.dyadicNames, options_.dyadicCount);
    }
    if (options_.listsMarginalMeans()) {
      listing.print(kMarginalHeading);
      printPersonPairs(listing,
                       {g, data.persons, data.variables, data.actorMeans, data.partnerMeans},
                       tables_.dyadicNames);
    }
    if (options_.listsCellScores()) {
      listing.print(kRawHeading);
      printDyadSquares(listing, g, data, tables_.dyadicNames);
    }
  }

  // The actor and partner effects with their listings or records, and the
  // relationship effects, shown through an in-place round trip of the scores.
  void estimateGroupEffects(GroupResults& group) {
    Printer& listing = streams_.listing;
    RoundRobinData& data = streams_.groupData;
    const int g = state_.groupsProcessed;
    group.effects = estimateEffects(data, state_.factors);
    poolEffectSquares(effectSquares(group.effects, data, state_.factors), state_.factors,
                      options_.dyadicCount, state_.pooled);
    const PersonPairs effectPairs{g, data.persons, data.variables, group.effects.actorEffects,
                                  group.effects.partnerEffects};
    if (options_.listsEffectEstimates()) {
      listing.print(kEffectsHeading);
      printPersonPairs(listing, effectPairs, tables_.dyadicNames);
    } else if (options_.effects == EffectListing::EstimatesWithGroupMeans) {
      listing.print(kEffectsHeading);
      addGroupMeans(group.effects, data);
      printPersonPairs(listing, effectPairs, tables_.dyadicNames);
      removeGroupMeans(group.effects, data);
    } else if (options_.writesIndividualDifferences()) {
      writeIndividualDifferences(streams_.individualDifferences, g, group.effects, data,
                                 {state_.self.enabled, options_.personalityCount});
    }
    if (options_.listsRelationshipEffects()) {
      listing.print(kInteractionHeading);
      const SavedSelfCells saved =
          toRelationshipEffects(data, group.effects, state_.self.hasSelfData);
      printDyadSquares(listing, g, data, tables_.dyadicNames);
      restoreScores(data, group.effects, state_.self.hasSelfData, saved);
    }
  }

  void processGroup() {
    readGroup();
    RoundRobinData& data = streams_.groupData;
    auto group = std::make_unique<GroupResults>();
    const GroupContext context{options_,
                               tables_,
                               data,
                               state_.factors,
                               group->effects,
                               state_.groupsProcessed,
                               options_.printsGroupReports()};
    group->self = groupSelfMeans(streams_.listing, context, state_.self, state_.pooled);
    if (needsEffects()) estimateGroupEffects(*group);
    group->components = estimateComponents(data, state_.factors, options_.noReciprocity);
    poolComponents(group->components, state_.factors, options_, state_.pooled);
    if (options_.jackknife) {
      const JackknifeSums sums =
          jackknifeTests(data, state_.factors, options_.noReciprocity, group->components);
      poolJackknifeSums(sums, state_.factors, options_.dyadicCount, state_.pooled);
    }
    group->personality = groupPersonality(streams_.listing, context, state_.pooled);
    groupSelfEffects(context, state_.self, group->self, group->personality, state_.pooled);
    checkGroupEstimates({options_, tables_, data, *group, state_.header, dataLines_,
                         state_.groupsProcessed, state_.self.enabled});
    recordGroup(printGroupReport(context_, state_, *group, data.groupMeans));
  }

  void recordGroup(GroupRecord record) {
    results_.groups.push_back(std::move(record.summary));
    if (record.report) results_.groupReports.push_back(std::move(*record.report));
  }

  // The effects are estimated when anything shows or uses them.
  bool needsEffects() const {
    return options_.relationships != RelationshipListing::None ||
           options_.effects != EffectListing::None || state_.self.enabled ||
           options_.personalityCount > 0;
  }

  // After the last group: the dropped-subject check, the pooled tests and the
  // pooled report.
  void finish() {
    PooledSums& pooled = state_.pooled;
    if (options_.dropsPersons() && pooled.droppedCount != options_.droppedTotal)
      throw FatalError(kDroppedMismatch, {pooled.droppedCount, options_.droppedTotal});
    // Before the tests overwrite the sums of squares with their t values.
    if (options_.listsTables())
      checkPooledEstimates(
          {options_, tables_, pooled, state_.groupsProcessed, state_.self.enabled});
    const VarianceSummary summary =
        summarisePooled(pooled, options_.dyadicCount, state_.self.enabled);
    const int componentDf = testPooledComponents(options_, pooled);
    completeSymmetric(options_.dyadicCount, pooled);
    PooledCorrelationTests correlations =
        testPooledCorrelations(options_, state_.self.enabled, pooled);
    streams_.listing.print(kEndOfInput);
    if (options_.writesConstructResults()) return;
    results_.pooled =
        printPooledReport(context_, state_, PooledTests{summary, componentDf, correlations});
  }

  const ProblemStreams& streams_;
  const ProblemOptions& options_;
  const SetupTables& tables_;
  const ReportContext context_;
  ProblemState state_;
  ProblemResults results_;
  GroupDataLines dataLines_;  // of the group being processed
};

}  // namespace

ProblemResults analyseProblem(const ProblemStreams& streams, const ProblemOptions& options,
                              const SetupTables& tables) {
  auto analysis = std::make_unique<ProblemAnalysis>(streams, options, tables);
  return analysis->run();
}

}  // namespace kolvan
