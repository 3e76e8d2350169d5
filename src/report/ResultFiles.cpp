/*
 * Cuts values into fixed-width records for two result files. For the individual differences,
 * writeIndividualDifferences goes through the persons, writePersonRecords gathers one block of
 * values at a time, and writePersonBlock splits it into records while one key carries the card
 * number from block to block. writeConstructMatrix works apart from these: its numbers live in the
 * caller's numbering object, so the order of the calls decides them.
 */
#include "report/ResultFiles.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "model/ConstructComponents.h"

namespace kolvan {
namespace {

const Layout kPersonRecord("(I4,I3,I3,1X,A1,6(1X,F10.4))");
const Layout kConstructRecord("(2I3,A2,A,1X,7F10.4)");

constexpr std::size_t kPersonValues = 6;
constexpr int kConstructValues = 7;

}  // namespace

void writePersonBlock(Printer& file, PersonRecordKey& key, char tag, std::span<const float> values,
                      std::span<const bool> present) {
  const std::string_view tagText(&tag, 1);
  for (std::size_t start = 0; start < values.size(); start += kPersonValues) {
    std::vector<Value> items{key.groupNumber, key.person, key.card, tagText};
    // Eight values make two records, indices 0 to 5 and then 6 and 7.
    const std::size_t end = std::min(start + kPersonValues, values.size());
    // The record's layout, a blank field in the place of each value the person lacks.
    std::string gaps = "(I4,I3,I3,1X,A1";
    bool lacksSome = false;
    // A gap of 11X is as wide as the 1X and F10.4 it replaces, so the values after it keep their
    // columns. The lacking value is left out of the items too, or the later ones would shift.
    for (std::size_t k = start; k < end; ++k) {
      const bool there = present.empty() || present[k];
      if (there) items.emplace_back(values[k]);
      gaps += there ? ",1X,F10.4" : ",11X";
      lacksSome = lacksSome || !there;
    }
    if (lacksSome)
      file.print(Layout(gaps + ")"), items);
    else
      file.print(kPersonRecord, items);
    ++key.card;
  }
}

void writePersonRecords(Printer& file, PersonRecordKey key, const GroupEffects& effects,
                        const RoundRobinData& data, const PersonBlocks& blocks) {
  const int person = key.person;
  std::vector<float> block;
  // The lambda shares key by reference, so the cards run on across the blocks; the caller's own
  // key, passed by value, stays as it was.
  auto write = [&](char tag, int count, auto value, const PersonValueFlags* present) {
    block.clear();
    for (int v = 1; v <= count; ++v) block.push_back(value(v));
    std::array<bool, kMaxVariables> flags{};
    std::size_t flagged = 0;
    // Flags that do not cover this person and all count values are ignored: flagged stays 0, and
    // the empty span means that every value is present.
    if (present != nullptr && present->persons() >= person && present->variables() >= count) {
      for (int v = 1; v <= count; ++v)
        flags[static_cast<std::size_t>(v - 1)] = present->present(person, v);
      flagged = static_cast<std::size_t>(count);
    }
    writePersonBlock(file, key, tag, block, std::span<const bool>(flags.data(), flagged));
  };
  write('A', data.variables, [&](int v) { return effects.actorEffects(person, v); }, nullptr);
  write('P', data.variables, [&](int v) { return effects.partnerEffects(person, v); }, nullptr);
  if (blocks.selfRatings)
    write('S', data.variables, [&](int v) { return data.scores(person, person, v); },
          blocks.selfRatingsPresent);
  if (blocks.personalityCount > 0)
    write('I', blocks.personalityCount, [&](int q) { return data.personality(person, q); },
          blocks.personalityPresent);
}

void writeIndividualDifferences(Printer& file, int groupNumber, const GroupEffects& effects,
                                const RoundRobinData& data, const PersonBlocks& blocks) {
  for (int person = 1; person <= data.persons; ++person)
    writePersonRecords(file, {groupNumber, person, 1}, effects, data, blocks);
}

void writeConstructMatrix(Printer& file, ConstructFileNumbering& numbering,
                          const ConstructRecordMatrix& block) {
  // A group's matrices have to start with this one; without it the records would continue under
  // the previous group's number.
  if (block.kind == TableKind::ActorActor && block.part == 0) {
    numbering.recordNumber = 0;
    ++numbering.groupNumber;
  }
  const std::string_view partText = block.part == 1 ? "1" : " ";
  const int columns = block.columns;
  const int total = block.rows * columns;
  // Value number (r - 1) * columns + c is element (r, c).
  auto element = [&](int k) { return block.matrix((k - 1) / columns + 1, (k - 1) % columns + 1); };
  // Rows run on across records: a 3 by 4 matrix gives records of 7 and 5 values, and the second
  // starts with value 8, element (2, 4).
  for (int start = 1; start <= total; start += kConstructValues) {
    ++numbering.recordNumber;
    std::vector<Value> items{numbering.groupNumber, numbering.recordNumber, tableCode(block.kind),
                             partText};
    const int end = std::min(start + kConstructValues - 1, total);
    for (int k = start; k <= end; ++k) items.emplace_back(element(k));
    file.print(kConstructRecord, items);
  }
}

}  // namespace kolvan
