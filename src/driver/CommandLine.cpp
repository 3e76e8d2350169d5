/*
 * Turns the program's arguments into one CommandLine record, or into a record that asks for help,
 * for the version or for a usage message. CLI11 first splits the arguments into raw texts held in
 * small structs; the decode functions then convert the texts, check ranges and look for options
 * that need or exclude one another. A fault found there is thrown as ArgumentError, and
 * parseCommandLine catches it together with CLI11's own errors. The raw texts are bound to the
 * parser by reference, so parser and texts have to live together until decoding is done.
 */
#include "driver/CommandLine.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <utility>

#include "driver/Version.h"

namespace kolvan {
namespace {

// Bounds both the --threads option and the default taken from the machine.
constexpr int kMaxThreadCount = 256;

// A fault in the arguments that CLI11 does not see itself; its message becomes usageError.
class ArgumentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string singleQuoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// from_chars takes no leading '+'; a user may well write one.
std::string_view withoutPlusSign(std::string_view text) {
  // A '+' before a '-' is kept, so that "+-5" is refused by from_chars instead of being read as
  // -5. A lone "+" stays too and fails the same way.
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  return text;
}

// The whole text as a finite decimal number, or nothing.
std::optional<double> decodeReal(std::string_view text) {
  text = withoutPlusSign(text);
  double value = 0.0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  // from_chars stops at the first character it cannot use, so "5x" parses as 5 and is refused
  // because the end was not reached. It also accepts "inf" and "nan", which the finiteness test
  // turns away.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
      !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// The whole text as a whole number in first..last, or nothing.
std::optional<int> decodeWholeNumber(std::string_view text, int first, int last) {
  text = withoutPlusSign(text);
  // Parsed in a wider type than the result: 3000000000 is read correctly and then fails the range
  // test, instead of being cut by the cast to int. A number too large even for long long comes
  // back as an error from from_chars.
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < first ||
      value > last) {
    return std::nullopt;
  }
  return static_cast<int>(value);
}

// "1:7" gives {1, 7}. Equal ends such as "4:4" pass, "1:2:3" fails on the second colon, and ":7"
// fails because its lower part is empty.
ScoreRange decodeScoreRange(std::string_view text) {
  const auto colon = text.find(':');
  const auto fault = [&](std::string_view what) {
    return ArgumentError("--range " + singleQuoted(text) + ": " + std::string(what));
  };
  if (colon == std::string_view::npos || text.find(':', colon + 1) != std::string_view::npos) {
    throw fault("expected LOW:HIGH, two numbers separated by one colon, such as 1:7");
  }
  const auto low = decodeReal(text.substr(0, colon));
  const auto high = decodeReal(text.substr(colon + 1));
  if (!low) throw fault(singleQuoted(text.substr(0, colon)) + " is not a number");
  if (!high) throw fault(singleQuoted(text.substr(colon + 1)) + " is not a number");
  if (*low > *high) throw fault("LOW is greater than HIGH");
  return {*low, *high};
}

// A value, as CLI11 collects it: one entry per occurrence of the option.
struct OptionText {
  // Owned by the CLI::App that created it, so optionName() may be called only while that parser
  // exists. The pointer is set by addValueOption.
  CLI::Option* option = nullptr;
  std::vector<std::string> occurrences;

  bool given() const { return !occurrences.empty(); }
  std::string optionName() const { return option->get_name(); }

  // The option's one value; an option that takes one value may be given once.
  const std::string& value() const {
    // Call this only when given() is true: front() needs at least one occurrence.
    if (occurrences.size() > 1) throw ArgumentError(optionName() + " is given more than once");
    return occurrences.front();
  }

  // The value as the name of a file, folder or column: not empty, and not an option that the
  // missing value let through (`--json --quiet` would otherwise write a file named --quiet).
  std::string name() const {
    const std::string& text = value();
    if (text.empty()) throw ArgumentError(optionName() + ": the name is empty");
    // A single "-" passes, since only longer texts that begin with a dash are taken for options.
    if (text.size() > 1 && text.front() == '-') {
      throw ArgumentError(optionName() + ": " + singleQuoted(text) +
                          " looks like an option, not a name; write ./" + text +
                          " for a file of that name");
    }
    return text;
  }

  std::optional<std::string> optionalName() const {
    // Absence is no fault here, but an option given with an empty or option-like name still
    // throws.
    if (!given()) return std::nullopt;
    return name();
  }
};

// A positional argument: the I/O instructions file or the table's FILE. A second positional
// argument is an unexpected argument, reported as such.
struct PositionalText {
  CLI::Option* option = nullptr;
  std::string value;

  // Asks the parser and not the text, because an empty argument was given all the same and is to
  // be reported as an empty name.
  bool given() const { return option->count() > 0; }
};

// An option that takes one value; typeName shows in CLI11's message when the value is missing.
void addValueOption(CLI::App& app, const std::string& names, const std::string& typeName,
                    OptionText& text) {
  // One argument per occurrence, so that a list never swallows the table's FILE.
  text.option = app.add_option(names, text.occurrences)->allow_extra_args(false);
  // Must follow add_option, which supplies the option whose type name is set.
  text.option->type_name(typeName);
}

// Column lists: COL,COL,... possibly over several occurrences of the option. Every name must be
// non-empty and named once.
std::vector<std::string> columnList(const OptionText& text) {
  // "a,b" followed by a second occurrence "c" gives a, b, c. "a,,b" and "a," are refused, the
  // latter because the text after the last comma counts as a name. An option that was not given
  // yields an empty list.
  std::vector<std::string> names;
  for (const std::string& occurrence : text.occurrences) {
    std::size_t start = 0;
    while (true) {
      // find returns npos after the last comma; the minimum turns that into the end of the text,
      // so the last name is cut out like the others and the loop ends there.
      const std::size_t comma = std::min(occurrence.find(',', start), occurrence.size());
      std::string name = occurrence.substr(start, comma - start);
      if (name.empty()) {
        throw ArgumentError(text.optionName() + ": empty column name in " +
                            singleQuoted(occurrence));
      }
      if (name.size() > 1 && name.front() == '-') {
        throw ArgumentError(text.optionName() + ": " + singleQuoted(name) +
                            " looks like an option, not a column");
      }
      // The list spans the occurrences, so a name repeated in a later one is caught as well.
      if (std::find(names.begin(), names.end(), name) != names.end()) {
        throw ArgumentError(text.optionName() + ": column " + singleQuoted(name) +
                            " is named twice");
      }
      names.push_back(std::move(name));
      if (comma == occurrence.size()) break;
      start = comma + 1;
    }
  }
  return names;
}

// The text of the options that card and table runs share.
struct CommonOptionText {
  OptionText jsonFile, csvFolder, reportFile, threadCount, scoreRange, test;
  bool quiet = false;
};

// The parser keeps references to the members of text and fills them while parsing, so text must
// not be moved or destroyed before parse has returned.
void addCommonOptions(CLI::App& app, CommonOptionText& text) {
  app.add_flag("-q,--quiet", text.quiet);
  addValueOption(app, "--json", "FILE", text.jsonFile);
  addValueOption(app, "--csv", "DIR", text.csvFolder);
  addValueOption(app, "--report", "FILE", text.reportFile);
  addValueOption(app, "--threads", "N", text.threadCount);
  addValueOption(app, "--range", "LOW:HIGH", text.scoreRange);
  addValueOption(app, "--test", "METHOD", text.test);
}

// Call after parsing. The members are decoded in a fixed order and the first fault throws, so one
// usage error is reported at a time.
CommonOptions decodeCommonOptions(const CommonOptionText& text) {
  CommonOptions options;
  options.quiet = text.quiet;
  options.jsonFile = text.jsonFile.optionalName();
  options.csvFolder = text.csvFolder.optionalName();
  options.reportFile = text.reportFile.optionalName();
  // Set before the option is looked at, so that --threads replaces a value that is already usable.
  options.threadCount = defaultThreadCount();
  if (text.threadCount.given()) {
    const std::string& threads = text.threadCount.value();
    const auto count = decodeWholeNumber(threads, 1, kMaxThreadCount);
    if (!count) {
      throw ArgumentError("--threads " + singleQuoted(threads) +
                          ": expected a whole number from 1 to " + std::to_string(kMaxThreadCount));
    }
    options.threadCount = *count;
  }
  if (text.scoreRange.given()) options.scoreRange = decodeScoreRange(text.scoreRange.value());
  // The option names a method but just one is accepted, so the text is tested and the record keeps
  // a flag.
  if (text.test.given()) {
    if (text.test.value() != "lashley-bond")
      throw ArgumentError("--test " + singleQuoted(text.test.value()) + ": expected lashley-bond");
    options.lashleyBondTests = true;
  }
  return options;
}

// The table command's arguments as typed, before conversion; nothing in here has been checked yet
// beyond what CLI11 does itself.
struct TableOptionText {
  PositionalText tableFile;
  OptionText groupColumn, actorColumn, partnerColumn, variableColumns, personsFile,
      personVariableColumns, personColumn, constructDefinitions, reversedColumns, reverseLimit,
      effectsFile, constructResultsFile, listingFile, saveCardsFolder, missingRatings,
      minimumRatings, title, effectsListed, dyadsListed, chosenLabels, delimiter, decimalMark,
      missingCodes, estimator;
  bool selfRatings = false, jackknife = false, noReciprocity = false, multivariate = false,
       groupReports = false, dropIncomplete = false, technical = false;
};

// Registers the options on the subcommand, so they are recognised after the word "table". As with
// the common options, text is bound by reference and must outlive the parsing.
void addTableOptions(CLI::App& table, TableOptionText& text) {
  text.tableFile.option = table.add_option("FILE", text.tableFile.value);
  addValueOption(table, "--group", "COL", text.groupColumn);
  addValueOption(table, "--actor", "COL", text.actorColumn);
  addValueOption(table, "--partner", "COL", text.partnerColumn);
  addValueOption(table, "--vars", "COL,...", text.variableColumns);
  table.add_flag("--self", text.selfRatings);
  addValueOption(table, "--persons", "FILE", text.personsFile);
  addValueOption(table, "--person-vars", "COL,...", text.personVariableColumns);
  addValueOption(table, "--person-column", "COL", text.personColumn);
  addValueOption(table, "--constructs", "SPEC", text.constructDefinitions);
  addValueOption(table, "--reverse", "COL,...", text.reversedColumns);
  addValueOption(table, "--reverse-limit", "X", text.reverseLimit);
  table.add_flag("--jackknife", text.jackknife);
  table.add_flag("--no-reciprocity", text.noReciprocity);
  table.add_flag("--multivariate", text.multivariate);
  table.add_flag("--group-reports", text.groupReports);
  table.add_flag("--technical", text.technical);
  addValueOption(table, "--print-effects", "WHAT", text.effectsListed);
  addValueOption(table, "--print-dyads", "WHAT", text.dyadsListed);
  addValueOption(table, "--effects", "FILE", text.effectsFile);
  addValueOption(table, "--construct-results", "FILE", text.constructResultsFile);
  addValueOption(table, "--listing", "FILE", text.listingFile);
  addValueOption(table, "--save-cards", "DIR", text.saveCardsFolder);
  table.add_flag("--drop-incomplete", text.dropIncomplete);
  addValueOption(table, "--missing", "drop|impute", text.missingRatings);
  addValueOption(table, "--min-data", "K", text.minimumRatings);
  addValueOption(table, "--estimator", "moments|reml", text.estimator);
  addValueOption(table, "--title", "TEXT", text.title);
  addValueOption(table, "--delimiter", "CHAR", text.delimiter);
  addValueOption(table, "--decimal", "CHAR", text.decimalMark);
  addValueOption(table, "--na", "CODES", text.missingCodes);
  addValueOption(table, "--labels", "COL=LABEL,...", text.chosenLabels);
}

// --labels COL=LABEL,...: each column once, each with a label after its '='.
std::vector<std::pair<std::string, std::string>> decodeChosenLabels(const OptionText& text) {
  // columnList does the splitting, so a label cannot contain a comma.
  std::vector<std::pair<std::string, std::string>> labels;
  for (const std::string& pair : columnList(text)) {
    // The last '=' separates the two, so a column name may contain one and a label may not:
    // "a=b=Mood" labels the column "a=b" with "Mood".
    const std::size_t equals = pair.rfind('=');
    if (equals == std::string::npos || equals == 0 || equals + 1 == pair.size()) {
      throw ArgumentError("--labels " + singleQuoted(pair) + ": expected COL=LABEL");
    }
    std::string column = pair.substr(0, equals);
    // columnList only refuses two identical pairs; "x=A,x=B" passes it and is caught here by
    // comparing the columns.
    for (const auto& earlier : labels)
      if (earlier.first == column)
        throw ArgumentError("--labels: column " + singleQuoted(column) + " is named twice");
    labels.emplace_back(std::move(column), pair.substr(equals + 1));
  }
  return labels;
}

MissingRatings decodeMissingRatings(const TableOptionText& text) {
  // Without --missing, --drop-incomplete decides between dropping persons and rejecting the table.
  // With --missing, the flag is redundant beside "drop" and a contradiction beside "impute".
  if (!text.missingRatings.given()) {
    return text.dropIncomplete ? MissingRatings::DropPersons : MissingRatings::Reject;
  }
  const std::string& missing = text.missingRatings.value();
  if (missing != "drop" && missing != "impute") {
    throw ArgumentError("--missing " + singleQuoted(missing) + ": expected drop or impute");
  }
  const MissingRatings policy =
      missing == "drop" ? MissingRatings::DropPersons : MissingRatings::Impute;
  if (text.dropIncomplete && policy != MissingRatings::DropPersons) {
    throw ArgumentError("--drop-incomplete contradicts --missing " + missing);
  }
  return policy;
}

// One of the words an option takes, as its value in the record.
template <typename Choice>
Choice decodeChoice(const OptionText& text,
                    std::initializer_list<std::pair<const char*, Choice>> choices) {
  // The words passed over are collected during the search, so the list in the message is complete
  // exactly when none has matched. The caller must know that the option was given, since value()
  // relies on it.
  const std::string& word = text.value();
  std::string words;
  for (const auto& [name, choice] : choices) {
    if (word == name) return choice;
    words += words.empty() ? name : std::string(", ") + name;
  }
  throw ArgumentError(text.optionName() + " " + singleQuoted(word) + ": expected one of " + words);
}

// The suffix is added to the full name: "ratings.csv" gives "ratings.csv.listing.txt" in the same
// folder.
std::string defaultListingName(const std::string& tableFile) { return tableFile + ".listing.txt"; }

// --delimiter: one character that cannot be part of a value, or 'tab'.
char decodeDelimiter(const std::string& text) {
  // Tab can be given as the word, as a backslash followed by t, or as the character itself; the
  // last one has to be accepted here because the test below refuses control characters.
  if (text == "tab" || text == "\\t" || text == "\t") return '\t';
  const bool oneCharacter = text.size() == 1;
  const char c = oneCharacter ? text[0] : 0;
  // The two bounds also shut out the space and non-ASCII bytes, whether char is signed or not:
  // such a byte is either negative or at least 0x80. Letters, digits, the point and the quote can
  // occur in the cells themselves.
  const bool usable = oneCharacter && c > ' ' && c < 0x7F && c != '"' && c != '.' &&
                      !(c >= '0' && c <= '9') && !(c >= 'a' && c <= 'z') && !(c >= 'A' && c <= 'Z');
  if (!usable) {
    throw ArgumentError("--delimiter " + singleQuoted(text) +
                        ": expected one character such as ';' or '|', or tab");
  }
  return c;
}

// --na CODES: texts separated by commas, each read as a missing value.
std::vector<std::string> decodeMissingCodes(const OptionText& text) {
  // Unlike column names, codes are trimmed of blanks and tabs, may begin with a dash and may be
  // repeated: "-9, NA" gives "-9" and "NA".
  std::vector<std::string> codes;
  for (const std::string& occurrence : text.occurrences) {
    std::size_t start = 0;
    while (true) {
      const std::size_t comma = std::min(occurrence.find(',', start), occurrence.size());
      std::string code = occurrence.substr(start, comma - start);
      const auto first = code.find_first_not_of(" \t");
      code = first == std::string::npos
                 ? ""
                 : code.substr(first, code.find_last_not_of(" \t") - first + 1);
      // Tested after trimming, so a code made of blanks alone is refused as well.
      if (code.empty()) {
        throw ArgumentError("--na: empty code in " + singleQuoted(occurrence) +
                            " (empty cells are missing anyway)");
      }
      codes.push_back(std::move(code));
      if (comma == occurrence.size()) break;
      start = comma + 1;
    }
  }
  return codes;
}

// Copies the plain values and checks the options that depend on one another. The steps from the
// missing-rating policy through the estimator to --min-data must keep their order, because each
// looks at what the one before has left in the record.
TableOptions decodeTableOptions(const TableOptionText& text) {
  TableOptions table;
  if (!text.tableFile.given()) {
    throw ArgumentError("kolvan table: the FILE of the table is missing");
  }
  table.tableFile = text.tableFile.value;
  if (table.tableFile.empty()) throw ArgumentError("kolvan table: the name of FILE is empty");
  // Columns that are not named keep the defaults of the record.
  if (text.groupColumn.given()) table.groupColumn = text.groupColumn.name();
  if (text.actorColumn.given()) table.actorColumn = text.actorColumn.name();
  if (text.partnerColumn.given()) table.partnerColumn = text.partnerColumn.name();
  table.variableColumns = columnList(text.variableColumns);
  table.selfRatings = text.selfRatings;
  table.personsFile = text.personsFile.optionalName();
  table.personVariableColumns = columnList(text.personVariableColumns);
  // Tests whether the option was given, and after personsFile has been set; the same holds for
  // --person-column below.
  if (text.personVariableColumns.given() && !table.personsFile) {
    throw ArgumentError("--person-vars needs --persons FILE");
  }
  table.personColumn = text.personColumn.optionalName();
  if (table.personColumn && !table.personsFile) {
    throw ArgumentError("--person-column needs --persons FILE");
  }
  if (text.constructDefinitions.given()) {
    table.constructDefinitions = text.constructDefinitions.value();
    // Checked for emptiness here only; the definitions themselves are passed on as text.
    if (table.constructDefinitions->empty()) throw ArgumentError("--constructs: SPEC is empty");
  }
  table.reversedColumns = columnList(text.reversedColumns);
  table.chosenLabels = decodeChosenLabels(text.chosenLabels);
  const bool reverses = text.reversedColumns.given();
  const bool hasLimit = text.reverseLimit.given();
  // The two options are accepted only as a pair. For a scale from 1 to 7 the limit is 8.
  if (reverses && !hasLimit) {
    throw ArgumentError("--reverse needs --reverse-limit X, the lower plus upper end of the scale");
  }
  if (hasLimit && !reverses) throw ArgumentError("--reverse-limit needs --reverse COL,...");
  if (hasLimit) {
    const std::string& limitText = text.reverseLimit.value();
    const auto limit = decodeReal(limitText);
    if (!limit) {
      throw ArgumentError("--reverse-limit " + singleQuoted(limitText) + ": not a number");
    }
    table.reverseLimit = *limit;
  }
  table.jackknife = text.jackknife;
  table.noReciprocity = text.noReciprocity;
  table.multivariate = text.multivariate;
  table.groupReports = text.groupReports;
  table.technical = text.technical;
  // Left at the record's default when the option is absent; "none" is a choice of its own that
  // sets the value explicitly.
  if (text.effectsListed.given()) {
    table.effectsListed = decodeChoice<EffectsListed>(
        text.effectsListed, {{"none", EffectsListed::None},
                             {"means", EffectsListed::MarginalMeans},
                             {"estimates", EffectsListed::Estimates},
                             {"both", EffectsListed::MeansAndEstimates},
                             {"estimates-with-mean", EffectsListed::EstimatesWithGroupMean}});
  }
  if (text.dyadsListed.given()) {
    table.dyadsListed =
        decodeChoice<DyadsListed>(text.dyadsListed, {{"none", DyadsListed::None},
                                                     {"raw", DyadsListed::RawScores},
                                                     {"effects", DyadsListed::RelationshipEffects},
                                                     {"both", DyadsListed::Both}});
  }
  table.effectsFile = text.effectsFile.optionalName();
  table.constructResultsFile = text.constructResultsFile.optionalName();
  if (table.constructResultsFile && !table.constructDefinitions) {
    throw ArgumentError("--construct-results needs --constructs SPEC");
  }
  // This name has a default while the other output files stay unset, so a table run has a listing
  // name in every case.
  table.listingFile =
      text.listingFile.given() ? text.listingFile.name() : defaultListingName(table.tableFile);
  table.saveCardsFolder = text.saveCardsFolder.optionalName();
  table.missingRatings = decodeMissingRatings(text);
  if (text.estimator.given())
    table.estimator = decodeChoice<TableEstimator>(
        text.estimator, {{"moments", TableEstimator::Moments}, {"reml", TableEstimator::Reml}});
  // The policy has already been decoded, so an explicit request to drop persons is refused here
  // before the policy is overwritten with Impute.
  if (table.estimator == TableEstimator::Reml) {
    if (table.jackknife)
      throw ArgumentError(
          "--jackknife cannot be used with --estimator reml: the jackknife tests the moment "
          "estimates of complete groups, while the likelihood estimates come with standard errors "
          "and tests of their own; leave out one of the two");
    if (table.dropsPersonsWithMissingRatings())
      throw ArgumentError(
          "--missing drop cannot be used with --estimator reml: the likelihood estimates use "
          "every observed rating and need no person dropped (the moment part then imputes the "
          "missing ratings); leave out --missing drop");
    if (table.noReciprocity)
      throw ArgumentError(
          "--no-reciprocity cannot be used with --estimator reml: the likelihood model always "
          "has the reciprocity covariances");
    // The moment part takes missing ratings as --missing impute does.
    table.missingRatings = MissingRatings::Impute;
  }
  if (text.minimumRatings.given()) {
    // Comes after the estimator block, so --estimator reml with --min-data 3 is accepted without
    // --missing impute, the policy being Impute by then.
    if (!table.imputesMissingRatings()) throw ArgumentError("--min-data needs --missing impute");
    const std::string& minimumText = text.minimumRatings.value();
    // There is no upper limit of its own; the largest int only keeps the conversion within range.
    const auto minimum = decodeWholeNumber(minimumText, 1, std::numeric_limits<int>::max());
    if (!minimum) {
      throw ArgumentError("--min-data " + singleQuoted(minimumText) +
                          ": expected a whole number of at least 1");
    }
    table.minimumRatings = *minimum;
  }
  if (text.title.given()) table.title = text.title.value();
  if (text.delimiter.given()) table.delimiter = decodeDelimiter(text.delimiter.value());
  if (text.decimalMark.given()) {
    const std::string& mark = text.decimalMark.value();
    if (mark != "." && mark != ",") {
      throw ArgumentError("--decimal " + singleQuoted(mark) + ": expected '.' or ','");
    }
    table.decimalComma = mark == ",";
  }
  table.missingCodes = decodeMissingCodes(text.missingCodes);
  return table;
}

// The record of an outcome that carries no options: help, version or a usage error.
CommandLine outcome(CommandAction action, std::string usageError = {}) {
  // The other members keep their defaults, and the action tells the caller whether usageError is
  // to be read.
  CommandLine commandLine;
  commandLine.action = action;
  commandLine.usageError = std::move(usageError);
  return commandLine;
}

// Does the whole work in one scope: it registers the options, parses, and decodes the texts while
// parser and bound variables still exist. CLI11 signals help, version and its own faults by
// exceptions, which pass through here to parseCommandLine.
CommandLine decodeArguments(const std::vector<std::string>& arguments) {
  // CLI11 would only say that a value is required.
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    // Looks at the raw arguments before parsing: --missing as the last word, or followed by
    // something like --quiet, gets a message that names the two possible values.
    if (arguments[i] == "--missing" &&
        (i + 1 == arguments.size() ||
         (arguments[i + 1].size() > 1 && arguments[i + 1][0] == '-'))) {
      throw ArgumentError("--missing needs drop or impute");
    }
  }
  CLI::App app("", "kolvan");
  app.set_help_flag("-h,--help");
  app.set_version_flag("--version", std::string(kProgramVersion));

  // These variables receive the parsed values through references, so they must stay in this scope
  // until they have been decoded.
  CommonOptionText common;
  addCommonOptions(app, common);
  bool check = false;
  app.add_flag("--check", check);
  PositionalText ioInstructions;
  // A plain word outside the table command ends up here.
  ioInstructions.option = app.add_option("IO-FILE", ioInstructions.value);

  // Options of the whole program may also follow `table FILE`: the subcommand passes what it
  // does not know to the main command.
  CLI::App* const tableCommand = app.add_subcommand("table");
  tableCommand->fallthrough();
  TableOptionText table;
  addTableOptions(*tableCommand, table);

  // CLI11 takes the arguments last first.
  std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
  app.parse(reversed);

  CommandLine commandLine;
  // Decoded before the branch, since both kinds of run take these options; a fault in one of them
  // is therefore reported ahead of a fault in a table option.
  commandLine.common = decodeCommonOptions(common);
  if (tableCommand->parsed()) {
    // With fallthrough, a second plain word after the table's FILE lands in IO-FILE: "table a.csv
    // b.txt" arrives here with b.txt, which is reported as unexpected.
    if (ioInstructions.given()) {
      throw ArgumentError("unexpected argument " + singleQuoted(ioInstructions.value) +
                          ": kolvan table takes one FILE and no I/O instructions file");
    }
    if (check) throw ArgumentError("--check applies to card runs, not to kolvan table");
    commandLine.action = CommandAction::RunTable;
    commandLine.table = decodeTableOptions(table);
    return commandLine;
  }
  // Leaving the name out is no fault: the optional stays unset. An empty name that was given is
  // one.
  if (ioInstructions.given()) {
    commandLine.ioInstructionsFile = ioInstructions.value;
    if (commandLine.ioInstructionsFile->empty()) {
      throw ArgumentError("the name of IO-FILE is empty");
    }
  }
  if (check) {
    // The common options are already decoded, so this sees whether one of the result files was
    // asked for.
    if (commandLine.common.writesResultFiles()) {
      throw ArgumentError("--check writes no file: leave out --json, --csv and --report");
    }
    commandLine.action = CommandAction::CheckCards;
  }
  return commandLine;
}

}  // namespace

int defaultThreadCount() {
  // The standard lets hardware_concurrency return 0 when the number is unknown; the clamp makes
  // that 1, and 512 cores become 256.
  const unsigned cores = std::thread::hardware_concurrency();
  return static_cast<int>(std::clamp(cores, 1u, static_cast<unsigned>(kMaxThreadCount)));
}

// Reports bad arguments through the returned record instead of an exception. The order of the
// handlers matters: CLI11's help and version signals derive from ParseError, so they have to be
// caught before it or they would be taken for usage errors.
CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
  try {
    return decodeArguments(arguments);
  } catch (const CLI::CallForHelp&) {
    // CLI11 reports --help as soon as it is seen, before it checks anything else.
    return outcome(CommandAction::ShowHelp);
  } catch (const CLI::CallForVersion&) {
    return outcome(CommandAction::ShowVersion);
  } catch (const CLI::ParseError& error) {
    return outcome(CommandAction::UsageError, error.what());
  } catch (const ArgumentError& error) {
    return outcome(CommandAction::UsageError, error.what());
  }
}

CommandLine parseCommandLine(int argc, const char* const* argv) {
  std::vector<std::string> arguments;
  // Starts at 1 because argv[0] is the program's name and not an argument.
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  return parseCommandLine(arguments);
}

std::string versionText() { return "kolvan " + std::string(kProgramVersion) + "\n"; }

}  // namespace kolvan
