#pragma once
// Estimates of one round-robin group with missing ratings: which persons can be
// estimated, the imputed tables, the effects, and the variance and covariance
// components of every pair of variables. Double precision throughout.
//
// Persons: the rule of model/PersonPruning.h (each variable pruned on its own,
// then the joint set of all variables), so that every row and column of every
// variable holds at least minimumRatings >= 1 observed ratings among the kept
// persons, and every mean the imputation takes has a value. A group left with 3
// or fewer persons is excluded and not estimated.
//
// Components, for variables u and v (u = v for one variable), n kept persons,
// k = n(n-2), from the effects of RatingImputation.h:
//   A = sum a_u a_v / (n-1), B = sum a_u b_v / (n-1), C = sum b_u a_v / (n-1),
//   D = sum b_u b_v / (n-1) over the persons;
//   over the dyads {i, j} whose two directions are observed in both variables,
//   with e = (c_ij + c_ji)/2 and d = c_ij - c_ji:
//   E = 2 sum e_u e_v / ((n-1)(n-2)/2 - 1), F = sum d_u d_v / ((n-1)(n-2))
//   (each dyad counted once for both of its ordered pairs; the denominators are
//   those of a complete group, whatever the number of dyads used). A dyad
//   observed both ways in u but not in v adds nothing to the pair (u, v).
//   relationship r = (E + F)/2, reciprocity s = (E - F)/2,
//   actor A - r(n-1)/k - s/k, partner D - r(n-1)/k - s/k,
//   actor-partner B - s(n-1)/k - r/k, partner-actor C - s(n-1)/k - r/k.
// For a group without missing cells these are the complete-group estimates.
#include <stdexcept>
#include <string>
#include <vector>

#include "estimation/RatingImputation.h"
#include "estimation/SquareTable.h"
#include "model/PersonPruning.h"

namespace kolvan {

inline constexpr int kMaxIncompleteGroupPersons = 99;
inline constexpr int kMaxIncompleteGroupVariables = 20;

// Input that cannot be estimated: tables of different sizes, too many persons or
// variables, a non-finite rating, a minimum below 1, results that overflow.
struct IncompleteGroupError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The five component matrices, variables by variables, indexed from 1. The
// symmetric ones (actorActor, partnerPartner, relationshipIntra,
// relationshipInter) are filled in the lower triangle (row >= column), the rest
// is 0; actorPartner in full: entry (r, c) is the covariance of the actor effect
// on variable r with the partner effect on variable c.
struct IncompleteGroupComponents {
  SquareTable<double> actorActor;
  SquareTable<double> partnerPartner;
  SquareTable<double> actorPartner;
  SquareTable<double> relationshipIntra;  // relationship (co)variance
  SquareTable<double> relationshipInter;  // relationship reciprocity covariance
};

struct IncompleteGroupEstimate {
  int persons = 0;                            // in the input
  int minimumRatings = 1;                     // per row and per column
  std::vector<int> keptPersons;               // numbers in the input, ascending
  std::vector<PersonRemoval> removedPersons;  // ascending person number
  // status of every input person (index person - 1) for each variable (index v - 1)
  std::vector<std::vector<PersonStatus>> personStatus;
  bool excluded = false;
  std::string exclusionReason;  // empty unless excluded
  // Per variable, on the kept persons in the order of keptPersons (person p of
  // these tables is input person keptPersons[p - 1]); empty when excluded.
  std::vector<ImputedVariable> variables;
  IncompleteGroupComponents components;  // empty (size 0) when excluded
  int imputedCells() const;              // over all variables
  bool usedFallback() const;             // in any variable
};

// Estimates one group. ratings holds one table per dyadic variable (1..20), all
// of the same size (0..99 persons). Throws IncompleteGroupError on input it
// cannot estimate.
IncompleteGroupEstimate estimateIncompleteGroup(const std::vector<RatingTable>& ratings,
                                                int minimumRatings = 1);

}  // namespace kolvan
