#pragma once
// The command line of the program, decoded once into a plain record:
//
//   kolvan [OPTIONS] [IO-FILE]          a card run (or --check of one)
//   kolvan table FILE [OPTIONS]         a run on a long table, one row per rating
//
// Decoding never prints and never exits: help, version and usage errors are outcomes in the
// record, and the driver decides what to write and which exit status to give.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kolvan {

// What the driver is asked to do.
enum class CommandAction {
  RunCards,     // the classic run from an I/O instructions file (named, or asked on the console)
  CheckCards,   // read the I/O instructions, setup and data as a run would; write no file
  RunTable,     // `kolvan table FILE`
  ShowHelp,     // --help or -h anywhere: helpText() on standard output, exit 0
  ShowVersion,  // --version: versionText() on standard output, exit 0
  UsageError,   // usageError and usageText() on standard error, exit 2
};

// How a table run treats missing ratings.
enum class MissingRatings {
  Reject,       // a missing rating is an error that lists them (the default)
  DropPersons,  // --missing drop or --drop-incomplete: drop persons until every group is complete
  Impute,       // --missing impute: estimate incomplete groups with imputed cells
};

// How a table run estimates the components (--estimator).
enum class TableEstimator {
  Moments,  // the method of moments alone (the default)
  // The moment listing, then the restricted maximum likelihood estimates from the observed
  // ratings. Missing ratings need no --missing: the moment part imputes them (as --missing
  // impute), the likelihood estimates use the observed ratings alone.
  Reml,
};

// What the listing of a table run shows of each person's actor and partner results
// (--print-effects).
enum class EffectsListed {
  None,                    // none (the default)
  MarginalMeans,           // means: each person's mean as actor and as partner
  Estimates,               // estimates: the actor and partner effect estimates
  MeansAndEstimates,       // both
  EstimatesWithGroupMean,  // estimates-with-mean: the estimates with the group mean added
};

// What the listing of a table run shows of the dyads of each group (--print-dyads).
enum class DyadsListed {
  None,                 // none (the default)
  RawScores,            // raw: the scores as actor-by-partner squares
  RelationshipEffects,  // effects: the relationship effects as such squares
  Both,                 // both
};

// --range LOW:HIGH, the scores a variable may take (both ends allowed); low <= high.
struct ScoreRange {
  double low = 0.0;
  double high = 0.0;

  bool contains(double score) const { return low <= score && score <= high; }
  bool operator==(const ScoreRange&) const = default;
};

// Options that card runs and table runs share.
struct CommonOptions {
  std::optional<std::string> jsonFile;    // --json FILE
  std::optional<std::string> csvFolder;   // --csv DIR
  std::optional<std::string> reportFile;  // --report FILE.html
  int threadCount = 1;                    // --threads N, 1..256; default: the number of cores
  std::optional<ScoreRange> scoreRange;   // --range LOW:HIGH
  bool quiet = false;                     // -q, --quiet: nothing on the console
  bool lashleyBondTests = false;          // --test lashley-bond
  // The date the results page shows; empty: the date the run starts. No option of the command
  // line sets it: it is there so that a test can fix the date.
  std::optional<std::string> runDate;

  bool writesResultFiles() const { return jsonFile || csvFolder || reportFile; }
  bool operator==(const CommonOptions&) const = default;
};

// Options of `kolvan table FILE`. Column names are kept exactly as written (no trimming).
struct TableOptions {
  std::string tableFile;
  std::string groupColumn = "group";      // --group COL
  std::string actorColumn = "actor";      // --actor COL
  std::string partnerColumn = "partner";  // --partner COL
  // --vars COL,...; empty: every numeric column other than group, actor and partner.
  std::vector<std::string> variableColumns;
  bool selfRatings = false;                // --self
  std::optional<std::string> personsFile;  // --persons FILE
  // --person-vars COL,... (only with --persons); empty: every other numeric column of the file.
  std::vector<std::string> personVariableColumns;
  // --person-column COL (only with --persons): the persons file's person column; empty: the
  // column named like the actor column (or else like the partner column).
  std::optional<std::string> personColumn;
  // --constructs 'NAME=var,var;NAME=var,var' as written; the table reader decodes it against the
  // table's columns.
  std::optional<std::string> constructDefinitions;
  std::vector<std::string> reversedColumns;  // --reverse COL,...
  double reverseLimit = 0.0;   // --reverse-limit X (lower plus upper end of the scale); given
                               // exactly when reversedColumns is not empty
  bool jackknife = false;      // --jackknife
  bool noReciprocity = false;  // --no-reciprocity
  bool multivariate = false;   // --multivariate
  bool groupReports = false;   // --group-reports
  bool technical = false;      // --technical: covariance matrices and the self regression too
  // --print-effects; with --effects the listing shows the marginal means only (the table
  // reader reports any other choice).
  EffectsListed effectsListed = EffectsListed::None;
  DyadsListed dyadsListed = DyadsListed::None;      // --print-dyads
  std::optional<std::string> effectsFile;           // --effects FILE
  std::optional<std::string> constructResultsFile;  // --construct-results FILE (needs constructs)
  // How a text table is read: --delimiter CHAR (empty: by the extension), --decimal ','
  // (decimalComma), --na CODES (texts that mean a missing value).
  std::optional<char> delimiter;
  bool decimalComma = false;
  std::vector<std::string> missingCodes;
  // --listing FILE; default: the table's whole name followed by ".listing.txt", so that
  // study.csv and study.sav in one folder have listings of their own.
  std::string listingFile;
  std::optional<std::string> saveCardsFolder;  // --save-cards DIR
  MissingRatings missingRatings = MissingRatings::Reject;
  TableEstimator estimator = TableEstimator::Moments;  // --estimator moments|reml
  int minimumRatings = 1;            // --min-data K (only with --missing impute), K >= 1
  std::optional<std::string> title;  // --title TEXT
  // --labels COL=LABEL,...: the listing labels of variables, by column.
  std::vector<std::pair<std::string, std::string>> chosenLabels;

  bool dropsPersonsWithMissingRatings() const {
    return missingRatings == MissingRatings::DropPersons;
  }
  bool imputesMissingRatings() const { return missingRatings == MissingRatings::Impute; }
  bool operator==(const TableOptions&) const = default;
};

struct CommandLine {
  CommandAction action = CommandAction::RunCards;
  // UsageError: what is wrong, one line without the program's name and without a line end.
  std::string usageError;
  // Card runs: the I/O instructions file; empty: ask for its name on the console.
  std::optional<std::string> ioInstructionsFile;
  TableOptions table;  // RunTable only
  CommonOptions common;

  bool runsCards() const { return action == CommandAction::RunCards; }
  bool checksCards() const { return action == CommandAction::CheckCards; }
  bool runsTable() const { return action == CommandAction::RunTable; }
  bool showsHelp() const { return action == CommandAction::ShowHelp; }
  bool showsVersion() const { return action == CommandAction::ShowVersion; }
  bool isUsageError() const { return action == CommandAction::UsageError; }
  bool operator==(const CommandLine&) const = default;
};

// Decodes the arguments that follow the program's name.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);
// Decodes main's argc and argv (argv[0], the program's name, is skipped).
CommandLine parseCommandLine(int argc, const char* const* argv);

// The usage lines and a pointer to --help, for a usage error. Ends with a line end.
std::string usageText();
// The full help: usage, what the program does, every option, the exit statuses.
std::string helpText();
// "kolvan <version>", with a line end.
std::string versionText();

// The default of --threads: the number of cores, within 1..256.
int defaultThreadCount();

}  // namespace kolvan
