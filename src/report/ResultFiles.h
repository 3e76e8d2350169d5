#pragma once
// Records of the two machine-readable result files: the individual
// differences file (six values a record, cards numbered per person) and the
// construct results file (seven values a record, numbered per group).
#include <span>

#include "layout/Printer.h"
#include "model/GroupEffects.h"
#include "model/MissingRatingsPlan.h"
#include "model/RoundRobinData.h"
#include "numeric/FixedArrays.h"

namespace kolvan {

// Where the next individual differences record of a person stands.
struct PersonRecordKey {
  int groupNumber = 0;
  int person = 0;
  int card = 1;  // raised by one for every record written
};

// Writes one block of a person's values, tagged 'A', 'P', 'S' or 'I', as
// records of six values; every record takes the next card number. A value the
// person lacks (present false; every value is there when present is empty)
// leaves its field blank.
void writePersonBlock(Printer& file, PersonRecordKey& key, char tag, std::span<const float> values,
                      std::span<const bool> present = {});

// Which blocks follow the actor and partner effects, and which self ratings and
// personality values the persons have (null: all of them).
struct PersonBlocks {
  bool selfRatings = false;
  int personalityCount = 0;
  const PersonValueFlags* selfRatingsPresent = nullptr;
  const PersonValueFlags* personalityPresent = nullptr;
};

// The records of one person: actor effects and partner effects of every
// variable, the self ratings, the personality values; the cards numbered from key.card.
void writePersonRecords(Printer& file, PersonRecordKey key, const GroupEffects& effects,
                        const RoundRobinData& data, const PersonBlocks& blocks);

// The records of every person of the group in turn, each person's cards numbered from 1.
void writeIndividualDifferences(Printer& file, int groupNumber, const GroupEffects& effects,
                                const RoundRobinData& data, const PersonBlocks& blocks);

// The numbering of the construct results file, kept for the whole run: the
// group number is never reset, the record number restarts with every group.
struct ConstructFileNumbering {
  int groupNumber = 0;
  int recordNumber = 0;
};

// One matrix of the construct results file, laid out row by row.
struct ConstructRecordMatrix {
  const VariableMatrix& matrix;
  int rows = 0;
  int columns = 0;
  int kind = 0;  // table kind, 1..13
  int part = 0;  // 0 stable (or variable level), 1 unstable
};

// The stable actor-by-actor matrix opens a new group: record numbers restart
// and the group number rises.
void writeConstructMatrix(Printer& file, ConstructFileNumbering& numbering,
                          const ConstructRecordMatrix& matrix);

}  // namespace kolvan
