/*
 * Feeds a run from two texts: setup cards give the titles, setups and group headers, data records
 * give the scores. The calls build on each other: nextProblem takes the title that readSetup
 * passes on, readSetup keeps the setup whose options and tables the group calls use, and
 * readGroupHeader leaves the header, formats and size that readGroupData needs. For a score's
 * place, the lines of a group are divided evenly among its records.
 */
#include "input/cards/CardSource.h"

#include <span>

#include "input/RecordReader.h"
#include "input/cards/CardValues.h"
#include "input/cards/GroupReader.h"
#include "input/cards/SetupCards.h"

namespace kolvan {

namespace {
const ReadLayout kTitleCard("(A80)");
const ReadLayout kEmpty("()");

// The position in the group's records (from 1) of the kept person `person`.
long recordPosition(const GroupHeaderState& header, int person) {
  int kept = 0;
  for (int i = 1; i <= header.rawSize && i <= kMaxPersons; ++i)
    if (header.keepFlags(i) == 1 && ++kept == person) return i;
  return person;
}
}  // namespace

long recordLine(const ProblemOptions& options, const GroupHeaderState& header, long first,
                long last, int actor, int partner) {
  const long raw = header.rawSize;
  const long actorPosition = recordPosition(header, actor);
  long records = raw;
  long record = actorPosition - 1;
  if (options.inputPattern == InputPattern::Dyads && partner != 0) {
    const bool self = options.selfMeasures;
    const long perActor = self ? raw : raw - 1;
    const long partnerPosition = recordPosition(header, partner);
    records = raw * perActor;
    record = (actorPosition - 1) * perActor + (partnerPosition - 1) -
             (!self && partnerPosition > actorPosition ? 1 : 0);
  }
  const long lines = last - first + 1;
  // Lines that do not divide evenly among the records cannot be assigned, so the group's first
  // line stands for all.
  if (records <= 0 || lines < records || lines % records != 0) return first;
  return first + record * (lines / records);
}

CardSource::CardSource(TextInput& setup, TextInput& data,
                       std::function<std::string()> nextFileName,
                       std::function<std::vector<std::string>()> inputFiles)
    : setup_(setup),
      data_(data),
      nextFileName_(std::move(nextFileName)),
      inputFiles_(std::move(inputFiles)) {}

bool CardSource::nextProblem() {
  const ReadItem item = ReadItem::of(title_, 80);
  return readCard(setup_, kTitleCard, std::span<const ReadItem>(&item, 1));
}

void CardSource::readSetup(Printer& listing,
                           const std::function<void(const NamedResultFile&)>& resultFileNamed,
                           ProblemSetup& setup) {
  // The caller's setup is held by address, so it must outlive the reading of the problem's groups.
  problem_ = &setup;
  SetupCardValues values(setup_, nextFileName_);
  readProblemSetupInto(values, {listing, resultFileNamed, kCardLimits}, title_, setup);
}

GroupSource& CardSource::groups(const ScoreDiagonal& inherited) {
  // Header and formats start empty for a problem and then carry over: a group that reads no new
  // format cards keeps those of the group before.
  header_ = GroupHeaderState{};
  formats_ = CardFormats{};
  inherited_ = inherited;
  return *this;
}

// The empty format fills nothing but still takes a line, so each successful call moves the data
// file on.
bool CardSource::dataRemain() { return readRecord(data_, kEmpty.format(), {}) == ReadResult::Done; }

GroupHeader CardSource::readGroupHeader(Printer& listing) {
  GroupHeaderCards cards(setup_, problem_->options.extraFormatCards, formats_);
  lastHeader_ = kolvan::readGroupHeader(cards, listing, problem_->options, problem_->tables,
                                        kCardLimits, header_);
  return lastHeader_;
}

void CardSource::readGroupData(const GroupSizeFactors& factors, SourcedGroup& group) {
  const ProblemOptions& options = problem_->options;
  RoundRobinData& data = group.data;
  // Records without self ratings leave the diagonal as the groups before left it.
  inherited_.copyInto(data, lastHeader_.size, options.dyadicCount);
  // Must be taken before the scores are read, while lineNumber still gives the last line of what
  // came before.
  const long first = data_.lineNumber() + 1;
  readGroupScores(data_, options, problem_->tables,
                  GroupRecords{lastHeader_.number, header_, formats_, lastHeader_.size, factors},
                  data);
  const long last = data_.lineNumber();
  group.identifier.clear();
  group.persons.clear();
  group.missingRatings = nullptr;
  // Options, header and file name are copied into the function, so it still answers for this group
  // after the next header has replaced header_.
  group.placeOf = [options, header = header_, file = data_.name(), first, last](int actor,
                                                                              int partner) {
    return ScorePlace{file, recordLine(options, header, first, last, actor, partner)};
  };
}

}  // namespace kolvan
