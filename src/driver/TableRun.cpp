/*
 * Runs an analysis on a table file instead of cards. runTable checks that the inputs open, turns
 * the command line into a TableRequest, reads and decodes the table into a study, and gives its
 * warnings before any output is opened. It then fills a RunFiles with the closing lines of the
 * listing and the mapping for the result record. That goes with a TableSource to runToCompletion,
 * along with callbacks that open the files and, when asked, add the likelihood estimates. The
 * other functions translate options, prepare saved cards and tie the numbers of the listing back
 * to the table.
 */
#include "driver/TableRun.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

#include "analysis/IncompleteGroups.h"
#include "analysis/RemlAnalysis.h"
#include "input/table/IdentifierNames.h"
#include "input/table/Labels.h"
#include "input/table/ObservedStudyOfTable.h"
#include "input/table/TableFile.h"
#include "input/table/TableRoute.h"
#include "input/table/TableSource.h"
#include "layout/Printer.h"
#include "model/FatalError.h"
#include "output/OutputError.h"
#include "report/RemlListing.h"

namespace kolvan {

namespace {

const Layout kTableEcho("(/,10X,'TABLE FILE: ',A)");
const Layout kPersonsEcho("(/,10X,'PERSONS FILE: ',A)");
const Layout kOutputEcho("(/,10X,'OUTPUT FILE: ',A)");
const Layout kCardsEcho("(/,10X,'CARDS SAVED IN: ',A)");

const Layout kColumnsHeading("(/,/,21X,'COLUMNS OF THE TABLE')");
const Layout kColumnsLine("(/,6X,A)");

const Layout kIdentifiersHeading("(/,/,21X,'IDENTIFIERS IN THE TABLE')");
const Layout kGroupIdentifier("(/,6X,'GROUP',I4,': ',A)");
// Must stay in step with the line layout below: PERSON ends in column 17 like the A7 field,
// POSITION in column 27 like the I10 field, and the identifier starts in column 30.
const Layout kPersonColumns("(11X,'PERSON  POSITION  IDENTIFIER')");
// A7 is just wide enough for the word DROPPED, which identifierLines puts in place of a number.
const Layout kPersonIdentifier("(10X,A7,I10,2X,A)");
const Layout kExcludedGroup("(/,6X,'GROUP LEFT OUT: ',A,/,11X,A)");
const Layout kLabelsHeading("(/,/,21X,'LABELS OF THE VARIABLES',/)");
const Layout kLabelOfColumn("(10X,A10,' = ',A)");

// How many problems of a table standard error shows before it counts the rest.
constexpr std::size_t kProblemsShown = 50;

// to_chars gives the shortest text that reads back as the same double, with a point in any locale.
// It writes no terminating zero, so the length comes from result.ptr; 32 characters are enough for
// any double.
std::string numberText(double value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

table::EffectPrinting effectPrintingOf(EffectsListed listed) {
  switch (listed) {
    case EffectsListed::None: return table::EffectPrinting::none;
    case EffectsListed::MarginalMeans: return table::EffectPrinting::marginalMeans;
    case EffectsListed::Estimates: return table::EffectPrinting::effectEstimates;
    case EffectsListed::MeansAndEstimates: return table::EffectPrinting::marginalMeansAndEstimates;
    case EffectsListed::EstimatesWithGroupMean:
      return table::EffectPrinting::estimatesWithGroupMean;
  }
  // Reached only by a value that matches no case above.
  return table::EffectPrinting::none;
}

table::DyadPrinting dyadPrintingOf(DyadsListed listed) {
  switch (listed) {
    case DyadsListed::None: return table::DyadPrinting::none;
    case DyadsListed::RawScores: return table::DyadPrinting::rawScores;
    case DyadsListed::RelationshipEffects: return table::DyadPrinting::relationshipEffects;
    case DyadsListed::Both: return table::DyadPrinting::rawScoresAndEffects;
  }
  return table::DyadPrinting::none;
}

// Blank lines inside the text are kept, but a final line break adds no empty line: "a\n\nb\n"
// gives "a", "" and "b".
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    // find returns npos when the last line has no break; min turns that into the end of the text.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// io.txt of the saved cards: the files of a run in their folder.
std::string savedInstructions(const TableOptions& options) {
  // The lines carry no labels, so their order alone tells the files apart. The construct results
  // come before the individual differences, and each of the two has a line only when its file was
  // asked for.
  std::string text = std::string("setup.txt\ndata.txt\n") + kSavedListingName + "\n";
  if (options.constructResultsFile) text += std::string(kSavedConstructResultsName) + "\n";
  if (options.effectsFile) text += std::string(kSavedIndividualDifferencesName) + "\n";
  return text;
}

// The saved cards: claimed and written to temporary files here, put in place
// with the other outputs at the end of a run that succeeds.
void saveCards(RunFiles& run, const std::string& folder, const TableOptions& options,
               const table::CardDeck& deck) {
  makeOutputFolder(run, folder, "folder of the saved cards");
  const std::filesystem::path place(folder);
  // Kept in a named variable because the array below holds references to its texts, not copies.
  const std::string instructions = savedInstructions(options);
  const struct {
    const char* file;
    const char* role;
    const std::string& text;
  } cards[] = {{"io.txt", "saved I/O instructions file", instructions},
               {"setup.txt", "saved setup file", deck.setupText},
               {"data.txt", "saved data file", deck.dataText}};
  // All three names are claimed before the first is written, so a clash over the last one is found
  // before any text goes to a temporary file.
  for (const auto& card : cards) run.claims.claim((place / card.file).string(), card.role);
  for (const auto& card : cards)
    writeWholeOutput(run, (place / card.file).string(), card.role, card.text);
}

// Why the study cannot be saved as cards; nothing when it can. Cards keep the
// classic limits and the columns of their fields, and cannot carry missing
// values (a run of the saved cards would read their placeholders as values).
std::optional<std::string> cardsRefused(const table::TableStudy& study,
                                        const table::TableCards& cards) {
  // The reasons are tried in turn and the first that applies is returned: missing ratings, then
  // the number and size of the groups, then what table::cardsCannotHold finds.
  if (study.anyMissingRatings())
    return "the cards cannot carry missing values, and groups are estimated with missing "
           "ratings, self ratings or personality values: leave out --save-cards, or drop persons "
           "with --missing drop";
  int groups = 0;
  bool largeGroup = false;
  for (const table::GroupIdentity& group : study.identities) {
    // Groups left out of the analysis count towards neither limit.
    if (group.excluded()) continue;
    ++groups;
    // The size is that of the whole list of persons, in which dropped persons still stand.
    largeGroup = largeGroup || static_cast<int>(group.persons.size()) > kCardLimits.mostPersons;
  }
  if (largeGroup || groups > kCardLimits.mostGroups)
    return "cards hold at most " + std::to_string(kCardLimits.mostGroups) + " groups of at most " +
           std::to_string(kCardLimits.mostPersons) +
           " persons, and the table has more: leave out --save-cards";
  if (const auto reason = table::cardsCannotHold(study, cards))
    return *reason + ": leave out --save-cards";
  return std::nullopt;
}

const char* formatName(table::TableFormat format) {
  switch (format) {
    case table::TableFormat::commaSeparated: return "csv";
    case table::TableFormat::tabSeparated: return "tsv";
    case table::TableFormat::spss: return "spss";
    case table::TableFormat::stata: return "stata";
    case table::TableFormat::sas: return "sas";
  }
  return "";
}

std::string separatorName(char separator) {
  switch (separator) {
    case ',': return "comma";
    case ';': return "semicolon";
    case '\t': return "tab";
    case '|': return "pipe";
    case ' ': return "space";
    default: return std::string(1, separator);
  }
}

std::vector<VariableColumn> variableColumns(const std::vector<std::string>& names,
                                            const std::vector<std::string>& labels) {
  std::vector<VariableColumn> columns;
  // Labels belong to names by position. A column without a label at its place is recorded under
  // its own name.
  for (std::size_t i = 0; i < names.size(); ++i)
    columns.push_back({names[i], i < labels.size() ? recordName(labels[i]) : names[i]});
  return columns;
}

// The groups and persons of every group of the table, by their codes.
table::IdentifierNaming identifierNaming(const table::TableStudy& study) {
  std::vector<std::string> groups;
  std::vector<std::vector<std::string>> persons;
  // Excluded groups are included, and both lists grow by one entry per group, so persons[i]
  // belongs to groups[i].
  for (const table::GroupIdentity& group : study.identities) {
    groups.push_back(group.identifier);
    std::vector<std::string>& codes = persons.emplace_back();
    for (const table::PersonIdentity& person : group.persons) codes.push_back(person.identifier);
  }
  return table::identifierNamesOf(*study.ratings, study.layout, groups, persons);
}

// Groups whose imputed cells exceed the field's rule of thumb, as the listing warns of them.
std::vector<std::string> missingCellWarnings(const table::TableStudy& study) {
  std::vector<std::string> warnings;
  for (std::size_t g = 0; g < study.missingRatings.size() && g < study.groups.size(); ++g) {
    const auto& missing = study.missingRatings[g];
    // An empty entry means that the group has no record of missing ratings.
    if (!missing) continue;
    const int persons = missing->persons();
    const int cells = missing->record.imputedCells;
    const int advised = mostAdvisedMissingCells(persons);
    // Reaching the advised number is still accepted; the warning starts one cell above it.
    if (cells <= advised) continue;
    warnings.push_back("group '" + table::printableIdentifier(study.groups[g].identifier) +
                       "': " + std::to_string(cells) + " of " +
                       std::to_string(persons * (persons - 1)) +
                       " cells imputed, more missing cells than advised for " +
                       std::to_string(persons) + " persons (at most " + std::to_string(advised) +
                       ")");
  }
  return warnings;
}

}  // namespace

TableMapping tableMappingOf(const table::TableRequest& request, const table::TableStudy& study,
                            const table::IdentifierNames& names) {
  TableMapping mapping;
  mapping.file = request.tableFile.string();
  const auto format = table::tableFormatOf(request.tableFile);
  // The test of format comes first, so *format is read only when the file name gave a known
  // format. Later uses of *format rest on text being true.
  const bool text = format && (*format == table::TableFormat::commaSeparated ||
                               *format == table::TableFormat::tabSeparated);
  if (format) mapping.format = formatName(*format);
  if (text) {
    // A delimiter from the request wins, with 0 meaning none was given. Otherwise a tab-separated
    // file gets a tab and a comma-separated one a comma.
    const char separator = request.delimiter != 0 ? request.delimiter
                           : *format == table::TableFormat::tabSeparated ? '\t'
                                                                         : ',';
    mapping.separator = separatorName(separator);
    mapping.decimalMark = request.decimalComma ? "comma" : "point";
  }
  const table::StudyLayout& layout = study.layout;
  const table::DataTable& ratings = *study.ratings;
  mapping.groupColumn = ratings.columnName(layout.groupColumn);
  mapping.actorColumn = ratings.columnName(layout.actorColumn);
  mapping.partnerColumn = ratings.columnName(layout.partnerColumn);
  mapping.selfRatings = request.selfRatings;
  mapping.variables = variableColumns(study.dyadicNames, layout.variableLabels);
  mapping.skippedColumns = layout.skippedColumns;
  // Without a persons table the fields for persons keep their defaults, and its column names are
  // not looked up.
  if (study.persons != nullptr) {
    mapping.personsFile = request.personsFile.string();
    mapping.personsGroupColumn = study.persons->columnName(layout.personsGroupColumn);
    mapping.personColumn = study.persons->columnName(layout.personsPersonColumn);
    mapping.personVariables = variableColumns(study.personalityNames, layout.personVariableLabels);
    mapping.skippedPersonColumns = layout.skippedPersonColumns;
  }
  mapping.groupValueLabels = names.labelsGroups();
  mapping.personValueLabels = names.labelsPersons();
  mapping.missingCodes = request.missingCodes;
  // Imputing is tested before dropping, so it is the one recorded if both flags are set.
  mapping.missingRatings = request.imputeMissing     ? "impute"
                           : request.dropIncomplete ? "drop"
                                                    : "refuse";
  // The minimum is recorded for imputed tables only; for the other two ways the field stays unset.
  if (request.imputeMissing) mapping.minimumRatings = request.minimumRatings;
  mapping.constructs = request.constructs;
  mapping.reversedVariables = request.reversedVariables;
  mapping.reverseLimit = request.reverseLimit;
  mapping.valueRange = request.valueRange;
  return mapping;
}

table::TableRequest tableRequestOf(const TableOptions& options, const CommonOptions& common) {
  table::TableRequest request;
  request.tableFile = options.tableFile;
  // 0 stands for a delimiter that was not given; tableMappingOf relies on the same meaning.
  request.delimiter = options.delimiter.value_or(0);
  request.decimalComma = options.decimalComma;
  request.missingCodes = options.missingCodes;
  request.groupColumn = options.groupColumn;
  request.actorColumn = options.actorColumn;
  request.partnerColumn = options.partnerColumn;
  request.variables = options.variableColumns;
  request.selfRatings = options.selfRatings;
  if (options.personsFile) request.personsFile = *options.personsFile;
  request.personVariables = options.personVariableColumns;
  if (options.personColumn) request.personColumn = *options.personColumn;
  if (options.constructDefinitions) request.constructs = *options.constructDefinitions;
  request.reversedVariables = options.reversedColumns;
  // The limit is passed on only with reversed columns, so an unused value does not turn up in the
  // record of the run.
  if (!options.reversedColumns.empty()) request.reverseLimit = numberText(options.reverseLimit);
  request.jackknife = options.jackknife;
  request.noReciprocity = options.noReciprocity;
  request.multivariate = options.multivariate;
  request.groupReports = options.groupReports;
  request.technicalOutput = options.technical;
  request.effectPrinting = effectPrintingOf(options.effectsListed);
  request.dyadPrinting = dyadPrintingOf(options.dyadsListed);
  if (options.effectsFile) request.effectsFile = *options.effectsFile;
  if (options.constructResultsFile) request.constructResultsFile = *options.constructResultsFile;
  // The range travels as text in the form of the option: low 1 and high 7 become "1:7".
  if (common.scoreRange)
    request.valueRange =
        numberText(common.scoreRange->low) + ":" + numberText(common.scoreRange->high);
  request.dropIncomplete = options.dropsPersonsWithMissingRatings();
  request.imputeMissing = options.imputesMissingRatings();
  request.minimumRatings = options.minimumRatings;
  request.threads = common.threadCount;
  if (options.title) request.title = *options.title;
  for (const auto& [column, label] : options.chosenLabels)
    request.chosenLabels.push_back({column, label});
  return request;
}

std::vector<std::string> labelLines(const table::TableStudy& study) {
  LineCollector lines;
  // Compares without outer blanks and only as far as both lists reach, so a label that merely adds
  // blanks does not count as different.
  const auto differ = [](const std::vector<std::string>& names,
                         const std::vector<std::string>& labels) {
    for (std::size_t i = 0; i < names.size() && i < labels.size(); ++i)
      if (table::trimBlanks(labels[i]) != table::trimBlanks(names[i])) return true;
    return false;
  };
  const table::StudyLayout& layout = study.layout;
  // The section appears as soon as one label differs, and then lists the variables of both kinds,
  // those with unchanged labels too. If none differs, the caller gets an empty list and no
  // heading.
  if (!differ(study.dyadicNames, layout.variableLabels) &&
      !differ(study.personalityNames, layout.personVariableLabels))
    return {};
  render(kLabelsHeading, {}, lines);
  const auto list = [&lines](const std::vector<std::string>& names,
                             const std::vector<std::string>& labels) {
    for (std::size_t i = 0; i < names.size() && i < labels.size(); ++i) {
      // a Value only views its text: the printable name must outlive the values
      const std::string column = table::printableIdentifier(names[i]);
      const Value values[] = {labels[i], column};
      render(kLabelOfColumn, values, lines);
    }
  };
  list(study.dyadicNames, layout.variableLabels);
  list(study.personalityNames, layout.personVariableLabels);
  for (std::string& line : lines.lines) line = std::string(withoutTrailingBlanks(line));
  // The move is written out because a member of a local object is not moved by a plain return.
  return std::move(lines.lines);
}

std::vector<std::string> identifierLines(const std::vector<table::GroupIdentity>& groups) {
  LineCollector lines;
  render(kIdentifiersHeading, {}, lines);
  // Numbers only the groups that are analysed. When the second of three groups is left out, the
  // third is listed as group 2.
  int groupNumber = 0;
  for (const table::GroupIdentity& group : groups) {
    const std::string groupIdentifier = table::printableIdentifier(group.identifier);
    if (group.excluded()) {
      // A named variable again, because the Value made from it only views the text; a temporary
      // would be gone before render runs.
      const std::string reason = upperCase(group.exclusion);
      const Value excludedValues[] = {groupIdentifier, reason};
      render(kExcludedGroup, excludedValues, lines);
      continue;
    }
    const Value groupValues[] = {++groupNumber, groupIdentifier};
    render(kGroupIdentifier, groupValues, lines);
    render(kPersonColumns, {}, lines);
    for (const table::PersonIdentity& person : group.persons) {
      // A dropped person loses the analysed number but keeps the line and the position in the
      // data, so the gap in the numbering can be explained.
      const std::string number =
          person.dropped() ? std::string("DROPPED") : std::to_string(person.analysedNumber);
      const std::string identifier = table::printableIdentifier(person.identifier);
      const Value personValues[] = {number, person.dataPosition, identifier};
      render(kPersonIdentifier, personValues, lines);
    }
  }
  for (std::string& line : lines.lines) line = std::string(withoutTrailingBlanks(line));
  return std::move(lines.lines);
}

// The listing's account of how the table was read: the mapping, the
// variables taken and the columns skipped.
std::vector<std::string> columnLines(const table::TableNotes& notes) {
  LineCollector lines;
  render(kColumnsHeading, {}, lines);
  for (const std::string& line : {notes.mapping, notes.columnsLine(), notes.personColumnsLine()}) {
    // An empty account, such as that of the person columns when there is nothing to tell, is left
    // out instead of printing a blank entry.
    if (line.empty()) continue;
    const Value values[] = {line};
    render(kColumnsLine, values, lines);
  }
  for (std::string& line : lines.lines) line = std::string(withoutTrailingBlanks(line));
  return std::move(lines.lines);
}

// Returns 2 when an input cannot be opened, 1 when the table has problems or cannot be saved as
// cards, and otherwise the status of runToCompletion.
int runTable(const ConsoleStreams& console, const TableOptions& options,
             const CommonOptions& common) {
  std::ostream& errors = console.errors;
  try {
    // This pass only proves that the files open, so a wrong name gets a short message of its own.
    // The contents are read later by readTableFiles.
    FileInput readable;
    openReadableFile(readable, options.tableFile, "table");
    if (options.personsFile) openReadableFile(readable, *options.personsFile, "persons");
  } catch (const FileError& error) {
    errors << "kolvan: cannot open " << error.role << " file '" << error.name
           << "': " << error.what() << '\n';
    return 2;
  }

  const table::TableRequest request = tableRequestOf(options, common);
  // Declared outside the try block because both are used to the end of the run. files comes first
  // and is therefore destroyed after the study that was decoded from its tables.
  std::optional<table::TableFiles> files;
  std::optional<table::TableStudy> study;
  try {
    files.emplace(table::readTableFiles(request));
    study.emplace(table::decodeStudy(request, files->ratings, files->personsTable()));
  } catch (const table::TableProblemsError& error) {
    // The report may run over several lines; splitting it puts the program name before each.
    for (const std::string& line : linesOf(error.report(kProblemsShown)))
      errors << "kolvan: " << line << '\n';
    return 1;
  }
  const table::TableCards cards = table::tableCards(*study);
  // Refused here, before a RunFiles exists, so a study that does not fit on cards leaves no output
  // behind.
  if (options.saveCardsFolder) {
    if (const auto refusal = cardsRefused(*study, cards)) {
      errors << "kolvan: --save-cards: " << *refusal << '\n';
      return 1;
    }
  }
  const table::TableNotes& notes = study->notes;
  const table::IdentifierNaming naming = identifierNaming(*study);
  const auto warn = [&](const std::vector<std::string>& warnings) {
    for (const std::string& warning : warnings)
      errors << "kolvan: warning: " << options.tableFile << ": " << warning << '\n';
  };
  warn(notes.warnings);
  warn(naming.warnings);
  // Quiet holds back these notes on the console but not the warnings, which go to standard error.
  if (!common.quiet) {
    console.out << notes.mapping << '\n' << notes.columnsLine() << '\n';
    if (!notes.personColumnsLine().empty()) console.out << notes.personColumnsLine() << '\n';
  }
  for (const table::GroupIdentity& group : study->identities)
    if (group.excluded())
      errors << "kolvan: warning: " << options.tableFile << ": group '"
             << table::printableIdentifier(group.identifier) << "' is left out: " << group.exclusion
             << '\n';
  warn(missingCellWarnings(*study));

  // The run's inputs are the table and the persons file.
  std::vector<std::string> inputs{options.tableFile};
  if (options.personsFile) inputs.push_back(*options.personsFile);
  table::TableSource source(*study, cards, inputs, naming.names);
  StreamPrinter consolePrinter(console.out);
  SilentPrinter silent;
  // The cast gives both branches the common type Printer&; the two printer classes would not
  // combine without it. RunFiles keeps only a reference, so both printers are declared before it
  // and outlive it.
  RunFiles run(common.quiet ? static_cast<Printer&>(silent) : consolePrinter, errors);
  // The closing lines are printed in the order they are added: columns, labels, then identifiers.
  run.closingLines = columnLines(notes);
  const std::vector<std::string> labels = labelLines(*study);
  run.closingLines.insert(run.closingLines.end(), labels.begin(), labels.end());
  const std::vector<std::string> identifiers = identifierLines(study->identities);
  run.closingLines.insert(run.closingLines.end(), identifiers.begin(), identifiers.end());
  run.fullNames = VariableNames{study->dyadicNames, study->personalityNames};
  run.tableMapping = tableMappingOf(request, *study, naming.names);
  // --estimator reml: after the moment listing, the likelihood estimates of the observed ratings.
  std::optional<ObservedStudy> observed;
  if (options.estimator == TableEstimator::Reml) {
    observed = table::observedStudy(*study);
    run.afterProblem = [&](ProblemResults& problem) {
      try {
        // Set before anything is printed, so a failed estimate adds no partial section to the
        // listing.
        problem.reml = estimateReml(*observed, {options.multivariate, common.threadCount});
      } catch (const RemlAnalysisError& error) {
        // Translated because afterProblem may throw FatalError, whose lines are given here: a
        // blank one, then the reason.
        throw FatalError(
            {"", "      RESTRICTED MAXIMUM LIKELIHOOD ESTIMATES: " + std::string(error.what())});
      }
      printRemlSection(run.listing, *problem.reml);
    };
  }
  // Opening is passed as a callback so that its errors are handled where the other errors of the
  // run become messages and an exit status. The captured references stay valid, since the call
  // returns before runTable does.
  return runToCompletion(run, source, common, [&] {
    run.console.print(kTableEcho, {options.tableFile});
    // The inputs are registered before any output is claimed, so an output that names the table or
    // the persons file is refused.
    run.claims.addInput(options.tableFile, "table file");
    if (options.personsFile) {
      run.console.print(kPersonsEcho, {*options.personsFile});
      run.claims.addInput(*options.personsFile, "persons file");
    }
    // The saved cards first: they are whole texts, and a folder that cannot
    // take them stops the run before the listing is written.
    if (options.saveCardsFolder) {
      run.console.print(kCardsEcho, {*options.saveCardsFolder});
      saveCards(run, *options.saveCardsFolder, options, table::writeCardDeck(*study, cards));
    }
    run.console.print(kOutputEcho, {options.listingFile});
    // Claimed after the saved cards, so a listing that bears the name of one of them is the one
    // refused.
    openOutputFile(run, run.listing, options.listingFile, kListingRole);
  });
}

}  // namespace kolvan
