// The problem card's codec: its text is every field right-justified in the
// columns a hand-punched card uses (the test harness's own card builder),
// reads back as the same fields, and a value beyond its columns is refused
// before a card is written.
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <vector>

#include "../RunHarness.h"
#include "input/ProblemCard.h"
#include "input/TextInput.h"

namespace kolvan {
namespace {

// Takes each hand-punched card through the codec in both directions. cardOf turns the harness's
// Card into a ProblemCard, problemCardText must give the same text as the harness's own builder,
// and readBack must recover the same fields from that text. Cards with one value too wide take the
// same way through cardOf, but there fieldBeyondItsColumns must name the field and problemCardText
// must throw.
ProblemCard cardOf(const testing::Card& c) {
  // The values go in by position, so their order has to follow the one ProblemCard takes them in.
  // Two entries of the same type that change places would still compile and fill the wrong fields.
  return {c.groupSize,        c.dyadicCount,        c.groupCount,      c.jackknife,
          c.inputPattern,     c.outputOption,       c.personalitySignal, c.personalityCount,
          c.selfMeasures,     c.technical,          c.formatMode,      c.extraFormatCards,
          c.constructCount,   c.actorPartnerOption, c.interactionOption, c.noReciprocity,
          c.reverseOption,    c.dropOption,         c.droppedTotal};
}

ProblemCard readBack(const std::string& text) {
  std::istringstream stream(text);
  StreamInput input(stream, "setup.txt");
  ProblemCard card;
  std::vector<ReadItem> items;
  // Reading fills card through these items, so they are made in the order of the column table that
  // describes the card.
  for (const ProblemCardColumns& field : kProblemCardColumns)
    items.push_back(ReadItem::of(card.*field.value));
  EXPECT_EQ(readRecord(input, problemCardLayout().format(), items), ReadResult::Done);
  return card;
}

TEST(ProblemCardCodec, WritesTheColumnsOfAPunchedCardAndReadsThemBack) {
  const testing::Card punched[] = {
      {},
      {.groupSize = 45, .dyadicCount = 20, .groupCount = 200, .jackknife = 1, .inputPattern = 2,
       .outputOption = 3, .personalitySignal = 2, .personalityCount = 20, .selfMeasures = 1,
       .technical = 1, .formatMode = 1, .extraFormatCards = 3, .constructCount = 10,
       .actorPartnerOption = 5, .interactionOption = 3, .noReciprocity = 1, .reverseOption = 1,
       .dropOption = 1, .droppedTotal = 999},
      {.groupSize = 99, .dyadicCount = 1, .groupCount = 999, .droppedTotal = 7},
  };
  for (const testing::Card& c : punched) {
    const ProblemCard card = cardOf(c);
    const std::string text = problemCardText(card);
    EXPECT_EQ(text, c.text());
    // The one character beyond the card width is the newline that ends the line.
    EXPECT_EQ(text.size(), static_cast<std::size_t>(kProblemCardWidth) + 1);
    const ProblemCard back = readBack(text);
    for (const ProblemCardColumns& field : kProblemCardColumns)
      EXPECT_EQ(back.*field.value, card.*field.value) << field.name;
  }
}

TEST(ProblemCardCodec, RefusesAValueBeyondItsColumns) {
  struct Beyond {
    testing::Card card;
    const char* field;
  };
  const Beyond cases[] = {
      {{.droppedTotal = 1000}, "total number dropped"},
      {{.groupSize = 100}, "group size"},
      {{.groupCount = 1000}, "groups"},
      {{.jackknife = -1}, "jackknife"},  // "-1" takes two columns
      {{.dyadicCount = -10}, "dyadic variables"},
  };
  for (const Beyond& c : cases) {
    const ProblemCard card = cardOf(c.card);
    const auto beyond = fieldBeyondItsColumns(card);
    ASSERT_TRUE(beyond.has_value()) << c.field;
    EXPECT_STREQ(beyond->name, c.field);
    EXPECT_THROW(problemCardText(card), std::invalid_argument) << c.field;
  }
  // The sign counts as a column: -9 just fills the two columns of this field, while -10 above
  // needs three.
  EXPECT_FALSE(fieldBeyondItsColumns(cardOf({.dyadicCount = -9})).has_value());
}

}  // namespace
}  // namespace kolvan
