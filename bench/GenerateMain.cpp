// kolvan_generate: writes setup.txt, data.txt and io.txt of a problem of the
// given size into a folder.
//
//   kolvan_generate FOLDER [--groups G] [--persons N] [--variables V]
//                   [--personality P] [--pattern 0|1|2] [--jackknife 0|1]
//                   [--output 0..4] [--no-reciprocity] [--self] [--seed S]
//
// With --table [--missing PERCENT] it writes the long table ratings.csv of
// such a study instead, each value left empty with that probability.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "ProblemGenerator.h"

namespace {

int usage() {
  std::cerr << "usage: kolvan_generate FOLDER [--groups G] [--persons N] [--variables V]\n"
               "       [--personality P] [--pattern 0|1|2] [--jackknife 0|1] [--output 0..4]\n"
               "       [--no-reciprocity] [--self] [--seed S] [--table [--missing PERCENT]]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  kolvan::bench::ProblemSize size;
  struct Option {
    const char* name;
    int* value;
  };
  int seed = 1;
  int missingPercent = 0;
  bool table = false;
  const Option options[] = {{"--groups", &size.groups},       {"--persons", &size.persons},
                            {"--variables", &size.variables}, {"--personality", &size.personality},
                            {"--pattern", &size.pattern},     {"--jackknife", &size.jackknife},
                            {"--output", &size.outputOption}, {"--seed", &seed},
                            {"--missing", &missingPercent}};
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--no-reciprocity") == 0) {
      size.noReciprocity = 1;
      continue;
    }
    if (std::strcmp(argv[i], "--table") == 0) {
      table = true;
      continue;
    }
    if (std::strcmp(argv[i], "--self") == 0) {
      size.selfMeasures = 1;
      continue;
    }
    bool known = false;
    for (const Option& o : options) {
      if (std::strcmp(argv[i], o.name) == 0 && i + 1 < argc) {
        *o.value = std::atoi(argv[++i]);
        known = true;
      }
    }
    if (!known) return usage();
  }
  size.seed = static_cast<unsigned>(seed);
  if (table) {
    const std::filesystem::path path = std::filesystem::path(argv[1]) / "ratings.csv";
    std::filesystem::create_directories(argv[1]);
    std::ofstream(path, std::ios::binary) << kolvan::bench::longTableText(
        {size.groups, size.persons, size.variables, missingPercent / 100.0, size.seed});
    std::cout << path.string() << '\n';
    return 0;
  }
  std::cout << kolvan::bench::writeProblem(size, argv[1]).string() << '\n';
  return 0;
}
