/*
 * Picks the reader for a table file from its extension and checks that the options fit that kind
 * of file before a reader is called. A request is first turned into a TableReading; for the
 * ratings a row watcher is added, which is handed to the reader along with the cell options. The
 * watcher throws as soon as a limit is passed, so an oversized table is given up in the middle of
 * reading, while the persons file is read without such a watch.
 */
#include "input/table/TableFile.h"

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_set>

#include "input/table/DelimitedTextReader.h"
#include "input/table/StatisticalFileReader.h"
#include "input/table/StudyGroups.h"
#include "input/table/TableProblem.h"

namespace kolvan::table {

// A name that is just ".csv" counts as having no extension, so it gives no format, like a bare
// name.
std::optional<TableFormat> tableFormatOf(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  // Lowers ASCII letters by hand, so the result does not hang on the locale.
  std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  });
  if (extension == ".csv") return TableFormat::commaSeparated;
  if (extension == ".tsv" || extension == ".tab") return TableFormat::tabSeparated;
  if (extension == ".sav" || extension == ".zsav") return TableFormat::spss;
  if (extension == ".dta") return TableFormat::stata;
  if (extension == ".sas7bdat") return TableFormat::sas;
  return std::nullopt;
}

DataTable readTableFile(const std::filesystem::path& path, const TableReading& reading) {
  const std::optional<TableFormat> format = tableFormatOf(path);
  if (!format) {
    const std::string extension = path.extension().string();
    throw TableProblemsError(
        TableProblem{path.string(), 0, 0, "",
                     (extension.empty() ? std::string("a file name without an extension")
                                        : "an unknown kind of table '" + extension + "'") +
                         ": KOLVAN reads .csv, .tsv, .tab, .sav, .zsav, .dta and .sas7bdat files"});
  }
  const bool text =
      *format == TableFormat::commaSeparated || *format == TableFormat::tabSeparated;
  if (!text && reading.separator != 0)
    throw TableProblemsError(TableProblem{
        "--delimiter", 0, 0, "", "applies to text tables (.csv, .tsv, .tab), not to " + path.string()});
  if (!text && reading.cells.decimalComma)
    throw TableProblemsError(TableProblem{
        "--decimal", 0, 0, "", "applies to text tables (.csv, .tsv, .tab), not to " + path.string()});
  DelimitedReading delimited;
  // A separator given by the user wins over the extension, so a .csv file can be split at
  // semicolons.
  delimited.separator = reading.separator != 0 ? reading.separator
                        : *format == TableFormat::tabSeparated ? '\t'
                                                                : ',';
  // Tests the separator in force, not the option: a .csv file without --delimiter is refused,
  // since "3,5" would fall apart into two fields, while a .tsv file passes with its tab.
  if (reading.cells.decimalComma && delimited.separator == ',')
    throw TableProblemsError(TableProblem{
        "--decimal", 0, 0, "",
        "with a decimal comma the fields of " + path.string() +
            " cannot be separated by commas: give the separator, such as --delimiter ';'"});
  delimited.cells = reading.cells;
  delimited.watchRow = reading.watchRow;
  delimited.threads = reading.threads;
  switch (*format) {
    case TableFormat::commaSeparated:
    case TableFormat::tabSeparated: return readDelimitedTextFile(path, delimited);
    case TableFormat::spss:
      return readStatisticalFile(path, StatisticalFileKind::spss, reading.cells, reading.watchRow);
    case TableFormat::stata:
      return readStatisticalFile(path, StatisticalFileKind::stata, reading.cells, reading.watchRow);
    case TableFormat::sas:
      return readStatisticalFile(path, StatisticalFileKind::sas, reading.cells, reading.watchRow);
  }
  // Every enumerator returns above; this only gives the function an end that returns.
  return readDelimitedTextFile(path, delimited);
}

namespace {

TableReading readingOf(const TableRequest& request) {
  TableReading reading;
  reading.separator = request.delimiter;
  reading.cells.missingCodes = request.missingCodes;
  reading.cells.decimalComma = request.decimalComma;
  reading.threads = request.threads;
  return reading;
}

// Counts the groups as the rows come: a table of more groups than a run
// analyses, or of more rows than its largest groups can have, stops at the
// row that passes the limit.
class GroupLimitWatcher {
 public:
  explicit GroupLimitWatcher(std::string groupColumn) : groupColumn_(std::move(groupColumn)) {}

  // The group column is looked up at the first row and the outcome kept. When the name fits no
  // column or several, column_ stays empty and only the rows are counted.
  void operator()(const DataTable& table, std::size_t row) {
    if (!columnLooked_) {
      columnLooked_ = true;
      const std::vector<std::size_t> found = table.findColumns(groupColumn_);
      if (found.size() == 1) column_ = found.front();
    }
    const RowOrigin origin = table.origin(row);
    // Persons squared, as a group can have a row for each actor with each partner, self included.
    constexpr std::size_t kMostRows = kMostGroups * kMostPersons * kMostPersons;
    if (row + 1 > kMostRows)
      throw TableProblemsError(TableProblem{
          table.sourceName(), origin.line, origin.dataRow, "",
          "more than " + std::to_string(kMostRows) + " rows: a run analyses at most " +
              std::to_string(kMostGroups) + " groups of at most " + std::to_string(kMostPersons) +
              " persons; the rest of the table is not read"});
    if (!column_) return;
    const CellView cell = table.cell(row, *column_);
    if (cell.isMissing()) return;
    // The rows of a group mostly follow each other.
    std::string identifier = identifierOf(cell);
    // Spares the set a lookup. Rows of groups A, A, B, A insert A, B and A again, and the set
    // still counts 2.
    if (identifier == lastGroup_) return;
    // Copied before the move below, because the message needs the name after identifier has given
    // it up.
    lastGroup_ = identifier;
    groups_.insert(std::move(identifier));
    if (groups_.size() > kMostGroups)
      throw TableProblemsError(TableProblem{
          table.sourceName(), origin.line, origin.dataRow, table.columnName(*column_),
          "group '" + lastGroup_ + "' is group " + std::to_string(groups_.size()) +
              "; a run analyses at most " + std::to_string(kMostGroups) +
              " groups (the rest of the table is not read)"});
  }

 private:
  std::string groupColumn_;
  bool columnLooked_ = false;
  std::optional<std::size_t> column_;
  std::string lastGroup_;
  std::unordered_set<std::string> groups_;
};

}  // namespace

DataTable readRatingsTable(const TableRequest& request) {
  TableReading reading = readingOf(request);
  auto watcher = std::make_shared<GroupLimitWatcher>(request.groupColumn);
  // The shared pointer lets copies of the lambda count in one watcher; a watcher held by value
  // would keep a separate count in each copy.
  reading.watchRow = [watcher](const DataTable& table, std::size_t row) { (*watcher)(table, row); };
  return readTableFile(request.tableFile, reading);
}

DataTable readPersonsTable(const TableRequest& request) {
  return readTableFile(request.personsFile, readingOf(request));
}

}  // namespace kolvan::table
