/*
 * Builds the report records of a problem, one for a single group and one pooled across groups.
 * Both gather pointers to their covariance matrices in an array indexed by table kind, take the
 * variances of each variable from the diagonals, and let a TableSequence compute the tables in the
 * order the options give. The sequence collects construct-level values on the way, so the
 * construct partitioning has to come after it. The group path first completes its symmetric
 * matrices from their lower triangles and can end early with a summary alone. The caller's
 * TestDecisions object is handed to the tests on both paths.
 */
#include "analysis/Reports.h"

#include <array>

#include "analysis/ConstructPartitioning.h"
#include "analysis/ResultRecords.h"
#include "analysis/SelfMeasures.h"
#include "analysis/SelfRegressionRecords.h"
#include "model/TableKind.h"
#include "report/MatrixTables.h"
#include "report/ReportListing.h"
#include "report/VarianceTables.h"

namespace kolvan {

namespace {

// The matrices one report shows, the group's or the pooled ones, by kind, with
// their tests: the component tests for kinds 1 to 5, the correlation tests for
// the others (none in a group report).
struct ReportMatrices {
  // The references and pointers here belong to the function that builds the report, and have to
  // stay valid until its TableSequence has finished.
  const VarianceSummary& summary;
  const VariableVector& personalityVariance;
  // Slot 0 is unused because kinds count from 1. A slot may be null, but then its table must not
  // be computed.
  std::array<const VariableMatrix*, kTableKinds + 1> matrix{};
  // A null set of tests makes testDf give 0, and with 0 degrees of freedom no cell of the table is
  // tested.
  const ComponentTests* components = nullptr;
  const PooledCorrelationTests* correlations = nullptr;
  // Has to be set whenever one of the two test sets above has degrees of freedom, since tests()
  // then calls it for each cell.
  TestDecisions* decisions = nullptr;
};

// The diagonal of the actor, partner and relationship tables holds variances,
// tested one-tailed; every other value is tested two-tailed.
TestSides cellSides(int kind, int row, int column) {
  // In the actor table cell (2, 2) is tested one-tailed and cell (2, 1) two-tailed. The diagonal
  // of the reciprocity table holds covariances, which can be negative, so it stays two-tailed.
  const bool variance = kind == TableKind::ActorActor || kind == TableKind::PartnerPartner ||
                        kind == TableKind::Relationship;
  return variance && row == column ? TestSides::One : TestSides::Two;
}

// Self measures go by the names of the dyadic variables, so only the personality variables need a
// set of their own.
NameSet nameSetOf(TableVariances variances) {
  return variances == TableVariances::Personality ? NameSet::Personality : NameSet::Dyadic;
}

// Serves a single report: the construct values build up over its tables, so a second report needs
// a new object. It holds only references to its inputs and writes into the report it was given.
class TableSequence {
 public:
  TableSequence(const ProblemOptions& options, const SetupTables& tables, const SelfDataState& self,
                const ReportMatrices& m, ReportResults& report)
      : options_(options), tables_(tables), self_(self), m_(m), report_(report) {}

  // The tables of kinds 1 to 12 in their order, under the conditions of the
  // options, with the self regression between kinds 9 and 10, into the
  // report's record; the construct-level values they compute are kept for the
  // construct partitioning.
  void computeAll() {
    for (const int step : reportTableSteps(options_, self_.enabled)) {
      // The self regression is a marker among the table kinds. It draws on several matrices at
      // once, so it must be caught before table() would use it to look up one.
      if (step == kSelfRegressionStep)
        selfRegression();
      else
        table(step);
    }
  }

  // To be read after computeAll; the reference is valid only as long as the sequence itself.
  const ConstructComponents& constructs() const { return constructs_; }

 private:
  // Gives the variances that belong to a table's rows or columns. A value without a case of its
  // own falls to the self variances.
  const VariableVector& variances(TableVariances of) const {
    const VarianceSummary& s = m_.summary;
    switch (of) {
      case TableVariances::Actor: return s.actorVariance;
      case TableVariances::Partner: return s.partnerVariance;
      case TableVariances::Relationship: return s.relationshipVariance;
      case TableVariances::Personality: return m_.personalityVariance;
      default: return s.selfVariance;
    }
  }

  // The tests of a table's cells, row-major; none without degrees of freedom.
  std::vector<TestResult> tests(int kind, const VariableMatrix& matrix, int rows, int columns,
                                int df) const {
    std::vector<TestResult> cells;
    // The test sets may be null when df is 0, so this return is also what keeps the pointers below
    // from being followed.
    if (df == 0) return cells;
    // Rows and columns count from 1 but the list from 0: with 2 rows and 3 columns the test of
    // cell (2, 1) is at index 3.
    for (int i = 1; i <= rows; ++i) {
      for (int j = 1; j <= columns; ++j) {
        // The component tests are numbered from 0 and the kinds from 1, so kind 3 reads component
        // 2; the correlation tests take the kind as it is.
        if (kind <= TableKind::DyadicReciprocity)
          cells.push_back(m_.decisions->component(m_.components->of(kind - 1, i, j), matrix(i, j),
                                                  df, cellSides(kind, i, j)));
        else
          cells.push_back(m_.decisions->correlation(m_.correlations->of(kind)(i, j), df));
      }
    }
    return cells;
  }

  // 0 stands both for an absent set of tests and for one without degrees of freedom, and tests()
  // treats the two alike.
  int testDf(int kind) const {
    if (kind <= TableKind::DyadicReciprocity) return m_.components ? m_.components->df : 0;
    return m_.correlations ? m_.correlations->df : 0;
  }

  // The kind's description decides the shape. With 2 personality and 4 dyadic variables, a table
  // with personality rows and dyadic columns has 2 rows and 4 columns, and its names and variances
  // are chosen by the same two flags or by the description directly.
  void table(int kind) {
    const TableKindDescription& description = tableKind(kind);
    const bool personalityColumns = description.columns == TableVariances::Personality;
    const bool personalityRows = description.rows == TableVariances::Personality;
    const int columns = personalityColumns ? options_.personalityCount : options_.dyadicCount;
    const int rows = personalityRows ? options_.personalityCount : options_.dyadicCount;
    // Followed without a test, so each kind among the report's steps needs a filled slot.
    const VariableMatrix& matrix = *m_.matrix[static_cast<std::size_t>(kind)];
    const int df = testDf(kind);
    record(computeMatrixTables(
        options_, tables_, constructs_,
        MatrixTable{
            .matrix = matrix,
            .columnVariances = variances(description.columns),
            .rowVariances = variances(description.rows),
            .columnLabels = personalityColumns ? tables_.personalityNames : tables_.dyadicNames,
            .rowLabels = personalityRows ? tables_.personalityNames : tables_.dyadicNames,
            .columnSet = nameSetOf(description.columns),
            .rowSet = nameSetOf(description.rows),
            .columns = columns,
            .rows = rows,
            .df = df,
            .tests = tests(kind, matrix, rows, columns, df),
            .kind = kind}));
  }

  // One step can give several tables; they are appended as they come, so the order of the steps is
  // the order in the report.
  void record(std::vector<MatrixTableResult> written) {
    for (MatrixTableResult& table : written) report_.matrices.push_back(std::move(table));
  }

  void selfRegression() {
    const VarianceSummary& s = m_.summary;
    const auto& matrix = m_.matrix;
    // The input is filled by position, so the arguments must stay in the order of the members of
    // SelfRegressionInput. The tables join the common list at this point in the sequence, while
    // the weights are kept apart from it.
    SelfRegressionRecords regression = computeSelfRegression(
        options_, tables_, constructs_,
        SelfRegressionInput{*matrix[TableKind::SelfActor], *matrix[TableKind::SelfPartner],
                            *matrix[TableKind::SelfSelf], options_.dyadicCount, tables_.dyadicNames,
                            s.actorVariance, s.partnerVariance, s.actorPartnerCovariance,
                            *matrix[TableKind::ActorActor], *matrix[TableKind::PartnerPartner],
                            *matrix[TableKind::ActorPartner], self_.hasSelfData});
    record(std::move(regression.tables));
    report_.selfRegression = std::move(regression.weights);
  }

  const ProblemOptions& options_;
  const SetupTables& tables_;
  const SelfDataState& self_;
  const ReportMatrices& m_;
  ReportResults& report_;
  // Construct-level values of this report's tables; zero before its first table.
  ConstructComponents constructs_;
};

// The per-variable values the variance tables read, from the diagonals of the
// component matrices and, with self data, of the self matrices.
VarianceSummary summarise(const std::array<const VariableMatrix*, kTableKinds + 1>& matrix,
                          const VariableVector& actorPartnerDiagonal, int count,
                          bool selfMeasures) {
  VarianceSummary s;
  for (int i = 1; i <= count; ++i) {
    s.actorVariance(i) = (*matrix[TableKind::ActorActor])(i, i);
    s.partnerVariance(i) = (*matrix[TableKind::PartnerPartner])(i, i);
    s.relationshipVariance(i) = (*matrix[TableKind::Relationship])(i, i);
    // Comes from the argument and not from the array, because summarisePooled leaves the
    // ActorPartner slot null.
    s.actorPartnerCovariance(i) = actorPartnerDiagonal(i);
    s.relationshipCovariance(i) = (*matrix[TableKind::DyadicReciprocity])(i, i);
  }
  // Without self measures the self matrices are not touched, and the self values keep what the
  // summary started with.
  if (selfMeasures)
    setSelfSummary(*matrix[TableKind::SelfSelf], *matrix[TableKind::SelfActor],
                   *matrix[TableKind::SelfPartner], count, s);
  return s;
}

VariableVector diagonal(const VariableMatrix& matrix, int count) {
  VariableVector d{};
  for (int i = 1; i <= count; ++i) d(i) = matrix(i, i);
  return d;
}

// Works on its own copy, so the group's stored matrix stays as it was; a value at (3, 1) is then
// also found at (1, 3).
VariableMatrix symmetric(VariableMatrix matrix, int count) {
  mirrorLowerTriangle(matrix, count);
  return matrix;
}

}  // namespace

// Each group gets a summary with reliabilities, but the report is filled only under some options.
// The matrices completed here are local, and the sequence only points at them, so they have to
// stay in scope until it is done.
GroupRecord groupReport(const ProblemOptions& options, const SetupTables& tables,
                        const SelfDataState& self, const PooledSums& pooled,
                        const GroupReportInput& input, TestDecisions& decisions) {
  const int v = options.dyadicCount;
  const GroupResults& group = input.group;
  const GroupComponents& c = group.components;
  // The symmetric matrices completed from their lower triangles.
  const VariableMatrix actorActor = symmetric(c.actorActor, v);
  const VariableMatrix partnerPartner = symmetric(c.partnerPartner, v);
  const VariableMatrix relationship = symmetric(c.relationship, v);
  const VariableMatrix reciprocity = symmetric(c.dyadicReciprocity, v);
  const VariableMatrix personality =
      symmetric(group.personality.personalityCovariance, options.personalityCount);
  const VariableMatrix selfSelf =
      self.enabled ? symmetric(group.self.selfCovariance, v) : group.self.selfCovariance;

  // The position is the kind, so the order must not change. The actor by partner matrix goes in
  // uncompleted because (i, j) and (j, i) are different covariances there: the actor effect of one
  // variable with the partner effect of the other.
  std::array<const VariableMatrix*, kTableKinds + 1> matrices = {
      nullptr,
      &actorActor,
      &partnerPartner,
      &c.actorPartner,
      &relationship,
      &reciprocity,
      &personality,
      &group.personality.personalityActorCovariance,
      &group.personality.personalityPartnerCovariance,
      &selfSelf,
      &group.self.selfActorCovariance,
      &group.self.selfPartnerCovariance,
      &group.personality.personalitySelfCovariance,
      nullptr};
  const VarianceSummary summary = summarise(matrices, diagonal(c.actorPartner, v), v, self.enabled);
  const int groupNumber = input.groupNumber;
  GroupRecord record{
      summariseGroup(groupNumber, static_cast<int>(input.factors.size), summary, options, tables),
      std::nullopt};
  // The reliabilities of the group's effects at its own size, as its report's table has them.
  const VarianceTableValues reliabilities =
      computeVarianceTables({summary, v, tables.dyadicNames, false, input.factors.size,
                             pooled.totals});
  // Summary and table rows are paired by position, which needs both to list the dyadic variables
  // in the same order; the double limit stops at the shorter list.
  for (std::size_t i = 0; i < record.summary.variables.size() && i < reliabilities.rows.size();
       ++i) {
    record.summary.variables[i].actorReliability = reliabilities.rows[i].actorReliability;
    record.summary.variables[i].partnerReliability = reliabilities.rows[i].partnerReliability;
  }
  const bool groupDetail = options.printsGroupReports();
  // Three cases meet here. Listed tables without group reports end with the summary alone. Listed
  // tables with group reports go on to everything. Without listed tables the means, the variance
  // table and its tests are skipped below, but the matrix tables are still computed for the
  // record.
  if (options.listsTables() && !groupDetail) return record;
  ReportResults& report = record.report.emplace();
  report.groupNumber = groupNumber;
  report.selfMeasures = self.enabled;
  if (options.listsTables()) {
    report.dyadicMeans = namedValues(input.groupMeans, tables.dyadicNames, v);
    if (self.enabled) report.selfMeans = namedValues(group.self.selfMean, tables.dyadicNames, v);
    report.personalityMeans = namedValues(group.personality.personalityMean,
                                          tables.personalityNames, options.personalityCount);
    report.variance = computeVarianceTables(
        {summary, v, tables.dyadicNames, self.enabled, input.factors.size, pooled.totals});
    // Adds to the variance record made just above, so it cannot come before it.
    attachJackknifeTests(*report.variance, summary, input.jackknife, options, decisions);
  }

  ReportMatrices m{summary, group.personality.personalityVariance};
  m.matrix = matrices;
  m.components = &input.jackknife;
  m.decisions = &decisions;
  TableSequence sequence(options, tables, self, m, report);
  sequence.computeAll();
  if (groupDetail && options.constructCount != 0)
    report.constructs = partitionConstructs(options, tables, sequence.constructs(), self.enabled);
  return record;
}

// tests.summary is used as given and not derived again from the matrices, so it has to describe
// the same pooled sums that are passed in.
ReportResults pooledReport(const ProblemOptions& options, const SetupTables& tables,
                           const SelfDataState& self, const PooledSums& pooled,
                           const PooledTests& tests, TestDecisions& decisions) {
  ReportResults report;
  const int v = options.dyadicCount;
  const int p = options.personalityCount;
  const auto& means = pooled.componentMeans;
  const PooledCorrelationTests& correlations = tests.correlations;
  report.selfMeasures = self.enabled;

  // Ordered by kind as in groupReport, but no triangle is completed here. tests() reads every
  // cell, so the pooled matrices have to arrive with both halves filled.
  std::array<const VariableMatrix*, kTableKinds + 1> matrices = {nullptr,
                                                                 &means[kActor],
                                                                 &means[kPartner],
                                                                 &means[kActorPartner],
                                                                 &means[kRelationship],
                                                                 &means[kDyadicReciprocity],
                                                                 &pooled.personalityCov,
                                                                 &pooled.personalityActorCov,
                                                                 &pooled.personalityPartnerCov,
                                                                 &pooled.selfCov,
                                                                 &pooled.selfActorCov,
                                                                 &pooled.selfPartnerCov,
                                                                 &pooled.personalitySelfCov,
                                                                 nullptr};
  report.dyadicMeans = namedValues(pooled.dyadicMeans, tables.dyadicNames, v);
  if (self.enabled)
    report.selfDyadicTests = selfDyadicTests(options, tables, self, pooled, decisions);
  if (options.constructCount > 0) report.constructMeans = constructMeans(options, tables, pooled);
  if (p != 0)
    report.personalityMeans = namedValues(pooled.personalityMeans, tables.personalityNames, p);
  // The mean group size stands where a group report passes its own size: 50 subjects in 8 groups
  // give 6.25. The division is done in double and then narrowed, and needs a group count above 0.
  const float meanSize =
      static_cast<float>(double(options.subjectTotalReal) / double(options.groupCountReal));
  report.variance = computeVarianceTables(
      {tests.summary, v, tables.dyadicNames, self.enabled, meanSize, pooled.totals});
  attachPooledTests(*report.variance, tests.summary, tests.components, correlations, options,
                    decisions);

  ReportMatrices m{tests.summary, correlations.personalityVariance};
  m.matrix = matrices;
  m.components = &tests.components;
  // Setting these, which groupReport does not do, gives the kinds after DyadicReciprocity their
  // tests.
  m.correlations = &correlations;
  m.decisions = &decisions;
  TableSequence sequence(options, tables, self, m, report);
  sequence.computeAll();
  if (options.constructCount != 0)
    report.constructs = partitionConstructs(options, tables, sequence.constructs(), self.enabled);
  return report;
}

// Gives the pooled variances without building a report. Only the slots that summarise reads are
// filled and the rest are null, so this array would not do for a TableSequence.
VarianceSummary summarisePooled(const PooledSums& pooled, int count, bool selfMeasures) {
  const auto& means = pooled.componentMeans;
  std::array<const VariableMatrix*, kTableKinds + 1> matrices{};
  matrices[TableKind::ActorActor] = &means[kActor];
  matrices[TableKind::PartnerPartner] = &means[kPartner];
  matrices[TableKind::Relationship] = &means[kRelationship];
  matrices[TableKind::DyadicReciprocity] = &means[kDyadicReciprocity];
  // The self slots are filled in either case, but followed only when selfMeasures is set.
  matrices[TableKind::SelfSelf] = &pooled.selfCov;
  matrices[TableKind::SelfActor] = &pooled.selfActorCov;
  matrices[TableKind::SelfPartner] = &pooled.selfPartnerCov;
  return summarise(matrices, diagonal(means[kActorPartner], count), count, selfMeasures);
}

}  // namespace kolvan
