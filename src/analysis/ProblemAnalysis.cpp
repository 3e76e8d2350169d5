#include "analysis/ProblemAnalysis.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "analysis/EstimateOverflow.h"
#include "analysis/GroupPipeline.h"
#include "analysis/IncompleteGroups.h"
#include "analysis/LashleyBondTests.h"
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
#include "layout/LineBuffer.h"
#include "model/FatalError.h"
#include "report/ComponentTestTable.h"
#include "report/MatrixPrinting.h"
#include "report/PersonTables.h"
#include "report/ReportListing.h"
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

// Groups in flight per thread: enough that no thread waits for the reading
// or the writing, few enough that memory stays small.
constexpr int kSlotsPerThread = 2;

// One group from its reading to its report: its own copy of the data, what
// was estimated, and the lines it printed, held until it is its turn.
struct GroupJob {
  int number = 0;
  GroupHeader header;
  GroupHeaderState headerState;  // the persons in the records and who is kept
  GroupDataLines dataLines;      // where the group's records stand in the data file
  GroupSizeFactors factors;
  RoundRobinData data;
  VariableVector meansAsRead{};  // the group means before the jackknife's round trip
  SelfMeanShares selfShares;
  GroupResults results;
  bool effectsEstimated = false;
  EffectSquares effectSquares;
  JackknifeSums jackknifeSums{};
  LineBuffer listing;
  LineBuffer individualDifferences;
  // A group of a table run with missing ratings; null for every other group.
  const GroupMissingRatings* missingRatings = nullptr;
  bool usedFallback = false;  // its imputation fell back to one fill
};

// The diagonal of the score array: a group whose records hold no self
// ratings leaves it as an earlier group (or problem) stored it.
void copyDiagonal(const RoundRobinData& from, RoundRobinData& to, int persons, int variables) {
  for (int v = 1; v <= variables; ++v)
    for (int i = 1; i <= persons; ++i) to.scores(i, i, v) = from.scores(i, i, v);
}

class ProblemAnalysis : public GroupSteps {
 public:
  ProblemAnalysis(const ProblemStreams& streams, const ProblemOptions& options,
                  const SetupTables& tables, int threads)
      : streams_(streams),
        options_(options),
        tables_(tables),
        context_{streams.listing, streams.constructResults, streams.constructNumbering, options,
                 tables},
        threads_(std::clamp(threads, 1, std::max(options.groupCount, 1))),
        jobs_(static_cast<std::size_t>(threads_ == 1 ? 1 : kSlotsPerThread * threads_)),
        workspaces_(static_cast<std::size_t>(threads_)),
        results_(startProblemResults(options, tables)) {
    state_.self.enabled = options.selfMeasures;
    state_.pooled = startPooledSums(options);
  }

  ProblemResults run() {
    runGroupPipeline(*this, threads_, static_cast<int>(jobs_.size()));
    finish();
    return std::move(results_);
  }

  // Reading, in group order: the group's header, its data and the self
  // means (which the first group's decision on self data needs before any
  // group is estimated), with the listings of means, marginal means and raw
  // data the options ask for, all printed to the group's buffer.
  bool read(int slot) override {
    const int groupsRead = state_.header.groupsRead;
    if (groupsRead > 0 && groupsRead >= options_.groupCount) return false;
    std::unique_ptr<GroupJob>& held = jobs_[static_cast<std::size_t>(slot)];
    if (!held) held = std::make_unique<GroupJob>();
    GroupJob& job = *held;
    job.listing.clear();
    job.individualDifferences.clear();
    Printer& listing = job.listing;

    job.header = readGroupHeader(streams_.setup, listing, options_, tables_, state_.header);
    const int g = job.number = job.header.number;
    job.missingRatings = streams_.missingRatings ? streams_.missingRatings->group(g) : nullptr;
    job.usedFallback = false;
    if (job.header.sizeChanged) factors_ = groupSizeFactors(job.header.size, options_);
    job.factors = factors_;
    if (options_.printsGroupReports()) listing.print(kSubjects, {job.header.size});

    RoundRobinData& data = job.data;
    copyDiagonal(streams_.groupData, data, job.header.size, options_.dyadicCount);
    job.dataLines = {streams_.data.name(), streams_.data.lineNumber() + 1, 0};
    readGroupScores(streams_.data, options_, tables_,
                    GroupRecords{g, state_.header, job.header.size, job.factors}, data);
    job.dataLines.last = streams_.data.lineNumber();
    job.headerState = state_.header;
    job.meansAsRead = data.groupMeans;
    if (!imputesCells(job)) {
      if (job.missingRatings) printMissingRatingsLines(listing, *job.missingRatings, false);
      printMeansListings(job);
    }
    job.results.self = groupSelfMeans(listing, groupContext(job), state_.self, job.selfShares);
    return true;
  }

  // Estimation, on any thread: the effects with their listings or records,
  // the components and the jackknife. Reads nothing the other groups write.
  void estimate(int slot, int worker) override {
    GroupJob& job = *jobs_[static_cast<std::size_t>(slot)];
    MomentWorkspace& workspace = workspaces_[static_cast<std::size_t>(worker)];
    const bool imputed = imputesCells(job);
    if (imputed) imputeCells(job);
    job.effectsEstimated = needsEffects();
    if (job.effectsEstimated)
      estimateGroupEffects(job);
    else
      job.results.effects = GroupEffects{};
    if (!imputed)
      job.results.components =
          estimateComponents(job.data, job.factors, options_.noReciprocity, workspace);
    if (options_.jackknife)
      job.jackknifeSums = jackknifeTests(job.data, job.factors, options_.noReciprocity,
                                         job.results.components, workspace);
  }

  // In group order: the group's lines, its pooling, the personality and self
  // steps that pool, and its report.
  void finish(int slot) override {
    GroupJob& job = *jobs_[static_cast<std::size_t>(slot)];
    handOnLines(job);
    state_.groupsProcessed = job.number;
    state_.factors = job.factors;
    poolGroup(job);
    const GroupContext context = groupContext(job);
    job.results.personality = groupPersonality(context, state_.pooled);
    printPersonalityMeans(streams_.listing, context, job.results.personality);
    groupSelfEffects(context, state_.self, job.results.self, job.results.personality,
                     state_.pooled);
    checkGroupEstimates({options_, tables_, job.data, job.results, job.headerState, job.dataLines,
                         job.number, state_.self.enabled});
    const ComponentTests jackknife = groupJackknifeTests(job.results.components, job.jackknifeSums,
                                                         job.factors, options_.dyadicCount);
    GroupRecord record = groupReport(
        options_, tables_, state_.self, state_.pooled,
        {job.number, job.factors, job.results, job.data.groupMeans, jackknife}, decisions_);
    if (record.report) printGroupReport(context_, *record.report);
    if (job.missingRatings)
      attachMissingRatings(record.summary, *job.missingRatings, job.usedFallback);
    recordGroup(std::move(record));
    copyDiagonal(job.data, streams_.groupData, job.data.persons, job.data.variables);
  }

  void finishFailed(int slot) override {
    const std::unique_ptr<GroupJob>& job = jobs_[static_cast<std::size_t>(slot)];
    if (job) handOnLines(*job);
  }

 private:
  // The means, marginal means and raw data the options ask for.
  void printMeansListings(GroupJob& job) const {
    Printer& listing = job.listing;
    const RoundRobinData& data = job.data;
    const int g = job.number;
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

  // A group of a table run with missing cells: its lines and listings of
  // means wait until the cells are filled (in the estimation step); a group
  // whose removed persons alone made it complete prints them as it is read.
  static bool imputesCells(const GroupJob& job) {
    return job.missingRatings != nullptr && job.missingRatings->imputes();
  }

  void imputeCells(GroupJob& job) const {
    const ImputedGroupEstimates estimates =
        imputeGroup(*job.missingRatings, streams_.missingRatings->minimumRatings, job.number,
                    job.factors, job.data);
    job.results.components = estimates.components;
    job.usedFallback = estimates.usedFallback;
    job.meansAsRead = job.data.groupMeans;
    printMissingRatingsLines(job.listing, *job.missingRatings, job.usedFallback);
    printMeansListings(job);
  }

  GroupContext groupContext(const GroupJob& job) const {
    return GroupContext{options_,
                        tables_,
                        job.data,
                        job.factors,
                        job.results.effects,
                        job.number,
                        options_.printsGroupReports()};
  }

  void recordGroup(GroupRecord record) {
    results_.groups.push_back(std::move(record.summary));
    if (record.report) results_.groupReports.push_back(std::move(*record.report));
  }

  void handOnLines(GroupJob& job) {
    job.listing.handOn(streams_.listing);
    job.individualDifferences.handOn(streams_.individualDifferences);
  }

  // The actor and partner effects with their listings or records, and the
  // relationship effects, shown through an in-place round trip of the scores.
  void estimateGroupEffects(GroupJob& job) {
    Printer& listing = job.listing;
    RoundRobinData& data = job.data;
    GroupEffects& effects = job.results.effects;
    const int g = job.number;
    effects = estimateEffects(data, job.factors);
    job.effectSquares = effectSquares(effects, data, job.factors);
    const PersonPairs effectPairs{g, data.persons, data.variables, effects.actorEffects,
                                  effects.partnerEffects};
    if (options_.listsEffectEstimates()) {
      listing.print(kEffectsHeading);
      printPersonPairs(listing, effectPairs, tables_.dyadicNames);
    } else if (options_.effects == EffectListing::EstimatesWithGroupMeans) {
      listing.print(kEffectsHeading);
      addGroupMeans(effects, data);
      printPersonPairs(listing, effectPairs, tables_.dyadicNames);
      removeGroupMeans(effects, data);
    } else if (options_.writesIndividualDifferences()) {
      writeIndividualDifferences(job.individualDifferences, g, effects, data,
                                 {state_.self.enabled, options_.personalityCount});
    }
    if (options_.listsRelationshipEffects()) {
      listing.print(kInteractionHeading);
      const SavedSelfCells saved = toRelationshipEffects(data, effects, state_.self.hasSelfData);
      printDyadSquares(listing, g, data, tables_.dyadicNames);
      restoreScores(data, effects, state_.self.hasSelfData, saved);
    }
  }

  // What the group adds to the pooled sums, in the order the steps of a
  // group add them.
  void poolGroup(const GroupJob& job) {
    PooledSums& pooled = state_.pooled;
    const int count = options_.dyadicCount;
    pooled.droppedCount += job.header.dropped;
    poolGroupMeans(job.meansAsRead, job.factors, count, pooled);
    poolSelfMeans(groupContext(job), state_.self, job.results.self, job.selfShares, pooled);
    if (job.effectsEstimated) poolEffectSquares(job.effectSquares, job.factors, count, pooled);
    poolComponents(job.results.components, job.factors, options_, pooled);
    if (options_.jackknife) poolJackknifeSums(job.jackknifeSums, job.factors, count, pooled);
  }

  // The effects are estimated when anything shows or uses them.
  bool needsEffects() const {
    return options_.relationships != RelationshipListing::None ||
           options_.effects != EffectListing::None || state_.self.enabled ||
           options_.personalityCount > 0;
  }

  // After the last group: the dropped-subject check, the pooled tests, and the
  // pooled report computed whole and then printed.
  void finish() {
    PooledSums& pooled = state_.pooled;
    if (options_.dropsPersons() && pooled.droppedCount != options_.droppedTotal)
      throw FatalError(kDroppedMismatch, {pooled.droppedCount, options_.droppedTotal});
    if (options_.listsTables())
      checkPooledEstimates(
          {options_, tables_, pooled, state_.groupsProcessed, state_.self.enabled});
    const VarianceSummary summary =
        summarisePooled(pooled, options_.dyadicCount, state_.self.enabled);
    const ComponentTests componentTests = testPooledComponents(options_, pooled);
    completeSymmetric(options_, pooled);
    const PooledCorrelationTests correlations =
        testPooledCorrelations(options_, state_.self.enabled, pooled);
    if (options_.lashleyBondTests) {
      std::vector<int> numbers;
      for (const GroupSummary& group : results_.groups) numbers.push_back(group.number);
      results_.componentTests =
          lashleyBondTests(pooled.groups, numbers, results_.dyadicNames, options_);
    }
    streams_.listing.print(kEndOfInput);
    if (options_.writesConstructResults()) return;
    results_.pooled = pooledReport(options_, tables_, state_.self, pooled,
                                   PooledTests{summary, componentTests, correlations}, decisions_);
    printPooledReport(context_, *results_.pooled);
    if (options_.lashleyBondTests)
      printPooledComponentTests(streams_.listing, results_.componentTests);
  }

  const ProblemStreams& streams_;
  const ProblemOptions& options_;
  const SetupTables& tables_;
  const ReportContext context_;
  ProblemState state_;
  GroupSizeFactors factors_;  // of the last group read; computed anew when the size changes
  const int threads_;
  std::vector<std::unique_ptr<GroupJob>> jobs_;  // the slots of the groups in flight
  std::vector<MomentWorkspace> workspaces_;      // one a thread
  ProblemResults results_;
  TestDecisions decisions_;  // of the groups' and the pooled reports, on the finishing thread
};

}  // namespace

ProblemResults analyseProblem(const ProblemStreams& streams, const ProblemOptions& options,
                              const SetupTables& tables, int threads) {
  auto analysis = std::make_unique<ProblemAnalysis>(streams, options, tables, threads);
  return analysis->run();
}

}  // namespace kolvan
