/*
 * Reads the records of one group into its scores, personality values and means. readGroupScores
 * sets the size, clears the means and picks the record pattern; both patterns read raw values into
 * a buffer, turn positions in the records into retained positions, reverse scores where asked and
 * add to the running means. Records of dropped persons are read too, since skipping them would put
 * all later reads out of step with the data file.
 */
#include "input/cards/GroupReader.h"

#include <array>
#include <vector>

#include "input/RecordReader.h"
#include "input/ScoreMeans.h"
#include "model/FatalError.h"

namespace kolvan {

namespace {

const Layout kPremature(
    "(/,6X,'PREMATURE END OF DATA IN GROUP',I4,/,10X,'PROCESSING DISCONTINUED')");

using Buffer = std::array<float, kMaxActorValues + 1>;  // 1-based

// Couples the data file to the group being filled. It holds references to the file, tables, group
// and scores, so these must outlive it.
class ScoreReader {
 public:
  ScoreReader(TextInput& data, const SetupTables& tables, const GroupRecords& group,
              RoundRobinData& scores)
      : data_(data), tables_(tables), group_(group), scores_(scores) {}

  // Reads buffer positions first..last through the format; end of data stops the run.
  void read(const DataFormat& format, Buffer& buffer, int first, int last) {
    // The list is kept between reads so that its memory is used again for each record.
    items_.clear();
    const bool observed = data_.observer() != nullptr;
    // Sized once for the whole buffer before an address is taken, because a later resize could
    // move the entries the items point to. Indexing by buffer position also keeps the sources of
    // both parts when a record is read through two formats.
    if (observed && sources_.empty()) sources_.resize(buffer.size());
    for (int k = first; k <= last; ++k) {
      const auto at = static_cast<std::size_t>(k);
      const ReadItem item = ReadItem::of(buffer[at]);
      items_.push_back(observed ? item.placedIn(sources_[at]) : item);
    }
    // Unfilled items would still hold the record before, so a short file stops the run before
    // anything is stored from them. An empty range of positions still takes a line.
    if (readRecord(data_, format.format, items_) == ReadResult::EndOfFile)
      throw FatalError(kPremature, {group_.groupNumber});
  }

  // Tells the data file's observer of a score stored from buffer position k:
  // actor and partner as retained (a, p) and as placed in the records (i, j).
  void reportScore(std::array<int, 4> persons, int v, float read, bool analysed, int k) const {
    InputObserver* const observer = data_.observer();
    if (observer == nullptr) return;
    // The order in the array is fixed: retained actor and partner, then their places in the
    // records.
    const auto [a, p, i, j] = persons;
    observer->scoreStored(data_, {group_.groupNumber, a, p, i, j, v, read,
                                  sources_[static_cast<std::size_t>(k)], analysed});
  }

  void reportPersonality(int person, int variable, float value, int k) const {
    InputObserver* const observer = data_.observer();
    if (observer == nullptr) return;
    observer->personalityStored(data_, {group_.groupNumber, person, variable, value,
                                        sources_[static_cast<std::size_t>(k)]});
  }

  // A score as it is stored: reversed variables hold reverseLimit - x.
  float stored(float x, int v) const {
    // The difference is taken in double and rounded to float once. With a limit of 8, a score of 3
    // is stored as 5; observers are told the 3.
    return tables_.reverseFlags(v) == 1
               ? static_cast<float>(double(tables_.reverseLimit) - double(x))
               : x;
  }

  void addToMeans(int a, int p, int v, float x) {
    addScoreToMeans(group_.factors, a, p, v, x, scores_);
  }

 private:
  TextInput& data_;
  const SetupTables& tables_;
  const GroupRecords& group_;
  RoundRobinData& scores_;
  std::vector<ReadItem> items_;
  std::vector<FieldSource> sources_;  // by buffer position, while an observer is told
};

// Retained position of each data position, 0 for a dropped person.
std::array<int, kMaxPersons + 1> retainedPositions(const KeepFlags& keepFlags, int rawSize) {
  // Keep flags 1, 0, 1, 1 give positions 1, 0, 2, 3, so the retained persons are numbered without
  // gaps.
  std::array<int, kMaxPersons + 1> position{};
  int next = 0;
  for (int i = 1; i <= rawSize && i <= kMaxPersons; ++i)
    if (keepFlags(i) == 1) position[static_cast<std::size_t>(i)] = ++next;
  return position;
}

// One record per dyad, partners running fastest within an actor. A record holds just the V scores,
// so the buffer position is the variable number; personality values are left untouched.
void readDyads(ScoreReader& input, const ProblemOptions& options, const GroupRecords& group,
               RoundRobinData& scores, Buffer& buffer) {
  const int rawSize = group.header.rawSize;
  const auto position = retainedPositions(group.header.keepFlags, rawSize);
  const int V = options.dyadicCount;
  for (int i = 1; i <= rawSize; ++i) {
    for (int j = 1; j <= rawSize; ++j) {
      // Without self measures the file has no record for this pair, and a read here would swallow
      // the next pair's.
      if (i == j && !options.selfMeasures) continue;
      input.read(group.formats.data, buffer, 1, V);
      const int a = position[static_cast<std::size_t>(i)];
      const int p = position[static_cast<std::size_t>(j)];
      // Tested after the read, because the record of a dropped person still takes its lines.
      if (a == 0 || p == 0) continue;
      for (int v = 1; v <= V; ++v) {
        const float read = buffer[static_cast<std::size_t>(v)];
        const float x = input.stored(read, v);
        scores.scores(a, p, v) = x;
        // A self rating is stored on the diagonal but kept out of the means.
        if (a != p) input.addToMeans(a, p, v, x);
        input.reportScore({a, p, i, j}, v, read, true, v);
      }
    }
  }
}

// One record per actor: the actor's scores of every partner, with the
// personality values before or after them, in one format or two.
void readActors(ScoreReader& input, const ProblemOptions& options, const GroupRecords& group,
                RoundRobinData& scores, Buffer& buffer) {
  const GroupHeaderState& header = group.header;
  const int R = header.rawSize;
  const auto position = retainedPositions(header.keepFlags, R);
  const int V = options.dyadicCount;
  const int P = options.personalityCount;
  // With 4 persons, 3 variables and 2 personality values a record has 14 values: personality at
  // 1-2 and scores at 3-14, or scores at 1-12 and personality at 13-14.
  const int L = R * V + P;
  const PersonalityPlace place = options.personalityPlace;
  for (int i = 1; i <= R; ++i) {
    if (place == PersonalityPlace::None || !options.separatePersonalityFormat) {
      input.read(group.formats.data, buffer, 1, L);
    } else if (place == PersonalityPlace::BeforeDyadic) {
      // Each format begins on a new line, so the two reads must follow the order in the file. Both
      // fill their own stretch of the one buffer, and the places computed below hold for one
      // format or two.
      input.read(group.formats.personality, buffer, 1, P);
      input.read(group.formats.data, buffer, P + 1, L);
    } else {
      input.read(group.formats.data, buffer, 1, R * V);
      input.read(group.formats.personality, buffer, R * V + 1, L);
    }
    const int a = position[static_cast<std::size_t>(i)];
    if (a == 0) continue;
    if (place != PersonalityPlace::None)
      for (int q = 1; q <= P; ++q) {
        const int k = personalityPlaceInRecord(options, R, q);
        // Personality values are stored as read; reversal applies to scores alone.
        scores.personality(a, q) = buffer[static_cast<std::size_t>(k)];
        input.reportPersonality(a, q, scores.personality(a, q), k);
      }
    for (int j = 1; j <= R; ++j) {
      const int p = position[static_cast<std::size_t>(j)];
      if (p == 0) continue;
      for (int v = 1; v <= V; ++v) {
        const int k = scorePlaceInRecord(options, R, j, v);
        const float read = buffer[static_cast<std::size_t>(k)];
        scores.scores(a, p, v) = input.stored(read, v);
        // An actor's record has a place for the self rating even without self measures. The value
        // is stored then too, but reported as not analysed.
        input.reportScore({a, p, i, j}, v, read, a != p || options.selfMeasures, k);
      }
    }
    // Runs over retained positions, so group.size must equal the number of kept persons. The
    // additions go by partner and then variable, as in formScoreMeans, to give the same floats.
    for (int p = 1; p <= group.size; ++p) {
      if (p == a) continue;
      for (int v = 1; v <= V; ++v) input.addToMeans(a, p, v, scores.scores(a, p, v));
    }
  }
}

}  // namespace

// With 4 persons, 3 variables and 2 personality values in front, partner 2 on variable 3 stands at
// 2 + 3 + 3 = 8 when variables run fastest, otherwise at 2 + 8 + 2 = 12. The partner is numbered
// as in the records, dropped persons included.
int scorePlaceInRecord(const ProblemOptions& options, int rawSize, int partner, int variable) {
  const int offset =
      options.personalityPlace == PersonalityPlace::BeforeDyadic ? options.personalityCount : 0;
  return options.inputPattern == InputPattern::VariablesFastest
             ? offset + (partner - 1) * options.dyadicCount + variable
             : offset + (variable - 1) * rawSize + partner;
}

// Behind the scores of 4 persons on 3 variables, the first personality value stands at 13.
int personalityPlaceInRecord(const ProblemOptions& options, int rawSize, int personalityVariable) {
  return options.personalityPlace == PersonalityPlace::BeforeDyadic
             ? personalityVariable
             : rawSize * options.dyadicCount + personalityVariable;
}

void readGroupScores(TextInput& data, const ProblemOptions& options, const SetupTables& tables,
                     const GroupRecords& group, RoundRobinData& scores) {
  scores.persons = group.size;
  scores.variables = options.dyadicCount;
  // The means are running sums and the data is reused from group to group, so they must be zero
  // before the first record.
  clearScoreMeans(group.size, options.dyadicCount, scores);
  ScoreReader input(data, tables, group, scores);
  Buffer buffer{};
  if (options.inputPattern == InputPattern::Dyads)
    readDyads(input, options, group, scores, buffer);
  else
    readActors(input, options, group, scores, buffer);
}

}  // namespace kolvan
