#pragma once
// Writes small SPSS and Stata files with ReadStat's writer, for the tests of
// the readers and for the SPSS copy of an example. Cells are given as texts:
// "" is system missing, ".a" to ".z" tagged missing (Stata), anything else a
// number (numeric columns) or a text (text columns). In a build without ReadStat
// writing throws: the tests that write check KOLVAN_SKIP_WITHOUT_READSTAT() first.
#include "../../ReadStatSupport.h"
#if KOLVAN_HAVE_READSTAT
#include <readstat.h>
#endif

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace kolvan::table::testing {

struct ColumnToWrite {
  std::string name;
  bool text = false;
  std::vector<double> declaredMissing;  // user-defined missing values (SPSS)
  // Value labels (whole number, label); a numeric column with them is written as integers.
  std::vector<std::pair<int, std::string>> valueLabels = {};
};

enum class WrittenKind { spss, compressedSpss, stata, sas };

#if KOLVAN_HAVE_READSTAT
inline ssize_t writeBytes(const void* data, size_t length, void* file) {
  return static_cast<ssize_t>(std::fwrite(data, 1, length, static_cast<std::FILE*>(file)));
}

inline void writeStatisticalFile(const std::filesystem::path& path, WrittenKind kind,
                                 const std::vector<ColumnToWrite>& columns,
                                 const std::vector<std::vector<std::string>>& rows) {
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"),
                                                             std::fclose);
  if (!file) throw std::runtime_error("cannot create " + path.string());
  const std::unique_ptr<readstat_writer_t, void (*)(readstat_writer_t*)> writer(
      readstat_writer_init(), readstat_writer_free);
  readstat_set_data_writer(writer.get(), writeBytes);
  // A fixed time stamp keeps the file the same from run to run.
  readstat_writer_set_file_timestamp(writer.get(), 1704067200);
  if (kind == WrittenKind::compressedSpss)
    readstat_writer_set_compression(writer.get(), READSTAT_COMPRESS_BINARY);
  std::vector<readstat_variable_t*> variables;
  for (const ColumnToWrite& column : columns) {
    std::size_t width = 1;
    for (const auto& row : rows) width = std::max(width, row[variables.size()].size());
    const bool labelled = !column.text && !column.valueLabels.empty();
    readstat_variable_t* variable = readstat_add_variable(
        writer.get(), column.name.c_str(),
        column.text ? READSTAT_TYPE_STRING : labelled ? READSTAT_TYPE_INT32 : READSTAT_TYPE_DOUBLE,
        column.text ? width : 0);
    for (const double missing : column.declaredMissing)
      readstat_variable_add_missing_double_value(variable, missing);
    if (labelled) {
      readstat_label_set_t* labels = readstat_add_label_set(
          writer.get(), READSTAT_TYPE_INT32, ("labels" + std::to_string(variables.size())).c_str());
      for (const auto& [value, label] : column.valueLabels)
        readstat_label_int32_value(labels, value, label.c_str());
      readstat_variable_set_label_set(variable, labels);
    }
    variables.push_back(variable);
  }
  const long count = static_cast<long>(rows.size());
  readstat_error_t begun = READSTAT_OK;
  if (kind == WrittenKind::stata)
    begun = readstat_begin_writing_dta(writer.get(), file.get(), count);
  else if (kind == WrittenKind::sas)
    begun = readstat_begin_writing_sas7bdat(writer.get(), file.get(), count);
  else
    begun = readstat_begin_writing_sav(writer.get(), file.get(), count);
  if (begun != READSTAT_OK)
    throw std::runtime_error(std::string("cannot write: ") + readstat_error_message(begun));
  const auto check = [](readstat_error_t status) {
    if (status != READSTAT_OK)
      throw std::runtime_error(std::string("cannot write: ") + readstat_error_message(status));
  };
  for (const auto& row : rows) {
    check(readstat_begin_row(writer.get()));
    for (std::size_t c = 0; c < columns.size(); ++c) {
      const std::string& cell = row[c];
      if (columns[c].text) {
        check(readstat_insert_string_value(writer.get(), variables[c], cell.c_str()));
      } else if (cell.empty()) {
        check(readstat_insert_missing_value(writer.get(), variables[c]));
      } else if (cell.size() == 2 && cell[0] == '.') {
        // SAS tags its special missing values with capitals.
        const char tag =
            kind == WrittenKind::sas ? static_cast<char>(cell[1] - 'a' + 'A') : cell[1];
        check(readstat_insert_tagged_missing_value(writer.get(), variables[c], tag));
      } else if (!columns[c].valueLabels.empty()) {
        check(readstat_insert_int32_value(writer.get(), variables[c], std::stoi(cell)));
      } else {
        check(readstat_insert_double_value(writer.get(), variables[c], std::stod(cell)));
      }
    }
    check(readstat_end_row(writer.get()));
  }
  const readstat_error_t ended = readstat_end_writing(writer.get());
  if (ended != READSTAT_OK)
    throw std::runtime_error(std::string("cannot write: ") + readstat_error_message(ended));
}

#else
inline void writeStatisticalFile(const std::filesystem::path& path, WrittenKind,
                                 const std::vector<ColumnToWrite>&,
                                 const std::vector<std::vector<std::string>>&) {
  throw std::logic_error("cannot write " + path.string() + ": this build has no ReadStat");
}
#endif

}  // namespace kolvan::table::testing
