#pragma once
// Where the problems of a run come from, and the groups of each: the setup
// cards and data records of a card run, or a table decoded in memory. The
// analysis reads groups only through GroupSource, and the run takes its
// problems only through ProblemSource; what a source hands over is decoded
// already (options, tables, scores and means, identifiers, missing cells,
// result-file names), and no source speaks to the analysis through text.
#include <functional>
#include <string>
#include <vector>

#include "input/GroupHeader.h"
#include "input/ProblemSetup.h"
#include "layout/Printer.h"
#include "model/GroupSizeFactors.h"
#include "model/MissingRatingsPlan.h"
#include "model/ProblemOptions.h"
#include "model/Results.h"
#include "model/RoundRobinData.h"
#include "model/SetupTables.h"

namespace kolvan {

// The diagonal of the score array as the groups of a run leave it: records
// that hold no self ratings leave the diagonal as an earlier group (of this or
// an earlier problem) stored it, and a source of such records hands it on.
struct ScoreDiagonal {
  PersonMatrix values{};  // (person, variable)
  void takeFrom(const RoundRobinData& data);  // persons and variables of the data
  void copyInto(RoundRobinData& data, int persons, int variables) const;
};

// Where a score or personality value of a group stands in what the source read.
struct ScorePlace {
  std::string file;
  long line = 0;
};

// The place of the score of actor for partner (persons as analysed, from 1),
// or with partner 0 of the person's personality values.
using ScorePlaces = std::function<ScorePlace(int actor, int partner)>;

// One group as a source hands it over, after its header.
struct SourcedGroup {
  RoundRobinData data;  // scores (self ratings on the diagonal), means, personality values
  // The group's and its persons' identifiers; empty for groups of cards,
  // which have numbers only.
  std::string identifier;
  std::string code;  // the group's value in the table when a value label names it; else empty
  std::vector<PersonIdentifier> persons;  // in the order of the records, dropped ones flagged
  // The group's missing ratings; null for a complete group.
  const GroupMissingRatings* missingRatings = nullptr;
  // Where its values stand.
  ScorePlaces placeOf;
};

class GroupSource {
 public:
  virtual ~GroupSource() = default;
  // The next group's opening (see readGroupHeader): its lines go to listing.
  virtual GroupHeader readGroupHeader(Printer& listing) = 0;
  // The data of the group whose header was read last, its means formed with
  // the group's factors. Runs on the calling thread, in group order.
  virtual void readGroupData(const GroupSizeFactors& factors, SourcedGroup& group) = 0;
};

class ProblemSource {
 public:
  virtual ~ProblemSource() = default;
  // Whether another problem follows (a card run reads its title card).
  virtual bool nextProblem() = 0;
  // Takes, echoes and checks the setup of that problem into `setup` (see
  // readProblemSetupInto); resultFileNamed is told of each result file named.
  virtual void readSetup(Printer& listing,
                         const std::function<void(const NamedResultFile&)>& resultFileNamed,
                         ProblemSetup& setup) = 0;
  // The groups of the problem whose setup was read last. Records that hold no
  // self ratings take the diagonal `inherited`.
  virtual GroupSource& groups(const ScoreDiagonal& inherited) = 0;
  // After the last problem: whether the data hold lines no group read.
  virtual bool dataRemain() = 0;
  // The files the run reads, as the result record names them.
  virtual std::vector<std::string> inputFiles() const = 0;
};

}  // namespace kolvan
