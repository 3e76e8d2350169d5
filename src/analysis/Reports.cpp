#include "analysis/Reports.h"

#include "analysis/ConstructPartitioning.h"
#include "analysis/Pooling.h"
#include "analysis/SelfMeasures.h"
#include "report/MatrixPrinting.h"
#include "report/MatrixTables.h"
#include "report/SelfRegression.h"
#include "report/VarianceTables.h"

namespace kolvan {

namespace {

const Layout kGroupResults("(/,/,/,5X,'RESULTS FOR GROUP',I4)");
const Layout kTitle("(/,/,6X,A80)");
const Layout kPooledResults("(/,/,/,5X,'RESULTS FOR THE',I4,' GROUPS')");
const Layout kDyadicMeans("(/,/,6X,'MEANS FOR THE DYADIC VARIABLES')");
const Layout kPersonalityMeans("(/,/,6X,'MEANS FOR THE PERSONALITY VARIABLES')");

// The heading of each table kind, 1 to 12.
const Layout kHeadings[] = {
    Layout("(/,/,/,12X,'ACTOR BY ACTOR ')"),
    Layout("(/,/,/,12X,'PARTNER BY PARTNER')"),
    Layout("(/,/,/,12X,'ACTOR(ROW) BY PARTNER(COLUMN)')"),
    Layout("(/,/,/,12X,'RELATIONSHIP-INTRAPERSONAL')"),
    Layout("(/,/,/,12X,'RELATIONSHIP-INTERPERSONAL')"),
    Layout("(/,/,/,12X,'PERSONALITY VARIABLES BY PERSONALITY VARIABLES')"),
    Layout("(/,/,/,12X,'PERSONALITY VARIABLES(ROW) BY ACTOR(COL)')"),
    Layout("(/,/,/,12X,'PERSONALITY VARIABLES(ROW) BY PARTNER(COL)')"),
    Layout("(/,/,12X,'SELF MEASURES BY SELF MEASURES')"),
    Layout("(/,/,/,12X,'SELF MEASURE(ROW) BY ACTOR(COLUMN)')"),
    Layout("(/,/,/,12X,'SELF MEASURE(ROW) BY PARTNER(COLUMN)')"),
    Layout("(/,/,/,12X,'PERSONALITY VARIABLES(ROW) BY SELF(COL)')"),
};

// The matrices and variances one report shows, the group's or the pooled ones.
struct ReportMatrices {
  const VarianceSummary& summary;
  const Vector20& personalityVariance;
  std::array<const Matrix20*, 13> matrix{};  // by kind
  std::array<const Matrix20*, 13> tests{};   // by kind
  std::array<int, 13> df{};                  // by kind
};

class TablePrinter {
 public:
  TablePrinter(Run& run, const RunOptions& options, const SetupTables& tables, ReportState& state,
               const ReportMatrices& m)
      : run_(run),
        options_(options),
        tables_(tables),
        state_(state),
        m_(m),
        context_(reportContext(run, options, tables)) {}

  bool multivariate() const { return options_.technical < 8; }
  bool quiet(int count) const { return options_.technical == 0 && count == 1; }
  bool listing() const { return options_.outputOption != 4; }

  void table(int kind, bool heading) {
    if (heading) run_.listing.print(kHeadings[kind - 1]);
    const int v = options_.dyadicCount;
    const int p = options_.personalityCount;
    const VarianceSummary& s = m_.summary;
    const Labels& dyadic = tables_.dyadicNames;
    const Labels& personality = tables_.personalityNames;
    const Vector20* column = nullptr;
    const Vector20* row = nullptr;
    bool personalityRows = false;
    switch (kind) {
      case 1: column = row = &s.actorVariance; break;
      case 2: column = row = &s.partnerVariance; break;
      case 3: column = &s.partnerVariance, row = &s.actorVariance; break;
      case 4:
      case 5: column = row = &s.relationshipVariance; break;
      case 6: column = row = &m_.personalityVariance; break;
      case 7:
        column = &s.actorVariance, row = &m_.personalityVariance, personalityRows = true;
        break;
      case 8:
        column = &s.partnerVariance, row = &m_.personalityVariance, personalityRows = true;
        break;
      case 9: column = row = &s.selfVariance; break;
      case 10: column = &s.actorVariance, row = &s.selfVariance; break;
      case 11: column = &s.partnerVariance, row = &s.selfVariance; break;
      default:
        column = &s.selfVariance, row = &m_.personalityVariance, personalityRows = true;
        break;
    }
    const bool personalityColumns = kind == 6;
    const Matrix20& matrix = *m_.matrix[static_cast<std::size_t>(kind)];
    const Matrix20& tests = m_.tests[static_cast<std::size_t>(kind)]
                                ? *m_.tests[static_cast<std::size_t>(kind)]
                                : matrix;
    DROCO(context_, state_,
          MatrixTable{matrix, *column, *row, tests, personalityColumns ? personality : dyadic,
                      personalityRows || personalityColumns ? personality : dyadic,
                      personalityColumns ? p : v, personalityRows || personalityColumns ? p : v,
                      m_.df[static_cast<std::size_t>(kind)], kind});
  }

  void selfRegression(const Matrix20& selfActor, const Matrix20& selfPartner,
                      const Matrix20& selfSelf, const Matrix20& actor, const Matrix20& partner,
                      const Matrix20& actorPartner, const IntVector20& hasSelfData) {
    const VarianceSummary& s = m_.summary;
    SELFY(context_, state_,
          SelfRegressionInput{selfActor, selfPartner, selfSelf, options_.dyadicCount,
                              tables_.dyadicNames, s.actorVariance, s.partnerVariance,
                              s.actorPartnerCovariance, actor, partner, actorPartner},
          hasSelfData);
  }

 private:
  Run& run_;
  const RunOptions& options_;
  const SetupTables& tables_;
  ReportState& state_;
  const ReportMatrices& m_;
  ReportContext context_;
};

void mirror(Matrix20& m, int count) {
  for (int j = 2; j <= count; ++j)
    for (int k = 1; k < j; ++k) m(k, j) = m(j, k);
}

// The dyadic tables, kinds 1 to 5.
void dyadicTables(TablePrinter& printer, const RunOptions& options, bool pooled) {
  const int v = options.dyadicCount;
  const bool listing = printer.listing();
  const bool multi = printer.multivariate();
  printer.table(1, multi && !printer.quiet(v) && listing);
  printer.table(2, multi && !printer.quiet(v) && listing);
  printer.table(3, multi && listing);
  printer.table(4, multi && !printer.quiet(v) && listing);
  if (pooled ? options.noReciprocity == 0 : options.noReciprocity != 1)
    printer.table(5, options.noReciprocity != 1 && multi && listing);
}

}  // namespace

void groupReport(Run& run, const RunOptions& options, const SetupTables& tables,
                 ProblemState& state) {
  const int v = options.dyadicCount;
  const int p = options.personalityCount;
  if (options.outputOption != 4) {
    if (state.groupDetail == 0) return;
    run.listing.print(kGroupResults, {tables.groupsProcessed});
    state.marks.clear();
    VARCOM(run.listing, state.summary, v, tables.dyadicNames, options.selfMeasures, state.marks,
           state.factors.size, state.pooled.totals);
  }
  GroupComponents& c = state.components;
  mirror(c.actorActor, v);
  mirror(c.partnerPartner, v);
  mirror(c.relIntra, v);
  mirror(c.relInter, v);

  GroupPersonalityData& pers = state.personality;
  GroupSelfData& self = state.self;
  ReportMatrices m{state.summary, pers.personalityVariance};
  m.matrix = {nullptr,
              &c.actorActor,
              &c.partnerPartner,
              &c.actorPartner,
              &c.relIntra,
              &c.relInter,
              &pers.personalityCovariance,
              &pers.personalityActorCovariance,
              &pers.personalityPartnerCovariance,
              &self.selfCovariance,
              &self.selfActorCovariance,
              &self.selfPartnerCovariance,
              &pers.personalitySelfCovariance};
  // kinds 1 to 5 are the component kinds in their order
  for (int kind = 1; kind <= 5; ++kind) {
    m.tests[static_cast<std::size_t>(kind)] = &c.jackknifeT[static_cast<std::size_t>(kind - 1)];
    m.df[static_cast<std::size_t>(kind)] = state.factors.jackknifeDf;
  }
  TablePrinter printer(run, options, tables, state.reports, m);
  const bool listing = printer.listing();
  const bool multi = printer.multivariate();
  dyadicTables(printer, options, false);
  if (p != 0) {
    mirror(pers.personalityCovariance, p);
    printer.table(6, multi && !printer.quiet(p) && listing);
    printer.table(7, listing);
    printer.table(8, listing);
  }
  if (options.selfMeasures != 0) {
    mirror(self.selfCovariance, v);
    printer.table(9, multi && !printer.quiet(v) && listing);
    if (options.technical != 0 && options.technical != 8)
      printer.selfRegression(self.selfActorCovariance, self.selfPartnerCovariance,
                             self.selfCovariance, c.actorActor, c.partnerPartner, c.actorPartner,
                             state.hasSelfData);
    printer.table(10, multi && listing);
    printer.table(11, multi && listing);
    if (p != 0) printer.table(12, multi && listing);
  }
}

void pooledReport(Run& run, const RunOptions& options, const SetupTables& tables,
                  ProblemState& state, int componentDf, PooledCorrelationTests& correlations) {
  const int v = options.dyadicCount;
  const int p = options.personalityCount;
  PooledAccumulators& pooled = state.pooled;
  run.listing.print(kTitle, {tables.title});
  run.listing.print(kPooledResults, {options.groupCount});
  run.listing.print(kDyadicMeans);
  TED2(run.listing, pooled.dyadicMeans, tables.dyadicNames, v);
  if (options.selfMeasures != 0)
    printSelfDyadicTest(run.listing, options, tables, state.hasSelfData, pooled);
  if (options.constructCount > 0) printConstructMeans(run.listing, options, tables, pooled);
  if (p != 0) {
    run.listing.print(kPersonalityMeans);
    TED2(run.listing, pooled.personalityMeans, tables.personalityNames, p);
  }
  markPooledComponents(componentDf, options, pooled, state.marks);
  markSelfCorrelations(options, correlations, state.marks);
  const float meanSize =
      static_cast<float>(double(options.subjectTotalReal) / double(options.groupCountReal));
  VARCOM(run.listing, state.summary, v, tables.dyadicNames, options.selfMeasures, state.marks,
         meanSize, pooled.totals);
  run.listing.print(kTitle, {tables.title});

  auto& means = pooled.componentMeans;
  auto& squares = pooled.componentSquares;
  ReportMatrices m{state.summary, correlations.personalityVariance};
  m.matrix = {nullptr,
              &means[kActor],
              &means[kPartner],
              &means[kActorPartner],
              &means[kRelIntra],
              &means[kRelInter],
              &pooled.personalityCov,
              &pooled.personalityActorCov,
              &pooled.personalityPartnerCov,
              &pooled.selfCov,
              &pooled.selfActorCov,
              &pooled.selfPartnerCov,
              &pooled.personalitySelfCov};
  for (int kind = 1; kind <= 5; ++kind) {
    m.tests[static_cast<std::size_t>(kind)] = &squares[static_cast<std::size_t>(kind - 1)];
    m.df[static_cast<std::size_t>(kind)] = componentDf;
  }
  for (int kind = 6; kind <= 12; ++kind) {
    m.tests[static_cast<std::size_t>(kind)] = &correlations.of(kind);
    m.df[static_cast<std::size_t>(kind)] = correlations.df;
  }
  TablePrinter printer(run, options, tables, state.reports, m);
  const bool multi = printer.multivariate();
  dyadicTables(printer, options, true);
  if (options.personalitySignal != 0 && p > 0) {
    printer.table(6, multi && !printer.quiet(p));
    printer.table(7, true);
    printer.table(8, true);
  }
  if (options.selfMeasures != 0) {
    completePooledSelfTables(options, correlations, pooled);
    printer.table(9, multi && !printer.quiet(v));
    if (options.technical != 0 && options.technical != 8)
      printer.selfRegression(pooled.selfActorCov, pooled.selfPartnerCov, pooled.selfCov,
                             means[kActor], means[kPartner], means[kActorPartner],
                             state.hasSelfData);
    printer.table(10, multi);
    printer.table(11, multi);
    if (options.personalitySignal * options.selfMeasures != 0 && p > 0) printer.table(12, multi);
  }
  if (options.constructCount != 0)
    partitionConstructs(run.listing, options, tables, state.reports.constructs, state.marks);
}

}  // namespace kolvan
