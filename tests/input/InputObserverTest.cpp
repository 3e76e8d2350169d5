// What an observer of the data file is told while a group is read: every line
// and field taken, and for every score and personality value stored where it
// stands and what the file holds there. The places are counted by hand from
// the data texts below.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "input/cards/GroupReader.h"
#include "input/InputObserver.h"
#include "input/RecordReader.h"
#include "model/GroupSizeFactors.h"

namespace kolvan {
namespace {

struct Notes : InputObserver {
  std::vector<long> lines;
  int fields = 0;
  std::vector<ScoreSource> scores;
  std::vector<PersonalitySource> personality;

  void lineTaken(const TextInput& input, std::string_view) override {
    lines.push_back(input.lineNumber());
  }
  void fieldTaken(const TextInput&, const FieldSource&, std::string_view) override { ++fields; }
  void scoreStored(const TextInput&, const ScoreSource& score) override { scores.push_back(score); }
  void personalityStored(const TextInput&, const PersonalitySource& value) override {
    personality.push_back(value);
  }

  const ScoreSource* find(int actor, int partner, int variable) const {
    for (const ScoreSource& score : scores)
      if (score.actor == actor && score.partner == partner && score.variable == variable)
        return &score;
    return nullptr;
  }
};

DataFormat formatOf(const std::string& text) {
  DataFormat format;
  format.text = text;
  format.format = parseFormat(text, FormatUse::Input);
  return format;
}

struct GroupReading {
  ProblemOptions options;
  SetupTables tables;
  GroupHeaderState header;
  CardFormats formats;
  RoundRobinData data;

  // A group of three is estimated without reciprocity.
  Notes read(const std::string& text, int size) {
    options.noReciprocity = size == 3;
    std::istringstream stream(text);
    StreamInput input(stream, "data.txt");
    Notes notes;
    input.setObserver(&notes);
    const GroupSizeFactors factors = groupSizeFactors(size, options);
    readGroupScores(input, options, tables, GroupRecords{1, header, formats, size, factors}, data);
    return notes;
  }
};

TEST(InputObserver, ScoresOfKeptPersonsWithTheirPlacesAndTheValuesAsInTheFile) {
  // Persons fastest moving, four persons in the records, person 3 dropped, two
  // variables, the second reversed with limit 8; one line per variable.
  GroupReading reading;
  reading.options.dyadicCount = 2;
  reading.options.inputPattern = InputPattern::PersonsFastest;
  reading.tables.reverseFlags(2) = 1;
  reading.tables.reverseLimit = 8.0f;
  reading.formats.data = formatOf("(4F2.0/4F2.0)");
  reading.header.rawSize = 4;
  reading.header.keepFlags(3) = 0;
  const std::string data =
      " 0 1 2 3\n 0 4 5 6\n"   // actor 1
      " 7 0 1 2\n 3 0 4 5\n"   // actor 2
      " 9 9 0 9\n 9 9 0 9\n"   // actor 3, dropped
      " 6 5 4 0\n 3 2 1 0\n";  // actor 4, kept as person 3
  const Notes notes = reading.read(data, 3);

  EXPECT_EQ(notes.lines, (std::vector<long>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(notes.fields, 32);                 // 8 values for each of the 4 records
  EXPECT_EQ(notes.scores.size(), 3u * 3 * 2);  // kept actors by kept partners, both variables

  // Person 3 (the records' person 4) gave the records' person 2 a 2 on the
  // reversed variable: line 8, columns 3-4; stored as 8 - 2, told as 2.
  const ScoreSource* reversed = notes.find(3, 2, 2);
  ASSERT_NE(reversed, nullptr);
  EXPECT_EQ(reversed->value, 2.0f);
  EXPECT_EQ(reading.data.scores(3, 2, 2), 6.0f);
  EXPECT_EQ(reversed->actorPosition, 4);
  EXPECT_EQ(reversed->partnerPosition, 2);
  EXPECT_EQ(reversed->field.line, 8);
  EXPECT_EQ(reversed->field.column, 3);
  EXPECT_EQ(reversed->field.width, 2);
  EXPECT_EQ(reversed->field.descriptor, "4F2.0");
  EXPECT_TRUE(reversed->analysed);

  // The own position is told but not analysed without self measures.
  const ScoreSource* own = notes.find(2, 2, 1);
  ASSERT_NE(own, nullptr);
  EXPECT_FALSE(own->analysed);
  EXPECT_EQ(own->field.line, 3);
  EXPECT_EQ(own->field.column, 3);

  // Nothing the dropped person gave or got is told.
  for (const ScoreSource& score : notes.scores) {
    EXPECT_NE(score.actorPosition, 3);
    EXPECT_NE(score.partnerPosition, 3);
  }
}

TEST(InputObserver, PersonalityValuesFromTheirOwnFormatAndBlankFields) {
  // Variables fastest moving, three persons, one variable, one personality
  // value after the dyadic ones on a line of its own; self measures on.
  GroupReading reading;
  reading.options.dyadicCount = 1;
  reading.options.personalityCount = 1;
  reading.options.selfMeasures = true;
  reading.options.inputPattern = InputPattern::VariablesFastest;
  reading.options.personalityPlace = PersonalityPlace::AfterDyadic;
  reading.options.separatePersonalityFormat = true;
  reading.formats.data = formatOf("(3F2.0)");
  reading.formats.personality = formatOf("(F3.0)");
  reading.header.rawSize = 3;
  const std::string data =
      " 5 1 2\n 12\n"
      " 3   4\n  7\n"   // partner 2 left blank
      " 1 2 6\n   \n";  // personality value left blank
  const Notes notes = reading.read(data, 3);

  ASSERT_EQ(notes.personality.size(), 3u);
  EXPECT_EQ(notes.personality[0].value, 12.0f);
  EXPECT_EQ(notes.personality[1].field.line, 4);
  EXPECT_EQ(notes.personality[1].field.column, 1);
  EXPECT_EQ(notes.personality[1].field.width, 3);
  EXPECT_TRUE(notes.personality[2].field.blank);
  EXPECT_FALSE(notes.personality[0].field.blank);

  const ScoreSource* blank = notes.find(2, 2, 1);
  ASSERT_NE(blank, nullptr);
  EXPECT_TRUE(blank->field.blank);
  EXPECT_TRUE(blank->analysed);  // a self rating under self measures
  EXPECT_EQ(blank->value, 0.0f);
}

}  // namespace
}  // namespace kolvan
