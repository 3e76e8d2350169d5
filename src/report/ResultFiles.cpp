#include "report/ResultFiles.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "report/ConstructComponents.h"

namespace kolvan {
namespace {

const Layout kPersonRecord("(I4,I3,I3,1X,A1,6(1X,F10.4))");
const Layout kConstructRecord("(2I3,A2,A,1X,7F10.4)");

constexpr std::size_t kPersonValues = 6;
constexpr int kConstructValues = 7;

}  // namespace

void writePersonBlock(Printer& file, int groupNumber, int person, int& card, char tag,
                      std::span<const float> values) {
  const std::string_view tagText(&tag, 1);
  for (std::size_t start = 0; start < values.size(); start += kPersonValues) {
    std::vector<Value> items{groupNumber, person, card, tagText};
    const std::size_t end = std::min(start + kPersonValues, values.size());
    for (std::size_t k = start; k < end; ++k) items.emplace_back(values[k]);
    file.print(kPersonRecord, items);
    ++card;
  }
}

void writePersonRecords(Printer& file, int groupNumber, int person, const GroupEffects& effects,
                        const RoundRobinData& data, int variableCount, int selfMeasures,
                        int personalityCount) {
  int card = 1;
  std::vector<float> block;
  auto write = [&](char tag, int count, auto value) {
    block.clear();
    for (int v = 1; v <= count; ++v) block.push_back(value(v));
    writePersonBlock(file, groupNumber, person, card, tag, block);
  };
  write('A', variableCount, [&](int v) { return effects.actorEffects(person, v); });
  write('P', variableCount, [&](int v) { return effects.partnerEffects(person, v); });
  if (selfMeasures != 0) {
    write('S', variableCount, [&](int v) { return data.scores(person, person, v); });
  }
  if (personalityCount > 0) {
    write('I', personalityCount, [&](int q) { return data.personality(person, q); });
  }
}

void writeConstructMatrix(Printer& file, ConstructFileState& numbering, const Matrix20& matrix,
                          int rows, int columns, int kind, int part) {
  if (kind == TableKind::ActorActor && part == 0) {
    numbering.recordNumber = 0;
    ++numbering.groupNumber;
  }
  const std::string_view partText = part == 1 ? "1" : " ";
  const int total = rows * columns;
  // Value number (r - 1) * columns + c is element (r, c).
  auto element = [&](int k) { return matrix((k - 1) / columns + 1, (k - 1) % columns + 1); };
  for (int start = 1; start <= total; start += kConstructValues) {
    ++numbering.recordNumber;
    std::vector<Value> items{numbering.groupNumber, numbering.recordNumber, tableCode(kind),
                             partText};
    const int end = std::min(start + kConstructValues - 1, total);
    for (int k = start; k <= end; ++k) items.emplace_back(element(k));
    file.print(kConstructRecord, items);
  }
}

}  // namespace kolvan
