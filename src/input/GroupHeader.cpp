#include "input/GroupHeader.h"

#include "numeric/MatrixInversion.h"
#include "setup/GroupSizeRules.h"

namespace kolvan {

namespace {
const Layout kGroupLine("(/,21X,'GROUP BEING PROCESSED:',I4)");
const Layout kTitle("(/,/,6X,A80)");
const Layout kInputFormat("(/,12X,'INPUT FORMAT')");
const Layout kPersonalityFormat("(/,12X,'PERSONALITY VARIABLE FORMAT')");
const Layout kPrematureDrop(
    "(/,6X,'PREMATURE END OF DATA IN GROUP,',' EXPECTING DROP SUBJECTS CARD')");
const Layout kDroppedHeading("(/,/,12X,'FOLLOWING SUBJECTS DROPPED FROM ANALYSIS',/)");
const Layout kDroppedPerson("(15X,I4)");
const Layout kNone("(15X,'NONE')");
const Layout kSubjects("(/,/,12X,'NUMBER OF SUBJECTS ',I2)");
const Layout kInversionFailed(
    "('   SERIOUS PROBLEMS IN MATRIX INVERSION,',/,'   PROCESSING ENDED')");
const ReadLayout kDropCard("(79I1)");

bool groupDetail(const RunOptions& options) {
  return options.outputOption == 1 || options.outputOption == 3;
}

void readDropCard(Run& run, SetupTables& tables) {
  std::array<ReadItem, kMaxPersons> items;
  for (int i = 1; i <= kMaxPersons; ++i)
    items[static_cast<std::size_t>(i - 1)] = ReadItem::of(tables.keepFlags(i));
  if (!readCard(run, kDropCard, items)) {
    run.listing.print(kPrematureDrop);
    FINI(run);
  }
}

// Sizes derived from n, each stored before it is used in the next.
void computeFactors(Run& run, const RunOptions& options, int n, GroupSizeFactors& factors) {
  factors.size = static_cast<float>(n);
  factors.sizeLess1 = static_cast<float>(double(factors.size) - 1.0);
  factors.orderedPairs = static_cast<float>(double(factors.sizeLess1) * double(factors.size));
  factors.orderedPairsLess1 =
      static_cast<float>(double(factors.size) * double(factors.sizeLess1) - 1.0);
  factors.sizeLess2 = static_cast<float>(double(factors.sizeLess1) - 1.0);
  factors.sizeLess1TimesLess2 =
      static_cast<float>(double(factors.sizeLess1) * double(factors.sizeLess2));
  invertCoefficients(run, factors.size, factors.componentInverse, options.noReciprocity);
  factors.dfWeight =
      static_cast<float>((double(options.subjectTotalReal) - double(options.groupCountReal)) /
                         double(factors.sizeLess1));
  factors.sizeWeight = static_cast<float>(double(options.subjectTotalReal) / double(factors.size));
  factors.jackknifeDf = 0;
  factors.secondDf = 0;
  if (options.jackknife > 0) {
    factors.jackknifeDf = n - 1;
    invertCoefficients(run, static_cast<float>(double(factors.size) - 1.0),
                       factors.jackknifeInverse, options.noReciprocity);
  }
}

}  // namespace

void invertCoefficients(Run& run, float n, Matrix6& inverse, int noReciprocity) {
  if (CPMA(n, inverse, noReciprocity) != 0.0f) {
    run.listing.print(kInversionFailed);
    FINI(run);
  }
}

void PAPA(Run& run, RunOptions& options, SetupTables& tables, GroupFormats& formats,
          GroupSizeFactors& factors, RoundRobinData& data, GroupSelfData& self,
          PooledAccumulators& pooled) {
  const int g = ++tables.groupsProcessed;
  run.listing.print(kGroupLine, {g});
  if (groupDetail(options)) run.listing.print(kTitle, {tables.title});

  if (g == 1 || (options.formatMode != 0 && options.formatMode != 2)) {
    run.listing.print(kInputFormat);
    FFF(run, formats.data, options.extraFormatCards);
    if ((g == 1 && options.formatMode == 2) || options.formatMode == 3) {
      run.listing.print(kPersonalityFormat);
      FFF(run, formats.personality, options.extraFormatCards);
    }
  }

  int n = options.groupSize;
  int dropped = 0;
  bool recompute = true;
  if (options.equalSizes == 1 && options.dropOption == 0) {
    recompute = g == 1;
  } else {
    if (options.equalSizes == 1) tables.groupSizes(g) = n;
    if (options.dropOption == 0 && tables.groupSizes(g) == n) {
      recompute = false;
    } else {
      if (options.equalSizes == 0)
        n = tables.groupSizes(g);
      else if (g > 1)
        n = formats.rawSize;
      if (options.dropOption != 0) {
        if (!(options.dropOption == 2 && g > 1)) readDropCard(run, tables);
        if (options.outputOption != 4) run.listing.print(kDroppedHeading);
        for (int i = 1; i <= n; ++i) {
          if (tables.keepFlags(i) != 1) {
            ++dropped;
            run.listing.print(kDroppedPerson, {i});
          }
        }
        if (dropped == 0) run.listing.print(kNone);
        n -= dropped;
        if (JKK(run, n, options.noReciprocity, options.jackknife) != 0) FINI(run);
        tables.groupSizes(g) = n;
      }
    }
  }
  options.groupSize = n;
  if (recompute) computeFactors(run, options, n, factors);
  if (groupDetail(options)) run.listing.print(kSubjects, {n});

  formats.rawSize = n;
  if (options.dropOption > 0) {
    formats.rawSize = n + dropped;
    pooled.droppedCount += dropped;
  }

  for (int v = 1; v <= options.dyadicCount; ++v) {
    data.groupMeans(v) = 0.0f;
    for (int p = 1; p <= n; ++p) {
      data.actorMeans(p, v) = 0.0f;
      data.partnerMeans(p, v) = 0.0f;
    }
  }
  if (options.selfMeasures != 0) {
    for (int j = 1; j <= options.dyadicCount; ++j) {
      self.selfMean(j) = 0.0f;
      for (int k = 1; k <= options.dyadicCount; ++k) {
        self.selfCovariance(j, k) = 0.0f;
        self.selfActorCovariance(j, k) = 0.0f;
        self.selfPartnerCovariance(j, k) = 0.0f;
      }
    }
  }
}

}  // namespace kolvan
