#include "driver/RunFiles.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace kolvan {

namespace {
bool sameFile(const struct stat& a, const std::string& path) {
  struct stat b {};
  return !path.empty() && ::stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}
}  // namespace

std::string fileNameOf(std::string line) {
  if (line.size() > 80) line.resize(80);
  const auto last = line.find_last_not_of(' ');
  line.resize(last == std::string::npos ? 0 : last + 1);
  return line;
}

std::string nameField(const std::string& name) {
  std::string field = name;
  if (field.size() < 80) field.resize(80, ' ');
  return field;
}

std::string readFileName(RunFiles& run) {
  std::string line;
  if (!run.instructions.nextLine(line)) throw InstructionsTooShort{};
  return fileNameOf(std::move(line));
}

void writeWholeOutput(RunFiles& run, const std::string& name, const std::string& role,
                      const std::string& text) {
  FilePrinter file;
  openOutputFile(run, file, name, role);
  file.write(text);
  if (!file.close()) throw FileError(role, name, "the file could not be written whole");
}

void openInputFile(FileInput& file, const std::string& name, const std::string& role) {
  if (name.empty()) throw FileError(role, name, "the file name is blank");
  struct stat info {};
  if (::stat(name.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
    throw FileError(role, name, "is a directory");
  if (!file.open(name)) throw FileError(role, name, std::strerror(errno));
}

void openOutputFile(RunFiles& run, FilePrinter& file, const std::string& name,
                    const std::string& role) {
  if (name.empty()) throw FileError(role, name, "the file name is blank");
  struct stat info {};
  if (::stat(name.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) throw FileError(role, name, "is a directory");
    for (const FileInput* input : {&run.instructions, &run.setup, &run.data})
      if (sameFile(info, input->name()))
        throw FileError(
            role, name,
            "it is the same file as the " + input->role() + " and would be overwritten");
    // Two outputs of one run in one file would overwrite each other.
    const std::pair<const FilePrinter*, const char*> outputs[] = {
        {&run.listing, "output file"},
        {&run.constructResults, "construct results file"},
        {&run.individualDifferences, "individual differences file"}};
    for (const auto& [output, what] : outputs)
      if (output != &file && output->isOpen() && sameFile(info, output->path()))
        throw FileError(role, name, std::string("it is the same file as the ") + what);
  }
  if (!file.open(name)) throw FileError(role, name, std::strerror(errno));
}

}  // namespace kolvan
