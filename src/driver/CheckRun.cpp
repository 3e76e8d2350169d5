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

#include "analysis/Pooling.h"
#include "analysis/SelfMeasures.h"
#include "driver/ConstructTables.h"
#include "driver/ProblemCardFields.h"
#include "driver/ProblemSetup.h"
#include "driver/ReadingInspector.h"
#include "driver/ScoreRange.h"
#include "input/FormatColumns.h"
#include "input/GroupHeader.h"
#include "input/GroupReader.h"
#include "input/SetupCards.h"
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

std::string trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

std::string withoutTrailingBlanks(std::string_view text) {
  const auto last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

std::string padded(std::string text, std::size_t width) {
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

std::string rightAligned(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string columnsText(int first, int last) {
  return first == last ? std::to_string(first) : std::to_string(first) + "-" + std::to_string(last);
}

std::string joined(const std::vector<std::string>& parts, const char* separator = ", ") {
  std::string text;
  for (const auto& part : parts) text += (text.empty() ? "" : separator) + part;
  return text;
}

// A ruler over the columns of a card: "....+....1....+....2".
std::string ruler(std::size_t width) {
  std::string text;
  for (std::size_t c = 1; c <= width; ++c) {
    if (c % 10 == 0)
      text += static_cast<char>('0' + (c / 10) % 10);
    else
      text += c % 5 == 0 ? '+' : '.';
  }
  return text;
}

bool sameFile(const struct stat& a, const std::string& path) {
  struct stat b {};
  return !path.empty() && ::stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

bool sameName(const std::string& a, const std::string& b) {
  std::error_code ignored;
  return std::filesystem::weakly_canonical(a, ignored) ==
         std::filesystem::weakly_canonical(b, ignored);
}

// The lines a fatal error leaves at the end of a run's listing.
std::vector<std::string> listingEnd(const FatalError& error) {
  LineCollector lines;
  printFatalError(error, lines);
  return lines.lines;
}

std::vector<std::string> rendered(const Layout& layout, std::initializer_list<Value> values) {
  return renderLines(layout, values);
}

// Where in the reading a fault stops a run.
enum class ReadingStage { Instructions, Setup, Data, AfterGroups, Finished };

class StudyCheck {
 public:
  StudyCheck(const ConsoleStreams& console, const CardRunSettings& settings)
      : console_(console),
        settings_(settings),
        run_(silent_, console.errors),
        inspector_(run_.setup, run_.data, settings.common.scoreRange),
        details_(settings.common.quiet ? nowhere_ : console.out) {}

  int check() {
    try {
      openFiles();
      checkProblems();
      checkEndOfData();
    } catch (const InstructionsTooShort&) {
      reportStop();
      std::vector<std::string> lines = rendered(kTooShort, {});
      for (const auto& line : rendered(fatalLines(), {})) lines.push_back(line);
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
          rendered(kInvalidInput, {fault.role, static_cast<int>(fault.line)});
      for (const auto& line : rendered(fatalLines(), {})) lines.push_back(line);
      error({where, "a run would stop; its listing would end with:"}, lines, 1);
      console_.errors << "kolvan: " << where << '\n';
    } catch (const FileError& fault) {
      reportStop();
      const std::string what =
          "cannot open " + fault.role + " file '" + fault.name + "': " + fault.what();
      error({what}, {}, 2);
      console_.errors << "kolvan: " << what << '\n';
    }
    summary();
    return status_;
  }

 private:
  // --- the files ----------------------------------------------------------------------------

  std::string instructionsName() {
    if (settings_.ioInstructionsFile) return *settings_.ioInstructionsFile;
    if (!settings_.common.quiet) StreamPrinter(console_.out).print(kPrompt);
    StreamInput answer(console_.in);
    std::string line;
    if (!answer.nextLine(line)) throw InstructionsTooShort{};
    return fileNameOf(std::move(line));
  }

  void openFiles() {
    stage_ = ReadingStage::Instructions;
    const std::string name = instructionsName();
    openInputFile(run_.instructions, name, "I/O instructions");
    run_.instructions.setRole("I/O INSTRUCTIONS FILE");
    details_ << "CHECK OF " << name
             << ": the files are read as a run reads them; none is written\n";
    const std::string setupName = readFileName(run_);
    details_ << "  setup file: " << setupName << '\n';
    openInputFile(run_.setup, setupName, "setup");
    run_.setup.setRole("SETUP FILE");
    const std::string dataName = readFileName(run_);
    details_ << "  data file:  " << dataName << '\n';
    openInputFile(run_.data, dataName, "data");
    run_.data.setRole("DATA FILE");
    const std::string listingName = readFileName(run_);
    details_ << "  listing:    " << listingName << " (a run writes it; the check does not)\n";
    checkOutputName(listingName, "output");
    run_.setup.setObserver(&inspector_);
    run_.data.setObserver(&inspector_);
  }

  // Why a run could not create the output file, as the run would say it, or nothing.
  std::optional<std::string> outputRefusal(const std::string& name,
                                           const std::string& nameRole) const {
    if (name.empty()) return "the file name is blank";
    struct stat info {};
    if (::stat(name.c_str(), &info) == 0) {
      if (S_ISDIR(info.st_mode)) return "is a directory";
      for (const FileInput* input : {&run_.instructions, &run_.setup, &run_.data})
        if (sameFile(info, input->name()))
          return "it is the same file as the " + input->role() + " and would be overwritten";
    }
    for (const auto& [other, role] : outputs_)
      if (role != nameRole && sameName(other, name))
        return "it is the same file as the " + role + " file";
    if (::stat(name.c_str(), &info) == 0) {
      if (::access(name.c_str(), W_OK) != 0) return std::string(std::strerror(errno));
      return std::nullopt;
    }
    const std::filesystem::path folder = std::filesystem::path(name).parent_path();
    const std::string folderName = folder.empty() ? "." : folder.string();
    if (::access(folderName.c_str(), W_OK | X_OK) != 0) return std::string(std::strerror(errno));
    return std::nullopt;
  }

  // A run opens a result file in place of the earlier one of its role, so each
  // role keeps only its latest name.
  void checkOutputName(const std::string& name, const std::string& role) {
    if (const auto refusal = outputRefusal(name, role)) {
      const std::string what = "cannot open " + role + " file '" + name + "': " + *refusal;
      error({"a run would stop: " + what}, {}, 2);
      console_.errors << "kolvan: " << what << '\n';
    }
    std::erase_if(outputs_, [&role](const auto& output) { return output.second == role; });
    outputs_.emplace_back(name, role);
  }

  // --- the problems -------------------------------------------------------------------------

  void checkProblems() {
    for (;;) {
      stage_ = ReadingStage::Setup;
      std::string title;
      const ReadItem item = ReadItem::of(title, 80);
      if (!readCard(run_.setup, kTitleCard, std::span<const ReadItem>(&item, 1))) break;
      ++problemNumber_;
      checkProblem(title, run_.setup.lineNumber());
    }
  }

  void checkProblem(const std::string& title, long titleLine) {
    problem_ = std::make_unique<ProblemSetup>();
    ProblemSetup& setup = *problem_;
    inspector_.beginProblem(setup.tables);
    cardLine_ = titleLine + 1;  // the problem card is the line after the title
    details_ << "\nPROBLEM " << problemNumber_ << ", title on " << run_.setup.name() << " line "
             << titleLine << ": " << trimmed(title) << '\n';
    try {
      readProblemSetupInto({run_, silent_, ResultFileOpening::NameOnly}, title, setup);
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
    printWarnings(inspector_.takeWarnings());
  }

  void describeCard(const ProblemSetup& setup) {
    if (!setup.card || cardLine_ == 0) return;
    details_ << "  problem card, " << run_.setup.name() << " line " << cardLine_ << ":\n";
    const std::string text = inspector_.setupLine(cardLine_).value_or("");
    const std::string card = withoutTrailingBlanks(text);
    details_ << "    " << ruler(std::max<std::size_t>(card.size(), kProblemCardWidth)) << '\n';
    details_ << "    " << card << '\n';
    details_ << "    columns  value  field                      meaning\n";
    for (const ProblemCardField& field : describeProblemCard(*setup.card)) {
      details_ << "    " << padded(columnsText(field.firstColumn, field.lastColumn), 7)
               << rightAligned(std::to_string(field.value), 6) << "  " << padded(field.name, 27)
               << field.meaning << '\n';
    }
    if (card.size() > static_cast<std::size_t>(kProblemCardWidth))
      details_ << "    columns " << kProblemCardWidth + 1 << "-" << card.size()
               << ": no field reads them\n";
  }

  std::string dyadicName(int v) const {
    const std::string name = trimmed(problem_->tables.dyadicNames(v));
    return name.empty() ? "variable " + std::to_string(v) : name;
  }

  std::string namesList(const Labels& names, int count) const {
    std::vector<std::string> parts;
    for (int i = 1; i <= std::min(count, kMaxVariables); ++i) {
      const std::string name = trimmed(names(i));
      parts.push_back(std::to_string(i) + " " + (name.empty() ? "(blank)" : name));
    }
    return parts.empty() ? "none" : joined(parts);
  }

  void describeSetup(const ProblemSetup& setup) {
    const ProblemOptions& o = setup.options;
    const SetupTables& t = setup.tables;
    if (o.equalSizes()) {
      details_ << "  sizes: " << o.groupCount << (o.groupCount == 1 ? " group" : " groups")
               << " of " << o.commonGroupSize << " persons";
    } else {
      std::vector<std::string> sizes;
      for (int g = 1; g <= o.groupCount; ++g) sizes.push_back(std::to_string(t.groupSizes(g)));
      details_ << "  sizes: " << o.groupCount << (o.groupCount == 1 ? " group" : " groups")
               << " of " << joined(sizes) << " persons";
    }
    details_ << (o.dropsPersons() ? " before drops" : "") << "; " << o.subjectTotal
             << " persons analysed in all\n";
    details_ << "  dyadic variables: " << namesList(t.dyadicNames, o.dyadicCount) << '\n';
    details_ << "  personality variables: "
             << (o.hasPersonality() ? namesList(t.personalityNames, o.personalityCount) : "none")
             << '\n';
    describeConstructs(o, t);
    describeReversal(o, t);
    for (const NamedResultFile& file : setup.resultFiles) {
      details_ << "  " << file.role << " file: " << file.name
               << " (a run writes it; the check does not)\n";
      checkOutputName(file.name, file.role);
    }
  }

  void describeConstructs(const ProblemOptions& o, const SetupTables& t) {
    if (o.constructCount == 0) {
      details_ << "  constructs: none\n";
      return;
    }
    details_ << "  constructs: " << namesList(t.constructNames, o.constructCount) << '\n';
    for (int v = 1; v <= o.dyadicCount; ++v) {
      const int c = t.constructOf(v);
      details_ << "    " << dyadicName(v) << ": construct " << c;
      if (isConstruct(c, o.constructCount))
        details_ << " (" << trimmed(t.constructNames(c)) << ")";
      else
        details_ << " (no such construct)";
      details_ << ", indicator number " << t.indicatorNumber(v) << '\n';
    }
  }

  void describeReversal(const ProblemOptions& o, const SetupTables& t) {
    if (!o.reverseCard) {
      details_ << "  reversed variables: none\n";
      return;
    }
    std::vector<std::string> reversed;
    for (int v = 1; v <= o.dyadicCount; ++v)
      if (t.reverseFlags(v) == 1) reversed.push_back(dyadicName(v));
    if (reversed.empty()) {
      details_ << "  reversed variables: none (the reverse variable card sets no flag)\n";
      return;
    }
    details_ << "  reversed variables: " << joined(reversed) << "; a score x is analysed as "
             << shortestText(t.reverseLimit) << " - x\n";
  }

  // --- the groups ---------------------------------------------------------------------------

  void checkGroups(const ProblemSetup& setup) {
    const ProblemOptions& options = setup.options;
    const SetupTables& tables = setup.tables;
    GroupHeaderState header;
    GroupSizeFactors factors;
    int dropped = 0;
    shownFormats_.clear();
    for (int g = 1; g <= options.groupCount; ++g) {
      inspector_.beginGroup();
      stage_ = ReadingStage::Setup;
      const GroupHeader group = readGroupHeader(run_.setup, silent_, options, tables, header);
      if (group.sizeChanged) factors = groupSizeFactors(group.size, options);
      dropped += group.dropped;
      // Where new format cards are read, they are shown before the data that may fail.
      const bool formatsRead = g == 1 || options.newFormatEachGroup;
      if (formatsRead) {
        details_ << groupLine(group, header) << '\n';
        describeFormats(options, header);
      }
      stage_ = ReadingStage::Data;
      RoundRobinData& data = *run_.groupData;
      readGroupScores(run_.data, options, tables, GroupRecords{g, header, group.size, factors},
                      data);
      const LineSpan lines = inspector_.endGroup();
      const std::string span =
          "data lines " + std::to_string(lines.first) + "-" + std::to_string(lines.last);
      if (formatsRead)
        details_ << "    " << span << '\n';
      else
        details_ << groupLine(group, header) << ", " << span << '\n';
      if (g == 1) {
        showFirstVariable(options, data);
        checkSelfData(options, tables, data, factors);
      }
    }
    stage_ = ReadingStage::AfterGroups;
    if (options.dropsPersons()) checkDroppedTotal(dropped, options.droppedTotal);
  }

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

  void describeFormats(const ProblemOptions& options, const GroupHeaderState& header) {
    describeFormat("data format", header.dataFormat, dataReadMeanings(options, header.rawSize),
                   true);
    if (options.separatePersonalityFormat) {
      describeFormat("personality format", header.personalityFormat,
                     personalityReadMeanings(options, header.rawSize), false);
    }
  }

  // What each value of an actor's record means, numbered from 1.
  std::vector<std::string> recordMeanings(const ProblemOptions& o, int rawSize) const {
    const int length = rawSize * o.dyadicCount + o.personalityCount;
    std::vector<std::string> meanings(static_cast<std::size_t>(length) + 1);
    for (int j = 1; j <= rawSize; ++j)
      for (int v = 1; v <= o.dyadicCount; ++v)
        meanings[static_cast<std::size_t>(scorePlaceInRecord(o, rawSize, j, v))] =
            dyadicName(v) + ", partner " + std::to_string(j);
    if (o.hasPersonality()) {
      for (int q = 1; q <= o.personalityCount; ++q) {
        const std::string name = trimmed(problem_->tables.personalityNames(q));
        meanings[static_cast<std::size_t>(personalityPlaceInRecord(o, rawSize, q))] =
            "personality " + (name.empty() ? "variable " + std::to_string(q) : name);
      }
    }
    return meanings;
  }

  // The meanings of the values the data format reads for one record.
  std::vector<std::string> dataReadMeanings(const ProblemOptions& o, int rawSize) const {
    if (o.inputPattern == InputPattern::Dyads) {
      std::vector<std::string> meanings;
      for (int v = 1; v <= o.dyadicCount; ++v) meanings.push_back(dyadicName(v));
      return meanings;
    }
    const std::vector<std::string> record = recordMeanings(o, rawSize);
    const int dyadic = rawSize * o.dyadicCount;
    int first = 1;
    int count = dyadic + o.personalityCount;
    if (o.hasPersonality() && o.separatePersonalityFormat) {
      first = o.personalityPlace == PersonalityPlace::BeforeDyadic ? o.personalityCount + 1 : 1;
      count = dyadic;
    }
    return {record.begin() + first, record.begin() + first + count};
  }

  std::vector<std::string> personalityReadMeanings(const ProblemOptions& o, int rawSize) const {
    if (!o.hasPersonality()) return {};
    const std::vector<std::string> record = recordMeanings(o, rawSize);
    const int first = personalityPlaceInRecord(o, rawSize, 1);
    return {record.begin() + first, record.begin() + first + o.personalityCount};
  }

  // One format as understood: the columns of every value it reads for a record.
  // The own position is noted for the data format (personality values have none).
  void describeFormat(const std::string& what, const DataFormat& format,
                      const std::vector<std::string>& meanings, bool dataFormat) {
    std::vector<long> lines;
    std::vector<std::string> cards;
    for (std::size_t i = 0; i < format.lines.size() && format.lines[i] != 0; ++i) {
      lines.push_back(format.lines[i]);
      cards.push_back(withoutTrailingBlanks(std::string_view(format.text).substr(i * 80, 80)));
    }
    if (lines.empty()) return;
    details_ << "    " << what << ", " << run_.setup.name() << " line"
             << (lines.size() > 1
                     ? "s " + std::to_string(lines.front()) + "-" + std::to_string(lines.back())
                     : " " + std::to_string(lines.front()))
             << ": " << trimmed(joined(cards, "")) << '\n';
    const std::string key = what + '\n' + format.text + '\n' + std::to_string(meanings.size());
    if (std::find(shownFormats_.begin(), shownFormats_.end(), key) != shownFormats_.end()) {
      details_ << "      read as shown before\n";
      return;
    }
    shownFormats_.push_back(key);
    if (meanings.empty()) {
      details_ << "      not used: the problem has no personality values\n";
      return;
    }
    const RecordColumns record = recordColumns(format.format, static_cast<int>(meanings.size()));
    details_ << "      " << meanings.size() << (meanings.size() == 1 ? " value" : " values")
             << " from " << record.lines << (record.lines == 1 ? " line" : " lines") << " for "
             << (problem_->options.inputPattern == InputPattern::Dyads ? "each ordered pair"
                                                                       : "each actor")
             << (dataFormat ? ownPositionNote() : "") << '\n';
    std::vector<std::string> places;
    std::size_t width = 0;
    for (std::size_t k = 0; k < record.values.size(); ++k) {
      const ValueColumns& value = record.values[k];
      std::string place = "value " + std::to_string(k + 1) + ": ";
      if (record.lines > 1) place += "line " + std::to_string(value.recordLine) + ", ";
      place += "columns " + columnsText(value.firstColumn, value.firstColumn + value.width - 1) +
               " (" + std::string(oneValueDescriptor(value.descriptor)) + ")";
      width = std::max(width, place.size());
      places.push_back(std::move(place));
    }
    for (std::size_t k = 0; k < places.size(); ++k)
      details_ << "      " << padded(places[k], width) << "  " << meanings[k] << '\n';
    if (!record.problem.empty())
      details_ << "      the format cannot read every value: " << record.problem << '\n';
  }

  std::string ownPositionNote() const {
    const ProblemOptions& o = problem_->options;
    if (o.inputPattern == InputPattern::Dyads)
      return o.selfMeasures ? ", the pairs of a person with himself included" : "";
    return o.selfMeasures ? "; the actor's own position holds the self rating"
                          : "; the actor's own position is not used";
  }

  void showFirstVariable(const ProblemOptions& o, const RoundRobinData& data) {
    const SetupTables& t = problem_->tables;
    details_ << "    " << dyadicName(1)
             << " in group 1 as the analysis takes it, actor (row) by partner (column)";
    if (o.reverseCard && t.reverseFlags(1) == 1)
      details_ << ", reversed (" << shortestText(t.reverseLimit) << " - the score in the file)";
    details_ << ":\n";
    const bool diagonalRead = o.inputPattern != InputPattern::Dyads || o.selfMeasures;
    const int n = data.persons;
    std::size_t width = std::to_string(n).size();
    for (int a = 1; a <= n; ++a)
      for (int p = 1; p <= n; ++p)
        width = std::max(width, shortestText(data.scores(a, p, 1)).size());
    std::string header = "      " + std::string(std::to_string(n).size(), ' ');
    for (int p = 1; p <= n; ++p) header += "  " + rightAligned(std::to_string(p), width);
    details_ << header << '\n';
    for (int a = 1; a <= n; ++a) {
      std::string row = "      " + rightAligned(std::to_string(a), std::to_string(n).size());
      for (int p = 1; p <= n; ++p) {
        const std::string cell = a == p && !diagonalRead ? "-" : shortestText(data.scores(a, p, 1));
        row += "  " + rightAligned(cell, width);
      }
      details_ << row << '\n';
    }
  }

  // As the run decides it on the first group: self ratings that are all 0 switch them off.
  void checkSelfData(const ProblemOptions& o, const SetupTables& t, const RoundRobinData& data,
                     const GroupSizeFactors& factors) {
    if (!o.selfMeasures) return;
    SelfDataState self;
    self.enabled = true;
    const GroupEffects effects;
    auto pooled = std::make_unique<PooledSums>(startPooledSums(o));
    const GroupContext context{o, t, data, factors, effects, 1, false};
    groupSelfMeans(silent_, context, self, *pooled);
    if (!self.enabled) {
      std::vector<std::string> lines = rendered(kNoSelfData, {});
      for (auto& line : lines) line = trimmed(line);
      inspector_.addWarning(
          {2, 0, 0,
           joined(lines, " / ") +
               ": column 14 asks for self ratings, but those of group 1 are all 0; a run "
               "goes on without self measures"});
      return;
    }
    std::vector<std::string> names;
    for (int v = 1; v <= o.dyadicCount; ++v)
      if (self.hasSelfData(v) == 1) names.push_back(dyadicName(v));
    details_ << "    self ratings found in group 1 for: " << joined(names) << '\n';
  }

  // --- the end ------------------------------------------------------------------------------

  void checkEndOfData() {
    stage_ = ReadingStage::Finished;
    run_.setup.setObserver(nullptr);
    run_.data.setObserver(nullptr);
    std::string line;
    long first = 0;
    long last = 0;
    bool blank = true;
    while (run_.data.nextLine(line)) {
      if (first == 0) first = run_.data.lineNumber();
      last = run_.data.lineNumber();
      if (line.find_first_not_of(' ') != std::string::npos) blank = false;
    }
    if (first == 0) {
      details_ << "\nEND OF DATA: every line of " << run_.data.name() << " was read\n";
      return;
    }
    details_ << "\nEND OF DATA:\n";
    printWarnings({{1, first, 0,
                    run_.data.name() + ":" + std::to_string(first) +
                        ": DATA STILL REMAIN AT THE END OF DATA FILE: " +
                        (first == last ? "line " + std::to_string(first) + " is"
                                       : "lines " + std::to_string(first) + "-" +
                                             std::to_string(last) + " are") +
                        " not read by any group" + (blank ? " (blank lines only)" : "")}});
  }

  // --- the report ---------------------------------------------------------------------------

  void printWarnings(const std::vector<CheckWarning>& warnings) {
    for (const CheckWarning& warning : warnings)
      console_.out << "  warning: " << warning.text << '\n';
    warningCount_ += static_cast<int>(warnings.size());
  }

  // The warnings found up to a fault that stops the reading.
  void reportStop() {
    inspector_.abandonOpenLines();
    printWarnings(inspector_.takeWarnings());
  }

  std::string stopPlace() const {
    switch (stage_) {
      case ReadingStage::Setup:
        return "at " + run_.setup.name() + " line " + std::to_string(run_.setup.lineNumber());
      case ReadingStage::Data:  // the data stop a run only by ending too early
        return "where " + run_.data.name() + " ends, after line " +
               std::to_string(run_.data.lineNumber());
      case ReadingStage::AfterGroups:
        return "after the last group of problem " + std::to_string(problemNumber_);
      default: return "";
    }
  }

  void error(const std::vector<std::string>& what, const std::vector<std::string>& listing,
             int status) {
    for (std::size_t i = 0; i < what.size(); ++i)
      console_.out << (i == 0 ? "  error: " : "         ") << what[i] << '\n';
    for (const std::string& line : listing)
      if (!trimmed(line).empty()) console_.out << "           " << trimmed(line) << '\n';
    ++errorCount_;
    if (status_ == 0) status_ = status;
  }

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
  ReadingInspector inspector_;
  std::ostream nowhere_{nullptr};
  std::ostream& details_;  // what was understood; left out with --quiet
  std::unique_ptr<ProblemSetup> problem_;
  std::vector<std::pair<std::string, std::string>> outputs_;  // name, role
  std::vector<std::string> shownFormats_;
  ReadingStage stage_ = ReadingStage::Instructions;
  int problemNumber_ = 0;
  long cardLine_ = 0;
  int warningCount_ = 0;
  int errorCount_ = 0;
  int status_ = 0;
};

}  // namespace

int checkCards(const ConsoleStreams& console, const CardRunSettings& settings) {
  return StudyCheck(console, settings).check();
}

}  // namespace kolvan
