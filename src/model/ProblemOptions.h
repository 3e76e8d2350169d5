#pragma once
// The problem card: its nineteen fields as punched, and the options they mean
// once the card has been checked.
#include "numeric/FixedArrays.h"

namespace kolvan {

// The nineteen fields in card order, as read; the echo shows them as they are.
struct ProblemCard {
  int groupSize = 0;  // 0 (or less): the groups differ in size
  int dyadicCount = 0;
  int groupCount = 0;
  int jackknife = 0;
  int inputPattern = 0;
  int outputOption = 0;
  int personalitySignal = 0;
  int personalityCount = 0;
  int selfMeasures = 0;
  int technical = 0;
  int formatMode = 0;
  int extraFormatCards = 0;
  int constructCount = 0;
  int actorPartnerOption = 0;
  int interactionOption = 0;
  int noReciprocity = 0;
  int reverseOption = 0;
  int dropOption = 0;
  int droppedTotal = 0;
};

// How each group's records are laid out in the data file.
enum class InputPattern { Dyads, VariablesFastest, PersonsFastest };

// Where a person's personality values stand in the person's record.
enum class PersonalityPlace { None, BeforeDyadic, AfterDyadic };

// What the listing shows and which file is written.
enum class ReportChoice {
  Summary,                   // pooled report only, one variable at a time
  GroupResults,              // every group's report, one variable at a time
  MultivariateSummary,       // pooled report with the multivariate tables
  MultivariateGroupResults,  // every group's report, multivariate
  ConstructResultsFile,      // construct matrices of every group to the construct results file
};

// The actor and partner results of each group.
enum class EffectListing {
  None,
  MarginalMeans,
  Estimates,
  MeansAndEstimates,
  EstimatesWithGroupMeans,  // effect estimates with the group mean added
  EstimatesToFile,          // the individual differences file (marginal means still listed)
};

// The relationship results of each group.
enum class RelationshipListing { None, CellScores, Estimates, CellScoresAndEstimates };

// Which persons are left out of the analysis.
enum class DropPattern { None, PerGroup, SameForAll };

// The options of one problem after the checks of its card; constant for the
// whole analysis of the problem.
struct ProblemOptions {
  int commonGroupSize = 0;  // the size of every group, 0 when the sizes differ
  int dyadicCount = 0;
  int groupCount = 0;
  int personalityCount = 0;  // 0 when there is no personality signal
  int constructCount = 0;
  int extraFormatCards = 0;  // continuation cards after each format card, 0..3
  int droppedTotal = 0;      // as stated on the card
  bool jackknife = false;
  bool selfMeasures = false;  // self ratings on the diagonal of the score array
  bool noReciprocity = false;
  bool technical = false;  // technical output: covariance matrices, self regression
  bool newFormatEachGroup = false;
  bool separatePersonalityFormat = false;
  bool reverseCard = false;  // a reverse variable card was read
  InputPattern inputPattern = InputPattern::Dyads;
  PersonalityPlace personalityPlace = PersonalityPlace::None;
  ReportChoice report = ReportChoice::Summary;
  EffectListing effects = EffectListing::None;
  RelationshipListing relationships = RelationshipListing::None;
  DropPattern drops = DropPattern::None;
  // From the command line, not the card: the Lashley-Bond tests are listed and recorded.
  bool lashleyBondTests = false;
  // From the command line: the effects of every person and dyad go into the result record
  // (for the JSON and CSV files), whatever the listing shows.
  bool recordsEffects = false;

  // Derived from the sizes.
  float groupCountReal = 0.0f;
  int subjectTotal = 0;  // subjects analysed over all groups, after drops
  float subjectTotalReal = 0.0f;

  bool equalSizes() const { return commonGroupSize >= 1; }
  bool hasPersonality() const { return personalityPlace != PersonalityPlace::None; }
  bool multivariate() const {
    return report != ReportChoice::Summary && report != ReportChoice::GroupResults;
  }
  bool printsGroupReports() const {
    return report == ReportChoice::GroupResults || report == ReportChoice::MultivariateGroupResults;
  }
  // The listing shows the tables; otherwise they go to the construct results file.
  bool listsTables() const { return report != ReportChoice::ConstructResultsFile; }
  bool writesConstructResults() const { return report == ReportChoice::ConstructResultsFile; }
  bool dropsPersons() const { return drops != DropPattern::None; }

  bool listsMarginalMeans() const {
    return effects == EffectListing::MarginalMeans || effects == EffectListing::MeansAndEstimates ||
           effects == EffectListing::EstimatesToFile;
  }
  bool listsEffectEstimates() const {
    return effects == EffectListing::Estimates || effects == EffectListing::MeansAndEstimates;
  }
  bool writesIndividualDifferences() const { return effects == EffectListing::EstimatesToFile; }
  bool listsCellScores() const {
    return relationships == RelationshipListing::CellScores ||
           relationships == RelationshipListing::CellScoresAndEstimates;
  }
  bool listsRelationshipEffects() const {
    return relationships == RelationshipListing::Estimates ||
           relationships == RelationshipListing::CellScoresAndEstimates;
  }
};

}  // namespace kolvan
