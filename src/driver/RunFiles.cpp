/*
 * Turns the file names of a run into open files and finished outputs. A name is cut to length by
 * fileNameOf, claimed in run.claims so that no two roles share a file, and then opened. Whole and
 * streamed texts go to an OutputFile that moves into run.pending and waits there for the end of
 * the run. Folders made on the way are noted in run.foldersMade, which removeEmptyFoldersMade
 * later walks backwards.
 */
#include "driver/RunFiles.h"

#include <sys/stat.h>

#include <cerrno>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "layout/FileNameLine.h"
#include "output/OutputError.h"

namespace kolvan {

namespace {
const Layout kConstructFileEcho("(/,10X,'CONSTRUCT RESULTS FOR EACH GROUP FILE: ',A)");
const Layout kIndividualFileEcho("(/,10X,'INDIVIDUAL DIFFERENCES FILE: ',A)");
}  // namespace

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

// Pads but does not cut: a name longer than 80 characters is returned whole.
std::string nameField(const std::string& name) {
  std::string field = name;
  if (field.size() < 80) field.resize(80, ' ');
  return field;
}

std::string readFileName(RunFiles& run) {
  std::string line;
  if (!run.instructions.nextLine(line)) throw InstructionsTooShort{};
  return fileNameOf(run, line,
                    run.instructions.name() + ":" + std::to_string(run.instructions.lineNumber()));
}

void openOutputFile(RunFiles& run, OutputPrinter& file, const std::string& name,
                    const std::string& role) {
  // The claim comes first, so a name that is refused throws before the printer opens anything.
  run.claims.claim(name, role);
  file.open(name, role);
}

void openResultFile(RunFiles& run, const NamedResultFile& file) {
  run.console.print(
      file.kind == ResultFileKind::ConstructResults ? kConstructFileEcho : kIndividualFileEcho,
      {nameField(file.name)});
  openOutputFile(run, resultFilePrinter(run, file.kind), file.name, resultFileRole(file.kind));
}

void writeWholeOutput(RunFiles& run, const std::string& name, const std::string& role,
                      const std::string& text) {
  OutputFile file(name, role);
  file.write(text);
  run.pending.add(std::move(file), KeptWhen::OnSuccess);
}

void writeStreamedOutput(
    RunFiles& run, const std::string& name, const std::string& role,
    const std::function<void(const std::function<void(std::string_view)>&)>& write) {
  OutputFile file(name, role);
  // The piece function refers to the local file, so write must not keep it after returning. If
  // write throws, the file does not reach run.pending.
  write([&file](std::string_view piece) { file.write(piece); });
  run.pending.add(std::move(file), KeptWhen::OnSuccess);
}

void makeOutputFolder(RunFiles& run, const std::string& folder, const std::string& role) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path wanted(folder);
  // The missing folders, innermost first, made outermost first.
  std::vector<fs::path> missing;
  // Climbs until a part exists: for a/b/c with only a present, missing holds a/b/c, then a/b.
  // symlink_status does not follow links, so a dangling link counts as present.
  for (fs::path part = wanted; !part.empty(); part = part.parent_path()) {
    if (fs::exists(fs::symlink_status(part, error)) || part == part.parent_path()) break;
    missing.push_back(part);
  }
  for (auto made = missing.rbegin(); made != missing.rend(); ++made) {
    if (!fs::create_directory(*made, error) && error) break;
    if (!error) run.foldersMade.push_back(made->string());
  }
  if (error) throw OutputError(OutputFailure::Create, role, folder, error.message());
  if (!fs::is_directory(wanted, error))
    throw OutputError(OutputFailure::Create, role, folder, "it is not a folder");
}

void removeEmptyFoldersMade(RunFiles& run) noexcept {
  // rmdir refuses a folder that still holds something, so folders with outputs stay. Children go
  // before parents, or a parent would not yet be empty.
  for (auto made = run.foldersMade.rbegin(); made != run.foldersMade.rend(); ++made)
    static_cast<void>(::rmdir(made->c_str()));
  run.foldersMade.clear();
}

void openReadableFile(FileInput& file, const std::string& name, const std::string& role) {
  if (name.empty()) throw FileError(role, name, "the file name is blank");
  struct stat info {};
  // Opening a directory for reading can succeed on POSIX systems, hence the separate test. When
  // stat fails, the open below supplies the reason.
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
