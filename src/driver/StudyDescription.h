#pragma once
// What a check shows of a problem as it was understood: the problem card field
// by field; the sizes, names, constructs and reversed variables; the columns
// every value of a record comes from under a format; and the first variable of
// a group as the analysis takes it.
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "input/ProblemSetup.h"
#include "input/cards/FormatCards.h"
#include "model/RoundRobinData.h"

namespace kolvan {

// The card as punched under a ruler, then each field: columns, value, name, meaning.
void printProblemCard(std::ostream& out, const ProblemCard& card, std::string_view punched);

// Sizes, names, constructs (with each variable's construct and indicator
// number), reversed variables and the result files the problem names.
void printSetupTables(std::ostream& out, const ProblemSetup& setup);

// The name of dyadic variable v without its blanks, or "variable v".
std::string dyadicName(const SetupTables& tables, int v);

// What each value means that the data format, or the personality format,
// reads for one record of a group whose records hold rawSize persons.
std::vector<std::string> dataReadMeanings(const ProblemSetup& setup, int rawSize);
std::vector<std::string> personalityReadMeanings(const ProblemSetup& setup, int rawSize);

// The format cards: "data format, setup.txt line 4: (5F2.0)".
void printFormatCards(std::ostream& out, std::string_view what, const DataFormat& format,
                      const std::string& setupName);

// Which values of a record a format reads.
enum class RecordPart { Scores, PersonalityValues };

// For each value the format reads: the line of the record and the columns it
// comes from, its descriptor, and what it means.
void printValueColumns(std::ostream& out, const ProblemOptions& options, const DataFormat& format,
                       const std::vector<std::string>& meanings, RecordPart part);

// Dyadic variable 1 of the group as stored (drops and reversal applied),
// actor by row and partner by column.
void printFirstVariable(std::ostream& out, const ProblemSetup& setup, const RoundRobinData& data,
                        int group);

}  // namespace kolvan
