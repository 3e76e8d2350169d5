/*
 * Turns option and cell-state enumerators into the fixed words that the result files store. One
 * overload per enum picks a string literal by switch, so callers get a pointer with static
 * lifetime that they must not free. In the option overloads the default branch supplies the word
 * for the enumerator that has no case of its own, and also for a value outside the enum.
 */
#include "report/results/OptionNames.h"

namespace kolvan {

const char* optionName(InputPattern pattern) {
  switch (pattern) {
    case InputPattern::VariablesFastest: return "variables_fastest";
    case InputPattern::PersonsFastest: return "persons_fastest";
    // A newly added input pattern without its own case would be reported as "dyads", with no error
    // at run time.
    default: return "dyads";
  }
}

const char* optionName(PersonalityPlace place) {
  switch (place) {
    case PersonalityPlace::BeforeDyadic: return "before_dyadic";
    case PersonalityPlace::AfterDyadic: return "after_dyadic";
    default: return "none";
  }
}

const char* optionName(ReportChoice report) {
  switch (report) {
    case ReportChoice::GroupResults: return "group_results";
    case ReportChoice::MultivariateSummary: return "multivariate_summary";
    case ReportChoice::MultivariateGroupResults: return "multivariate_group_results";
    case ReportChoice::ConstructResultsFile: return "construct_results_file";
    // This default also catches a report choice that has no case, so a new enumerator needs its
    // line above.
    default: return "summary";
  }
}

const char* optionName(EffectListing effects) {
  switch (effects) {
    case EffectListing::MarginalMeans: return "marginal_means";
    case EffectListing::Estimates: return "estimates";
    case EffectListing::MeansAndEstimates: return "means_and_estimates";
    case EffectListing::EstimatesWithGroupMeans: return "estimates_with_group_means";
    case EffectListing::EstimatesToFile: return "estimates_to_file";
    default: return "none";
  }
}

const char* optionName(RelationshipListing list) {
  switch (list) {
    case RelationshipListing::CellScores: return "cell_scores";
    case RelationshipListing::Estimates: return "estimates";
    case RelationshipListing::CellScoresAndEstimates: return "cell_scores_and_estimates";
    default: return "none";
  }
}

const char* optionName(DropPattern drops) {
  switch (drops) {
    case DropPattern::PerGroup: return "per_group";
    case DropPattern::SameForAll: return "same_for_all";
    default: return "none";
  }
}

const char* cellStateName(RatingCellState state) {
  switch (state) {
    case RatingCellState::Observed: return "observed";
    case RatingCellState::Imputed: return "imputed";
    case RatingCellState::Removed: return "removed";
    case RatingCellState::Diagonal: return "diagonal";
  }
  // The switch has no default, so a compiler that checks enum switches can point out a state left
  // without a case; this return serves only values outside the four.
  return "observed";
}

char cellStateLetter(RatingCellState state) {
  switch (state) {
    case RatingCellState::Observed: return 'o';
    case RatingCellState::Imputed: return 'i';
    case RatingCellState::Removed: return 'r';
    case RatingCellState::Diagonal: return '-';
  }
  return 'o';
}

}  // namespace kolvan
