#pragma once
// Records of the two machine-readable result files: the individual
// differences file (six values a record, cards numbered per person) and the
// construct results file (seven values a record, numbered per group).
#include <span>

#include "estimation/GroupEffects.h"
#include "input/RoundRobinData.h"
#include "layout/Printer.h"
#include "numeric/Arrays.h"
#include "setup/Run.h"

namespace kolvan {

// Writes one block of a person's values, tagged 'A', 'P', 'S' or 'I', as
// records of six values; every record takes the next card number.
void writePersonBlock(Printer& file, int groupNumber, int person, int& card, char tag,
                      std::span<const float> values);

// All records of one person: actor effects and partner effects of variables
// 1..variableCount, the self ratings when selfMeasures is nonzero, the
// personality values when personalityCount is above 0; cards from 1.
void writePersonRecords(Printer& file, int groupNumber, int person, const GroupEffects& effects,
                        const RoundRobinData& data, int variableCount, int selfMeasures,
                        int personalityCount);

// One matrix (rows x columns, row by row) of table kind `kind`, part 0
// (stable or variable level) or 1 (unstable). The stable actor-by-actor
// matrix opens a new group: record numbers restart and the group number rises.
void writeConstructMatrix(Printer& file, ConstructFileState& numbering, const Matrix20& matrix,
                          int rows, int columns, int kind, int part);

}  // namespace kolvan
