#pragma once
// What the options of a table run ask for: where the ratings and the
// personality values are, which columns hold what, and the analysis options
// that the problem card would carry.
#include <filesystem>
#include <string>
#include <vector>

namespace kolvan::table {

struct ChosenLabel {
  std::string column;
  std::string label;
};

// What the listing shows of each person's actor and partner results.
enum class EffectPrinting {
  none,
  marginalMeans,              // each person's mean as actor and as partner
  effectEstimates,            // the actor and partner effect estimates
  marginalMeansAndEstimates,  // both
  estimatesWithGroupMean,     // the effect estimates with the group mean added
};

// What the listing shows of the dyads of each group.
enum class DyadPrinting {
  none,
  rawScores,            // the scores as actor-by-partner squares
  relationshipEffects,  // the relationship effects as such squares
  rawScoresAndEffects,  // both
};

struct TableRequest {
  // The ratings: one row per rating, actor and partner of a group.
  std::filesystem::path tableFile;
  // How text tables are read: the field separator (0: by the extension),
  // a decimal comma, and the texts that mean a missing value.
  char delimiter = 0;
  bool decimalComma = false;
  std::vector<std::string> missingCodes;
  std::string groupColumn;
  std::string actorColumn;
  std::string partnerColumn;
  // The dyadic variables; empty: every other column that holds numbers only.
  std::vector<std::string> variables;
  // Rows with actor = partner hold self ratings. Without it such rows must
  // have every value missing.
  bool selfRatings = false;

  // Personality values, one row per person; empty: none.
  std::filesystem::path personsFile;
  // empty: every column of the persons file that holds numbers only, but
  // the group and person columns.
  std::vector<std::string> personVariables;
  // The persons file's person column; empty: the actor column's name, or
  // the partner column's when the persons file has no column of that name.
  std::string personColumn;

  // 'NAME=var,var;NAME=var,var', each variable optionally 'var:k' with its
  // indicator number k (all of them or none); empty: no constructs.
  std::string constructs;
  // Variables whose scores run the other way, and the sum of the scale's
  // upper and lower limits as written (at most 5 characters, such as "10").
  std::vector<std::string> reversedVariables;
  std::string reverseLimit;

  bool jackknife = false;
  bool noReciprocity = false;
  bool multivariate = false;
  bool groupReports = false;
  bool technicalOutput = false;
  EffectPrinting effectPrinting = EffectPrinting::none;
  DyadPrinting dyadPrinting = DyadPrinting::none;
  // The individual differences file (the effects of every person); empty: none.
  std::filesystem::path effectsFile;
  // The construct results file, written instead of the tables; empty: none.
  std::filesystem::path constructResultsFile;

  // 'LOW:HIGH': every dyadic value (self ratings included) must lie within;
  // empty: no range.
  std::string valueRange;
  // Make every group complete by dropping persons.
  bool dropIncomplete = false;
  // Estimate the groups with missing ratings (an empty or NA dyadic value, or
  // no row for an ordered pair) by imputation: persons with fewer than
  // minimumRatings observed ratings as actor or as partner are dropped, a group
  // left with fewer than 4 persons is left out, and the missing cells of the
  // others travel with their groups to the analysis.
  bool imputeMissing = false;
  int minimumRatings = 1;
  // The title card; empty: the table file's name.
  std::string title;
  // Listing labels chosen for variables (--labels NAME=LABEL,...), by column
  // name; every other variable gets its label from its name.
  std::vector<ChosenLabel> chosenLabels;

  // Threads that read and check the table (the analysis has its own); the
  // study and every problem are the same for any number of them.
  int threads = 1;

  bool hasPersons() const { return !personsFile.empty(); }
  bool hasConstructs() const { return !constructs.empty(); }
  bool writesEffects() const { return !effectsFile.empty(); }
  bool writesConstructResults() const { return !constructResultsFile.empty(); }
};

}  // namespace kolvan::table
