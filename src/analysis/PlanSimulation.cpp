/*
 * Estimates by simulation how the components and their tests behave for each planned design of
 * groups and persons. Threads take replications in small blocks; each replication draws its groups
 * from the population, estimates them, pools them and writes estimates and test outcomes to places
 * fixed by its number. Depending on the request, the groups go through the moment estimators, with
 * a separate path for missing ratings, or together into one likelihood fit. When a design's
 * threads have been joined, the analysed replications are condensed into bias, power, standard
 * errors and coverage. Recommendations are made once all the designs of the run are summarised.
 */
#include "analysis/PlanSimulation.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "analysis/IncompleteGroups.h"
#include "analysis/LashleyBondTests.h"
#include "analysis/Pooling.h"
#include "estimation/Components.h"
#include "estimation/IncompleteGroup.h"
#include "estimation/Jackknife.h"
#include "estimation/RemlFit.h"
#include "input/ScoreMeans.h"
#include "input/SimulatedGroups.h"
#include "model/GroupSizeFactors.h"
#include "model/ProblemOptions.h"
#include "numeric/StudentT.h"

namespace kolvan {

namespace {

// The jackknife leaves one person out: groups need five persons or more.
constexpr int kJackknifeMinPersons = 5;
// Replications a thread takes at a time.
constexpr int kReplicationsPerTake = 8;
// The 97.5 percent point of the standard normal distribution (the likelihood estimates' 95%
// intervals).
constexpr double kNormalQuantile = 1.959963984540054;

bool plansTest(const PlanRequest& request, PlanTest test) {
  return std::find(request.tests.begin(), request.tests.end(), test) != request.tests.end();
}

// The options of the pooled analysis of `groups` groups of `subjects` persons in all.
ProblemOptions poolingOptions(int variables, int groups, int subjects, bool jackknife) {
  ProblemOptions options;
  options.dyadicCount = variables;
  options.groupCount = groups;
  // The counts are given twice, as integers and in single precision; both forms must agree.
  options.groupCountReal = static_cast<float>(groups);
  options.subjectTotal = subjects;
  options.subjectTotalReal = static_cast<float>(subjects);
  options.jackknife = jackknife;
  options.noReciprocity = false;
  return options;
}

// One group as pooling takes it.
struct EstimatedGroup {
  int persons = 0;
  GroupComponents components;
  // Written only when jackknifed is true. The slots are reused from replication to replication, so
  // otherwise these may be the sums of an earlier group.
  JackknifeSums jackknifeSums{};
  bool jackknifed = false;
};

// Critical values of t, kept per degrees of freedom.
class CriticalValueCache {
 public:
  explicit CriticalValueCache(double alpha) : alpha_(alpha) {}
  struct Values {
    double oneTailed = 0.0;     // reject a variance when t > this
    double twoTailed = 0.0;     // reject a covariance when |t| > this
    double interval95 = 0.0;    // half-width of the 95% interval in standard errors
  };
  // The reference stays valid while further entries are added, because a std::map does not move
  // its elements. The callers ask only for positive degrees of freedom.
  const Values& of(int df) {
    auto found = cache_.find(df);
    if (found != cache_.end()) return found->second;
    Values values;
    values.oneTailed = upperTailCriticalValue(alpha_, df).value_or(0.0);
    // A two-tailed test puts half of alpha in each tail: 0.025 for alpha = 0.05.
    values.twoTailed = upperTailCriticalValue(alpha_ / 2.0, df).value_or(0.0);
    // Independent of alpha: coverage is measured for 95% intervals even when the tests use another
    // level.
    values.interval95 = upperTailCriticalValue(0.025, df).value_or(0.0);
    return cache_.emplace(df, values).first->second;
  }

 private:
  double alpha_;
  std::map<int, Values> cache_;
};

// What one thread keeps from replication to replication.
struct PlanWorker {
  // A worker belongs to one thread at a time, so nothing in it is locked. It outlives the single
  // design, which lets its caches and storage serve the next one.
  explicit PlanWorker(double alpha) : critical(alpha) {}
  PlanEngine engine;
  std::unique_ptr<RoundRobinData> data = std::make_unique<RoundRobinData>();
  std::unique_ptr<RoundRobinData> filled = std::make_unique<RoundRobinData>();
  MomentWorkspace workspace;
  MissingCells missing;
  std::vector<EstimatedGroup> groups;
  std::vector<PooledGroup> acrossGroups, jackknifeGroups;  // storage of DesignSimulation::Pools
  std::map<std::tuple<int, int, int>, GroupSizeFactors> factors;  // (persons, groups, subjects)
  CriticalValueCache critical;

  // The number of variables is not part of the key, so one worker must serve a single population.
  // The jackknife flag need not be in the key, as it follows from persons. References handed out
  // stay valid while the map grows.
  const GroupSizeFactors& factorsOf(int persons, int groupCount, int subjects, int variables) {
    const auto key = std::make_tuple(persons, groupCount, subjects);
    auto found = factors.find(key);
    if (found != factors.end()) return found->second;
    const bool jackknife = persons >= kJackknifeMinPersons;
    return factors
        .emplace(key, groupSizeFactors(persons,
                                       poolingOptions(variables, groupCount, subjects, jackknife)))
        .first->second;
  }
};

// The simulation of one design, shared by all threads. For R replications, C components and T
// tests, the estimate of component c in replication r is at r * C + c and the outcome of test t at
// (r * C + c) * T + t. With C = 5 and T = 2, replication 3, component 1, test 1 is at (15 + 1) * 2
// + 1 = 33. Threads work on different r and so write to different elements without a lock.
class DesignSimulation {
 public:
  DesignSimulation(const PlanRequest& request, const PopulationSampler& sampler,
                   const std::vector<PlanComponent>& components, const PlanDesign& design)
      : request_(request),
        sampler_(sampler),
        components_(components),
        design_(design),
        variables_(static_cast<int>(request.population.variables.size())),
        jackknife_(plansTest(request, PlanTest::Jackknife)),
        estimates_(std::size_t(request.replications) * components.size(), 0.0),
        outcomes_(estimates_.size() * request.tests.size()),
        analysed_(static_cast<std::size_t>(request.replications), 0) {}

  // Replication r into its place of the outcomes.
  void replicate(PlanWorker& worker, int r) {
    // The engine is made anew from the seed, the design and r, so the draws do not depend on which
    // thread runs the replication or on what it ran before.
    worker.engine = replicationEngine(request_.seed, design_, r);
    if (request_.estimator == PlanEstimator::Reml) return replicateReml(worker, r);
    // Without missing ratings no group can be lost or shrink, so the pooled counts are known
    // beforehand and each group can be pooled at once.
    if (request_.population.missingRate == 0.0) return replicateComplete(worker, r);
    worker.groups.resize(static_cast<std::size_t>(design_.groups));
    int estimated = 0;
    for (int g = 0; g < design_.groups; ++g) {
      // The slot advances only when the group could be estimated, so a lost group's slot is taken
      // by the next one. If the third of four groups is lost, slots 0 to 2 hold groups 1, 2 and 4.
      if (estimateGroup(worker, worker.groups[static_cast<std::size_t>(estimated)]))
        ++estimated;
      else
        ++lostGroups_;
    }
    // Nothing is left to pool; the replication stays unmarked in analysed_ and summary() leaves it
    // out.
    if (estimated == 0) return;
    int subjects = 0;
    // The jackknife is pooled for all groups or for none: a single group reduced to 4 persons
    // leaves the replication without a jackknife test.
    bool everyJackknifed = jackknife_;
    for (int g = 0; g < estimated; ++g) {
      const EstimatedGroup& group = worker.groups[static_cast<std::size_t>(g)];
      subjects += group.persons;
      everyJackknifed = everyJackknifed && group.jackknifed;
    }
    Pools pools(worker, variables_, estimated, subjects, everyJackknifed);
    for (int g = 0; g < estimated; ++g) {
      const EstimatedGroup& group = worker.groups[static_cast<std::size_t>(g)];
      // The factors are looked up with the counts that really remain, known only after all groups
      // are estimated. Of five groups of 6 with one group lost and one person removed from
      // another, 4 groups and 6 + 6 + 6 + 5 = 23 persons are pooled.
      pools.add(group, worker.factorsOf(group.persons, estimated, subjects, variables_));
    }
    test(worker, pools, r);
  }

  // Closes the gaps left by replications that were not analysed, because summariseDesign expects
  // rows 0 to analysed - 1 without holes. Call it only after the threads are joined.
  PlanDesignResult summary() const {
    // Only analysed replications enter, in replication order.
    std::vector<double> estimates;
    std::vector<PlanTestOutcome> outcomes;
    const std::size_t C = components_.size();
    const std::size_t T = request_.tests.size();
    int analysed = 0;
    for (std::size_t r = 0; r < analysed_.size(); ++r) {
      if (!analysed_[r]) continue;
      ++analysed;
      estimates.insert(estimates.end(), estimates_.begin() + std::ptrdiff_t(r * C),
                       estimates_.begin() + std::ptrdiff_t((r + 1) * C));
      outcomes.insert(outcomes.end(), outcomes_.begin() + std::ptrdiff_t(r * C * T),
                      outcomes_.begin() + std::ptrdiff_t((r + 1) * C * T));
    }
    PlanDesignResult result =
        summariseDesign(design_, components_, request_.tests, analysed, estimates, outcomes);
    result.lostGroups = lostGroups_;
    return result;
  }

 private:
  // Draws and estimates one group; false when the missing ratings leave it
  // too few persons to estimate.
  bool estimateGroup(PlanWorker& worker, EstimatedGroup& group) {
    RoundRobinData& data = *worker.data;
    sampler_.drawGroup(worker.engine, design_.persons, data, worker.missing);
    // A group can be drawn whole even when the population has a missing rate; it then takes the
    // same path as a complete design.
    if (worker.missing.count() == 0) {
      const GroupSizeFactors& factors = worker.factorsOf(
          design_.persons, design_.groups, design_.groups * design_.persons, variables_);
      formScoreMeans(factors, data);
      estimateComplete(worker, data, factors, group);
      return true;
    }
    return estimateIncomplete(worker, group);
  }

  void estimateComplete(PlanWorker& worker, RoundRobinData& data, const GroupSizeFactors& factors,
                        EstimatedGroup& group) {
    group.persons = data.persons;
    group.components = estimateComponents(data, factors, false, worker.workspace);
    group.jackknifed = jackknife_ && data.persons >= kJackknifeMinPersons;
    if (group.jackknifed)
      group.jackknifeSums = jackknifeTests(data, factors, false, group.components, worker.workspace);
  }

  // The missing-data method of a table run: the incomplete-group estimator's
  // components, and the jackknife on the table its imputation fills.
  bool estimateIncomplete(PlanWorker& worker, EstimatedGroup& group) {
    const RoundRobinData& data = *worker.data;
    std::vector<RatingTable> tables;
    // The diagonal and the missing cells are simply not assigned: the tables are all the estimator
    // gets, so an unset cell is how it learns that a rating is missing.
    for (int v = 1; v <= data.variables; ++v) {
      RatingTable& table = tables.emplace_back(data.persons);
      for (int i = 1; i <= data.persons; ++i)
        for (int j = 1; j <= data.persons; ++j)
          if (i != j && !worker.missing.isMissing(i, j)) table(i, j) = double(data.scores(i, j, v));
    }
    const IncompleteGroupEstimate estimate = estimateIncompleteGroup(tables, 1);
    // Returns before anything is written to the group; the caller counts it as lost.
    if (estimate.excluded) return false;
    // Persons may have been removed, so from here on the group has its kept size and its persons
    // are numbered 1 to kept. The limit of five persons applies to this size, not to the design's.
    const int kept = static_cast<int>(estimate.keptPersons.size());
    group.persons = kept;
    group.components = singlePrecisionComponents(estimate.components, data.variables);
    group.jackknifed = jackknife_ && kept >= kJackknifeMinPersons;
    if (group.jackknifed) {
      RoundRobinData& filled = *worker.filled;
      filled.persons = kept;
      filled.variables = data.variables;
      for (int v = 1; v <= data.variables; ++v) {
        const SquareTable<double>& ratings =
            estimate.variables[static_cast<std::size_t>(v - 1)].ratings;
        // The filled table holds observed and imputed ratings alike, rounded to single precision.
        // The diagonal is set to 0 explicitly, as this storage still holds the previous group's
        // scores.
        for (int i = 1; i <= kept; ++i)
          for (int j = 1; j <= kept; ++j)
            filled.scores(i, j, v) = i == j ? 0.0f : static_cast<float>(ratings(i, j));
      }
      const GroupSizeFactors& factors =
          worker.factorsOf(kept, design_.groups, design_.groups * design_.persons, variables_);
      formScoreMeans(factors, filled);
      // The jackknife gets a copy, so that the components to be pooled remain the incomplete-group
      // estimator's whatever it does to its argument.
      GroupComponents jackknifed = group.components;
      group.jackknifeSums = jackknifeTests(filled, factors, false, jackknifed, worker.workspace);
    }
    return true;
  }

  // The groups' observed ratings in one pooled restricted maximum likelihood fit, its tests as
  // `kolvan table --estimator reml` makes them. A replication whose fit fails is not analysed.
  void replicateReml(PlanWorker& worker, int r) {
    RoundRobinData& data = *worker.data;
    // All groups are collected first, because the fit takes them together. A missing cell just
    // adds no rating; no group is dropped here, however few ratings it has.
    std::vector<RemlGroupData> groups(static_cast<std::size_t>(design_.groups));
    for (RemlGroupData& group : groups) {
      sampler_.drawGroup(worker.engine, design_.persons, data, worker.missing);
      group.persons = data.persons;
      for (int i = 1; i <= data.persons; ++i)
        for (int j = 1; j <= data.persons; ++j) {
          if (i == j || worker.missing.isMissing(i, j)) continue;
          RemlRating rating;
          rating.actor = i;
          rating.partner = j;
          for (int v = 1; v <= variables_; ++v)
            rating.values[static_cast<std::size_t>(v - 1)] = double(data.scores(i, j, v));
          group.ratings.push_back(rating);
        }
    }
    RemlOptions options;
    // The replications already run in parallel, so each fit keeps to its own thread.
    options.threads = 1;
    RemlFitResult fit;
    try {
      fit = fitRemlPooled(groups, variables_, options);
    } catch (const RemlError&) {
      ++failedFits_;
      // Only a fit's own error is absorbed; any other exception ends the whole simulation. The
      // estimates of this replication are not written and it stays unmarked, so it counts in no
      // average and no power.
      return;
    }
    analysed_[static_cast<std::size_t>(r)] = 1;
    const std::size_t C = components_.size();
    const std::size_t T = request_.tests.size();
    const std::vector<std::pair<RemlComponentKind, int>> kinds = remlKinds();
    // The copying below matches components by position, so both lists must agree. This check
    // catches a different number, not a different order.
    if (kinds.size() != C)
      throw std::logic_error("the likelihood fit is not the plan's components");
    for (std::size_t c = 0; c < C; ++c) {
      const RemlComponentEstimate& e = fit.component(kinds[c].first, kinds[c].second);
      estimates_[std::size_t(r) * C + c] = e.estimate;
      for (std::size_t t = 0; t < T; ++t) {
        // Any other requested test keeps its default outcome, since the likelihood fit supplies
        // results for its own test only.
        if (request_.tests[t] != PlanTest::Reml) continue;
        PlanTestOutcome& outcome = outcomes_[(std::size_t(r) * C + c) * T + t];
        outcome.defined = e.p.has_value();
        // The decision rests on the p value itself, strictly below alpha; no critical value is
        // looked up.
        outcome.rejects = e.p && *e.p < request_.alpha;
        if (!e.standardError) continue;
        outcome.squaredStandardError = *e.standardError * *e.standardError;
        // With an estimate of 0.50, a standard error of 0.10 and a true value of 0.65, the
        // distance 0.15 is within 0.196, so the interval covers.
        outcome.covers =
            std::abs(e.estimate - components_[c].trueValue) <= kNormalQuantile * *e.standardError;
      }
    }
  }

  // The likelihood fit's components in the order of the plan's (planComponents).
  std::vector<std::pair<RemlComponentKind, int>> remlKinds() const {
    using K = RemlComponentKind;
    // The order must be kept equal to that of planComponents. One variable gives 5 entries, two
    // give 2 * 5 + 6 = 16; the covariances between the variables carry the variable number 0.
    std::vector<std::pair<RemlComponentKind, int>> kinds;
    for (int v = 1; v <= variables_; ++v)
      for (const K kind : {K::ActorVariance, K::PartnerVariance, K::RelationshipVariance,
                           K::ActorPartnerCovariance, K::ReciprocityCovariance})
        kinds.emplace_back(kind, v);
    if (variables_ == 2)
      for (const K kind :
           {K::ActorActorCovariance, K::PartnerPartnerCovariance, K::CrossActorPartnerCovariance,
            K::PartnerActorCovariance, K::IntrapersonalCovariance, K::InterpersonalCovariance})
        kinds.emplace_back(kind, 0);
    return kinds;
  }

  // Complete groups all of the design's size: each group pooled as soon as it
  // is estimated.
  void replicateComplete(PlanWorker& worker, int r) {
    const int subjects = design_.groups * design_.persons;
    const GroupSizeFactors& factors =
        worker.factorsOf(design_.persons, design_.groups, subjects, variables_);
    const bool jackknifed = jackknife_ && design_.persons >= kJackknifeMinPersons;
    Pools pools(worker, variables_, design_.groups, subjects, jackknifed);
    // One slot is enough, as each group is pooled before the next is drawn.
    worker.groups.resize(1);
    EstimatedGroup& group = worker.groups[0];
    RoundRobinData& data = *worker.data;
    for (int g = 0; g < design_.groups; ++g) {
      sampler_.drawGroup(worker.engine, design_.persons, data, worker.missing);
      formScoreMeans(factors, data);
      estimateComplete(worker, data, factors, group);
      pools.add(group, factors);
    }
    test(worker, pools, r);
  }

  // The pooled sums of both tests, as an analysis of the groups pools them.
  // The lists of pooled groups keep the storage of the worker's earlier
  // replications: allocated anew each time, these lists of large records
  // cost more in page faults than the replication's arithmetic.
  struct Pools {
    // Borrows the worker's two lists and empties them, which keeps their capacity; the destructor
    // gives them back, also when an exception passes through. A worker can therefore serve only
    // one Pools object at a time.
    Pools(PlanWorker& worker, int variables, int groups, int subjects, bool jackknifed)
        : acrossOptions(poolingOptions(variables, groups, subjects, false)),
          jackknifeOptions(poolingOptions(variables, groups, subjects, true)),
          across(startPooledSums(acrossOptions)),
          jackknife(startPooledSums(jackknifeOptions)),
          jackknifed(jackknifed),
          worker_(worker) {
      across.groups = std::move(worker.acrossGroups);
      across.groups.clear();
      jackknife.groups = std::move(worker.jackknifeGroups);
      jackknife.groups.clear();
    }
    ~Pools() {
      worker_.acrossGroups = std::move(across.groups);
      worker_.jackknifeGroups = std::move(jackknife.groups);
    }
    // A copy would hand its lists back to the same worker a second time.
    Pools(const Pools&) = delete;
    Pools& operator=(const Pools&) = delete;
    void add(const EstimatedGroup& group, const GroupSizeFactors& factors) {
      poolComponents(group.components, factors, acrossOptions, across);
      // The across-groups pool gets every group; the jackknife pool is filled only when all groups
      // have their jackknife sums.
      if (!jackknifed) return;
      poolComponents(group.components, factors, jackknifeOptions, jackknife);
      poolJackknifeSums(group.jackknifeSums, factors, acrossOptions.dyadicCount, jackknife);
    }
    // The options must stay declared before the sums: members are initialised in the order of
    // declaration, and the sums are started from the options.
    ProblemOptions acrossOptions;
    ProblemOptions jackknifeOptions;
    PooledSums across;
    PooledSums jackknife;
    bool jackknifed;

   private:
    PlanWorker& worker_;
  };

  void test(PlanWorker& worker, Pools& pools, int r) {
    // Marks the replication as analysed even if none of its tests turns out to be defined; such
    // tests then count as not rejecting.
    analysed_[static_cast<std::size_t>(r)] = 1;
    const PooledSums& across = pools.across;
    const PooledSums& jackknifed = pools.jackknife;
    const bool everyJackknifed = pools.jackknifed;
    const ProblemOptions& acrossOptions = pools.acrossOptions;
    const ProblemOptions& jackknifeOptions = pools.jackknifeOptions;
    // Both pools hold the same weighted means.
    const std::size_t C = components_.size();
    const std::size_t T = request_.tests.size();
    for (std::size_t c = 0; c < C; ++c) {
      const PlanComponent& component = components_[c];
      estimates_[std::size_t(r) * C + c] =
          across.componentMeans[component.kind](component.row, component.column);
    }
    const ComponentTests acrossTests = testPooledComponents(acrossOptions, across);
    // If some group was not jackknifed, an empty result takes the place of the tests, since the
    // jackknife pool holds no groups then.
    const ComponentTests jackknifeTests =
        everyJackknifed ? testPooledComponents(jackknifeOptions, jackknifed) : ComponentTests{};
    for (std::size_t t = 0; t < T; ++t) {
      if (request_.tests[t] == PlanTest::LashleyBond) {
        testLashleyBond(worker, across.groups, r, t);
        continue;
      }
      const bool isJackknife = request_.tests[t] == PlanTest::Jackknife;
      const ComponentTests& tests = isJackknife ? jackknifeTests : acrossTests;
      const int df = tests.df;
      // No degrees of freedom, no test: the outcomes of all components keep their defaults.
      if (df <= 0) continue;
      const CriticalValueCache::Values& critical = worker.critical.of(df);
      for (std::size_t c = 0; c < C; ++c) {
        const PlanComponent& component = components_[c];
        const double estimate = estimates_[std::size_t(r) * C + c];
        const double tValue = tests.t(component.kind, component.row, component.column);
        PlanTestOutcome& outcome = outcomes_[(std::size_t(r) * C + c) * T + t];
        // A t of exactly 0 is a test the engine could not make (a standard error of 0).
        if (tValue == 0.0 || !std::isfinite(tValue)) continue;
        outcome.defined = true;
        // A variance is rejected only upwards: t = -3 does not reject it, while for a covariance
        // it counts by its absolute value.
        outcome.rejects = component.isVariance ? tValue > critical.oneTailed
                                               : std::abs(tValue) > critical.twoTailed;
        // The standard error is recovered from the test, as t is the estimate divided by it: an
        // estimate of 0.6 with t = 2.4 gives 0.25, squared 0.0625.
        const double standardError = std::abs(estimate / tValue);
        outcome.squaredStandardError = standardError * standardError;
        outcome.covers =
            std::abs(estimate - component.trueValue) <= critical.interval95 * standardError;
      }
    }
  }

  // The Lashley-Bond tests of the pooled groups, as `kolvan table --test lashley-bond` makes
  // them: its pooled tests come in the order of the plan's components (per variable actor,
  // partner, relationship, actor-partner, reciprocity; then the six of the pair).
  void testLashleyBond(PlanWorker& worker, const std::vector<PooledGroup>& groups, int r,
                       std::size_t t) {
    const std::vector<PooledLashleyBondTest> tests = pooledLashleyBondTests(groups, variables_);
    const std::size_t C = components_.size();
    const std::size_t T = request_.tests.size();
    // Results are assigned by position, so a different number of tests would put them on the wrong
    // components; a changed order would pass unnoticed.
    if (tests.size() != C)
      throw std::logic_error("the Lashley-Bond tests are not the plan's components");
    for (std::size_t c = 0; c < C; ++c) {
      const PooledLashleyBondTest& pooled = tests[c];
      const double df = pooled.error.degreesOfFreedom;
      // Written as a negation so that a value that is not a number is skipped too.
      if (!(df > 0.0)) continue;
      PlanTestOutcome& outcome = outcomes_[(std::size_t(r) * C + c) * T + t];
      outcome.defined = pooled.test.defined();
      // The p value is read only after the test is known to be defined.
      outcome.rejects = outcome.defined && *pooled.test.p < request_.alpha;
      const double squared = pooled.error.squaredError;
      if (!std::isfinite(squared)) continue;
      // Recorded even where the test itself was not made, for instance because a variance is at or
      // below 0: the estimate and its error exist all the same.
      outcome.squaredStandardError = squared;
      // A squared error of 0 or less has no usable root. It still enters the mean of the squared
      // errors, but the replication gives no interval.
      if (!(squared > 0.0)) continue;
      const double interval =
          worker.critical.of(static_cast<int>(df)).interval95 * std::sqrt(squared);
      outcome.covers = std::abs(pooled.error.estimate - components_[c].trueValue) <= interval;
    }
  }

  // The request, the sampler and the components are only referenced; they must outlive this object
  // and must not change while threads run.
  const PlanRequest& request_;
  const PopulationSampler& sampler_;
  const std::vector<PlanComponent>& components_;
  const PlanDesign design_;
  const int variables_;
  const bool jackknife_;
  // Must stay declared before outcomes_, whose size is computed from this vector's size in the
  // constructor.
  std::vector<double> estimates_;
  std::vector<PlanTestOutcome> outcomes_;
  // One byte per replication, not std::vector<bool>: there neighbouring flags share storage, and
  // threads setting them at the same time would collide.
  std::vector<unsigned char> analysed_;
  // Atomic because all threads add to it, unlike the vectors, where each replication has its own
  // elements.
  std::atomic<int> lostGroups_{0};
  std::atomic<int> failedFits_{0};  // likelihood fits without estimates
};

}  // namespace

// Expects only analysed replications, packed without gaps in the layout of DesignSimulation. With
// none, the summaries keep their defaults and nothing is divided by 0.
PlanDesignResult summariseDesign(const PlanDesign& design,
                                 const std::vector<PlanComponent>& components,
                                 const std::vector<PlanTest>& tests, int replications,
                                 const std::vector<double>& estimates,
                                 const std::vector<PlanTestOutcome>& outcomes) {
  PlanDesignResult result;
  result.design = design;
  result.analysedReplications = replications;
  const std::size_t C = components.size();
  const std::size_t T = tests.size();
  const double R = replications;
  for (std::size_t c = 0; c < C; ++c) {
    PlanComponentSummary summary;
    double sum = 0.0;
    int negative = 0;
    for (int r = 0; r < replications; ++r) {
      const double estimate = estimates[std::size_t(r) * C + c];
      sum += estimate;
      if (estimate < 0.0) ++negative;
    }
    if (replications > 0) {
      summary.meanEstimate = sum / R;
      summary.bias = summary.meanEstimate - components[c].trueValue;
      // Deviations about the mean, a second pass.
      double squares = 0.0;
      for (int r = 0; r < replications; ++r) {
        const double deviation = estimates[std::size_t(r) * C + c] - summary.meanEstimate;
        squares += deviation * deviation;
      }
      // The divisor R - 1 needs at least two replications; a single one gives 0.
      summary.empiricalSd = replications > 1 ? std::sqrt(squares / (R - 1.0)) : 0.0;
      if (components[c].isVariance) summary.negativeRate = negative / R;
    }
    for (std::size_t t = 0; t < T; ++t) {
      PlanTestSummary test;
      test.test = tests[t];
      int rejections = 0;
      int covered = 0;
      int withSquares = 0, withErrors = 0;
      double squares = 0.0, standardErrors = 0.0;
      for (int r = 0; r < replications; ++r) {
        const PlanTestOutcome& outcome = outcomes[(std::size_t(r) * C + c) * T + t];
        if (outcome.defined) ++test.testedReplications;
        if (outcome.rejects) ++rejections;
        const double squared = outcome.squaredStandardError;
        // An outcome without a finite squared error is left out of all error statistics, but its
        // rejection has already been counted. For squared errors 0.04, 0 and not a number, two
        // enter the mean square (0.02) and one the mean standard error (0.2).
        if (!std::isfinite(squared)) continue;
        ++withSquares;
        squares += squared;
        if (!(squared > 0.0)) continue;
        ++withErrors;
        standardErrors += std::sqrt(squared);
        if (outcome.covers) ++covered;
      }
      // The test applies to the design where it was made, or had a standard error, at all.
      if (test.testedReplications > 0 || withSquares > 0) {
        // Power is taken over all analysed replications, not just those where the test was
        // defined: 40 rejections in 100 replications with 80 defined tests give 0.40, not 0.50.
        // The Monte Carlo error is then the root of 0.4 * 0.6 / 100, about 0.049.
        const double power = rejections / R;
        test.power = power;
        test.powerMonteCarloError = std::sqrt(power * (1.0 - power) / R);
      }
      if (withErrors > 0) {
        test.meanStandardError = standardErrors / withErrors;
        // Coverage, in contrast, is relative to the replications that had a positive standard
        // error and thus an interval.
        test.coverage = double(covered) / withErrors;
      }
      if (withSquares > 0) test.meanSquaredStandardError = squares / withSquares;
      summary.tests.push_back(test);
    }
    result.components.push_back(std::move(summary));
  }
  return result;
}

PlanResults simulatePlan(const PlanRequest& request, int threads, const PlanProgress& progress) {
  // The request is checked before any storage is sized from it; a fault reaches the caller as an
  // exception and nothing is simulated.
  if (const std::string fault = populationFault(request.population); !fault.empty())
    throw std::invalid_argument(fault);
  if (request.replications < 1 || request.replications > kMaxPlanReplications)
    throw std::invalid_argument("the replications are not from 1 to " +
                                std::to_string(kMaxPlanReplications));
  PlanResults results;
  results.request = request;
  results.components = planComponents(request.population);
  const PopulationSampler sampler(request.population);
  const std::vector<PlanDesign> grid = request.grid();
  // The choice is made by position in the full grid, so a run may do just part of it while
  // positions keep their meaning.
  std::vector<PlanDesign> mine;
  for (std::size_t position = 0; position < grid.size(); ++position)
    if (request.doesDesign(position)) mine.push_back(grid[position]);

  const int threadCount = std::max(1, threads);
  std::vector<PlanWorker> workers;
  // All workers exist before the first thread starts; the vector must not grow later, because
  // threads hold references into it.
  for (int t = 0; t < threadCount; ++t) workers.emplace_back(request.alpha);
  // Computed in 64 bits, since designs times replications may exceed an int.
  const long long total = static_cast<long long>(mine.size()) * request.replications;
  long long doneBefore = 0;
  for (const PlanDesign& design : mine) {
    DesignSimulation simulation(request, sampler, results.components, design);
    std::atomic<int> next{0};
    std::atomic<long long> done{0};
    std::mutex failureLock;
    std::exception_ptr failure;
    auto work = [&](int index, bool reports) {
      try {
        for (;;) {
          // The atomic step gives every thread its own block. For 20 replications the blocks start
          // at 0, 8 and 16, the last one cut to 16 to 19; a start of 24 ends the thread.
          const int first = next.fetch_add(kReplicationsPerTake);
          if (first >= request.replications) return;
          const int last = std::min(first + kReplicationsPerTake, request.replications);
          for (int r = first; r < last; ++r)
            simulation.replicate(workers[static_cast<std::size_t>(index)], r);
          done += last - first;
          // Only the calling thread reports, so the progress function need not cope with calls
          // from several threads. The number includes the finished blocks of all of them.
          if (reports && progress) progress(doneBefore + done, total);
        }
      } catch (...) {
        // An exception leaving a thread's function would terminate the program, so it is kept
        // here; only the first one survives.
        const std::lock_guard lock(failureLock);
        if (!failure) failure = std::current_exception();
        // Moves the counter to the end so that the other threads stop at their next take; blocks
        // already begun are still worked on.
        next = request.replications;
      }
    };
    std::vector<std::thread> helpers;
    for (int t = 1; t < threadCount; ++t) helpers.emplace_back(work, t, false);
    // The calling thread works as worker 0, so with one thread no helper is started.
    work(0, true);
    for (std::thread& helper : helpers) helper.join();
    // Only after all helpers are joined: they use this loop's local variables, and destroying a
    // thread not yet joined would terminate the program.
    if (failure) std::rethrow_exception(failure);
    doneBefore += request.replications;
    // The calling thread may run out of blocks while helpers are still busy, so its last report
    // can fall short; this one brings the count up to the finished design.
    if (progress) progress(doneBefore, total);
    results.designs.push_back(simulation.summary());
  }
  recommendDesigns(results);
  return results;
}

}  // namespace kolvan
