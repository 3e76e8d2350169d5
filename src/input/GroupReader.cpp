/*
 * Reads one group's records into the score and personality arrays and builds the actor, partner
 * and group means as the scores come in. BABY picks the record shape by inputPattern: one record
 * per ordered pair, or an actor's values together. Both readers map data positions to retained
 * ones, so dropped persons leave no gap in the arrays. The means are added to and not cleared
 * here, so they must be zero on entry. After reading, BABY adds to the pooled means and prints the
 * tables the options ask for.
 */
#include "input/GroupReader.h"

#include <array>

#include "report/MatrixPrinting.h"
#include "report/PersonTables.h"

namespace kolvan {

namespace {

const Layout kPremature(
    "(/,6X,'PREMATURE END OF DATA IN GROUP',I4,/,10X,'PROCESSING DISCONTINUED')");
const Layout kMeansHeading("(/,/,6X,'MEANS FOR THE DYADIC VARIABLES')");
const Layout kMarginalHeading("(/,/,10X,'MARGINAL MEANS')");
const Layout kRawHeading("(/,/,10X,'RAW DATA')");

using Buffer = std::array<float, kMaxActorValues + 1>;  // 1-based

class GroupInput {
 public:
  GroupInput(Run& run, const SetupTables& tables, RoundRobinData& data)
      : run_(run), tables_(tables), data_(data) {}

  // Reads buffer positions first..last through the format; end of data stops the run.
  void read(const DataFormat& format, Buffer& buffer, int first, int last) {
    items_.clear();
    for (int k = first; k <= last; ++k)
      items_.push_back(ReadItem::of(buffer[static_cast<std::size_t>(k)]));
    if (readRecord(run_.data, format.format, items_) == ReadResult::EndOfFile) {
      run_.listing.print(kPremature, {tables_.groupsProcessed});
      FINI(run_);
    }
  }

  // A score as it is stored: reversed variables hold reverseLimit - x.
  float stored(float x, int v) const {
    // With reverseLimit 8 a 3 is stored as 5; the subtraction is done in double and then rounded
    // to float.
    return tables_.reverseFlags(v) == 1
               ? static_cast<float>(double(tables_.reverseLimit) - double(x))
               : x;
  }

  // Adding scores already divided forms the means without a closing division. In a group of 4, a
  // score of 6 adds 2 to the actor's and the partner's mean and 0.5 to the group's.
  void addToMeans(int a, int p, int v, float x, const GroupSizeFactors& factors) {
    data_.actorMeans(a, v) += double(x) / double(factors.sizeLess1);
    data_.partnerMeans(p, v) += double(x) / double(factors.sizeLess1);
    data_.groupMeans(v) += double(x) / double(factors.orderedPairs);
  }

 private:
  Run& run_;
  const SetupTables& tables_;
  RoundRobinData& data_;
  std::vector<ReadItem> items_;
};

// Retained position of each data position, 0 for a dropped person.
std::array<int, kMaxPersons + 1> retainedPositions(const SetupTables& tables, int rawSize) {
  // Flags 1, 0, 1 give positions 1, 0, 2.
  std::array<int, kMaxPersons + 1> position{};
  int next = 0;
  for (int i = 1; i <= rawSize && i <= kMaxPersons; ++i)
    if (tables.keepFlags(i) == 1) position[static_cast<std::size_t>(i)] = ++next;
  return position;
}

void readDyads(GroupInput& input, const RunOptions& options, const SetupTables& tables,
               const GroupFormats& formats, const GroupSizeFactors& factors, RoundRobinData& data,
               Buffer& buffer) {
  const auto position = retainedPositions(tables, formats.rawSize);
  const int V = options.dyadicCount;
  for (int i = 1; i <= formats.rawSize; ++i) {
    for (int j = 1; j <= formats.rawSize; ++j) {
      // Without self measures no record is expected for a person with himself; reading one here
      // would take the next pair's.
      if (i == j && options.selfMeasures == 0) continue;
      input.read(formats.data, buffer, 1, V);
      const int a = position[static_cast<std::size_t>(i)];
      const int p = position[static_cast<std::size_t>(j)];
      // The test comes after the read: a dropped person's record must still be consumed to keep
      // later pairs in step.
      if (a == 0 || p == 0) continue;
      for (int v = 1; v <= V; ++v) {
        const float x = input.stored(buffer[static_cast<std::size_t>(v)], v);
        data.scores(a, p, v) = x;
        // Self ratings are stored but kept out of the means, whose divisors count only the n - 1
        // others.
        if (a != p) input.addToMeans(a, p, v, x, factors);
      }
    }
  }
}

void readActors(GroupInput& input, const RunOptions& options, const SetupTables& tables,
                const GroupFormats& formats, const GroupSizeFactors& factors, RoundRobinData& data,
                Buffer& buffer) {
  const auto position = retainedPositions(tables, formats.rawSize);
  const int R = formats.rawSize;
  const int V = options.dyadicCount;
  const int P = options.personalityCount;
  const int L = R * V + P;
  const int signal = options.personalitySignal;
  const int offset = signal == 1 ? P : 0;
  const int N = options.groupSize;
  for (int i = 1; i <= R; ++i) {
    // One format reads the whole run of values unless there are personality values and formatMode
    // is 2 or more; then two reads fill adjoining parts of the buffer.
    if (signal == 0 || options.formatMode < 2) {
      input.read(formats.data, buffer, 1, L);
    } else if (signal == 1) {
      input.read(formats.personality, buffer, 1, P);
      input.read(formats.data, buffer, P + 1, L);
    } else {
      input.read(formats.data, buffer, 1, R * V);
      input.read(formats.personality, buffer, R * V + 1, L);
    }
    const int a = position[static_cast<std::size_t>(i)];
    if (a == 0) continue;
    if (signal != 0)
      for (int q = 1; q <= P; ++q)
        data.personality(a, q) = buffer[static_cast<std::size_t>(signal == 1 ? q : R * V + q)];
    for (int j = 1; j <= R; ++j) {
      const int p = position[static_cast<std::size_t>(j)];
      if (p == 0) continue;
      for (int v = 1; v <= V; ++v) {
        // With V = 2, R = 4 and one personality value in front, partner 3's variable 2 is at 1 + 4
        // + 2 = 7 when variables move fastest, else at 1 + 4 + 3 = 8. R counts dropped persons,
        // since their values still take up places.
        const int k =
            options.inputPattern == 1 ? offset + (j - 1) * V + v : offset + (v - 1) * R + j;
        data.scores(a, p, v) = input.stored(buffer[static_cast<std::size_t>(k)], v);
      }
    }
    // Runs over retained positions once the actor's row is stored, so groupSize must be the number
    // of persons kept, not rawSize.
    for (int p = 1; p <= N; ++p) {
      if (p == a) continue;
      for (int v = 1; v <= V; ++v) input.addToMeans(a, p, v, data.scores(a, p, v), factors);
    }
  }
}

}  // namespace

void BABY(Run& run, const RunOptions& options, const SetupTables& tables,
          const GroupFormats& formats, const GroupSizeFactors& factors, RoundRobinData& data,
          PooledAccumulators& pooled) {
  GroupInput input(run, tables, data);
  Buffer buffer{};
  if (options.inputPattern == 0)
    readDyads(input, options, tables, formats, factors, data, buffer);
  else
    readActors(input, options, tables, formats, factors, data, buffer);

  const int V = options.dyadicCount;
  const int N = options.groupSize;
  const int g = tables.groupsProcessed;
  // sizeWeight is N / n, so the group's mean counts by n / N: a mean of 6 with weight 4 adds 1.5.
  for (int v = 1; v <= V; ++v)
    pooled.dyadicMeans(v) += double(data.groupMeans(v)) / double(factors.sizeWeight);
  if (options.outputOption == 1 || options.outputOption == 3) {
    run.listing.print(kMeansHeading);
    TED2(run.listing, data.groupMeans, tables.dyadicNames, V);
  }
  const int ap = options.actorPartnerOption;
  if (ap != 0 && ap != 2 && ap != 4) {
    run.listing.print(kMarginalHeading);
    OUTS(run.listing, V, N, g, data.actorMeans, data.partnerMeans, tables.dyadicNames);
  }
  if (options.interactionOption != 0 && options.interactionOption != 2) {
    run.listing.print(kRawHeading);
    OUTER(run.listing, V, N, g, data.scores, tables.dyadicNames);
  }
}

}  // namespace kolvan
