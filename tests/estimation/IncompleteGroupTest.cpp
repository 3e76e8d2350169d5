// The estimator for round robins with missing ratings.
//
// Where the numbers come from: the complete four- and five-person groups use the
// exact fractions of the worked examples of the complete-group estimator. Every
// other expected value (passes, imputed cells, components) was derived with
// tests/estimation/incomplete_group_reference.py, an independent implementation
// of the method in exact fractions (fractions.Fraction), and pasted here as
// printed there (fraction where short, else 17 significant digits). The pruning
// outcomes are derived by hand from the tables and agree with that script.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "estimation/IncompleteGroup.h"

namespace kolvan {
namespace {

// An empty cell is an absent optional and not a zero, since zero would count as a rating.
constexpr std::nullopt_t X = std::nullopt;
using Rows = std::vector<std::vector<std::optional<double>>>;

// Takes the size from the number of rows, so each row must hold as many cells as there are rows; a
// shorter one would be read past its end. No rows give a table of size 0.
RatingTable tableOf(const Rows& rows) {
  RatingTable table(static_cast<int>(rows.size()));
  // Persons count from 1 in the table and from 0 in the nested vectors, hence the shift by one in
  // both directions.
  for (int i = 1; i <= table.size(); ++i)
    for (int j = 1; j <= table.size(); ++j)
      table(i, j) = rows[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)];
  return table;
}

// Keeps the order of the list: the table at position 0 is variable 1 in the expected statuses,
// removals and messages.
std::vector<RatingTable> tablesOf(const std::vector<Rows>& variables) {
  std::vector<RatingTable> tables;
  for (const Rows& rows : variables) tables.push_back(tableOf(rows));
  return tables;
}

// The tables of the reference script, under the same names.
const Rows kFour = {{X, 3, 5, 4}, {2, X, 6, 1}, {4, 4, X, 2}, {5, 2, 3, X}};
// The first four rows and columns are those of kFour; the fifth person is added around them.
const Rows kFive = {
    {X, 3, 5, 4, 2}, {2, X, 6, 1, 3}, {4, 4, X, 2, 5}, {5, 2, 3, X, 1}, {1, 4, 2, 3, X}};
// three missing cells: (1, 4), (3, 5), (6, 2)
const Rows kSixFirst = {{X, 3, 5, X, 2, 4}, {2, X, 6, 1, 3, 5}, {4, 4, X, 2, X, 3},
                        {5, 2, 3, X, 1, 6}, {1, 4, 2, 3, X, 2}, {3, X, 4, 5, 2, X}};
// one missing cell: (3, 6)
const Rows kSixSecond = {{X, 1, 2, 2, 4, 3}, {3, X, 5, 2, 2, 1}, {2, 3, X, 4, 1, X},
                         {4, 1, 2, X, 3, 5}, {2, 2, 3, 1, X, 4}, {5, 3, 1, 2, 4, X}};
// the dyad of persons 2 and 4 missing in both directions
const Rows kFiveDyad = {
    {X, 3, 5, 4, 2}, {2, X, 6, X, 3}, {4, 4, X, 2, 5}, {5, X, 3, X, 1}, {1, 4, 2, 3, X}};
// person 3 never rates; person 6 is rated once (by person 1)
const Rows kPrune = {{X, 3, 5, 4, 2, 1}, {2, X, 6, 1, 3, X}, {X, X, X, X, X, X},
                     {5, 2, 3, X, 1, X}, {1, 4, 2, 3, X, X}, {3, 4, 4, 5, 2, X}};
// person 1 never rates, person 2 is never rated
const Rows kLeftThree = {
    {X, X, X, X, X}, {X, X, 1, 2, 3}, {2, X, X, 1, 3}, {3, X, 2, X, 1}, {1, X, 3, 2, X}};
// person 2 is never rated; person 6 is rated only by person 2
const Rows kCascade = {{X, X, 5, 4, 2, X}, {2, X, 6, 1, 3, 4}, {4, X, X, 2, 5, X},
                       {5, X, 3, X, 1, X}, {1, X, 2, 3, X, X}, {3, X, 4, 5, 2, X}};
// with kSixSecond: person 5 is rated once (by person 6)
const Rows kJointSecond = {{X, 1, 2, 2, X, 3}, {3, X, 5, 2, X, 1}, {2, 3, X, 4, X, 2},
                           {4, 1, 2, X, X, 5}, {2, 2, 3, 1, X, 4}, {5, 3, 1, 2, 4, X}};
// person 6 rates only person 5; in the second variable person 5 never rates
const Rows kChainFirst = {{X, 3, 5, 4, 2, 1}, {2, X, 6, 1, 3, 2}, {4, 4, X, 2, 5, 3},
                          {5, 2, 3, X, 1, 4}, {1, 4, 2, 3, X, 2}, {X, X, X, X, 4, X}};
// Taken alone, kChainFirst loses nobody at a minimum of 1, since person 6 still rates person 5.
// Only when this table removes person 5 from both variables does person 6 have no rating given
// left, which forces a second round of pruning.
const Rows kChainSecond = {{X, 1, 2, 2, 4, 3}, {3, X, 5, 2, 2, 1}, {2, 3, X, 4, 1, 2},
                           {4, 1, 2, X, 3, 5}, {X, X, X, X, X, X}, {5, 3, 1, 2, 4, X}};

// Twenty persons who rate one or two others each; the imputation settles slowly.
Rows sparseGroup(double scale) {
  // Persons are numbered from 1 here, as in the tables; the shift to vector positions happens when
  // the cell is stored.
  struct Rating {
    int actor, partner;
    double value;
  };
  // These 25 ratings let each of the twenty persons rate and be rated at least once, so a minimum
  // of 1 removes nobody. That leaves 20 * 19 - 25 = 355 cells to impute, the count the two sparse
  // cases expect.
  const Rating cells[] = {{1, 8, 4},   {2, 11, 1},  {3, 11, 3},  {4, 5, 1},   {5, 7, 8},
                          {6, 2, 6},   {6, 3, 6},   {7, 15, 2},  {8, 16, 2},  {8, 18, 4},
                          {9, 10, 5},  {10, 7, 7},  {11, 12, 8}, {12, 14, 2}, {13, 9, 5},
                          {13, 17, 1}, {13, 20, 8}, {14, 1, 7},  {15, 5, 5},  {16, 18, 3},
                          {17, 19, 1}, {18, 4, 8},  {19, 10, 4}, {20, 6, 7},  {20, 13, 5}};
  // All 400 cells start out empty, the diagonal included; only the listed ones receive a value.
  Rows rows(20, std::vector<std::optional<double>>(20));
  // Scaling changes the size of the effects but not the pattern of empty cells. Convergence is
  // judged by an absolute change, so larger ratings need more passes: a factor of 1e3 settles in
  // pass 38, while 1e7 has not settled by pass 100.
  for (const Rating& cell : cells)
    rows[static_cast<std::size_t>(cell.actor - 1)][static_cast<std::size_t>(cell.partner - 1)] =
        cell.value * scale;
  return rows;
}

// The tolerance is relative above 1 and absolute below it. An expected 1.47e14 may be off by about
// 1,470, whereas -1/12 may be off by 1e-11; a purely relative bound would be too strict for values
// near zero. A not-a-number result fails the comparison.
void expectClose(double actual, double expected, const std::string& what) {
  EXPECT_NEAR(actual, expected, 1e-11 * std::max(1.0, std::fabs(expected))) << what;
}

// ---------------------------------------------------------------------------
// Components of whole groups

struct PairExpectation {
  // Variable numbers counted from 1, with u >= v, because the symmetric components are stored in
  // the lower triangle only.
  int u, v;
  // actorPartner is read at (u, v) and partnerActor at (v, u). For a variable paired with itself
  // both are the same cell, so the two expectations must be equal there.
  double actor, partner, actorPartner, partnerActor, relationship, reciprocity;
};

struct VariableExpectation {
  // Counted among the kept persons only. kPrune loses person 3, and of the remaining five persons
  // the cells (2, 6), (4, 6) and (5, 6) are empty, which gives 3; the empty row of person 3 does
  // not count.
  int imputedCells;
  // A complete table still expects 2 passes, although there is no cell to fill and the second pass
  // can change nothing.
  int passes;
  // True when the passes ran out before the effects settled; the cells are then filled once from
  // the observed means.
  bool usedFallback;
};

struct GroupCase {
  const char* name;
  std::vector<Rows> tables;
  int minimumRatings;
  // Original person numbers in ascending order. They are not renumbered after a removal, so a gap
  // shows who left.
  std::vector<int> kept;
  // One entry per table, in the same order; the test checks that the counts match before it
  // indexes them.
  std::vector<VariableExpectation> variables;
  // Only the pairs listed here are compared, so a case with two variables needs all three: (1, 1),
  // (2, 1) and (2, 2).
  std::vector<PairExpectation> pairs;
};

const std::vector<GroupCase>& groupCases() {
  // Variances may be negative and are expected unclipped. In the four-person case the squared
  // actor effects give 43/96, from which (3 * 3 + 31/12) / 8 = 139/96 is taken, using the
  // relationship variance 3 and the reciprocity 31/12; the result is -1. The list is built on the
  // first call and lives until the program ends, so the returned reference stays valid.
  static const std::vector<GroupCase> cases = {
      // worked example, exact fractions
      {"four persons, complete",
       {kFour},
       1,
       {1, 2, 3, 4},
       {{0, 2, false}},
       {{1, 1, -1.0, -1.0 / 12, -17.0 / 24, -17.0 / 24, 3.0, 31.0 / 12}}},
      // worked example, exact fractions
      {"five persons, complete",
       {kFive},
       1,
       {1, 2, 3, 4, 5},
       {{0, 2, false}},
       {{1, 1, -1.0 / 3, -4.0 / 15, 1.0 / 30, 1.0 / 30, 83.0 / 30, 9.0 / 10}}},
      {"six persons, three missing cells and one",
       {kSixFirst, kSixSecond},
       1,
       {1, 2, 3, 4, 5, 6},
       {{3, 3, false}, {1, 2, false}},
       {{1, 1, -5600767033.0 / 44789760000, 10666884167.0 / 44789760000, 1252508107.0 / 44789760000,
         1252508107.0 / 44789760000, 1438939573.0 / 829440000, 9224145727.0 / 7464960000},
        {2, 1, 462956879.0 / 19906560000, 122678039.0 / 19906560000, 1174560439.0 / 19906560000,
         -754157921.0 / 19906560000, 411426847.0 / 1658880000, 35240083.0 / 184320000},
        {2, 2, -78841273.0 / 276480000, -29967673.0 / 276480000, -126113.0 / 276480000,
         -126113.0 / 276480000, 41351651.0 / 23040000, -3363959.0 / 23040000}}},
      // the second variable is the complete five-person example: its own pair keeps
      // the worked example's fractions, and the cross pair leaves the dyad 2-4 out
      {"five persons, a dyad missing both ways",
       {kFiveDyad, kFive},
       1,
       {1, 2, 3, 4, 5},
       {{2, 3, false}, {0, 2, false}},
       {{1, 1, -103.0 / 432, -103.0 / 432, 41.0 / 432, 41.0 / 432, 1687.0 / 720, 379.0 / 720},
        {2, 1, -101.0 / 360, -89.0 / 360, 19.0 / 360, 31.0 / 360, 283.0 / 120, 13.0 / 24},
        {2, 2, -1.0 / 3, -4.0 / 15, 1.0 / 30, 1.0 / 30, 83.0 / 30, 9.0 / 10}}},
      {"a person who never rates is left out",
       {kPrune},
       1,
       {1, 2, 4, 5, 6},
       {{3, 7, false}},
       {{1, 1, -0.34530210743005296, -0.21126198525096035, -0.54805439952995694,
         -0.54805439952995694, 1.7874563803506844, 1.2539817351342193}}},
      {"at least two ratings: the person rated once goes too",
       {kPrune},
       2,
       {1, 2, 4, 5},
       {{0, 2, false}},
       {{1, 1, -19.0 / 12, -19.0 / 12, -3.0 / 2, -3.0 / 2, 15.0 / 4, 17.0 / 6}}},
      {"joint persons of two variables",
       {kSixSecond, kJointSecond},
       2,
       {1, 2, 3, 4, 6},
       {{1, 2, false}, {0, 2, false}},
       {{1, 1, -18664573.0 / 38400000, -4088191.0 / 12800000, -9662977.0 / 38400000,
         -9662977.0 / 38400000, 17052403.0 / 7680000, 308489.0 / 2560000},
        {2, 1, -247967.0 / 480000, -55989.0 / 160000, -129083.0 / 480000, -136783.0 / 480000,
         71899.0 / 32000, 18353.0 / 96000},
        {2, 2, -13.0 / 20, -29.0 / 60, -2.0 / 5, -2.0 / 5, 79.0 / 30, 11.0 / 20}}},
      // the persons 1-4 left are the four-person example in the first variable
      {"joint set pruned once more",
       {kChainFirst, kChainSecond},
       1,
       {1, 2, 3, 4},
       {{0, 2, false}, {0, 2, false}},
       {{1, 1, -1.0, -1.0 / 12, -17.0 / 24, -17.0 / 24, 3.0, 31.0 / 12},
        {2, 1, -13.0 / 12, -5.0 / 12, -5.0 / 8, -1.0 / 2, 15.0 / 8, 17.0 / 12},
        {2, 2, -5.0 / 12, -7.0 / 12, -2.0 / 3, -2.0 / 3, 25.0 / 12, 1.0}}},
      // the largest effect change is 0.0106 in pass 37 and 0.00998 in pass 38
      {"sparse group, ratings in thousands: 38 passes",
       {sparseGroup(1e3)},
       1,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20},
       {{355, 38, false}},
       {{1, 1, 55491.115826544781, 74093.682516483765, -18093.452680093964, -18093.452680093964,
         28172.287751213629, 3162.40170125953}}},
      // pass 100 still moves an effect by 1.98: one fill from the observed means
      {"sparse group, ratings in tens of millions: fallback",
       {sparseGroup(1e7)},
       1,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20},
       {{355, 100, true}},
       {{1, 1, 147350735813549.38, 156454658815498.69, -43878655227711.195, -43878655227711.195,
         797946673525.3772, -440865054869.68451}}},
  };
  return cases;
}

TEST(IncompleteGroupEstimate, ComponentsAgreeWithTheExactRoute) {
  for (const GroupCase& c : groupCases()) {
    SCOPED_TRACE(c.name);
    const IncompleteGroupEstimate estimate =
        estimateIncompleteGroup(tablesOf(c.tables), c.minimumRatings);
    // An excluded group has no variables and empty matrices, so the test must stop here before it
    // indexes them. A failed ASSERT leaves the whole test, and the cases after it do not run.
    ASSERT_FALSE(estimate.excluded);
    EXPECT_EQ(estimate.keptPersons, c.kept);
    ASSERT_EQ(estimate.variables.size(), c.variables.size());
    for (std::size_t v = 0; v < c.variables.size(); ++v) {
      EXPECT_EQ(estimate.variables[v].imputedCells, c.variables[v].imputedCells) << v + 1;
      EXPECT_EQ(estimate.variables[v].passes, c.variables[v].passes) << v + 1;
      EXPECT_EQ(estimate.variables[v].usedFallback, c.variables[v].usedFallback) << v + 1;
    }
    const IncompleteGroupComponents& k = estimate.components;
    // The matrices are sized by the number of variables, not persons; this must hold before the
    // pairs below are read.
    ASSERT_EQ(k.actorActor.size(), static_cast<int>(c.tables.size()));
    for (const PairExpectation& p : c.pairs) {
      const std::string pair = " of (" + std::to_string(p.u) + ", " + std::to_string(p.v) + ")";
      expectClose(k.actorActor(p.u, p.v), p.actor, "actor" + pair);
      expectClose(k.partnerPartner(p.u, p.v), p.partner, "partner" + pair);
      expectClose(k.actorPartner(p.u, p.v), p.actorPartner, "actor-partner" + pair);
      // The actor-partner matrix is full, since actor of u with partner of v differs from the
      // reverse: the case with the missing dyad expects 19/360 at (2, 1) and 31/360 at (1, 2).
      expectClose(k.actorPartner(p.v, p.u), p.partnerActor, "partner-actor" + pair);
      expectClose(k.relationshipIntra(p.u, p.v), p.relationship, "relationship" + pair);
      expectClose(k.relationshipInter(p.u, p.v), p.reciprocity, "reciprocity" + pair);
      // Symmetric components fill the lower triangle only, and the mirrored cell must stay exactly
      // zero. On the diagonal the mirrored cell is the value itself, so the check is skipped.
      if (p.u != p.v) {
        EXPECT_EQ(k.actorActor(p.v, p.u), 0.0) << "upper triangle" << pair;
        EXPECT_EQ(k.relationshipInter(p.v, p.u), 0.0) << "upper triangle" << pair;
      }
    }
  }
}

// The four-person worked example: effects and relationship effects as the
// complete-group formulas give them.
TEST(IncompleteGroupEstimate, CompleteGroupEffectsAreTheClassicOnes) {
  const IncompleteGroupEstimate estimate = estimateIncompleteGroup({tableOf(kFour)});
  // Using at() turns an unexpectedly excluded group into a reported exception instead of a read
  // outside the empty list.
  const ImputedVariable& variable = estimate.variables.at(0);
  const std::vector<double> actor = {3.0 / 4, -5.0 / 8, 3.0 / 8, -1.0 / 2};
  const std::vector<double> partner = {1.0 / 2, -5.0 / 8, 11.0 / 8, -5.0 / 4};
  // Effects are stored by position among the kept persons. Nobody is removed here, so position p
  // belongs to person p + 1.
  for (std::size_t p = 0; p < 4; ++p) {
    expectClose(variable.actorEffects.at(p), actor[p], "actor effect");
    expectClose(variable.partnerEffects.at(p), partner[p], "partner effect");
  }
  // The twelve ratings add up to 41. Likewise person 3 gives 4 + 4 + 2 = 10 over three partners,
  // and person 4 receives 4 + 1 + 2 = 7 from three actors.
  expectClose(variable.groupMean, 41.0 / 12, "group mean");
  expectClose(variable.actorMeans.at(2), 10.0 / 3, "actor mean of person 3");
  expectClose(variable.partnerMeans.at(3), 7.0 / 3, "partner mean of person 4");
  // The rating less both effects and the group mean: 3 - 3/4 + 5/8 - 41/12 = -13/24.
  expectClose(variable.relationshipEffects(1, 2).value(), -13.0 / 24, "relationship 1 -> 2");
  expectClose(variable.relationshipEffects(2, 1).value(), -31.0 / 24, "relationship 2 -> 1");
  EXPECT_FALSE(variable.relationshipEffects(3, 3).has_value());
}

// The grid of one variable: observed cells as read, imputed cells as the exact
// route fills them, a cleared diagonal, relationship effects only where observed.
TEST(IncompleteGroupEstimate, ImputedTableOfTheSixPersonGroup) {
  const IncompleteGroupEstimate estimate = estimateIncompleteGroup({tableOf(kSixFirst)});
  const ImputedVariable& variable = estimate.variables.at(0);
  struct Filled {
    int actor, partner;
    double value;
  };
  const Filled filled[] = {
      {1, 4, 3.1322916666666667}, {3, 5, 2.6809027777777779}, {6, 2, 3.4065972222222221}};
  for (const Filled& f : filled) {
    EXPECT_EQ(variable.origins(f.actor, f.partner), CellOrigin::imputed);
    expectClose(variable.ratings(f.actor, f.partner), f.value, "imputed cell");
    // An imputed cell carries no relationship effect, because its value is estimated and not a
    // rating somebody gave.
    EXPECT_FALSE(variable.relationshipEffects(f.actor, f.partner).has_value());
  }
  // The mean runs over observed and imputed cells alike: the 27 ratings add up to 87 and the three
  // fills to about 9.2198, and 96.2198 / 30 is about 3.2073. The observed ratings alone would give
  // 87 / 27, about 3.2222.
  expectClose(variable.groupMean, 92371.0 / 28800, "group mean");
  int observed = 0;
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) {
      const std::optional<double>& rating =
          kSixFirst[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)];
      if (i == j) {
        EXPECT_EQ(variable.origins(i, j), CellOrigin::diagonal);
        EXPECT_EQ(variable.ratings(i, j), 0.0);
      } else if (rating.has_value()) {
        ++observed;
        EXPECT_EQ(variable.origins(i, j), CellOrigin::observed);
        // Observed ratings must come through the passes untouched, so they are compared exactly
        // and not within a tolerance.
        EXPECT_EQ(variable.ratings(i, j), *rating);
        EXPECT_TRUE(variable.relationshipEffects(i, j).has_value());
      }
    }
  // Of 6 * 5 = 30 cells off the diagonal three are empty. The count makes sure the observed branch
  // was really taken for all the others.
  EXPECT_EQ(observed, 27);
}

// ---------------------------------------------------------------------------
// Persons kept and removed

using enum PersonStatus;

struct PruningCase {
  const char* name;
  std::vector<Rows> tables;
  int minimumRatings;
  std::vector<std::vector<PersonStatus>> status;  // per variable, per person
  // In order of person number, each person once, with the variable whose rule removed them. Person
  // 5 of the joint case is listed under variable 2 with tooFewRatings, while the status in
  // variable 1 reads removedForOtherVariable.
  std::vector<PersonRemoval> removed;
  bool excluded;
};

TEST(IncompleteGroupPersons, PruningRules) {
  // Removing one person can leave another short, so pruning has to repeat until nobody else falls.
  // In kCascade person 2 is never rated and goes first; person 6 was rated only by person 2 and
  // now has no rating received. The statuses keep the two apart: notActorAndPartner for a role
  // that was empty from the start, tooFewRatings for a count below the minimum.
  const std::vector<PruningCase> cases = {
      {"never rates",
       {kPrune},
       1,
       {{kept, kept, notActorAndPartner, kept, kept, kept}},
       {{3, 1, notActorAndPartner}},
       false},
      {"rated fewer than K = 2 times",
       {kPrune},
       2,
       {{kept, kept, notActorAndPartner, kept, kept, tooFewRatings}},
       {{3, 1, notActorAndPartner}, {6, 1, tooFewRatings}},
       false},
      {"rated only by a person who is never rated",
       {kCascade},
       1,
       {{kept, notActorAndPartner, kept, kept, kept, tooFewRatings}},
       {{2, 1, notActorAndPartner}, {6, 1, tooFewRatings}},
       false},
      {"three persons left",
       {kLeftThree},
       1,
       {{notActorAndPartner, notActorAndPartner, kept, kept, kept}},
       {{1, 1, notActorAndPartner}, {2, 1, notActorAndPartner}},
       true},
      {"nobody reaches K = 4 of 3 possible ratings",
       {kFour},
       4,
       {{tooFewRatings, tooFewRatings, tooFewRatings, tooFewRatings}},
       {{1, 1, tooFewRatings}, {2, 1, tooFewRatings}, {3, 1, tooFewRatings}, {4, 1, tooFewRatings}},
       true},
      {"removed for the other variable",
       {kSixSecond, kJointSecond},
       2,
       {{kept, kept, kept, kept, removedForOtherVariable, kept},
        {kept, kept, kept, kept, tooFewRatings, kept}},
       {{5, 2, tooFewRatings}},
       false},
      {"short again in the joint set",
       {kChainFirst, kChainSecond},
       1,
       {{kept, kept, kept, kept, removedForOtherVariable, tooFewRatingsInJointSet},
        {kept, kept, kept, kept, notActorAndPartner, removedForOtherVariable}},
       {{5, 2, notActorAndPartner}, {6, 1, tooFewRatingsInJointSet}},
       false},
      {"empty group", {Rows{}}, 1, {{}}, {}, true},
  };
  for (const PruningCase& c : cases) {
    SCOPED_TRACE(c.name);
    const IncompleteGroupEstimate estimate =
        estimateIncompleteGroup(tablesOf(c.tables), c.minimumRatings);
    EXPECT_EQ(estimate.personStatus, c.status);
    // The loop below indexes both lists by the same r, so their lengths must agree first.
    ASSERT_EQ(estimate.removedPersons.size(), c.removed.size());
    for (std::size_t r = 0; r < c.removed.size(); ++r) {
      EXPECT_EQ(estimate.removedPersons[r].person, c.removed[r].person) << r;
      EXPECT_EQ(estimate.removedPersons[r].variable, c.removed[r].variable) << r;
      EXPECT_EQ(estimate.removedPersons[r].reason, c.removed[r].reason) << r;
    }
    // Each person is either kept or removed, and a removal counts once even if it shows in the
    // status of both variables: the chained case has 4 kept and 2 removed out of 6.
    EXPECT_EQ(estimate.keptPersons.size() + estimate.removedPersons.size(),
              static_cast<std::size_t>(estimate.persons));
    EXPECT_EQ(estimate.excluded, c.excluded);
    // The reason is filled exactly when the group is excluded, so callers can rely on either sign.
    EXPECT_EQ(estimate.exclusionReason.empty(), !c.excluded);
    if (c.excluded) {
      // An excluded group returns no partial results, only the statuses, the removals and the
      // reason.
      EXPECT_TRUE(estimate.variables.empty());
      EXPECT_EQ(estimate.components.actorActor.size(), 0);
    }
  }
}

TEST(IncompleteGroupPersons, ExclusionSaysHowManyAreLeft) {
  const IncompleteGroupEstimate estimate = estimateIncompleteGroup({tableOf(kLeftThree)});
  // The persons left are reported under their original numbers even though the group is excluded.
  // The extra parentheses keep the commas of the list from splitting the macro's arguments.
  EXPECT_EQ(estimate.keptPersons, (std::vector<int>{3, 4, 5}));
  EXPECT_EQ(estimate.exclusionReason,
            "3 persons are left with enough ratings; a group needs at least 4");
}

// ---------------------------------------------------------------------------
// Input it cannot estimate

TEST(IncompleteGroupErrors, RefusedInput) {
  const double notANumber = std::numeric_limits<double>::quiet_NaN();
  const double infinite = std::numeric_limits<double>::infinity();
  // Takes the rows by value, so the shared tables stay as they are for the other tests.
  auto withCell = [](Rows rows, int actor, int partner, std::optional<double> value) {
    rows[static_cast<std::size_t>(actor - 1)][static_cast<std::size_t>(partner - 1)] = value;
    return rows;
  };
  struct ErrorCase {
    const char* name;
    // Held as a function so that the call, and the exception it throws, happens inside the try
    // block below and not while the list is being built.
    std::function<IncompleteGroupEstimate()> run;
    const char* message;
  };
  // Messages count variables and persons from 1. The not-a-number is put in the second table so
  // that the text has to name variable 2 and not simply the first one.
  const std::vector<ErrorCase> cases = {
      {"no variables", [] { return estimateIncompleteGroup({}); },
       "a group needs 1 to 20 dyadic variables, not 0"},
      {"21 variables",
       [] { return estimateIncompleteGroup(std::vector<RatingTable>(21, tableOf(kFour))); },
       "a group needs 1 to 20 dyadic variables, not 21"},
      {"tables of different sizes",
       [] {
         return estimateIncompleteGroup({tableOf(kFour), tableOf(kFive)});
       },
       "variable 2 has 5 persons, variable 1 has 4"},
      {"100 persons", [] { return estimateIncompleteGroup({RatingTable(100)}); },
       "a group holds at most 99 persons, not 100"},
      {"a minimum of 0 ratings", [] { return estimateIncompleteGroup({tableOf(kFour)}, 0); },
       "the minimum number of ratings per row and column must be at least 1, not 0"},
      {"a rating that is not a number",
       [&] {
         // Variable 1 is valid here, so the search has to go on to the second table to find the
         // bad cell.
         return estimateIncompleteGroup(
             {tableOf(kFour), tableOf(withCell(kFour, 2, 3, notANumber))});
       },
       "variable 2: the rating of person 2 for person 3 is not a finite number"},
      {"an infinite rating",
       [&] { return estimateIncompleteGroup({tableOf(withCell(kFive, 5, 1, -infinite))}); },
       "variable 1: the rating of person 5 for person 1 is not a finite number"},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.run();
      // Reached only if the call returned normally; without it, input that was wrongly accepted
      // would pass unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const IncompleteGroupError& error) {
      // Compares the text of the messages; comparing the two pointers would say nothing about
      // their content.
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

// A not-a-number on the diagonal is never read: self ratings are not part of the method.
TEST(IncompleteGroupErrors, DiagonalIsIgnored) {
  Rows rows = kFour;
  // This is the self cell of person 2. If it entered any sum, the not-a-number would spread to the
  // components and the comparison with -1 would fail.
  rows[1][1] = std::numeric_limits<double>::quiet_NaN();
  const IncompleteGroupEstimate estimate = estimateIncompleteGroup({tableOf(rows)});
  expectClose(estimate.components.actorActor(1, 1), -1.0, "actor variance");
}

TEST(IncompleteGroupErrors, OverflowingRatingsAreAnError) {
  Rows rows = kFiveDyad;
  // Empty cells stay empty, so the group is still incomplete. Scaled ratings such as 6e200 are
  // finite and pass the check on single cells, but their products near 1e400 exceed the range of a
  // double.
  for (auto& row : rows)
    for (auto& cell : row)
      if (cell) *cell *= 1e200;
  // Only the type of the error is checked here, not its text.
  EXPECT_THROW(estimateIncompleteGroup({tableOf(rows)}), IncompleteGroupError);
}

}  // namespace
}  // namespace kolvan
