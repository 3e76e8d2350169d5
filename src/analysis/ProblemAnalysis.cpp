#include "analysis/ProblemAnalysis.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "analysis/EffectRecords.h"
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
#include "input/ProblemSource.h"
#include "layout/LineBuffer.h"
#include "model/FatalError.h"
#include "model/GroupSizeRules.h"
#include "report/ComponentTestTable.h"
#include "report/MatrixPrinting.h"
#include "report/PersonTables.h"
#include "report/ReportListing.h"
#include "report/ResultFiles.h"

namespace kolvan {

namespace {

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
  GroupSizeFactors factors;
  SourcedGroup group;            // the data and what the source knows of the group
  VariableVector meansAsRead{};  // the group means before the jackknife's round trip
  SelfMeanShares selfShares;
  GroupResults results;
  bool effectsEstimated = false;
  EffectSquares effectSquares;
  std::optional<GroupEffectsRecord> effectRecord;  // for the JSON and CSV files
  JackknifeSums jackknifeSums{};
  LineBuffer listing;
  LineBuffer individualDifferences;
  bool usedFallback = false;  // its imputation fell back to one fill
};

// A group of a table run with missing cells: its lines and listings of
// means wait until the cells are filled (in the estimation step); a group
// whose removed persons alone made it complete prints them as it is read.
bool imputesCells(const GroupJob& job) {
  return job.group.missingRatings != nullptr && job.group.missingRatings->imputes();
}

// The means, marginal means and raw data the options ask for.
void printMeansListings(GroupJob& job, const ProblemOptions& options, const SetupTables& tables) {
  Printer& listing = job.listing;
  const RoundRobinData& data = job.group.data;
  const int g = job.number;
  if (options.printsGroupReports()) {
    listing.print(kMeansHeading);
    printLabelledVector(listing, data.groupMeans, tables.dyadicNames, options.dyadicCount);
  }
  if (options.listsMarginalMeans()) {
    listing.print(kMarginalHeading);
    printPersonPairs(listing, {g, data.persons, data.variables, data.actorMeans, data.partnerMeans},
                     tables.dyadicNames);
  }
  if (options.listsCellScores()) {
    listing.print(kRawHeading);
    printDyadSquares(listing, g, data, tables.dyadicNames);
  }
}

// The groups of the problem from the source, in group order on the calling
// thread: each group's header, its data and the listings of means, marginal
// means and raw data the options ask for, all printed to the group's buffer.
class GroupReading {
 public:
  GroupReading(GroupSource& source, const ProblemOptions& options, const SetupTables& tables)
      : source_(source), options_(options), tables_(tables) {}

  bool groupsLeft() const { return groupsRead_ == 0 || groupsRead_ < options_.groupCount; }

  void read(GroupJob& job) {
    job.listing.clear();
    job.individualDifferences.clear();
    Printer& listing = job.listing;
    ++groupsRead_;
    job.header = source_.readGroupHeader(listing);
    job.number = job.header.number;
    job.usedFallback = false;
    if (job.header.sizeChanged) factors_ = groupSizeFactors(job.header.size, options_);
    job.factors = factors_;
    if (options_.printsGroupReports()) listing.print(kSubjects, {job.header.size});
    source_.readGroupData(job.factors, job.group);
    job.meansAsRead = job.group.data.groupMeans;
    if (job.group.missingRatings)
      fillMissingPersonValues(*job.group.missingRatings, job.group.data);
    if (!imputesCells(job)) {
      if (job.group.missingRatings)
        printMissingRatingsLines(listing, *job.group.missingRatings, false, tables_);
      printMeansListings(job, options_, tables_);
    }
  }

 private:
  GroupSource& source_;
  const ProblemOptions& options_;
  const SetupTables& tables_;
  int groupsRead_ = 0;
  GroupSizeFactors factors_;  // of the last group read; computed anew when the size changes
};

GroupContext contextOf(const GroupJob& job, const ProblemOptions& options,
                       const SetupTables& tables) {
  return GroupContext{options,
                      tables,
                      job.group.data,
                      job.factors,
                      job.results.effects,
                      job.number,
                      options.printsGroupReports(),
                      job.group.missingRatings};
}

class ProblemAnalysis : public GroupSteps {
 public:
  // The first group has been read (its self ratings decided what `self` holds).
  ProblemAnalysis(const ProblemStreams& streams, const ProblemOptions& options,
                  const SetupTables& tables, const SelfDataState& self, GroupReading& reading,
                  std::unique_ptr<GroupJob> firstGroup, int threads)
      : streams_(streams),
        options_(options),
        tables_(tables),
        context_{streams.listing, streams.constructResults, streams.constructNumbering, options,
                 tables},
        state_{.groupsProcessed = 0,
               .self = self,
               .factors = {},
               .pooled = startPooledSums(options)},
        reading_(reading),
        firstGroup_(std::move(firstGroup)),
        threads_(std::clamp(threads, 1, std::max(options.groupCount, 1))),
        jobs_(static_cast<std::size_t>(threads_ == 1 ? 1 : kSlotsPerThread * threads_)),
        workspaces_(static_cast<std::size_t>(threads_)),
        results_(startProblemResults(options, tables)) {}

  ProblemResults run() {
    runGroupPipeline(*this, threads_, static_cast<int>(jobs_.size()));
    finish();
    return std::move(results_);
  }

  // Reading, in group order: the group from the source (the first one was
  // read before the pipeline started) and its self means (those of a group
  // with imputed cells come with its estimation).
  bool read(int slot) override {
    std::unique_ptr<GroupJob>& held = jobs_[static_cast<std::size_t>(slot)];
    if (firstGroup_) {
      held = std::move(firstGroup_);
    } else {
      if (!reading_.groupsLeft()) return false;
      if (!held) held = std::make_unique<GroupJob>();
      reading_.read(*held);
    }
    GroupJob& job = *held;
    // A group with imputed cells takes its self means once its dyadic means are whole.
    if (!imputesCells(job))
      job.results.self =
          groupSelfMeans(job.listing, groupContext(job), state_.self, job.selfShares);
    return true;
  }

  // Estimation, on any thread: the effects with their listings or records,
  // the components and the jackknife. Reads nothing the other groups write.
  void estimate(int slot, int worker) override {
    GroupJob& job = *jobs_[static_cast<std::size_t>(slot)];
    MomentWorkspace& workspace = workspaces_[static_cast<std::size_t>(worker)];
    const bool imputed = imputesCells(job);
    if (imputed) {
      imputeCells(job);
      job.results.self =
          groupSelfMeans(job.listing, groupContext(job), state_.self, job.selfShares);
    }
    // Recorded before the listings' round trips through the scores.
    if (options_.recordsEffects)
      job.effectRecord = recordGroupEffects({job.group.data,
                                             estimateEffects(job.group.data, job.factors),
                                             state_.self, job.results.self,
                                             job.group.missingRatings, options_, tables_});
    else
      job.effectRecord.reset();
    job.effectsEstimated = needsEffects();
    if (job.effectsEstimated)
      estimateGroupEffects(job);
    else
      job.results.effects = GroupEffects{};
    if (!imputed)
      job.results.components =
          estimateComponents(job.group.data, job.factors, options_.noReciprocity, workspace);
    if (options_.jackknife)
      job.jackknifeSums = jackknifeTests(job.group.data, job.factors, options_.noReciprocity,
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
    checkGroupEstimates({options_, tables_, job.group.data, job.results, job.group.placeOf,
                         job.number, state_.self.enabled});
    const ComponentTests jackknife = groupJackknifeTests(job.results.components, job.jackknifeSums,
                                                         job.factors, options_.dyadicCount);
    GroupRecord record = groupReport(
        options_, tables_, state_.self, state_.pooled,
        {job.number, job.factors, job.results, job.group.data.groupMeans, jackknife}, decisions_);
    if (record.report) printGroupReport(context_, *record.report);
    if (job.group.missingRatings)
      attachMissingRatings(record.summary, *job.group.missingRatings, job.usedFallback);
    record.summary.identifier = job.group.identifier;
    record.summary.code = job.group.code;
    record.summary.persons = job.group.persons;
    if (record.summary.missingRatings) nameRemovedPersons(record.summary);
    record.summary.effects = std::move(job.effectRecord);
    job.effectRecord.reset();
    recordGroup(std::move(record));
    // What the problem leaves on the diagonal for the groups of later problems.
    streams_.diagonal.takeFrom(job.group.data);
  }

  void finishFailed(int slot) override {
    const std::unique_ptr<GroupJob>& job = jobs_[static_cast<std::size_t>(slot)];
    if (job) handOnLines(*job);
  }

 private:
  void imputeCells(GroupJob& job) const {
    const GroupMissingRatings& missing = *job.group.missingRatings;
    const ImputedGroupEstimates estimates =
        imputeGroup(missing, missing.minimumRatings, job.number, job.factors, job.group.data);
    job.results.components = estimates.components;
    job.usedFallback = estimates.usedFallback;
    job.meansAsRead = job.group.data.groupMeans;
    printMissingRatingsLines(job.listing, missing, job.usedFallback, tables_);
    printMeansListings(job, options_, tables_);
  }

  GroupContext groupContext(const GroupJob& job) const {
    return contextOf(job, options_, tables_);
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
    RoundRobinData& data = job.group.data;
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
      const GroupMissingRatings* missing = job.group.missingRatings;
      writeIndividualDifferences(
          job.individualDifferences, g, effects, data,
          {state_.self.enabled, options_.personalityCount,
           missing && missing->selfRatings.hasGaps() ? &missing->selfRatings : nullptr,
           missing && missing->personalityValues.hasGaps() ? &missing->personalityValues
                                                           : nullptr});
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

  // The effects are estimated when anything of the listing shows or uses them
  // (the records of the result files have their own).
  bool needsEffects() const {
    return options_.relationships != RelationshipListing::None ||
           options_.effects != EffectListing::None || state_.self.enabled ||
           options_.personalityCount > 0;
  }

  // After the last group: the dropped-subject check, the pooled tests, and the
  // pooled report computed whole and then printed.
  void finish() {
    PooledSums& pooled = state_.pooled;
    if (options_.dropsPersons()) checkDroppedTotal(pooled.droppedCount, options_.droppedTotal);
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
          lashleyBondTests(pooled.groups, numbers, results_.dyadicNames, options_,
                           twoIndicatorConstructs(results_.constructOf, results_.constructNames));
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
  GroupReading& reading_;
  std::unique_ptr<GroupJob> firstGroup_;  // read before the pipeline; handed to the first slot
  const int threads_;
  std::vector<std::unique_ptr<GroupJob>> jobs_;  // the slots of the groups in flight
  std::vector<MomentWorkspace> workspaces_;      // one a thread
  ProblemResults results_;
  TestDecisions decisions_;  // of the groups' and the pooled reports, on the finishing thread
};

}  // namespace

ProblemResults analyseProblem(const ProblemStreams& streams, const ProblemOptions& options,
                              const SetupTables& tables, int threads) {
  GroupReading reading(streams.groups, options, tables);
  auto first = std::make_unique<GroupJob>();
  try {
    reading.read(*first);
  } catch (...) {
    first->listing.handOn(streams.listing);
    first->individualDifferences.handOn(streams.individualDifferences);
    throw;
  }
  // Decided before any group is estimated, and constant for the problem.
  const SelfDataState self = decideSelfData(contextOf(*first, options, tables));
  auto analysis = std::make_unique<ProblemAnalysis>(streams, options, tables, self, reading,
                                                    std::move(first), threads);
  return analysis->run();
}

}  // namespace kolvan
