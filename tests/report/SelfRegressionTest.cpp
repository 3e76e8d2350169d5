/*
 * Checks the regression of self measures on actor and partner effects, from the weights to the
 * residual covariances that remain. One fixture holds four variables, each set up for a different
 * path through the computation. Its run() computes everything once and then prints the weights
 * followed by the residual tables, while one test also calls the regression directly to compare
 * values that printing would round.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReportTestSupport.h"
#include "report/MatrixTables.h"
#include "report/SelfRegression.h"

namespace kolvan {
namespace {

using testing::hasLine;
using testing::makeLabels;
using testing::ReportFixture;

const std::vector<std::string> kWeightsHeading = {
    "",
    "",
    "         REGRESSION WEIGHTS FOR THE SELF MEASURES",
    "",
    "               ACTOR AND PARTNER PREDICTORS",
    "               SELF MEASURE CRITERION",
    "",
    "       VARIABLE       ACTOR     PARTNER",
};
// Compared as a whole line, so it has to match the printed heading character by character.
const std::string kResidualTitle = "            SELF MEASURES BY SELF MEASURES CONTROLING FOR";

// Four variables: 1 with uncorrelated predictors (simple slopes), 2 with an
// actor variance under 1.0e-4 of the largest variance (0.5), 3 with an impossible covariance,
// 4 without self data.
struct FourVariables : ::testing::Test {
  ReportFixture f;
  VariableMatrix selfActor, selfPartner, selfSelf, actorActor, partnerPartner, actorPartner;
  VariableVector actorVariance, partnerVariance, actorPartnerCovariance;
  IntegerVector hasSelfData;
  const Labels names = makeLabels({"VARIABLE01", "VARIABLE02", "VARIABLE03", "VARIABLE04"});

  void SetUp() override {
    // The arrays count from 0 and the vectors from 1, hence the i - 1 below. The limit for
    // variable 2 is 1.0e-4 * 0.5 = 5.0e-5, just above its 4.0e-5.
    const float va[] = {0.5f, 4.0e-5f, 0.04f, 0.3f};
    const float vp[] = {0.25f, 0.5f, 0.09f, 0.3f};
    // For variable 3 a covariance can be at most sqrt(0.04 * 0.09) = 0.06 in size, so 0.1 is
    // impossible.
    const float c[] = {0.0f, 0.1f, 0.1f, 0.0f};
    const float sa[] = {0.2f, 0.3f, 0.02f, 0.1f};
    const float sp[] = {0.1f, 0.2f, -0.045f, 0.1f};
    for (int i = 1; i <= 4; ++i) {
      actorVariance(i) = va[i - 1];
      partnerVariance(i) = vp[i - 1];
      actorPartnerCovariance(i) = c[i - 1];
      selfActor(i, i) = sa[i - 1];
      selfPartner(i, i) = sp[i - 1];
      actorActor(i, i) = va[i - 1];
      partnerPartner(i, i) = vp[i - 1];
      selfSelf(i, i) = 1.0f;
      // Variable 4 has ordinary values elsewhere, so its missing weights and zero residuals can
      // only come from this flag.
      hasSelfData(i) = i == 4 ? 0 : 1;
    }
    selfSelf(1, 3) = selfSelf(3, 1) = 0.3f;
    actorActor(1, 3) = actorActor(3, 1) = 0.1f;
    partnerPartner(1, 3) = partnerPartner(3, 1) = 0.2f;
    // The two directions differ on purpose: swapping them would turn the residual 0.326 into
    // 0.314.
    actorPartner(1, 3) = 0.05f;
    actorPartner(3, 1) = 0.02f;
    selfSelf(1, 4) = selfSelf(4, 1) = 0.7f;
  }

  SelfRegressionInput input() const {
    // Filled by position; several neighbours share a type, so a swapped pair would still compile.
    return {selfActor,  selfPartner,    selfSelf,        4,
            names,      actorVariance,  partnerVariance, actorPartnerCovariance,
            actorActor, partnerPartner, actorPartner,    hasSelfData};
  }
  // Computed, then printed as a report prints it: the weights and the tables of kind 13.
  void run() {
    // The matrix printer takes its labels from the setup tables, not from the regression input.
    f.tables.dyadicNames = names;
    const SelfRegressionRecords result =
        computeSelfRegression(f.options, f.tables, f.constructs, input());
    printSelfRegressionWeights(f.context(), result.weights);
    printMatrixTables(f.context(), result.tables, TableKind::SelfSelfNetOfEffects);
  }
};

TEST_F(FourVariables, WeightsAndResiduals) {
  f.options.technical = true;
  f.options.report = ReportChoice::MultivariateSummary;
  run();
  std::vector<std::string> expected = kWeightsHeading;
  expected.insert(expected.end(),
                  {
                      "     VARIABLE01      0.4000      0.4000",  // 0.2/0.5, 0.1/0.25
                      "     VARIABLE02      0.0000      0.4000",  // 0.26/1e9, ~0.2/0.5
                      "     VARIABLE03      0.5000     -0.5000",  // c set to 0
                  });
  // Stops the test if the listing is too short, since the range below would otherwise run past its
  // end.
  ASSERT_GE(f.listing.lines.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(f.listing.lines.begin(),
                                     f.listing.lines.begin() + static_cast<long>(expected.size())),
            expected);
  EXPECT_TRUE(hasLine(f.listing.lines, kResidualTitle));

  const SelfRegression regression = regressSelfMeasures(input());
  const VariableMatrix& W = regression.residual;
  EXPECT_NEAR(W(1, 1), 0.88f, 1e-6);  // 1 - 0.5*0.16 - 0.25*0.16
  // 0.3 - 0.1*0.4*0.5 - 0.2*0.4*(-0.5) - 0.05*0.4*(-0.5) - 0.02*0.5*0.4
  EXPECT_NEAR(W(1, 3), 0.326f, 1e-6);
  EXPECT_NEAR(W(3, 1), 0.326f, 1e-6);
  EXPECT_EQ(W(1, 4), 0.0f);
  EXPECT_EQ(W(4, 1), 0.0f);
  EXPECT_EQ(W(4, 4), 0.0f);
  EXPECT_NEAR(regression.partnerWeight(2), 0.4f, 1e-6);
  // 0.26 over the stand-in variance 1e9 times the largest variance 0.5.
  EXPECT_NEAR(regression.actorWeight(2), 5.2e-10f, 1e-12);
}

TEST_F(FourVariables, FileModePrintsNothingAndWritesTheResidualMatrix) {
  f.options.technical = true;
  f.options.report = ReportChoice::ConstructResultsFile;
  // Has to come before run(), which pools the residuals by these constructs.
  f.defineConstructs({1, 1, 2, 2}, {1, 2, 1, 2}, {"FIRST", "SECOND"});
  run();
  EXPECT_TRUE(f.listing.lines.empty());
  ASSERT_EQ(f.constructResults.lines.size(), 2u);  // stable and unstable 2 x 2
  // Skips two numbers of three characters; the code of the table follows, then a blank for stable
  // or a 1 for unstable.
  EXPECT_EQ(f.constructResults.lines[0].substr(6, 4), "S'  ");
  EXPECT_EQ(f.constructResults.lines[1].substr(6, 4), "S'1 ");
}

TEST_F(FourVariables, NotMultivariatePrintsOnlyTheWeights) {
  f.options.technical = true;
  f.options.report = ReportChoice::Summary;
  run();
  // Three weight rows, as variable 4 has no self data, and no residual table after them.
  EXPECT_EQ(f.listing.lines.size(), kWeightsHeading.size() + 3);
}

}  // namespace
}  // namespace kolvan
