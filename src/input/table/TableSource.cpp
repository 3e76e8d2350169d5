/*
 * Hands one checked study to the analysis as a single problem. The source passes itself to the
 * shared setup and header readers, which ask it for the values that cards would supply. readSetup
 * has to come first, since it stores the setup that the group steps use; groups() then resets the
 * header state. For each group readGroupHeader must precede readGroupData, which finds its group
 * through the stored header. Places in a group as read count dropped persons, while the numbers of
 * the analysis skip them, and readGroupData translates between the two.
 */
#include "input/table/TableSource.h"

#include <algorithm>

#include "input/ScoreMeans.h"

namespace kolvan::table {

namespace {

// The places of the persons a group keeps (from 0), in data order.
std::vector<std::size_t> keptPlaces(const StudyGroup& group) {
  // Entry a - 1 is the place of the person the analysis numbers a. If the second of three persons
  // is dropped, the result is 0, 2, so person 2 of the analysis sits at place 2.
  std::vector<std::size_t> kept;
  for (std::size_t i = 0; i < group.size(); ++i)
    if (!group.dropped[i]) kept.push_back(i);
  return kept;
}

}  // namespace

TableSource::TableSource(const TableStudy& study, const TableCards& cards,
                         std::vector<std::string> inputFiles, IdentifierNames names)
    : study_(study), cards_(cards), inputFiles_(std::move(inputFiles)), names_(std::move(names)) {}

bool TableSource::nextProblem() {
  // The flag is not reset, so each later call returns false.
  if (problemTaken_) return false;
  problemTaken_ = true;
  return true;
}

void TableSource::readSetup(Printer& listing,
                            const std::function<void(const NamedResultFile&)>& resultFileNamed,
                            ProblemSetup& setup) {
  // Only the address is kept. The caller's setup must stay alive, and hold its final values, while
  // the groups are read.
  problem_ = &setup;
  readProblemSetupInto(*this, {listing, resultFileNamed, kTableLimits}, titleCard(cards_.title),
                       setup);
}

GroupSource& TableSource::groups(const ScoreDiagonal&) {
  // Every record holds its diagonal: the self rating, or 0.
  header_ = GroupHeaderState{};
  return *this;
}

std::string TableSource::resultFileName(ResultFileKind kind) {
  // Any kind other than ConstructResults gets the effects file.
  return kind == ResultFileKind::ConstructResults ? study_.request.constructResultsFile.string()
                                                  : study_.request.effectsFile.string();
}

void TableSource::groupSizes(int groupCount, SetupTables& tables) {
  // These are the sizes as read, dropped persons included; dropFlags takes those out later. A
  // group of 6 with one dropped counts 6 here and 5 in readGroupData.
  for (int g = 1; g <= groupCount; ++g)
    tables.groupSizes(g) = static_cast<int>(study_.groups[static_cast<std::size_t>(g - 1)].size());
}

std::vector<std::string> TableSource::dyadicNames(int) { return study_.layout.variableLabels; }

std::vector<std::string> TableSource::personalityNames(int) {
  return study_.layout.personVariableLabels;
}

void TableSource::constructCards(int dyadicCount, int constructCount, SetupTables& t) {
  const ConstructCards& constructs = study_.layout.constructs;
  for (int v = 1; v <= dyadicCount; ++v) {
    t.constructOf(v) = constructs.constructOf[static_cast<std::size_t>(v - 1)];
    t.indicatorNumber(v) = constructs.indicatorNumber[static_cast<std::size_t>(v - 1)];
  }
  // The names stop at kMaxVariables even when constructCount is larger.
  const int kept = std::min(constructCount, kMaxVariables);
  for (int c = 1; c <= kept; ++c) t.constructNames(c) = constructs.names[static_cast<std::size_t>(c - 1)];
}

void TableSource::reverseCard(int dyadicCount, SetupTables& t) {
  // The limit is converted from its text as a card field, so that it matches what a saved card
  // would give.
  t.reverseLimit = readAsCardField(study_.layout.reverseLimitText);
  for (int v = 1; v <= dyadicCount; ++v)
    t.reverseFlags(v) = study_.layout.reversed[static_cast<std::size_t>(v - 1)] ? 1 : 0;
}

void TableSource::dataFormat(Printer& listing, int groupNumber) {
  // The last entry serves all groups beyond the list: with 3 entries, group 5 has g = 4 and takes
  // index 2. The list must hold at least one entry, because size() - 1 wraps round at zero.
  const auto g = static_cast<std::size_t>(groupNumber - 1);
  const auto& formats = cards_.formatCards;
  for (const std::string& card : formats[std::min(g, formats.size() - 1)])
    echoFormatCard(listing, card);
}

// Nothing is echoed for personality values; readGroupData delivers them directly.
void TableSource::personalityFormat(Printer&, int) {}

void TableSource::dropFlags(int groupNumber, int rawSize, KeepFlags& keepFlags) {
  // As the drop subjects card reads: one flag per place, blanks beyond the
  // group's persons (read as 0) up to the 45 places of a classic group.
  const StudyGroup& group = study_.groups[static_cast<std::size_t>(groupNumber - 1)];
  const int flags = std::clamp(rawSize, kCardLimits.mostPersons, kMaxPersons);
  // The test i <= rawSize comes first and keeps the index inside dropped. For 6 persons, flags 1
  // to 6 follow dropped and the rest up to the lower bound of the clamp become 0.
  for (int i = 1; i <= flags; ++i)
    keepFlags(i) = i <= rawSize && !group.dropped[static_cast<std::size_t>(i - 1)] ? 1 : 0;
}

GroupHeader TableSource::readGroupHeader(Printer& listing) {
  // The kolvan:: prefix is needed: without it the name would find this member function instead of
  // the shared reader. The result is stored because readGroupData takes the group number from it.
  lastHeader_ = kolvan::readGroupHeader(*this, listing, problem_->options, problem_->tables,
                                        kTableLimits, header_);
  return lastHeader_;
}

void TableSource::readGroupData(const GroupSizeFactors& factors, SourcedGroup& sourced) {
  const ProblemOptions& options = problem_->options;
  const SetupTables& tables = problem_->tables;
  const auto index = static_cast<std::size_t>(lastHeader_.number - 1);
  const StudyGroup& group = study_.groups[index];
  const StudyLayout& layout = study_.layout;
  const DataTable& ratings = *study_.ratings;
  // From here a, p and n count kept persons only, and kept turns them back into places of the
  // group as read.
  const std::vector<std::size_t> kept = keptPlaces(group);
  const int n = static_cast<int>(kept.size());
  const int V = options.dyadicCount;
  const int P = options.personalityCount;
  const bool selfRatings = study_.request.selfRatings;

  RoundRobinData& data = sourced.data;
  data.persons = n;
  data.variables = V;
  // The means as reading the records forms them: actor by actor, partner by
  // partner, variable by variable, as each score is stored.
  clearScoreMeans(n, V, data);
  // Floating-point sums depend on the order of their terms, so swapping these loops could change
  // the last digits of the means.
  for (int a = 1; a <= n; ++a) {
    const std::size_t actor = kept[static_cast<std::size_t>(a - 1)];
    for (int p = 1; p <= n; ++p) {
      const std::size_t partner = kept[static_cast<std::size_t>(p - 1)];
      const long row = group.ratingRow(actor, partner);
      // none also guards the cell lookup below, where kNoRow would be cast to an unsigned row.
      const bool none = row == kNoRow || (a == p && !selfRatings);
      for (int v = 1; v <= V; ++v) {
        // An absent rating is read as 0 and then passes through the reversal like any other score.
        // With a limit sum of 10, a score of 3 is stored as 7.
        const float read =
            none ? 0.0f
                 : cardValue(ratings.cell(static_cast<std::size_t>(row),
                                          layout.variableColumns[static_cast<std::size_t>(v - 1)]));
        // A reversed variable holds the limit sum less the score read.
        const float stored = tables.reverseFlags(v) == 1
                                 ? static_cast<float>(double(tables.reverseLimit) - double(read))
                                 : read;
        data.scores(a, p, v) = stored;
        // Self ratings are stored but stay out of the means.
        if (a != p) addScoreToMeans(factors, a, p, v, stored, data);
      }
    }
    // With no personality variables the row is not looked up, and study_.persons, which may be
    // null, is not touched.
    const long personRow = P > 0 ? group.personRows[actor] : kNoRow;
    for (int q = 1; q <= P; ++q)
      data.personality(a, q) =
          personRow == kNoRow
              ? 0.0f
              : cardValue(study_.persons->cell(
                    static_cast<std::size_t>(personRow),
                    layout.personVariableColumns[static_cast<std::size_t>(q - 1)]));
  }
  // A value label names a group or person in the results; its code stays beside it.
  sourced.identifier = names_.group(group.identifier);
  // The code is filled only when the name differs from the identifier, so an unlabelled group does
  // not show the same text twice.
  sourced.code = sourced.identifier == group.identifier ? std::string() : group.identifier;
  sourced.persons.clear();
  int number = 0;
  // Dropped persons are listed too, with number 0. The others are numbered in the order of kept,
  // so number matches the a of the scores above.
  for (std::size_t i = 0; i < group.size(); ++i) {
    const std::string& name = names_.person(group.persons[i]);
    sourced.persons.push_back({name, static_cast<int>(i) + 1, group.dropped[i] ? 0 : ++number,
                               name == group.persons[i] ? std::string() : group.persons[i]});
  }
  const auto& missing = study_.missingRatings[index];
  // This points into the study, so it is valid only as long as the study is; null means that
  // nothing is recorded as missing.
  sourced.missingRatings = missing ? &*missing : nullptr;
  // The function outlives this call, so the local kept is copied into it, while group refers to
  // the study's own element. Partner 0 asks for the place of the actor's personality values.
  sourced.placeOf = [&group, kept, ratings = study_.ratings, persons = study_.persons](
                        int actor, int partner) {
    const std::size_t a = kept[static_cast<std::size_t>(actor - 1)];
    long row = kNoRow;
    const DataTable* table = ratings;
    if (partner == 0) {
      row = group.personRows[a];
      table = persons;
    } else {
      row = group.ratingRow(a, kept[static_cast<std::size_t>(partner - 1)]);
    }
    if (row == kNoRow || table == nullptr) return ScorePlace{ratings->sourceName(), 0};
    const RowOrigin origin = table->origin(static_cast<std::size_t>(row));
    // The data row stands in when the origin has no line number.
    return ScorePlace{table->sourceName(), origin.line != 0 ? origin.line : origin.dataRow};
  };
}

}  // namespace kolvan::table
