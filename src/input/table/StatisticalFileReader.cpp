/*
 * Reads an SPSS, Stata or SAS file through ReadStat into a DataTable. The parser pushes the
 * contents through C callbacks that share one ValueCollector as their context: variables supply
 * the column names, values fill the table row by row, and value labels are gathered by the name of
 * their set. A row is closed when a value of the next observation arrives, so the last row is
 * closed after parsing, when the labels are also attached to their columns. An exception kept from
 * a callback is rethrown only once the parser has returned.
 */
#include "input/table/StatisticalFileReader.h"

#include <readstat.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "input/table/NumberText.h"
#include "input/table/StudyGroups.h"
#include "input/table/TableProblem.h"

namespace kolvan::table {

namespace {

// Cells reserved up front at most, whatever the file's header claims.
constexpr std::size_t kMostReservedCells = std::size_t{1} << 24;

// The parser's state between callbacks. ReadStat calls back through C, so no
// exception may leave a callback: the first one is kept and thrown after.
struct ValueCollector {
  std::string sourceName;
  CellReading cells;
  std::vector<double> missingNumbers;  // the declared missing codes that are numbers
  RowWatcher watchRow;
  std::vector<std::string> names;
  // Runs parallel to names; an empty string stands for a column without a set.
  std::vector<std::string> labelSetOf;  // per column: the name of its set of value labels
  std::map<std::string, ValueLabels> labelSets;
  std::optional<DataTable> table;
  long reservedRows = 0;
  // Starts at -1 so that the first observation, numbered 0, counts as a new row.
  long currentObservation = -1;
  std::string libraryMessage;
  std::exception_ptr failure;

  // Creates the table on first use, because its column names are known only after the variables
  // have been reported. Later calls return the same table.
  DataTable& ensureTable() {
    if (!table) {
      table.emplace(sourceName, names);
      table->setCellReading(cells);
      const std::size_t columns = std::max<std::size_t>(names.size(), 1);
      // The cap is on cells, so the row limit shrinks as columns grow: with 100 columns at most
      // 16777216 / 100 = 167772 rows are reserved. It limits the reservation, not the rows that
      // can be read. The max above avoids dividing by zero when there are no columns.
      table->reserveRows(
          std::min(static_cast<std::size_t>(reservedRows), kMostReservedCells / columns));
    }
    return *table;
  }

  // Does nothing when no row is open, so it can be called before the first row and after a file
  // without observations. The watcher runs after the row is closed and gets its index, which is
  // the row count less one.
  void endRow() {
    if (!table || !table->rowOpen()) return;
    table->endRow();
    if (watchRow) watchRow(*table, table->rowCount() - 1);
  }
};

int onMetadata(readstat_metadata_t* metadata, void* context) {
  auto& collector = *static_cast<ValueCollector*>(context);
  // ReadStat can report a negative count when the number of rows is unknown; 0 then reserves
  // nothing and keeps the later cast to an unsigned type harmless.
  collector.reservedRows = std::max(readstat_get_row_count(metadata), 0);
  return READSTAT_HANDLER_OK;
}

int onVariable(int, readstat_variable_t* variable, const char* labelSet, void* context) {
  auto& collector = *static_cast<ValueCollector*>(context);
  try {
    const char* name = readstat_variable_get_name(variable);
    collector.names.emplace_back(name ? name : "");
    collector.labelSetOf.emplace_back(labelSet ? labelSet : "");
  } catch (...) {
    collector.failure = std::current_exception();
    return READSTAT_HANDLER_ABORT;
  }
  return READSTAT_HANDLER_OK;
}

// Widens each numeric storage type to double, so that one comparison with the missing codes serves
// them all.
double numericValue(readstat_value_t value) {
  switch (readstat_value_type(value)) {
    case READSTAT_TYPE_INT8: return readstat_int8_value(value);
    case READSTAT_TYPE_INT16: return readstat_int16_value(value);
    case READSTAT_TYPE_INT32: return readstat_int32_value(value);
    case READSTAT_TYPE_FLOAT: return readstat_float_value(value);
    default: return readstat_double_value(value);
  }
}

int onValue(int observation, readstat_variable_t* variable, readstat_value_t value, void* context) {
  auto& collector = *static_cast<ValueCollector*>(context);
  try {
    DataTable& table = collector.ensureTable();
    if (observation != collector.currentObservation) {
      // The previous row has to be closed before the next is opened. Observations count from 0,
      // the row's position from 1.
      collector.endRow();
      table.beginRow({static_cast<long>(observation) + 1, 0});
      collector.currentObservation = observation;
    }
    // Cells are appended in column order, so columns passed over are filled first: with two cells
    // in the row and a value for index 4, indexes 2 and 3 become missing.
    const auto column = static_cast<std::size_t>(readstat_variable_get_index(variable));
    while (table.cellsInRow() < column) table.addMissing();
    if (table.cellsInRow() != column) return READSTAT_HANDLER_OK;  // a value given twice
    // Covers system-missing and tagged values as well as those the file itself declares missing
    // for this variable; the codes given by the caller are compared further down.
    if (readstat_value_is_missing(value, variable)) {
      table.addMissing();
    } else if (readstat_value_type_class(value) == READSTAT_TYPE_CLASS_STRING) {
      const char* text = readstat_string_value(value);
      table.addField(text ? text : "");
    } else {
      const double number = numericValue(value);
      // A code "-9" was stored as -9.0 and so matches a cell of -9 whichever integer type the file
      // uses.
      if (std::isnan(number) || std::find(collector.missingNumbers.begin(),
                                          collector.missingNumbers.end(),
                                          number) != collector.missingNumbers.end())
        table.addMissing();
      else
        table.addBinaryNumber(number);
    }
  } catch (...) {
    collector.failure = std::current_exception();
    return READSTAT_HANDLER_ABORT;
  }
  return READSTAT_HANDLER_OK;
}

// A value label, keyed by the text an identifier of that value reads as: a
// number's shortest text, a text without the blanks around it.
int onValueLabel(const char* labelSet, readstat_value_t value, const char* label, void* context) {
  auto& collector = *static_cast<ValueCollector*>(context);
  try {
    // System-missing and tagged values have no code that a group or person could carry, so their
    // labels are passed over. Returning OK lets the parse go on.
    if (labelSet == nullptr || label == nullptr || readstat_value_is_system_missing(value) ||
        readstat_value_is_tagged_missing(value))
      return READSTAT_HANDLER_OK;
    std::string code;
    if (readstat_value_type_class(value) == READSTAT_TYPE_CLASS_STRING) {
      const char* text = readstat_string_value(value);
      code = std::string(trimBlanks(text ? text : ""));
    } else {
      const double number = numericValue(value);
      if (!std::isfinite(number)) return READSTAT_HANDLER_OK;
      // The number goes through identifierOf in a temporary cell, so that the key is formed by the
      // same function as an identifier. A key formatted in another way could fail the lookup by
      // code in IdentifierNames.
      CellView cell;
      cell.kind = CellKind::number;
      cell.binaryNumber = number;
      code = identifierOf(cell);
    }
    if (!code.empty()) collector.labelSets[labelSet].emplace(std::move(code), label);
  } catch (...) {
    collector.failure = std::current_exception();
    return READSTAT_HANDLER_ABORT;
  }
  return READSTAT_HANDLER_OK;
}

void onError(const char* message, void* context) {
  auto& collector = *static_cast<ValueCollector*>(context);
  // Keeps the first message only, without trailing blanks and line ends, since it is later set in
  // brackets at the end of a sentence.
  if (message && collector.libraryMessage.empty()) {
    collector.libraryMessage = message;
    while (!collector.libraryMessage.empty() &&
           (collector.libraryMessage.back() == '\n' || collector.libraryMessage.back() == ' '))
      collector.libraryMessage.pop_back();
  }
}

const char* kindName(StatisticalFileKind kind) {
  switch (kind) {
    case StatisticalFileKind::spss: return "SPSS";
    case StatisticalFileKind::stata: return "Stata";
    case StatisticalFileKind::sas: return "SAS";
  }
  return "";
}

struct ParserDeleter {
  void operator()(readstat_parser_t* parser) const { readstat_parser_free(parser); }
};

[[noreturn]] void unreadable(const std::string& sourceName, const std::string& why) {
  throw TableProblemsError(TableProblem{sourceName, 0, 0, "", why});
}

}  // namespace

DataTable readStatisticalFile(const std::filesystem::path& path, StatisticalFileKind kind,
                              const CellReading& cells, const RowWatcher& watchRow) {
  const std::string sourceName = path.string();
  std::error_code error;
  // The overloads taking an error code report failure without throwing filesystem exceptions, so
  // these problems reach the caller as a TableProblemsError naming the table.
  if (!std::filesystem::exists(path, error))
    unreadable(sourceName, "cannot read the table: No such file or directory");
  if (std::filesystem::is_directory(path, error))
    unreadable(sourceName, "cannot read the table: it is a directory");

  // The parser is freed on each way out, including the throws below.
  const std::unique_ptr<readstat_parser_t, ParserDeleter> parser(readstat_parser_init());
  if (!parser) unreadable(sourceName, "cannot start the reader of statistical files");
  readstat_set_metadata_handler(parser.get(), onMetadata);
  readstat_set_variable_handler(parser.get(), onVariable);
  readstat_set_value_handler(parser.get(), onValue);
  readstat_set_value_label_handler(parser.get(), onValueLabel);
  readstat_set_error_handler(parser.get(), onError);

  // The callbacks receive this object's address, so it has to live until the parse call returns.
  ValueCollector collector;
  collector.sourceName = sourceName;
  collector.cells = cells;
  // Codes that are not plain numbers are left out here, as they cannot equal a numeric cell.
  for (const std::string& code : cells.missingCodes)
    if (isPlainNumber(code)) collector.missingNumbers.push_back(plainNumberValue(code));
  collector.watchRow = watchRow;
  readstat_error_t status = READSTAT_OK;
  switch (kind) {
    case StatisticalFileKind::spss:
      status = readstat_parse_sav(parser.get(), sourceName.c_str(), &collector);
      break;
    case StatisticalFileKind::stata:
      status = readstat_parse_dta(parser.get(), sourceName.c_str(), &collector);
      break;
    case StatisticalFileKind::sas:
      status = readstat_parse_sas7bdat(parser.get(), sourceName.c_str(), &collector);
      break;
  }
  // Comes before the status test: a callback that aborts also makes the parse fail, and the
  // general message would hide the exception that caused it.
  if (collector.failure) std::rethrow_exception(collector.failure);
  if (status != READSTAT_OK) {
    std::string why = std::string("cannot read the ") + kindName(kind) + " file: ";
    why += readstat_error_message(status);
    if (!collector.libraryMessage.empty()) why += " (" + collector.libraryMessage + ")";
    unreadable(sourceName, why);
  }
  // A file with variables but no observations has no table yet; this gives it an empty one with
  // its column names.
  DataTable& table = collector.ensureTable();
  collector.endRow();
  // Labels are attached only now, so it does not matter whether the file delivers them before or
  // after the values. One set may serve several columns, such as actor and partner, and is
  // therefore not moved from.
  for (std::size_t column = 0; column < collector.labelSetOf.size(); ++column) {
    const auto labels = collector.labelSets.find(collector.labelSetOf[column]);
    if (!collector.labelSetOf[column].empty() && labels != collector.labelSets.end())
      table.setValueLabels(column, labels->second);
  }
  // The table is a reference into the collector, so a plain return would copy it.
  return std::move(table);
}

}  // namespace kolvan::table
