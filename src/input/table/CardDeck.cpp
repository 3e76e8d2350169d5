/*
 * Turns a table study into the text of a setup file and of a data file. writeCardDeck first asks
 * cardsCannotHold and throws its reason, if any; then a DeckWriter, which holds only references to
 * the study and the cards, builds both texts and collects the result file names. The data text is
 * measured from the field widths and then filled in place, so the widths must cover the values.
 * ioInstructions joins the caller's file names with the result files, one to a line.
 */
#include "input/table/CardDeck.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "input/ProblemCard.h"
#include "input/table/Labels.h"

namespace kolvan::table {

namespace {

constexpr std::size_t kCardWidth = 80;
constexpr std::size_t kNamesPerCard = 8;
// The first size takes 2 columns and each further one 3, so 27 sizes of up to two digits fill 2 +
// 26 * 3 = 80 columns.
constexpr std::size_t kSizesPerCard = 27;
constexpr std::size_t kFlagsPerDropCard = 79;
// The reverse card holds the limit in columns 1-5.
constexpr std::size_t kReverseLimitWidth = 5;

// Only trailing blanks are cut. A text of blanks alone becomes an empty line, which still holds
// its place as a card.
std::string trimmedLine(std::string line) {
  const auto last = line.find_last_not_of(' ');
  line.erase(last == std::string::npos ? 0 : last + 1);
  return line + "\n";
}

// Labels are joined without a separator, so each must already have its full width. Ten labels give
// a card of 8 and one of 2; no labels give no card.
std::string namesCards(const std::vector<std::string>& labels) {
  std::string cards;
  for (std::size_t start = 0; start < labels.size(); start += kNamesPerCard) {
    std::string line;
    for (std::size_t i = start; i < std::min(labels.size(), start + kNamesPerCard); ++i)
      line += labels[i];
    cards += trimmedLine(line);
  }
  return cards;
}

// All values go on one card, right-justified in 2 columns: 1, 2 and 12 become " 1 212".
std::string twoColumnFields(const std::vector<int>& values) {
  std::string line;
  char field[16];
  for (const int value : values) {
    std::snprintf(field, sizeof field, "%2d", value);
    line += field;
  }
  return trimmedLine(line);
}

class DeckWriter {
 public:
  DeckWriter(const TableStudy& study, const TableCards& cards)
      : study_(study), layout_(study.layout), cards_(cards) {}

  CardDeck write() const {
    CardDeck deck;
    deck.setupText = setupText();
    deck.dataText = dataText();
    if (study_.request.writesConstructResults())
      deck.resultFiles.push_back(study_.request.constructResultsFile.string());
    if (study_.request.writesEffects())
      deck.resultFiles.push_back(study_.request.effectsFile.string());
    return deck;
  }

 private:
  std::size_t variableCount() const { return layout_.variableColumns.size(); }
  std::size_t personalityCount() const { return layout_.personVariableColumns.size(); }

  // A rating without a row, or of oneself when self ratings are off, is written as 0 to keep its
  // field in place. The returned text may stand in buffer, so it must be copied before the next
  // call, as put in dataText does.
  std::string_view dyadicText(const StudyGroup& group, std::size_t actor, std::size_t partner,
                              std::size_t variable, TextBuffer& buffer) const {
    if (actor == partner && !study_.request.selfRatings) return "0";
    const long row = group.ratingRow(actor, partner);
    if (row == kNoRow) return "0";
    return cardText(
        study_.ratings->cell(static_cast<std::size_t>(row), layout_.variableColumns[variable]),
        buffer);
  }

  std::string_view personalityText(const StudyGroup& group, std::size_t person,
                                   std::size_t variable, TextBuffer& buffer) const {
    const long row = group.personRows[person];
    if (row == kNoRow) return "0";
    return cardText(study_.persons->cell(static_cast<std::size_t>(row),
                                         layout_.personVariableColumns[variable]),
                    buffer);
  }

  std::string setupText() const {
    const std::vector<StudyGroup>& groups = study_.groups;
    std::string text = trimmedLine(cards_.title) + problemCardText(cards_.problemCard);
    // Thirty groups give a card of 27 sizes and one of 3. dataText takes its counts of actors and
    // partners from the same size(), so the two must agree.
    if (!cards_.equalSizes)
      for (std::size_t start = 0; start < groups.size(); start += kSizesPerCard) {
        std::string line;
        char field[16];
        for (std::size_t g = start; g < std::min(groups.size(), start + kSizesPerCard); ++g) {
          std::snprintf(field, sizeof field, g == start ? "%2d" : " %2d",
                        static_cast<int>(groups[g].size()));
          line += field;
        }
        text += trimmedLine(line);
      }
    text += namesCards(layout_.variableLabels);
    if (personalityCount() > 0) text += namesCards(layout_.personVariableLabels);
    if (!layout_.constructs.empty()) {
      text += twoColumnFields(layout_.constructs.constructOf);
      text += twoColumnFields(layout_.constructs.indicatorNumber);
      text += namesCards(layout_.constructs.names);
    }
    if (layout_.hasReversedVariables()) {
      // Right-justifies the limit before the flags: limit 7 with the second of three variables
      // reversed gives "    7010". cardsCannotHold has already refused a limit above 5 characters,
      // which would wrap this unsigned subtraction to a huge count.
      std::string card(kReverseLimitWidth - layout_.reverseLimitText.size(), ' ');
      card += layout_.reverseLimitText;
      for (const bool reversed : layout_.reversed) card += reversed ? '1' : '0';
      text += card + "\n";
    }
    // One dropped person anywhere gives the other groups drop cards too, filled with 1 where
    // nobody is dropped.
    const bool drops = study_.droppedTotal() > 0;
    for (std::size_t g = 0; g < groups.size(); ++g) {
      if (g < cards_.formatCards.size())
        for (const std::string& card : cards_.formatCards[g]) text += card + "\n";
      if (drops) {
        // 79 flags a card; a larger group goes on to a second card.
        const std::vector<bool>& dropped = groups[g].dropped;
        // Flag 1 keeps a person and 0 drops one; 100 persons give lines of 79 and 21 flags.
        for (std::size_t start = 0; start < dropped.size(); start += kFlagsPerDropCard) {
          for (std::size_t i = start; i < std::min(dropped.size(), start + kFlagsPerDropCard); ++i)
            text += dropped[i] ? '0' : '1';
          text += "\n";
        }
      }
    }
    return text;
  }

  // The records are written into a text of their exact length, field by
  // field: appending to a growing string costs more than the values do.
  std::string dataText() const {
    const std::vector<std::size_t>& dyadicWidths = cards_.dyadicWidths;
    const std::vector<std::size_t>& personalityWidths = cards_.personalityWidths;
    // Each actor has one line per dyadic variable and, if there are personality variables, one
    // line for those. With 4 persons, dyadic widths 2 and 3 and one personality width of 5, a
    // record is 9 + 13 + 6 = 28 characters and the group 112.
    std::size_t length = 0;
    for (const StudyGroup& group : study_.groups) {
      std::size_t record = personalityCount() > 0 ? 1 : 0;
      for (const std::size_t width : dyadicWidths) record += group.size() * width + 1;
      for (const std::size_t width : personalityWidths) record += width;
      length += group.size() * record;
    }
    std::string text(length, ' ');
    char* next = text.data();
    const auto put = [&next](std::string_view value, std::size_t width) {
      // Must come before next moves: a wider value would wrap the subtraction below and send the
      // pointer outside the text.
      if (value.size() > width) throw std::logic_error("a value wider than its field");
      next += width - value.size();  // the blanks are there already
      next = std::copy(value.begin(), value.end(), next);
    };
    TextBuffer buffer;
    for (const StudyGroup& group : study_.groups)
      for (std::size_t actor = 0; actor < group.size(); ++actor) {
        // Dropped persons are not skipped, as actors or as partners; only the flags in the setup
        // text mark them.
        for (std::size_t v = 0; v < variableCount(); ++v) {
          for (std::size_t partner = 0; partner < group.size(); ++partner)
            put(dyadicText(group, actor, partner, v, buffer), dyadicWidths[v]);
          *next++ = '\n';
        }
        if (personalityCount() == 0) continue;
        for (std::size_t p = 0; p < personalityCount(); ++p)
          put(personalityText(group, actor, p, buffer), personalityWidths[p]);
        *next++ = '\n';
      }
    // Holds the count above and the loops together: a change to the record's form in only one of
    // them ends here.
    if (next != text.data() + text.size())
      throw std::logic_error("the data records are not of the length counted for them");
    return text;
  }

  const TableStudy& study_;
  const StudyLayout& layout_;
  const TableCards& cards_;
};

// Names stand one to a line, so a line break inside one would move the later names out of their
// places.
void checkInstructionName(const std::string& name) {
  if (name.empty() || name.size() > kCardWidth || name.back() == ' ' || holdsControlCharacter(name))
    throw std::invalid_argument("the file name '" + name +
                                "' does not fit a line of the I/O instructions (at most 80 "
                                "characters, no trailing blank)");
}

}  // namespace

std::string CardDeck::ioInstructions(const std::string& setupName, const std::string& dataName,
                                     const std::string& listingName) const {
  std::vector<std::string> names{setupName, dataName, listingName};
  names.insert(names.end(), resultFiles.begin(), resultFiles.end());
  std::string text;
  for (const std::string& name : names) {
    checkInstructionName(name);
    text += name + "\n";
  }
  return text;
}

std::optional<std::string> cardsCannotHold(const TableStudy& study, const TableCards& cards) {
  if (const auto field = fieldBeyondItsColumns(cards.problemCard))
    return "the " + std::string(field->name) + " (" +
           std::to_string(cards.problemCard.*field->value) + ") does not fit columns " +
           std::to_string(field->firstColumn) + "-" + std::to_string(field->lastColumn()) +
           " of the problem card";
  if (study.layout.reverseLimitText.size() > kReverseLimitWidth)
    return "the reverse limit '" + study.layout.reverseLimitText +
           "' is longer than the 5 columns of the reverse card";
  return std::nullopt;
}

CardDeck writeCardDeck(const TableStudy& study, const TableCards& cards) {
  if (const auto reason = cardsCannotHold(study, cards)) throw std::invalid_argument(*reason);
  return DeckWriter(study, cards).write();
}

}  // namespace kolvan::table
