// The reader of SPSS, Stata and SAS files in a build without ReadStat (the
// library was missing at configure time): such a file stops the run and says
// what to install. CMake compiles this file in place of StatisticalFileReader.cpp.
#include <string>
#include <system_error>

#include "input/table/StatisticalFileReader.h"
#include "input/table/TableProblem.h"

namespace kolvan::table {

DataTable readStatisticalFile(const std::filesystem::path& path, StatisticalFileKind kind,
                              const CellReading&, const RowWatcher&) {
  std::error_code error;
  if (!std::filesystem::exists(path, error))
    throw TableProblemsError(TableProblem{path.string(), 0, 0, "",
                                          "cannot read the table: No such file or directory"});
  const char* const kindName = kind == StatisticalFileKind::spss    ? "SPSS"
                               : kind == StatisticalFileKind::stata ? "Stata"
                                                                    : "SAS";
  throw TableProblemsError(TableProblem{
      path.string(), 0, 0, "",
      std::string("cannot read ") + kindName +
          " files: this kolvan was built without ReadStat",
      "install the package libreadstat-dev (tools/install-dependencies program does) and build "
      "kolvan again, or save the table as CSV"});
}

}  // namespace kolvan::table
