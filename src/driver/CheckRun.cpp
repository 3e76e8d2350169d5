/*
 * Reads the input of a card run and reports on the console what was understood, what looks odd and
 * what would stop the run. One object opens the files named in the I/O instructions, takes the
 * problems in turn (title, setup, then group headers and scores) and lastly looks for data left
 * over. An observer attached to the setup and data files gathers warnings during the reading; they
 * are printed at the end of a problem or when a fault stops it. Reading faults travel as
 * exceptions to one place, which words them as the end of a run's listing.
 */
#include "driver/CheckRun.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/SelfMeasures.h"
#include "driver/CheckObserver.h"
#include "driver/CheckText.h"
#include "driver/StudyDescription.h"
#include "input/GroupHeader.h"
#include "input/ProblemSetup.h"
#include "input/cards/CardValues.h"
#include "input/cards/GroupReader.h"
#include "input/cards/SetupCards.h"
#include "output/OutputError.h"
#include "model/FatalError.h"
#include "model/GroupSizeFactors.h"
#include "model/GroupSizeRules.h"

namespace kolvan {

namespace {

const Layout kPrompt("(1X,'WHAT FILE CONTAINS I/O INSTRUCTIONS?  ')");
const Layout kTooShort("(/,10X,'   SETUP FILE MUST HAVE MORE LINES')");
const Layout kInvalidInput("(/,6X,'INVALID INPUT IN ',A,' LINE',I6)");
const Layout kNoSelfData(
    "(10X,'THERE IS NO SELF DATA IN THE FIRST GROUP',/,10X,'SELF DATA OPTION IS REVERSED')");
const ReadLayout kTitleCard("(A80)");

// The lines a fatal error leaves at the end of a run's listing.
std::vector<std::string> listingEnd(const FatalError& error) {
  // The error is printed by the ordinary listing routine into a collector, so the wording here
  // cannot drift away from what that routine prints.
  LineCollector lines;
  printFatalError(error, lines);
  return lines.lines;
}

// Where in the reading a fault stops a run.
enum class ReadingStage { Instructions, Setup, Data, AfterGroups, Finished };

class StudyCheck {
 public:
  // Members are initialised in the order of their declarations, and the later ones hold references
  // to earlier ones: silent_ has to stand before run_, run_ before observer_, and nowhere_ before
  // details_.
  StudyCheck(const ConsoleStreams& console, const CardRunSettings& settings)
      : console_(console),
        settings_(settings),
        run_(silent_, console.errors),
        observer_(run_.setupFile, run_.dataFile, settings.common.scoreRange),
        details_(settings.common.quiet ? nowhere_ : console.out) {}

  // The three steps throw to stop, and the handlers here end the reading: in each, the pending
  // warnings are printed first, then the error on standard output, then one line on the error
  // stream. Output files that could not be created do not throw; they leave a status and the
  // reading goes on.
  int check() {
    try {
      openFiles();
      checkProblems();
      checkEndOfData();
    } catch (const InstructionsTooShort&) {
      reportStop();
      // The message and the closing lines of a fatal stop are rendered apart and joined, since
      // they come from two layouts.
      std::vector<std::string> lines = renderLines(kTooShort, {});
      for (const auto& line : renderLines(fatalLines(), {})) lines.push_back(line);
      error({"the I/O instructions file ends before a file name that is needed; a run would "
             "end its console with:"},
            lines, 1);
      console_.errors << "kolvan: the I/O instructions file must have more lines\n";
    } catch (const FatalError& fault) {
      reportStop();
      error({"a run would stop " + stopPlace() + "; its listing would end with:"},
            listingEnd(fault), 1);
      console_.errors << "kolvan: a run would stop: " << fault.what() << '\n';
    } catch (const ReadError& fault) {
      reportStop();
      const std::string where = fault.file + ":" + std::to_string(fault.line) + ":" +
                                std::to_string(fault.column) + ": " + fault.what();
      std::vector<std::string> lines =
          renderLines(kInvalidInput, {fault.role, static_cast<int>(fault.line)});
      for (const auto& line : renderLines(fatalLines(), {})) lines.push_back(line);
      error({where, "a run would stop; its listing would end with:"}, lines, 1);
      console_.errors << "kolvan: " << where << '\n';
    } catch (const FileError& fault) {
      reportStop();
      const std::string what =
          "cannot open " + fault.role + " file '" + fault.name + "': " + fault.what();
      error({what}, {}, 2);
      console_.errors << "kolvan: " << what << '\n';
    }
    // Reached after a full reading and after a caught fault alike, so the counts include the error
    // just reported.
    summary();
    // The check itself: 1 when a run would stop, whatever status that run would end with.
    return status_ == 0 ? 0 : 1;
  }

 private:
  // --- the files ----------------------------------------------------------------------------

  std::string instructionsName() {
    // A name given in the settings wins; otherwise one line is read from the console. With --quiet
    // the prompt is left out but the answer is still awaited, and an input that ends at once
    // counts as instructions that are too short.
    if (settings_.ioInstructionsFile) return *settings_.ioInstructionsFile;
    if (!settings_.common.quiet) StreamPrinter(console_.out).print(kPrompt);
    StreamInput answer(console_.in);
    std::string line;
    if (!answer.nextLine(line)) throw InstructionsTooShort{};
    return fileNameOf(run_, line, "the console's answer");
  }

  void openFiles() {
    // The names are taken from the instructions one after another, so the order of the
    // readFileName calls is the order the file must have: setup, data, listing. A file is opened
    // as soon as its name is known, so a missing setup file is reported before the data name is
    // read. The observer is attached last, before the first card is read.
    stage_ = ReadingStage::Instructions;
    const std::string name = instructionsName();
    openInputFile(run_, run_.instructions, name, "I/O instructions");
    run_.instructions.setRole("I/O INSTRUCTIONS FILE");
    details_ << "CHECK OF " << name
             << ": the files are read as a run reads them; none is written\n";
    const std::string setupName = readFileName(run_);
    details_ << "  setup file: " << setupName << '\n';
    openInputFile(run_, run_.setupFile, setupName, "setup");
    run_.setupFile.setRole("SETUP FILE");
    const std::string dataName = readFileName(run_);
    details_ << "  data file:  " << dataName << '\n';
    openInputFile(run_, run_.dataFile, dataName, "data");
    run_.dataFile.setRole("DATA FILE");
    const std::string listingName = readFileName(run_);
    details_ << "  listing:    " << listingName << " (a run writes it; the check does not)\n";
    checkOutputName(listingName, kListingRole);
    run_.setupFile.setObserver(&observer_);
    run_.dataFile.setObserver(&observer_);
  }

  // Claims the output as a run would before opening it, and says why a run
  // could not create it: a run writes beside the target and puts the file in
  // place, so the target's folder must take a new file.
  void checkOutputName(const std::string& name, const std::string& role) {
    // A fault found here is recorded with status 2 but not thrown, so one check can report an
    // unusable listing name and still go on to the cards.
    std::string what;
    try {
      run_.claims.claim(name, role);
      const std::filesystem::path folder = std::filesystem::path(name).parent_path();
      // A bare name has no parent path and is tested against the current folder: "out/list.txt"
      // tests "out", "list.txt" tests ".".
      const std::string folderName = folder.empty() ? "." : folder.string();
      // Putting a new file into a folder takes both write and search permission on it.
      if (::access(folderName.c_str(), W_OK | X_OK) != 0)
        what = "cannot create " + role + " '" + name + "': " + std::strerror(errno);
    } catch (const OutputError& refused) {
      what = refused.what();
    }
    if (what.empty()) return;
    error({"a run would stop: " + what}, {}, 2);
    console_.errors << "kolvan: " << what << '\n';
  }

  // --- the problems -------------------------------------------------------------------------

  void checkProblems() {
    // Running out of cards where a title is expected is the normal end of the setup file. Running
    // out further inside a problem is left to the readers that checkProblem calls.
    for (;;) {
      stage_ = ReadingStage::Setup;
      std::string title;
      const ReadItem item = ReadItem::of(title, 80);
      if (!readCard(run_.setupFile, kTitleCard, std::span<const ReadItem>(&item, 1))) break;
      ++problemNumber_;
      checkProblem(title, run_.setupFile.lineNumber());
    }
  }

  void checkProblem(const std::string& title, long titleLine) {
    // The new object replaces the tables of the previous problem, so the observer, which keeps a
    // pointer to them, must be given the new ones before the next card is read.
    problem_ = std::make_unique<ProblemSetup>();
    ProblemSetup& setup = *problem_;
    observer_.beginProblem(setup.tables);
    cardLine_ = titleLine + 1;  // the problem card is the line after the title
    details_ << "\nPROBLEM " << problemNumber_ << ", title on " << run_.setupFile.name() << " line "
             << titleLine << ": " << trimmed(title) << '\n';
    try {
      // The setup reader may need further file names; the callback takes them from the I/O
      // instructions, where they follow the listing name.
      SetupCardValues values(run_.setupFile, [this] { return readFileName(run_); });
      readProblemSetupInto(values, {silent_, nullptr, kCardLimits}, title, setup);
    } catch (...) {
      // What was read before the fault: the card, and once it has passed its
      // checks the sizes, names and construct cards as far as they were read.
      describeCard(setup);
      if (setup.options.dyadicCount > 0) describeSetup(setup);
      throw;
    }
    describeCard(setup);
    describeSetup(setup);
    checkGroups(setup);
    stage_ = ReadingStage::AfterGroups;
    printWarnings(observer_.takeWarnings());
  }

  void describeCard(const ProblemSetup& setup) {
    // A fault before the card was decoded leaves nothing to show.
    if (!setup.card) return;
    details_ << "  problem card, " << run_.setupFile.name() << " line " << cardLine_ << ":\n";
    printProblemCard(details_, *setup.card, observer_.setupLine(cardLine_).value_or(""));
  }

  void describeSetup(const ProblemSetup& setup) {
    printSetupTables(details_, setup);
    for (const NamedResultFile& file : setup.resultFiles)
      checkOutputName(file.name, resultFileRole(file.kind));
  }

  // --- the groups ---------------------------------------------------------------------------

  void checkGroups(const ProblemSetup& setup) {
    // The header state, formats and size factors are declared outside the loop because a group may
    // keep what an earlier one set: the factors are computed again only when the header reports a
    // changed size, and the formats stay in force until new cards are read.
    const ProblemOptions& options = setup.options;
    const SetupTables& tables = setup.tables;
    GroupHeaderState header;
    CardFormats formats;
    GroupHeaderCards cards(run_.setupFile, options.extraFormatCards, formats);
    GroupSizeFactors factors;
    int dropped = 0;
    // Formats are compared within one problem only; the next problem shows its formats in full
    // again.
    shownFormats_.clear();
    for (int g = 1; g <= options.groupCount; ++g) {
      observer_.beginGroup();
      stage_ = ReadingStage::Setup;
      const GroupHeader group =
          readGroupHeader(cards, silent_, options, tables, kCardLimits, header);
      if (group.sizeChanged) factors = groupSizeFactors(group.size, options);
      // Summed over the groups, because the setup states one total for the problem, compared after
      // the loop.
      dropped += group.dropped;
      // Where new format cards are read, they are shown before the data that may fail.
      const bool formatsRead = g == 1 || options.newFormatEachGroup;
      if (formatsRead) {
        details_ << groupLine(group, header) << '\n';
        describeFormats(setup, header, formats);
      }
      stage_ = ReadingStage::Data;
      RoundRobinData& data = *groupData_;
      readGroupScores(run_.dataFile, options, tables,
                      GroupRecords{g, header, formats, group.size, factors}, data);
      // The span is known only once the scores have been read, so this call has to follow
      // readGroupScores.
      const LineSpan lines = observer_.endGroup();
      const std::string span =
          "data lines " + std::to_string(lines.first) + "-" + std::to_string(lines.last);
      if (formatsRead)
        details_ << "    " << span << '\n';
      else
        details_ << groupLine(group, header) << ", " << span << '\n';
      // The first group alone decides about self data, and it serves as the sample of how the
      // values were read.
      if (g == 1) {
        printFirstVariable(details_, setup, data, g);
        checkSelfData(options, tables, data, factors);
      }
    }
    stage_ = ReadingStage::AfterGroups;
    if (options.dropsPersons()) checkDroppedTotal(dropped, options.droppedTotal);
  }

  // With 6 persons in the records and position 3 dropped, the text reads "group 2: 5 persons (6 in
  // the records; dropped: 3)". Positions count from 1 in the records as they stand in the file,
  // before the dropping.
  std::string groupLine(const GroupHeader& group, const GroupHeaderState& header) const {
    std::string line =
        "  group " + std::to_string(group.number) + ": " + std::to_string(group.size) + " persons";
    if (group.dropped > 0) {
      std::vector<std::string> positions;
      for (int i = 1; i <= header.rawSize; ++i)
        if (header.keepFlags(i) != 1) positions.push_back(std::to_string(i));
      line += " (" + std::to_string(header.rawSize) +
              " in the records; dropped: " + joined(positions) + ")";
    }
    return line;
  }

  void describeFormats(const ProblemSetup& setup, const GroupHeaderState& header,
                       const CardFormats& formats) {
    // The meanings are built for the raw size, since the values of dropped persons still take up
    // columns in the records.
    describeFormat("data format", formats.data, dataReadMeanings(setup, header.rawSize),
                   RecordPart::Scores);
    if (setup.options.separatePersonalityFormat) {
      describeFormat("personality format", formats.personality,
                     personalityReadMeanings(setup, header.rawSize), RecordPart::PersonalityValues);
    }
  }

  // A format shown once; a later group that reads the same cards for records
  // of the same length refers back to it.
  void describeFormat(std::string_view what, const DataFormat& format,
                      const std::vector<std::string>& meanings, RecordPart part) {
    printFormatCards(details_, what, format, run_.setupFile.name());
    // The count of meanings is part of the key because the same format text spreads over other
    // columns when the records grow or shrink; such a group gets its columns shown again.
    std::string key =
        std::string(what) + '\n' + format.text + '\n' + std::to_string(meanings.size());
    if (std::find(shownFormats_.begin(), shownFormats_.end(), key) != shownFormats_.end()) {
      details_ << "      read as shown before\n";
      return;
    }
    shownFormats_.push_back(std::move(key));
    printValueColumns(details_, problem_->options, format, meanings, part);
  }

  // As the run decides it on the first group: self ratings that are all 0 switch them off.
  void checkSelfData(const ProblemOptions& o, const SetupTables& t, const RoundRobinData& data,
                     const GroupSizeFactors& factors) {
    if (!o.selfMeasures) return;
    // A check computes no effects, so the context carries default ones; the decision is asked for
    // with the scores of group 1.
    const GroupEffects effects;
    const GroupContext context{o, t, data, factors, effects, 1, false};
    const SelfDataState self = decideSelfData(context);
    if (self.firstGroupHasNone) {
      std::vector<std::string> lines = renderLines(kNoSelfData, {});
      for (auto& line : lines) line = trimmed(line);
      // Rank 2 marks a warning without a place in a file. It is queued with the others and printed
      // at the end of the problem.
      observer_.addWarning(
          {2, 0, 0,
           joined(lines, " / ") +
               ": column 14 asks for self ratings, but those of group 1 are all 0; a run "
               "goes on without self measures"});
      return;
    }
    std::vector<std::string> names;
    for (int v = 1; v <= o.dyadicCount; ++v)
      if (self.hasSelfData(v) == 1) names.push_back(dyadicName(t, v));
    details_ << "    self ratings found in group 1 for: " << joined(names) << '\n';
  }

  // --- the end ------------------------------------------------------------------------------

  void checkEndOfData() {
    // The observer is detached first, so that the leftover lines read below do not also raise
    // warnings about unread columns or blank lines.
    stage_ = ReadingStage::Finished;
    run_.setupFile.setObserver(nullptr);
    run_.dataFile.setObserver(nullptr);
    std::string line;
    long first = 0;
    long last = 0;
    bool blank = true;
    while (run_.dataFile.nextLine(line)) {
      if (first == 0) first = run_.dataFile.lineNumber();
      last = run_.dataFile.lineNumber();
      if (line.find_first_not_of(' ') != std::string::npos) blank = false;
    }
    if (first == 0) {
      details_ << "\nEND OF DATA: every line of " << run_.dataFile.name() << " was read\n";
      return;
    }
    details_ << "\nEND OF DATA:\n";
    printWarnings({{1, first, 0,
                    run_.dataFile.name() + ":" + std::to_string(first) +
                        ": DATA STILL REMAIN AT THE END OF DATA FILE: " +
                        (first == last ? "line " + std::to_string(first) + " is"
                                       : "lines " + std::to_string(first) + "-" +
                                             std::to_string(last) + " are") +
                        " not read by any group" + (blank ? " (blank lines only)" : "")}});
  }

  // --- the report ---------------------------------------------------------------------------

  void printWarnings(const std::vector<CheckWarning>& warnings) {
    // Warnings go to the console even with --quiet, unlike the text sent to details_.
    for (const CheckWarning& warning : warnings)
      console_.out << "  warning: " << warning.text << '\n';
    warningCount_ += static_cast<int>(warnings.size());
  }

  // The warnings found up to a fault that stops the reading.
  void reportStop() {
    observer_.abandonOpenLines();
    printWarnings(observer_.takeWarnings());
  }

  // The stage tells which file the reading had reached, because a fatal error carries no place of
  // its own here. The stage must therefore be set before the reading it describes.
  std::string stopPlace() const {
    switch (stage_) {
      case ReadingStage::Setup:
        return "at " + run_.setupFile.name() + " line " + std::to_string(run_.setupFile.lineNumber());
      case ReadingStage::Data:  // the data stop a run only by ending too early
        return "where " + run_.dataFile.name() + " ends, after line " +
               std::to_string(run_.dataFile.lineNumber());
      case ReadingStage::AfterGroups:
        return "after the last group of problem " + std::to_string(problemNumber_);
      default: return "";
    }
  }

  // The first text gets the "error:" label and the others are lined up under it; blank lines of
  // the listing are left out.
  void error(const std::vector<std::string>& what, const std::vector<std::string>& listing,
             int status) {
    for (std::size_t i = 0; i < what.size(); ++i)
      console_.out << (i == 0 ? "  error: " : "         ") << what[i] << '\n';
    for (const std::string& line : listing)
      if (!trimmed(line).empty()) console_.out << "           " << trimmed(line) << '\n';
    ++errorCount_;
    // The first status stays: a listing that cannot be created (2) followed by a fatal fault in
    // the setup (1) is summed up as 2.
    if (status_ == 0) status_ = status;
  }

  // Written to details_, so --quiet drops the summary while errors and warnings still appear.
  void summary() {
    details_ << "\nCHECK FINISHED: " << errorCount_ << (errorCount_ == 1 ? " error, " : " errors, ")
             << warningCount_ << (warningCount_ == 1 ? " warning" : " warnings") << "; "
             << (status_ == 0 ? "a run would read every card and record"
                              : "a run would end with exit status " + std::to_string(status_))
             << '\n';
  }

  const ConsoleStreams& console_;
  const CardRunSettings& settings_;
  SilentPrinter silent_;  // the listing and the console of the run: nothing is written
  RunFiles run_;
  CheckObserver observer_;
  // A stream without a buffer discards what is written to it, which spares the printing code a
  // test for --quiet.
  std::ostream nowhere_{nullptr};
  std::ostream& details_;  // what was understood; left out with --quiet
  std::unique_ptr<ProblemSetup> problem_;
  // One group's data, kept from problem to problem as a run keeps its diagonal.
  std::unique_ptr<RoundRobinData> groupData_ = std::make_unique<RoundRobinData>();
  std::vector<std::string> shownFormats_;
  ReadingStage stage_ = ReadingStage::Instructions;
  int problemNumber_ = 0;
  long cardLine_ = 0;
  int warningCount_ = 0;
  int errorCount_ = 0;
  int status_ = 0;
};

}  // namespace

// A fresh object for each call, so counts, status and shown formats start empty.
int checkCards(const ConsoleStreams& console, const CardRunSettings& settings) {
  return StudyCheck(console, settings).check();
}

}  // namespace kolvan
