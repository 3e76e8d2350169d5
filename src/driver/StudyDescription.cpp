/*
 * Prints a problem as it was understood, so that a check can be compared with what was punched.
 * For the formats, dataReadMeanings and personalityReadMeanings first list what the values stand
 * for, cut from the record layout of recordMeanings unless the scores come by dyads.
 * printValueColumns then pairs that list by position with the columns that recordColumns finds.
 * printFirstVariable works from the stored scores instead of the setup alone. Setup and data are
 * read but not changed, and the text goes to the stream passed in.
 */
#include "driver/StudyDescription.h"

#include <algorithm>

#include "driver/CheckObserver.h"
#include "driver/CheckText.h"
#include "model/ConstructRules.h"
#include "driver/RunFiles.h"
#include "input/ProblemCard.h"
#include "driver/ScoreRange.h"
#include "input/FormatColumns.h"
#include "input/cards/GroupReader.h"
#include "layout/Printer.h"

namespace kolvan {

namespace {

// Numbers the names from 1 and shows an unnamed one as "(blank)", so later names keep their
// numbers: "1 LIKING", "2 (blank)". The count is capped at kMaxVariables, and a count of zero
// gives "none".
std::string namesList(const Labels& names, int count) {
  std::vector<std::string> parts;
  for (int i = 1; i <= std::min(count, kMaxVariables); ++i) {
    const std::string name = trimmed(names(i));
    parts.push_back(std::to_string(i) + " " + (name.empty() ? "(blank)" : name));
  }
  return parts.empty() ? "none" : joined(parts);
}

void printSizes(std::ostream& out, const ProblemOptions& o, const SetupTables& t) {
  out << "  sizes: " << o.groupCount << (o.groupCount == 1 ? " group" : " groups") << " of ";
  if (o.equalSizes()) {
    out << o.commonGroupSize;
  } else {
    std::vector<std::string> sizes;
    for (int g = 1; g <= o.groupCount; ++g) sizes.push_back(std::to_string(t.groupSizes(g)));
    out << joined(sizes);
  }
  out << " persons" << (o.dropsPersons() ? " before drops" : "") << "; " << o.subjectTotal
      << " persons analysed in all\n";
}

void printConstructs(std::ostream& out, const ProblemOptions& o, const SetupTables& t) {
  if (o.constructCount == 0) {
    out << "  constructs: none\n";
    return;
  }
  out << "  constructs: " << namesList(t.constructNames, o.constructCount) << '\n';
  for (int v = 1; v <= o.dyadicCount; ++v) {
    const int c = t.constructOf(v);
    out << "    " << dyadicName(t, v) << ": construct " << c;
    // The number in the setup may match no construct, so isConstruct is asked before
    // constructNames is read.
    if (isConstruct(c, o.constructCount))
      out << " (" << trimmed(t.constructNames(c)) << ")";
    else
      out << " (no such construct)";
    out << ", indicator number " << t.indicatorNumber(v) << '\n';
  }
}

void printReversal(std::ostream& out, const ProblemOptions& o, const SetupTables& t) {
  if (!o.reverseCard) {
    out << "  reversed variables: none\n";
    return;
  }
  // A reverse card that sets no flag is reported differently from a missing card, since the two
  // point to different places in the setup.
  std::vector<std::string> reversed;
  for (int v = 1; v <= o.dyadicCount; ++v)
    if (t.reverseFlags(v) == 1) reversed.push_back(dyadicName(t, v));
  if (reversed.empty()) {
    out << "  reversed variables: none (the reverse variable card sets no flag)\n";
    return;
  }
  // With a limit of 8, a score of 3 is analysed as 8 - 3 = 5.
  out << "  reversed variables: " << joined(reversed) << "; a score x is analysed as "
      << shortestText(t.reverseLimit) << " - x\n";
}

// What each value of an actor's record means, numbered from 1.
std::vector<std::string> recordMeanings(const ProblemSetup& setup, int rawSize) {
  const ProblemOptions& o = setup.options;
  // One score per person and dyadic variable, then the personality values: 4 persons, 2 variables
  // and 3 personality values give 4 * 2 + 3 = 11. The vector gets 12 slots, because places count
  // from 1 and slot 0 stays empty.
  const int length = rawSize * o.dyadicCount + o.personalityCount;
  std::vector<std::string> meanings(static_cast<std::size_t>(length) + 1);
  // The loop order does not matter: scorePlaceInRecord decides where each score lies, so the
  // result follows the record and not the loops.
  for (int j = 1; j <= rawSize; ++j)
    for (int v = 1; v <= o.dyadicCount; ++v)
      meanings[static_cast<std::size_t>(scorePlaceInRecord(o, rawSize, j, v))] =
          dyadicName(setup.tables, v) + ", partner " + std::to_string(j);
  if (o.hasPersonality()) {
    for (int q = 1; q <= o.personalityCount; ++q) {
      const std::string name = trimmed(setup.tables.personalityNames(q));
      meanings[static_cast<std::size_t>(personalityPlaceInRecord(o, rawSize, q))] =
          "personality " + (name.empty() ? "variable " + std::to_string(q) : name);
    }
  }
  return meanings;
}

std::string recordNote(const ProblemOptions& o, RecordPart part) {
  // Tested first because personality values come once per actor under either input pattern.
  if (part == RecordPart::PersonalityValues) return " for each actor";
  if (o.inputPattern == InputPattern::Dyads)
    return o.selfMeasures ? " for each ordered pair, a person with himself included"
                          : " for each ordered pair";
  return o.selfMeasures ? " for each actor; the actor's own position holds the self rating"
                        : " for each actor; the actor's own position is not used";
}

}  // namespace

std::string dyadicName(const SetupTables& tables, int v) {
  // The range test guards the lookup: a number outside 1 to kMaxVariables gets the fallback
  // "variable v" without touching the table.
  const std::string name = v >= 1 && v <= kMaxVariables ? trimmed(tables.dyadicNames(v)) : "";
  return name.empty() ? "variable " + std::to_string(v) : name;
}

void printProblemCard(std::ostream& out, const ProblemCard& card, std::string_view punched) {
  const std::string text(withoutTrailingBlanks(punched));
  // The ruler spans the card width or the text, whichever is longer, so characters punched past
  // the last field can still be located.
  out << "    " << ruler(std::max<std::size_t>(text.size(), kProblemCardWidth)) << '\n';
  out << "    " << text << '\n';
  out << "    columns  value  field                      meaning\n";
  for (const ProblemCardField& field : problemCardFields(card)) {
    out << "    " << padded(columnsText(field.firstColumn, field.lastColumn), 7)
        << rightAligned(std::to_string(field.value), 6) << "  " << padded(field.name, 27)
        << field.meaning << '\n';
  }
  if (text.size() > static_cast<std::size_t>(kProblemCardWidth))
    out << "    columns " << kProblemCardWidth + 1 << "-" << text.size()
        << ": no field reads them\n";
}

void printSetupTables(std::ostream& out, const ProblemSetup& setup) {
  const ProblemOptions& o = setup.options;
  const SetupTables& t = setup.tables;
  printSizes(out, o, t);
  out << "  dyadic variables: " << namesList(t.dyadicNames, o.dyadicCount) << '\n';
  out << "  personality variables: "
      << (o.hasPersonality() ? namesList(t.personalityNames, o.personalityCount) : "none") << '\n';
  printConstructs(out, o, t);
  printReversal(out, o, t);
  for (const NamedResultFile& file : setup.resultFiles)
    out << "  " << resultFileRole(file.kind) << ": " << file.name
        << " (a run writes it; the check does not)\n";
}

std::vector<std::string> dataReadMeanings(const ProblemSetup& setup, int rawSize) {
  const ProblemOptions& o = setup.options;
  // A record by dyads is one ordered pair, so the format reads one value per dyadic variable and
  // rawSize plays no part.
  if (o.inputPattern == InputPattern::Dyads) {
    std::vector<std::string> meanings;
    for (int v = 1; v <= o.dyadicCount; ++v) meanings.push_back(dyadicName(setup.tables, v));
    return meanings;
  }
  const std::vector<std::string> record = recordMeanings(setup, rawSize);
  int first = 1;
  // Unless the personality values have a format of their own, one read takes the whole record,
  // personality values included.
  int count = rawSize * o.dyadicCount + o.personalityCount;
  if (o.hasPersonality() && o.separatePersonalityFormat) {
    // The personality values have their own read, before or after the scores.
    first = o.personalityPlace == PersonalityPlace::BeforeDyadic ? o.personalityCount + 1 : 1;
    // With 2 personality values before the scores of 4 persons on 1 variable, first is 3 and count
    // is 4, which selects places 3 to 6.
    count = rawSize * o.dyadicCount;
  }
  // Since first is at least 1, the empty slot 0 of the record is stepped over.
  return {record.begin() + first, record.begin() + first + count};
}

std::vector<std::string> personalityReadMeanings(const ProblemSetup& setup, int rawSize) {
  const ProblemOptions& o = setup.options;
  if (!o.hasPersonality()) return {};
  const std::vector<std::string> record = recordMeanings(setup, rawSize);
  // Relies on the personality values lying side by side from the place of the first one, whether
  // before or after the scores.
  const int first = personalityPlaceInRecord(o, rawSize, 1);
  return {record.begin() + first, record.begin() + first + o.personalityCount};
}

void printFormatCards(std::ostream& out, std::string_view what, const DataFormat& format,
                      const std::string& setupName) {
  std::vector<long> lines;
  std::vector<std::string> cards;
  // A line number of 0 ends the cards in use. Card i holds the 80 characters from i * 80, so the
  // second starts at 80; the text must reach the start of each card listed, or substr throws.
  for (std::size_t i = 0; i < format.lines.size() && format.lines[i] != 0; ++i) {
    lines.push_back(format.lines[i]);
    cards.emplace_back(withoutTrailingBlanks(std::string_view(format.text).substr(i * 80, 80)));
  }
  if (lines.empty()) return;
  out << "    " << what << ", " << setupName
      << (lines.size() > 1
              ? " lines " + std::to_string(lines.front()) + "-" + std::to_string(lines.back())
              : " line " + std::to_string(lines.front()))
      << ": " << trimmed(joined(cards, "")) << '\n';
}

void printValueColumns(std::ostream& out, const ProblemOptions& options, const DataFormat& format,
                       const std::vector<std::string>& meanings, RecordPart part) {
  if (meanings.empty()) {
    out << "      not used: the problem has no personality values\n";
    return;
  }
  // The number of meanings decides how many values are asked of the format, which lets the loops
  // below pair the two lists by index.
  const RecordColumns record = recordColumns(format.format, static_cast<int>(meanings.size()));
  out << "      " << meanings.size() << (meanings.size() == 1 ? " value" : " values") << " from "
      << record.lines << (record.lines == 1 ? " line" : " lines") << recordNote(options, part)
      << '\n';
  std::vector<std::string> places;
  std::size_t width = 0;
  // The places are collected before printing because the widest one sets where the meanings start.
  for (std::size_t k = 0; k < record.values.size(); ++k) {
    const ValueColumns& value = record.values[k];
    std::string place = "value " + std::to_string(k + 1) + ": ";
    if (record.lines > 1) place += "line " + std::to_string(value.recordLine) + ", ";
    // Both ends are included: a value that starts in column 6 and is 2 wide covers columns 6 to 7.
    place += "columns " + columnsText(value.firstColumn, value.firstColumn + value.width - 1) +
             " (" + std::string(oneValueDescriptor(value.descriptor)) + ")";
    width = std::max(width, place.size());
    places.push_back(std::move(place));
  }
  // Runs over the places found rather than the meanings, because a format with a problem may yield
  // fewer values than were asked for.
  for (std::size_t k = 0; k < places.size(); ++k)
    out << "      " << padded(places[k], width) << "  " << meanings[k] << '\n';
  if (!record.problem.empty())
    out << "      the format cannot read every value: " << record.problem << '\n';
}

void printFirstVariable(std::ostream& out, const ProblemSetup& setup, const RoundRobinData& data,
                        int group) {
  const ProblemOptions& o = setup.options;
  const SetupTables& t = setup.tables;
  out << "    " << dyadicName(t, 1) << " in group " << group
      << " as the analysis takes it, actor (row) by partner (column)";
  // The stored scores are already reversed, so this is only a note: with a limit of 8, a 5 shown
  // here stood as 3 in the file.
  if (o.reverseCard && t.reverseFlags(1) == 1)
    out << ", reversed (" << shortestText(t.reverseLimit) << " - the score in the file)";
  out << ":\n";
  // Without self ratings the dyad pattern reads no own position.
  const bool diagonalRead = o.inputPattern != InputPattern::Dyads || o.selfMeasures;
  const int n = data.persons;
  const std::size_t labelWidth = std::to_string(n).size();
  // One width serves every column. It starts at the widest person number, so the headings fit, and
  // grows to the longest score.
  std::size_t width = labelWidth;
  for (int a = 1; a <= n; ++a)
    for (int p = 1; p <= n; ++p) width = std::max(width, shortestText(data.scores(a, p, 1)).size());
  std::string header = "      " + std::string(labelWidth, ' ');
  for (int p = 1; p <= n; ++p) header += "  " + rightAligned(std::to_string(p), width);
  out << header << '\n';
  for (int a = 1; a <= n; ++a) {
    std::string row = "      " + rightAligned(std::to_string(a), labelWidth);
    for (int p = 1; p <= n; ++p) {
      // An own position that was not read holds no rating, so a dash replaces whatever is stored
      // there.
      const std::string cell = a == p && !diagonalRead ? "-" : shortestText(data.scores(a, p, 1));
      row += "  " + rightAligned(cell, width);
    }
    out << row << '\n';
  }
}

}  // namespace kolvan
