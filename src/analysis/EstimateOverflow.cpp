/*
 * Searches the finished estimates of a group, or those pooled over groups, for a value that is
 * infinite or not a number, and throws ScoresTooLarge naming the variable to blame. Both checks
 * feed their tables to one NonFiniteSearch, which keeps the first hit, so the order of the search
 * calls decides which variable is named. For a group the error also points to the variable's
 * largest score and, if it can be looked up, its place in the input. Finite estimates pass through
 * unchanged.
 */
#include "analysis/EstimateOverflow.h"

#include <cmath>
#include <cstdio>

namespace kolvan {

namespace {

// The arguments follow the order of the edit descriptors: the group number, the kind of variable,
// then its name.
const Layout kGroupOverflow(
    "(/,6X,'SCORES TOO LARGE: THE SUMS OF SQUARES OVERFLOW',/,6X,'IN GROUP',I4,', ',A,' ',A)");
const Layout kPooledOverflow(
    "(/,6X,'SCORES TOO LARGE: THE POOLED SUMS OF SQUARES OVERFLOW',/,6X,'OVER THE',I4,"
    "' GROUPS, ',A,' ',A)");

enum class VariableKind { Dyadic, Personality };

struct Culprit {
  VariableKind kind = VariableKind::Dyadic;
  int variable = 0;  // from 1
};

bool isFinite(float value) { return std::isfinite(value); }

// The first variable (in order, dyadic before personality) with a value that is
// not finite: first among the values of one variable alone (means, variances,
// effects), then among those of a pair, named by the variable of the row.
class NonFiniteSearch {
 public:
  bool found() const { return culprit_.has_value(); }
  // Valid only after found() is true, since it reads the optional without a check.
  const Culprit& culprit() const { return *culprit_; }

  // Values of single variables: vectors, diagonals, columns of person matrices.
  void vector(const VariableVector& values, int count, VariableKind kind) {
    // The loop ends at the first hit, and a search that already has one does not enter it; a later
    // call therefore can't replace the culprit.
    for (int v = 1; v <= count && !found(); ++v)
      if (!isFinite(values(v))) culprit_ = Culprit{kind, v};
  }
  void diagonal(const VariableMatrix& values, int count, VariableKind kind) {
    for (int v = 1; v <= count && !found(); ++v)
      if (!isFinite(values(v, v))) culprit_ = Culprit{kind, v};
  }
  void persons(const PersonMatrix& values, int persons, int count, VariableKind kind) {
    // Variables form the outer loop, so the lowest variable with a bad value wins, whichever
    // person it belongs to.
    for (int v = 1; v <= count && !found(); ++v)
      for (int i = 1; i <= persons && !found(); ++i)
        if (!isFinite(values(i, v))) culprit_ = Culprit{kind, v};
  }
  // Values of pairs: the whole rows x columns block.
  void rows(const VariableMatrix& values, int rows, int columns, VariableKind kind) {
    // In a table of personality rows and dyadic columns the culprit is the personality variable,
    // since only the row is kept.
    for (int r = 1; r <= rows && !found(); ++r)
      for (int c = 1; c <= columns && !found(); ++c)
        if (!isFinite(values(r, c))) culprit_ = Culprit{kind, r};
  }

 private:
  std::optional<Culprit> culprit_;
};

std::string trimmed(const std::string& label) {
  const auto first = label.find_first_not_of(' ');
  // A label of blanks only gives an empty text, which nameOf replaces by the variable's number.
  if (first == std::string::npos) return "";
  // For two blanks, "AGE" and two more blanks, first is 2 and the last letter is at 4, so 4 - 2 +
  // 1 = 3 characters are kept.
  return label.substr(first, label.find_last_not_of(' ') - first + 1);
}

const char* kindWords(VariableKind kind) {
  return kind == VariableKind::Dyadic ? "VARIABLE" : "PERSONALITY VARIABLE";
}

std::string nameOf(const Culprit& culprit, const SetupTables& tables) {
  const Labels& names =
      culprit.kind == VariableKind::Dyadic ? tables.dyadicNames : tables.personalityNames;
  const std::string name = trimmed(names(culprit.variable));
  return name.empty() ? std::to_string(culprit.variable) : name;
}

// The largest score (by magnitude) of a dyadic variable, or personality value.
struct LargestScore {
  float value = 0.0f;
  int actor = 0;    // the person, for a personality value
  int partner = 0;  // 0 for a personality value
};

LargestScore largestScore(const GroupEstimates& group, const Culprit& culprit) {
  const RoundRobinData& data = group.data;
  LargestScore largest;
  const auto consider = [&](float value, int actor, int partner) {
    // Actor 0 means that nothing has been taken yet, so the first value is accepted even if it is
    // 0. Later ones must be strictly larger in magnitude: of -9 and then 9, the -9 stays.
    if (largest.actor == 0 || std::fabs(value) > std::fabs(largest.value))
      largest = {value, actor, partner};
  };
  for (int a = 1; a <= data.persons; ++a) {
    // A personality value belongs to one person, so there is no partner loop and partner 0 marks
    // the case for locationOf.
    if (culprit.kind == VariableKind::Personality) {
      consider(data.personality(a, culprit.variable), a, 0);
      continue;
    }
    // The diagonal cells are self ratings and compete only when the problem has self measures.
    for (int p = 1; p <= data.persons; ++p)
      if (a != p || group.selfMeasures) consider(data.scores(a, p, culprit.variable), a, p);
  }
  return largest;
}

std::string scoreText(float value) {
  char text[32];
  // %g keeps six significant digits and turns to an exponent for large values, so 1e20 reads
  // "1e+20" and fits the buffer easily.
  std::snprintf(text, sizeof text, "%g", double(value));
  return text;
}

ScoreLocation locationOf(const GroupEstimates& group, const Culprit& culprit,
                         const std::string& name) {
  const LargestScore score = largestScore(group, culprit);
  // Gives, for example, "group 3, variable TRUST: scores too large, the sums of squares overflow
  // (largest score 1e+20, actor 2 for partner 5)".
  std::string description =
      "group " + std::to_string(group.groupNumber) + ", " +
      (culprit.kind == VariableKind::Dyadic ? "variable " : "personality variable ") + name +
      ": scores too large, the sums of squares overflow (largest " +
      (culprit.kind == VariableKind::Dyadic ? "score " : "value ") + scoreText(score.value);
  description += score.partner == 0 ? ", person " + std::to_string(score.actor)
                                    : ", actor " + std::to_string(score.actor) + " for partner " +
                                          std::to_string(score.partner);
  description += ")";
  if (!group.placeOf) return {"", 0, std::move(description)};
  const ScorePlace place = group.placeOf(score.actor, score.partner);
  return {place.file, place.line, std::move(description)};
}

}  // namespace

// Call this once the group's estimates are complete. It returns silently when all the values
// searched are finite and otherwise throws; it changes nothing in the group.
void checkGroupEstimates(const GroupEstimates& group) {
  const int V = group.options.dyadicCount;
  const int P = group.options.personalityCount;
  const int n = group.data.persons;
  const RoundRobinData& data = group.data;
  const GroupResults& results = group.results;
  const GroupComponents& components = results.components;
  const auto dyadic = VariableKind::Dyadic;
  const auto personality = VariableKind::Personality;

  // Values of single variables are searched before those of pairs, because a covariance is bad as
  // soon as either variable is. If variable 3 overflows, the covariance of 1 and 3 may too, and
  // searching rows first would blame variable 1.
  NonFiniteSearch search;
  search.vector(data.groupMeans, V, dyadic);
  search.persons(data.actorMeans, n, V, dyadic);
  search.persons(data.partnerMeans, n, V, dyadic);
  search.persons(results.effects.actorEffects, n, V, dyadic);
  search.persons(results.effects.partnerEffects, n, V, dyadic);
  for (int kind = 0; kind < kComponentKinds; ++kind)
    search.diagonal(components.component(kind), V, dyadic);
  search.vector(components.diagonalActorPartner, V, dyadic);
  // The jackknife tables are searched only when the option is on, here by their diagonals and
  // further down by whole blocks.
  if (group.options.jackknife)
    for (const VariableMatrix& t : components.jackknifeT) search.diagonal(t, V, dyadic);
  if (group.selfMeasures) {
    search.vector(results.self.selfMean, V, dyadic);
    search.diagonal(results.self.selfCovariance, V, dyadic);
  }
  search.persons(data.personality, n, P, personality);
  search.vector(results.personality.personalityMean, P, personality);
  search.vector(results.personality.personalityVariance, P, personality);
  search.diagonal(results.personality.personalityCovariance, P, personality);

  // From here on the tables hold pairs. A bad value here with clean diagonals comes from a
  // combination of variables, and the row's variable is named.
  for (int kind = 0; kind < kComponentKinds; ++kind)
    search.rows(components.component(kind), V, V, dyadic);
  if (group.options.jackknife)
    for (const VariableMatrix& t : components.jackknifeT) search.rows(t, V, V, dyadic);
  if (group.selfMeasures) {
    search.rows(results.self.selfCovariance, V, V, dyadic);
    search.rows(results.self.selfActorCovariance, V, V, dyadic);
    search.rows(results.self.selfPartnerCovariance, V, V, dyadic);
  }
  search.rows(results.personality.personalityCovariance, P, P, personality);
  // These blocks have P rows and V columns; swapping the two counts would search the wrong cells
  // and could name a variable that doesn't exist.
  search.rows(results.personality.personalityActorCovariance, P, V, personality);
  search.rows(results.personality.personalityPartnerCovariance, P, V, personality);
  if (group.selfMeasures)
    search.rows(results.personality.personalitySelfCovariance, P, V, personality);
  if (!search.found()) return;

  const Culprit& culprit = search.culprit();
  const std::string name = nameOf(culprit, group.tables);
  // The exception carries two accounts of the same fault: the laid-out message with the group
  // number, and the location with the largest score.
  throw ScoresTooLarge(
      FatalError(kGroupOverflow, {group.groupNumber, kindWords(culprit.kind), name}),
      locationOf(group, culprit, name));
}

void checkPooledEstimates(const PooledEstimates& estimates) {
  const int V = estimates.options.dyadicCount;
  const int P = estimates.options.personalityCount;
  const PooledSums& pooled = estimates.pooled;
  const auto dyadic = VariableKind::Dyadic;
  const auto personality = VariableKind::Personality;

  // Finite groups can still overflow when added up or squared over the groups, so the pooled
  // values get their own search, again with single variables before pairs.
  NonFiniteSearch search;
  search.vector(pooled.dyadicMeans, V, dyadic);
  search.vector(pooled.totals, V, dyadic);
  for (int kind = 0; kind < kComponentKinds; ++kind) {
    // The means and the squares of a component kind are searched together, so a bad mean in an
    // earlier kind comes before a bad square in a later one.
    search.diagonal(pooled.componentMeans[static_cast<std::size_t>(kind)], V, dyadic);
    search.diagonal(pooled.componentSquares[static_cast<std::size_t>(kind)], V, dyadic);
  }
  search.vector(pooled.actorEffectSquares, V, dyadic);
  search.vector(pooled.partnerEffectSquares, V, dyadic);
  if (estimates.selfMeasures) {
    search.vector(pooled.selfMeans, V, dyadic);
    search.vector(pooled.selfDyadicSquares, V, dyadic);
    search.diagonal(pooled.selfCov, V, dyadic);
  }
  search.vector(pooled.personalityMeans, P, personality);
  search.diagonal(pooled.personalityCov, P, personality);

  for (int kind = 0; kind < kComponentKinds; ++kind) {
    search.rows(pooled.componentMeans[static_cast<std::size_t>(kind)], V, V, dyadic);
    search.rows(pooled.componentSquares[static_cast<std::size_t>(kind)], V, V, dyadic);
  }
  if (estimates.selfMeasures) {
    search.rows(pooled.selfCov, V, V, dyadic);
    search.rows(pooled.selfActorCov, V, V, dyadic);
    search.rows(pooled.selfPartnerCov, V, V, dyadic);
  }
  search.rows(pooled.personalityCov, P, P, personality);
  search.rows(pooled.personalityActorCov, P, V, personality);
  search.rows(pooled.personalityPartnerCov, P, V, personality);
  if (estimates.selfMeasures) search.rows(pooled.personalitySelfCov, P, V, personality);
  if (!search.found()) return;

  const Culprit& culprit = search.culprit();
  // A pooled sum has no single score behind it, so no location is given and the message states the
  // number of groups instead of a group number.
  throw ScoresTooLarge(FatalError(kPooledOverflow, {estimates.groupCount, kindWords(culprit.kind),
                                                    nameOf(culprit, estimates.tables)}),
                       std::nullopt);
}

}  // namespace kolvan
