#include "driver/RunFiles.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "layout/FileNameLine.h"

namespace kolvan {

std::string fileNameOf(RunFiles& run, const std::string& line, const std::string& where) {
  FileNameOfLine name = fileNameOfLine(line);
  if (name.wasCut) {
    run.errors << "kolvan: warning: " << where << ": the file name is longer than "
               << kLongestFileName << " characters; only '" << name.name << "' is used";
    if (name.cutBeforeMultibyteCharacter)
      run.errors << " (cut before the character that column " << kLongestFileName
                 << " would split)";
    run.errors << '\n';
  }
  return std::move(name.name);
}

std::string nameField(const std::string& name) {
  std::string field = name;
  if (field.size() < 80) field.resize(80, ' ');
  return field;
}

std::string readFileName(RunFiles& run) {
  if (run.namesAreGiven) {
    if (run.givenNames.empty()) throw InstructionsTooShort{};
    std::string name = std::move(run.givenNames.front());
    run.givenNames.pop_front();
    return name;
  }
  std::string line;
  if (!run.instructions.nextLine(line)) throw InstructionsTooShort{};
  return fileNameOf(run, line,
                    run.instructions.name() + ":" + std::to_string(run.instructions.lineNumber()));
}

void openOutputFile(RunFiles& run, OutputPrinter& file, const std::string& name,
                    const std::string& role) {
  run.claims.claim(name, role);
  file.open(name, role);
}

void writeWholeOutput(RunFiles& run, const std::string& name, const std::string& role,
                      const std::string& text) {
  run.claims.claim(name, role);
  OutputFile file(name, role);
  file.write(text);
  file.commit();
}

void openReadableFile(FileInput& file, const std::string& name, const std::string& role) {
  if (name.empty()) throw FileError(role, name, "the file name is blank");
  struct stat info {};
  if (::stat(name.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
    throw FileError(role, name, "is a directory");
  if (!file.open(name)) throw FileError(role, name, std::strerror(errno));
}

void openInputFile(RunFiles& run, FileInput& file, const std::string& name,
                   const std::string& role) {
  openReadableFile(file, name, role);
  run.claims.addInput(name, role + " file");
}

}  // namespace kolvan
