#include "input/table/TableFile.h"

#include <algorithm>
#include <string>

#include "input/table/DelimitedTextReader.h"
#include "input/table/StatisticalFileReader.h"
#include "input/table/TableProblem.h"

namespace kolvan::table {

std::optional<TableFormat> tableFormatOf(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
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

DataTable readTableFile(const std::filesystem::path& path) {
  const std::optional<TableFormat> format = tableFormatOf(path);
  if (!format) {
    const std::string extension = path.extension().string();
    throw TableProblemsError(
        TableProblem{path.string(), 0, 0, "",
                     (extension.empty() ? std::string("a file name without an extension")
                                        : "an unknown kind of table '" + extension + "'") +
                         ": KOLVAN reads .csv, .tsv, .tab, .sav, .zsav, .dta and .sas7bdat files"});
  }
  switch (*format) {
    case TableFormat::commaSeparated: return readDelimitedTextFile(path, FieldSeparator::comma);
    case TableFormat::tabSeparated: return readDelimitedTextFile(path, FieldSeparator::tab);
    case TableFormat::spss: return readStatisticalFile(path, StatisticalFileKind::spss);
    case TableFormat::stata: return readStatisticalFile(path, StatisticalFileKind::stata);
    case TableFormat::sas: return readStatisticalFile(path, StatisticalFileKind::sas);
  }
  return readDelimitedTextFile(path, FieldSeparator::comma);
}

}  // namespace kolvan::table
