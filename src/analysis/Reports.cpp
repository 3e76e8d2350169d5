/*
 * Assembles the printed report and the result record of one group or of the pooled groups. Both
 * report functions collect pointers to their matrices in an array indexed by table kind, draw the
 * per-variable variances from the diagonals, print the variance tables and then hand everything to
 * TableSequence, which prints the matrix tables in a fixed order and stores them in the same
 * record. Matrices are held by pointer, so a symmetric one must have both triangles filled before
 * TableSequence runs. The tables and the self regression are given state.constructs, and
 * partitionConstructs reads it, so it has to come last.
 */
#include "analysis/Reports.h"

#include <array>

#include "analysis/ConstructPartitioning.h"
#include "analysis/Pooling.h"
#include "analysis/ResultRecords.h"
#include "analysis/SelfMeasures.h"
#include "model/TableKind.h"
#include "report/MatrixPrinting.h"
#include "report/MatrixTables.h"
#include "report/SelfRegression.h"
#include "report/VarianceTables.h"

namespace kolvan {

namespace {

// Each field takes one value from the print call: I4 the group number or the number of groups, A80
// the problem title.
const Layout kGroupResults("(/,/,/,5X,'RESULTS FOR GROUP',I4)");
const Layout kTitle("(/,/,6X,A80)");
const Layout kPooledResults("(/,/,/,5X,'RESULTS FOR THE',I4,' GROUPS')");
const Layout kDyadicMeans("(/,/,6X,'MEANS FOR THE DYADIC VARIABLES')");
const Layout kPersonalityMeans("(/,/,6X,'MEANS FOR THE PERSONALITY VARIABLES')");

// When a table's heading is printed (the table itself is always passed on).
enum class HeadingRule {
  MultivariateUnlessSingle,  // multivariate output, except one variable without technical output
  Multivariate,
  // Still subject to listsTables(), which headingWanted checks before it looks at the rule.
  Always,
};

// The variances that belong to a table's rows or columns.
enum class VarianceOf { Actor, Partner, Relationship, Personality, Self };

// One table kind of the reports: its heading, when the heading is printed,
// and what its rows and columns are.
struct TableDescription {
  // Counts from 1 and must equal the entry's position in kTables plus 1, because table() finds the
  // entry at kind - 1.
  int kind;
  // Format text; tableHeadings() turns it into a Layout.
  const char* heading;
  HeadingRule rule;
  // Picks more than the variances: table() also derives the number of columns and their names from
  // it, as it does for the rows.
  VarianceOf columns;
  VarianceOf rows;
};

// Arrays indexed directly by kind have kTableKinds + 1 slots, so that kinds 1 to 12 fit and slot 0
// stays unused.
constexpr int kTableKinds = 12;

// In report order; both reports show the kinds of a section in this order.
constexpr std::array<TableDescription, kTableKinds> kTables = {{
    {TableKind::ActorActor, "(/,/,/,12X,'ACTOR BY ACTOR ')", HeadingRule::MultivariateUnlessSingle,
     VarianceOf::Actor, VarianceOf::Actor},
    {TableKind::PartnerPartner, "(/,/,/,12X,'PARTNER BY PARTNER')",
     HeadingRule::MultivariateUnlessSingle, VarianceOf::Partner, VarianceOf::Partner},
    {TableKind::ActorPartner, "(/,/,/,12X,'ACTOR(ROW) BY PARTNER(COLUMN)')",
     HeadingRule::Multivariate, VarianceOf::Partner, VarianceOf::Actor},
    {TableKind::Relationship, "(/,/,/,12X,'RELATIONSHIP-INTRAPERSONAL')",
     HeadingRule::MultivariateUnlessSingle, VarianceOf::Relationship, VarianceOf::Relationship},
    {TableKind::DyadicReciprocity, "(/,/,/,12X,'RELATIONSHIP-INTERPERSONAL')",
     HeadingRule::Multivariate, VarianceOf::Relationship, VarianceOf::Relationship},
    {TableKind::PersonalityPersonality,
     "(/,/,/,12X,'PERSONALITY VARIABLES BY PERSONALITY VARIABLES')",
     HeadingRule::MultivariateUnlessSingle, VarianceOf::Personality, VarianceOf::Personality},
    {TableKind::PersonalityActor, "(/,/,/,12X,'PERSONALITY VARIABLES(ROW) BY ACTOR(COL)')",
     HeadingRule::Always, VarianceOf::Actor, VarianceOf::Personality},
    {TableKind::PersonalityPartner, "(/,/,/,12X,'PERSONALITY VARIABLES(ROW) BY PARTNER(COL)')",
     HeadingRule::Always, VarianceOf::Partner, VarianceOf::Personality},
    {TableKind::SelfSelf, "(/,/,12X,'SELF MEASURES BY SELF MEASURES')",
     HeadingRule::MultivariateUnlessSingle, VarianceOf::Self, VarianceOf::Self},
    {TableKind::SelfActor, "(/,/,/,12X,'SELF MEASURE(ROW) BY ACTOR(COLUMN)')",
     HeadingRule::Multivariate, VarianceOf::Actor, VarianceOf::Self},
    {TableKind::SelfPartner, "(/,/,/,12X,'SELF MEASURE(ROW) BY PARTNER(COLUMN)')",
     HeadingRule::Multivariate, VarianceOf::Partner, VarianceOf::Self},
    {TableKind::PersonalitySelf, "(/,/,/,12X,'PERSONALITY VARIABLES(ROW) BY SELF(COL)')",
     HeadingRule::Multivariate, VarianceOf::Self, VarianceOf::Personality},
}};

// The Layouts are built on the first call and kept until the program ends, so the returned
// reference stays valid. They must stand in the order of kTables, since table() takes heading and
// description from the same position; a new kind needs an entry here as well as there.
const std::array<Layout, kTableKinds>& tableHeadings() {
  static const std::array<Layout, kTableKinds> headings = [] {
    std::array<Layout, kTableKinds> layouts{
        Layout(kTables[0].heading), Layout(kTables[1].heading),  Layout(kTables[2].heading),
        Layout(kTables[3].heading), Layout(kTables[4].heading),  Layout(kTables[5].heading),
        Layout(kTables[6].heading), Layout(kTables[7].heading),  Layout(kTables[8].heading),
        Layout(kTables[9].heading), Layout(kTables[10].heading), Layout(kTables[11].heading)};
    return layouts;
  }();
  return headings;
}

// The matrices one report shows, the group's or the pooled ones, by kind.
struct ReportMatrices {
  // This and the next member are references: the summary and the variances must outlive the
  // printing of the tables.
  const VarianceSummary& summary;
  const VariableVector& personalityVariance;
  // Slot 0 stays null. table() dereferences the slot without a check, so each kind that the
  // options let through needs its matrix set.
  std::array<const VariableMatrix*, kTableKinds + 1> matrix{};
  std::array<const VariableMatrix*, kTableKinds + 1> tests{};  // nullptr: no tests (df 0)
  // Kinds that are given no test keep 0, as kinds 6 to 12 do in a group's report.
  std::array<int, kTableKinds + 1> df{};
};

// Prints the matrix tables of one report and files them in its record. It holds nothing but
// references, so it is made as a temporary and used up within one statement while the caller's
// objects are alive.
class TableSequence {
 public:
  TableSequence(const ReportContext& context, ProblemState& state, const ReportMatrices& m,
                ReportResults& report)
      : context_(context), state_(state), m_(m), report_(report) {}

  // The tables of kinds 1 to 12 in their order, under the conditions of the
  // options, with the self regression between kinds 9 and 10; each table
  // written goes to the report's record.
  void printAll() {
    const ProblemOptions& options = context_.options;
    // Kinds 1 to 4 depend on no option. With two personality variables, reciprocity on and no self
    // measures, the sequence is 1 to 8; self measures add 9 to 12.
    for (const int kind : {1, 2, 3, 4}) table(kind);
    if (!options.noReciprocity) table(TableKind::DyadicReciprocity);
    if (options.personalityCount > 0) {
      for (const int kind : {6, 7, 8}) table(kind);
    }
    if (state_.self.enabled) {
      table(TableKind::SelfSelf);
      // Sits between kinds 9 and 10 so that its tables land there in the listing and, through
      // record(), in report_.matrices too.
      if (options.technical) selfRegression();
      table(TableKind::SelfActor);
      table(TableKind::SelfPartner);
      // Kind 12 crosses personality variables with self ratings, so it needs both to be present.
      if (options.personalityCount > 0) table(TableKind::PersonalitySelf);
    }
  }

 private:
  // Returns a reference into the summary or the personality variances without copying. The default
  // branch serves VarianceOf::Self.
  const VariableVector& variances(VarianceOf of) const {
    const VarianceSummary& s = m_.summary;
    switch (of) {
      case VarianceOf::Actor: return s.actorVariance;
      case VarianceOf::Partner: return s.partnerVariance;
      case VarianceOf::Relationship: return s.relationshipVariance;
      case VarianceOf::Personality: return m_.personalityVariance;
      default: return s.selfVariance;
    }
  }

  // Decides on the heading alone; table() passes the matrix on whatever the answer. count is the
  // table's number of rows, which for personality rows is the number of personality variables.
  bool headingWanted(const TableDescription& table, int count) const {
    const ProblemOptions& options = context_.options;
    if (!options.listsTables()) return false;
    switch (table.rule) {
      case HeadingRule::MultivariateUnlessSingle:
        // One row suppresses the heading unless technical output is on. In multivariate output
        // with three dyadic variables, one personality variable and no technical output, kind 1 (3
        // rows) gets its heading and kind 6 (1 row) does not.
        return options.multivariate() && !(!options.technical && count == 1);
      case HeadingRule::Multivariate: return options.multivariate();
      default: return true;
    }
  }

  // Looks up the description, works out the shape and names from it, and passes the table to
  // printMatrixTable. With four dyadic and two personality variables, kind 7 has personality rows
  // and actor columns, so it becomes 2 rows by 4 columns.
  void table(int kind) {
    const TableDescription& description = kTables[static_cast<std::size_t>(kind - 1)];
    const ProblemOptions& options = context_.options;
    const SetupTables& tables = context_.tables;
    const bool personalityColumns = description.columns == VarianceOf::Personality;
    const bool personalityRows = description.rows == VarianceOf::Personality;
    const int columns = personalityColumns ? options.personalityCount : options.dyadicCount;
    const int rows = personalityRows ? options.personalityCount : options.dyadicCount;
    if (headingWanted(description, rows))
      context_.listing.print(tableHeadings()[static_cast<std::size_t>(kind - 1)]);
    const auto index = static_cast<std::size_t>(kind);
    const VariableMatrix& matrix = *m_.matrix[index];
    // Runs even when no heading was printed, because the returned tables go into the record and
    // state_.constructs is handed on here. Without a test matrix the table's own matrix fills the
    // place of the tests, and a df of 0 tells that there are none.
    record(printMatrixTable(
        context_, state_.constructs,
        MatrixTable{matrix, variances(description.columns), variances(description.rows),
                    m_.tests[index] ? *m_.tests[index] : matrix,
                    personalityColumns ? tables.personalityNames : tables.dyadicNames,
                    personalityRows ? tables.personalityNames : tables.dyadicNames, columns, rows,
                    m_.df[index], kind}));
  }

  // Takes the vector by value so that callers can move it in; the tables are appended in the order
  // received, which keeps the record in report order.
  void record(std::vector<MatrixTableResult> written) {
    for (MatrixTableResult& table : written) report_.matrices.push_back(std::move(table));
  }

  // Regression from the self, actor and partner matrices of whichever report is being printed. It
  // reads kinds 10 and 11 before their own tables are shown, so those matrices must be complete
  // when printAll starts.
  void selfRegression() {
    const VarianceSummary& s = m_.summary;
    const auto& matrix = m_.matrix;
    SelfRegressionResult regression = printSelfRegression(
        context_, state_.constructs,
        SelfRegressionInput{*matrix[TableKind::SelfActor], *matrix[TableKind::SelfPartner],
                            *matrix[TableKind::SelfSelf], context_.options.dyadicCount,
                            context_.tables.dyadicNames, s.actorVariance, s.partnerVariance,
                            s.actorPartnerCovariance, *matrix[TableKind::ActorActor],
                            *matrix[TableKind::PartnerPartner], *matrix[TableKind::ActorPartner],
                            state_.self.hasSelfData});
    // The regression's tables join the other matrices, and its own list is emptied before the rest
    // is stored, so no table stands in the record twice.
    record(std::move(regression.tables));
    regression.tables.clear();
    report_.selfRegression = std::move(regression);
  }

  const ReportContext& context_;
  ProblemState& state_;
  const ReportMatrices& m_;
  ReportResults& report_;
};

// The per-variable values the variance tables read, from the diagonals of the
// component matrices and, with self data, of the self matrices.
VarianceSummary summarise(const std::array<const VariableMatrix*, kTableKinds + 1>& matrix,
                          const VariableVector& actorPartnerDiagonal, int count,
                          bool selfMeasures) {
  // Reads diagonals here, which mirroring a triangle does not change, so the summary may be taken
  // before or after that step.
  VarianceSummary s;
  for (int i = 1; i <= count; ++i) {
    s.actorVariance(i) = (*matrix[TableKind::ActorActor])(i, i);
    s.partnerVariance(i) = (*matrix[TableKind::PartnerPartner])(i, i);
    s.relationshipVariance(i) = (*matrix[TableKind::Relationship])(i, i);
    // Comes from the separate argument and not from the ActorPartner slot, which summarisePooled
    // leaves null.
    s.actorPartnerCovariance(i) = actorPartnerDiagonal(i);
    s.relationshipCovariance(i) = (*matrix[TableKind::DyadicReciprocity])(i, i);
  }
  // The self slots are not dereferenced unless self measures are on. Reading a further kind in
  // this function would require summarisePooled to set that slot first.
  if (selfMeasures)
    setSelfSummary(*matrix[TableKind::SelfSelf], *matrix[TableKind::SelfActor],
                   *matrix[TableKind::SelfPartner], count, s);
  return s;
}

// Elements beyond count stay zero.
VariableVector diagonal(const VariableMatrix& matrix, int count) {
  VariableVector d{};
  for (int i = 1; i <= count; ++i) d(i) = matrix(i, i);
  return d;
}

}  // namespace

// Expects the state to be at this group already: groupsProcessed holds its number and factors its
// size factors. The group's symmetric matrices are changed in place, which is harmless to the
// pooled sums because the caller has added the group to them before. The record has a full report,
// a report without means and variance tables when listsTables() is false, or the summary alone.
GroupRecord printGroupReport(const ReportContext& context, ProblemState& state, GroupResults& group,
                             const VariableVector& groupMeans) {
  const ProblemOptions& options = context.options;
  const SetupTables& tables = context.tables;
  const int v = options.dyadicCount;
  GroupComponents& c = group.components;

  // Order follows the table kinds 1 to 12, after the unused slot 0. As these are pointers, the
  // mirroring further down shows in the tables.
  std::array<const VariableMatrix*, kTableKinds + 1> matrices = {
      nullptr,
      &c.actorActor,
      &c.partnerPartner,
      &c.actorPartner,
      &c.relationship,
      &c.dyadicReciprocity,
      &group.personality.personalityCovariance,
      &group.personality.personalityActorCovariance,
      &group.personality.personalityPartnerCovariance,
      &group.self.selfCovariance,
      &group.self.selfActorCovariance,
      &group.self.selfPartnerCovariance,
      &group.personality.personalitySelfCovariance};
  const VarianceSummary summary =
      summarise(matrices, diagonal(c.actorPartner, v), v, state.self.enabled);
  // The caller sets groupsProcessed to the group's own number from its header, so this is that
  // number and not a tally.
  const int groupNumber = state.groupsProcessed;
  GroupRecord record{
      summariseGroup(groupNumber, static_cast<int>(state.factors.size), summary, options, tables),
      std::nullopt};
  const bool groupDetail = options.printsGroupReports();
  // Tables are wanted but not for single groups: the summary is all that is kept, and
  // record.report stays empty.
  if (options.listsTables() && !groupDetail) return record;
  ReportResults& report = record.report.emplace();
  report.groupNumber = groupNumber;
  // Without listsTables() the means and variance tables are left out of both listing and record,
  // while the matrix tables below are still worked through.
  if (options.listsTables()) {
    report.dyadicMeans = namedValues(groupMeans, tables.dyadicNames, v);
    if (state.self.enabled)
      report.selfMeans = namedValues(group.self.selfMean, tables.dyadicNames, v);
    report.personalityMeans = namedValues(group.personality.personalityMean,
                                          tables.personalityNames, options.personalityCount);
    context.listing.print(kGroupResults, {groupNumber});
    // A group report marks no test.
    const SignificanceMarks marks;
    report.variance =
        printVarianceTables(context.listing, {summary, v, tables.dyadicNames, state.self.enabled,
                                              marks, state.factors.size, state.pooled.totals});
    attachJackknifeTests(*report.variance, c, state.factors.jackknifeDf, options);
  }
  // Before this step the upper triangles are not relied on; the tables below take whole matrices.
  // Kinds such as actor by partner are not symmetric and must not be mirrored, since their two
  // triangles hold different values. The personality matrix has its own size, hence
  // personalityCount.
  mirrorLowerTriangle(c.actorActor, v);
  mirrorLowerTriangle(c.partnerPartner, v);
  mirrorLowerTriangle(c.relationship, v);
  mirrorLowerTriangle(c.dyadicReciprocity, v);
  mirrorLowerTriangle(group.personality.personalityCovariance, options.personalityCount);
  if (state.self.enabled) mirrorLowerTriangle(group.self.selfCovariance, v);

  ReportMatrices m{summary, group.personality.personalityVariance};
  m.matrix = matrices;
  // kinds 1 to 5 are the component kinds in their order
  for (int kind = 1; kind <= 5; ++kind) {
    // jackknifeT counts from 0 while kinds count from 1: kind 3, actor by partner, takes
    // jackknifeT[2].
    m.tests[static_cast<std::size_t>(kind)] = &c.jackknifeT[static_cast<std::size_t>(kind - 1)];
    m.df[static_cast<std::size_t>(kind)] = state.factors.jackknifeDf;
  }
  TableSequence(context, state, m, report).printAll();
  // Must follow printAll, which passes state.constructs to the tables that leave values in it.
  if (groupDetail && options.constructCount != 0)
    report.constructs =
        partitionConstructs(context.listing, options, tables, state.constructs, state.self.enabled);
  return record;
}

// Runs after the pooled tests: componentSquares must already hold t values in place of sums of
// squares, and completeSymmetric must have filled the upper triangles, because nothing here
// mirrors the component matrices.
ReportResults printPooledReport(const ReportContext& context, ProblemState& state,
                                const PooledTests& tests) {
  ReportResults report;
  const ProblemOptions& options = context.options;
  const SetupTables& tables = context.tables;
  Printer& listing = context.listing;
  const int v = options.dyadicCount;
  const int p = options.personalityCount;
  PooledSums& pooled = state.pooled;
  auto& means = pooled.componentMeans;
  // PooledTests carries a reference, so this is the caller's own object, and
  // completePooledSelfTables below works on it directly.
  PooledCorrelationTests& correlations = tests.correlations;

  // Same order of kinds as in a group's report, here pointing into the pooled sums, so later
  // changes to those reach the tables.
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
                                                                 &pooled.personalitySelfCov};
  listing.print(kTitle, {tables.title});
  listing.print(kPooledResults, {options.groupCount});
  listing.print(kDyadicMeans);
  printLabelledVector(listing, pooled.dyadicMeans, tables.dyadicNames, v);
  report.dyadicMeans = namedValues(pooled.dyadicMeans, tables.dyadicNames, v);
  if (state.self.enabled)
    report.selfDyadicTests = printSelfDyadicTest(listing, options, tables, state.self, pooled);
  if (options.constructCount > 0)
    report.constructMeans = printConstructMeans(listing, options, tables, pooled);
  if (p != 0) {
    listing.print(kPersonalityMeans);
    printLabelledVector(listing, pooled.personalityMeans, tables.personalityNames, p);
    report.personalityMeans = namedValues(pooled.personalityMeans, tables.personalityNames, p);
  }
  // Starts unmarked; the component tests set their marks first, and the self correlations add
  // theirs when there are self measures.
  SignificanceMarks marks;
  markPooledComponents(tests.componentDf, v, pooled, marks);
  if (state.self.enabled) markSelfCorrelations(v, correlations, marks);
  // The pooled report has no single group size, so the mean takes its place: 30 subjects in 4
  // groups give 7.5. The division is done in double and rounded to float once.
  const float meanSize =
      static_cast<float>(double(options.subjectTotalReal) / double(options.groupCountReal));
  report.variance = printVarianceTables(
      listing,
      {tests.summary, v, tables.dyadicNames, state.self.enabled, marks, meanSize, pooled.totals});
  attachPooledTests(*report.variance, pooled, tests.componentDf, correlations, options);
  // The title appears a second time to head the matrix tables that follow the variance tables.
  listing.print(kTitle, {tables.title});

  // Has to precede printAll: matrices already points at the pooled self matrices and the tests at
  // correlations, and the tables show what these hold at the time of printing.
  if (state.self.enabled) completePooledSelfTables(v, correlations, pooled);
  ReportMatrices m{tests.summary, correlations.personalityVariance};
  m.matrix = matrices;
  for (int kind = 1; kind <= 5; ++kind) {
    // Despite the name these are t values by now. The index is kind - 1, as for the group's
    // jackknife tests.
    m.tests[static_cast<std::size_t>(kind)] =
        &pooled.componentSquares[static_cast<std::size_t>(kind - 1)];
    m.df[static_cast<std::size_t>(kind)] = tests.componentDf;
  }
  for (int kind = 6; kind <= 12; ++kind) {
    // Here of() takes the kind itself, not kind - 1, and these kinds have their own degrees of
    // freedom, apart from those of the components.
    m.tests[static_cast<std::size_t>(kind)] = &correlations.of(kind);
    m.df[static_cast<std::size_t>(kind)] = correlations.df;
  }
  TableSequence(context, state, m, report).printAll();
  if (options.constructCount != 0)
    report.constructs =
        partitionConstructs(listing, options, tables, state.constructs, state.self.enabled);
  return report;
}

// Uses the pooled means and self covariances and not componentSquares, so it does not matter
// whether the tests have replaced the squares yet. The slots left null are those summarise does
// not read; the actor-partner values go in as a diagonal.
VarianceSummary summarisePooled(const PooledSums& pooled, int count, bool selfMeasures) {
  const auto& means = pooled.componentMeans;
  std::array<const VariableMatrix*, kTableKinds + 1> matrices{};
  matrices[TableKind::ActorActor] = &means[kActor];
  matrices[TableKind::PartnerPartner] = &means[kPartner];
  matrices[TableKind::Relationship] = &means[kRelationship];
  matrices[TableKind::DyadicReciprocity] = &means[kDyadicReciprocity];
  matrices[TableKind::SelfSelf] = &pooled.selfCov;
  matrices[TableKind::SelfActor] = &pooled.selfActorCov;
  matrices[TableKind::SelfPartner] = &pooled.selfPartnerCov;
  return summarise(matrices, diagonal(means[kActorPartner], count), count, selfMeasures);
}

}  // namespace kolvan
