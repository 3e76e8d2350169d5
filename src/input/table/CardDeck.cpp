/*
 * Turns study groups and their tables into the fixed-column setup cards and data records that an
 * analysis run reads. DeckWriter first measures the widest text of each variable; these widths
 * then shape both the format cards in the setup text and the fields in the data text, so the two
 * must come from the same measurement. Cells without a usable number are written as "0". The deck
 * also carries names, labels and person numbers for relating results to the tables, and
 * ioInstructions lists the file names of the run.
 */
#include "input/table/CardDeck.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <stdexcept>

#include "input/table/Labels.h"
#include "input/table/NumberText.h"

namespace kolvan::table {

namespace {

constexpr std::size_t kCardWidth = 80;
constexpr std::size_t kMostFormatCards = 4;
constexpr std::size_t kNamesPerCard = 8;
// The first size takes 2 columns and each later one a blank and 2 more: 2 + 26 * 3 = 80.
constexpr std::size_t kSizesPerCard = 27;
constexpr std::size_t kFlagsPerDropCard = 79;
constexpr std::size_t kLongestWrittenText = 40;

// Room for the shortest text of a float ("-1.17549435e-38") and more.
using TextBuffer = std::array<char, 32>;

// The view points into the buffer, so it holds only until the buffer is filled again. Text beyond
// the 32 characters is cut.
std::string_view copied(TextBuffer& buffer, const std::string& text) {
  const std::size_t length = std::min(text.size(), buffer.size());
  std::copy_n(text.data(), length, buffer.data());
  return std::string_view(buffer.data(), length);
}

// The text a cell is written as, in the record of a person who stays, or of
// a dropped one (whose values the analysis reads and discards: "0" stands
// for whatever is not a number there). A text of the cell's own is handed
// out as it stands in the table; any other is made in the buffer.
std::string_view writtenText(const CellView& cell, TextBuffer& buffer) {
  if (!cell.isNumber()) return "0";
  if (cell.text.empty()) {
    // A number without a text of its own is first brought to single precision; when that gives no
    // value, the cell falls back to "0".
    const std::optional<float> value = singlePrecisionValue(cell.number());
    return value ? copied(buffer, shortestText(*value)) : "0";
  }
  if (!readsAsSinglePrecision(cell.text)) return "0";
  // Up to 40 characters the table's own text goes out unchanged; a longer one is replaced by the
  // shortest text of its value, which keeps a field from growing with needless digits.
  if (cell.text.size() <= kLongestWrittenText) return cell.text;
  return copied(buffer, shortestText(singlePrecisionOf(cell.text)));
}

// One entry per variable, in layout order. While measuring, an entry is the longest text so far;
// afterwards it also includes the separating blank.
struct Widths {
  std::vector<std::size_t> dyadic;
  std::vector<std::size_t> personality;
};

// A line of blanks becomes an empty line rather than none, so the cards after it keep their
// places.
std::string trimmedLine(std::string line) {
  const auto last = line.find_last_not_of(' ');
  line.erase(last == std::string::npos ? 0 : last + 1);
  return line + "\n";
}

// The labels are joined without padding, so each must already fill its columns. Nine labels make
// two cards, and an empty list makes none.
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

// Values from -9 to 99 keep to their two columns; a wider one would push all later fields to the
// right.
std::string twoColumnFields(const std::vector<int>& values) {
  std::string line;
  char field[8];
  for (const int value : values) {
    std::snprintf(field, sizeof field, "%2d", value);
    line += field;
  }
  return trimmedLine(line);
}

// Holds references to the caller's groups, tables, layout and request, so these must outlive the
// writer. persons may be null only when the layout has no person variables, since personalityText
// uses the table without a test.
class DeckWriter {
 public:
  DeckWriter(const std::vector<StudyGroup>& groups, const DataTable& ratings,
             const DataTable* persons, const StudyLayout& layout, const TableRequest& request)
      : groups_(groups), ratings_(ratings), persons_(persons), layout_(layout), request_(request) {}

  CardDeck write() {
    // Must come first: setupText puts the widths into the formats and dataText lays out its fields
    // by them.
    measureWidths();
    CardDeck deck;
    deck.constructResultsFile = request_.constructResultsFile;
    deck.effectsFile = request_.effectsFile;
    deck.setupText = setupText();
    deck.dataText = dataText();
    deck.groups = identities();
    for (const std::size_t column : layout_.variableColumns)
      deck.dyadicNames.push_back(ratings_.columnName(column));
    deck.dyadicLabels = layout_.variableLabels;
    if (persons_)
      for (const std::size_t column : layout_.personVariableColumns)
        deck.personalityNames.push_back(persons_->columnName(column));
    deck.personalityLabels = layout_.personVariableLabels;
    return deck;
  }

 private:
  std::size_t variableCount() const { return layout_.variableColumns.size(); }
  std::size_t personalityCount() const { return layout_.personVariableColumns.size(); }

  std::string_view dyadicText(const StudyGroup& group, std::size_t actor, std::size_t partner,
                              std::size_t variable, TextBuffer& buffer) const {
    // A self rating that was not asked for is written as "0" even when the table has a row for it,
    // so the diagonal still takes up its field.
    if (actor == partner && !request_.selfRatings) return "0";
    const long row = group.ratingRow(actor, partner);
    if (row == kNoRow) return "0";
    return writtenText(
        ratings_.cell(static_cast<std::size_t>(row), layout_.variableColumns[variable]), buffer);
  }

  std::string_view personalityText(const StudyGroup& group, std::size_t person,
                                   std::size_t variable, TextBuffer& buffer) const {
    const long row = group.personRows[person];
    if (row == kNoRow) return "0";
    return writtenText(
        persons_->cell(static_cast<std::size_t>(row), layout_.personVariableColumns[variable]),
        buffer);
  }

  // Whether the cell is written in the width found so far without making its
  // text: a text of its own is written as it stands or as "0", never longer.
  bool fitsWidth(const StudyGroup& group, std::size_t actor, std::size_t partner,
                 std::size_t variable) const {
    const long row = group.ratingRow(actor, partner);
    if (row == kNoRow || (actor == partner && !request_.selfRatings)) return true;
    const CellView cell =
        ratings_.cell(static_cast<std::size_t>(row), layout_.variableColumns[variable]);
    if (!cell.isNumber()) return true;
    // False sends the caller to make and measure the text: the number has no text of its own, has
    // one over 40 characters, or has one wider than the width so far.
    return !cell.text.empty() && cell.text.size() <= kLongestWrittenText &&
           cell.text.size() <= widths_.dyadic[variable];
  }

  void measureWidths() {
    // Starting at 1 makes room for "0", which is why fitsWidth can pass over cells without a
    // number.
    widths_.dyadic.assign(variableCount(), 1);
    widths_.personality.assign(personalityCount(), 1);
    TextBuffer buffer;
    // Partner before variable: the values of one rating row are read together.
    for (const StudyGroup& group : groups_)
      for (std::size_t actor = 0; actor < group.size(); ++actor) {
        for (std::size_t partner = 0; partner < group.size(); ++partner)
          for (std::size_t v = 0; v < variableCount(); ++v)
            if (!fitsWidth(group, actor, partner, v))
              widths_.dyadic[v] =
                  std::max(widths_.dyadic[v], dyadicText(group, actor, partner, v, buffer).size());
        for (std::size_t p = 0; p < personalityCount(); ++p)
          widths_.personality[p] =
              std::max(widths_.personality[p], personalityText(group, actor, p, buffer).size());
      }
    // Added only after all groups are measured, because fitsWidth compares with bare text lengths.
    // A longest text of "12.5" gives a width of 5.
    for (std::size_t& width : widths_.dyadic) ++width;  // a blank before every field
    for (std::size_t& width : widths_.personality) ++width;
  }

  // True also for an empty list, yet problemCard then takes the size from the first group, so the
  // deck needs at least one group.
  bool sizesAreEqual() const {
    for (const StudyGroup& group : groups_)
      if (group.size() != groups_.front().size()) return false;
    return true;
  }

  int droppedTotal() const {
    std::size_t total = 0;
    for (const StudyGroup& group : groups_) total += group.droppedCount();
    return static_cast<int>(total);
  }

  // Writing construct results outranks the other choices. Otherwise the two requests add up:
  // multivariate output with group reports gives 2 + 1 = 3.
  int outputOption() const {
    if (request_.writesConstructResults()) return 4;
    return (request_.multivariate ? 2 : 0) + (request_.groupReports ? 1 : 0);
  }

  int actorPartnerOption() const {
    // An effects file takes precedence over the chosen printing, whose codes run from 0 to 4.
    if (request_.writesEffects()) return 5;
    switch (request_.effectPrinting) {
      case EffectPrinting::none: return 0;
      case EffectPrinting::marginalMeans: return 1;
      case EffectPrinting::effectEstimates: return 2;
      case EffectPrinting::marginalMeansAndEstimates: return 3;
      case EffectPrinting::estimatesWithGroupMean: return 4;
    }
    return 0;
  }

  int interactionOption() const {
    switch (request_.dyadPrinting) {
      case DyadPrinting::none: return 0;
      case DyadPrinting::rawScores: return 1;
      case DyadPrinting::relationshipEffects: return 2;
      case DyadPrinting::rawScoresAndEffects: return 3;
    }
    // Reached only by a value that is none of the enumerators; it then counts as no printing.
    return 0;
  }

  // The format of a group's records as cards of at most 80 columns, broken
  // between its items.
  std::vector<std::string> formatCards(std::size_t groupSize) const {
    // One item per rating variable, each on a record line of its own through "/". Two variables of
    // width 3 in a group of 6 give "(6F3.0/" and "6F3.0)". The ".0" does not scale the values: in
    // Fortran input, a decimal point in the field overrides it, and a whole number is taken as it
    // stands.
    std::vector<std::string> items;
    for (std::size_t v = 0; v < variableCount(); ++v)
      items.push_back(std::to_string(groupSize) + "F" + std::to_string(widths_.dyadic[v]) + ".0" +
                      (v + 1 < variableCount() || personalityCount() > 0 ? "/" : ""));
    for (std::size_t p = 0; p < personalityCount();) {
      // Neighbouring person variables of equal width share one item, which shortens the format:
      // widths 3, 3 and 5 become "2F3.0," and "F5.0".
      std::size_t run = 1;
      while (p + run < personalityCount() && widths_.personality[p + run] == widths_.personality[p])
        ++run;
      items.push_back((run > 1 ? std::to_string(run) : std::string()) + "F" +
                      std::to_string(widths_.personality[p]) + ".0" +
                      (p + run < personalityCount() ? "," : ""));
      p += run;
    }
    // Needs at least one item, so the layout must have a variable. The parentheses are added
    // before the cards are filled, so that they count towards the 80 columns.
    items.front().insert(0, "(");
    items.back() += ")";
    std::vector<std::string> cards(1);
    for (const std::string& item : items) {
      if (cards.back().size() + item.size() > kCardWidth) cards.emplace_back();
      cards.back() += item;
    }
    // The limit also keeps the count of extra cards on the problem card at 3 or less, within its
    // single column.
    if (cards.size() > kMostFormatCards)
      throw std::logic_error("the data format needs more than four cards");
    return cards;
  }

  std::string problemCard(bool equalSizes, std::size_t extraFormatCards) const {
    const int dropped = droppedTotal();
    char card[48];
    // The reader finds these values by column alone, 27 columns in all, so a number wider than its
    // field would shift the rest. Twelve groups of 6 with 2 variables begin " 6 2 12". For groups
    // of unequal size the first field is 0 and column 16 holds 1, and the sizes follow on cards of
    // their own.
    std::snprintf(card, sizeof card, "%2d%2d%3d%1d%1d%1d%1d%2d%1d%1d%1d%1d%2d%1d%1d%1d%1d%1d%3d\n",
                  equalSizes ? static_cast<int>(groups_.front().size()) : 0,
                  static_cast<int>(variableCount()), static_cast<int>(groups_.size()),
                  request_.jackknife ? 1 : 0, 2, outputOption(), personalityCount() > 0 ? 2 : 0,
                  static_cast<int>(personalityCount()), request_.selfRatings ? 1 : 0,
                  request_.technicalOutput ? 1 : 0, equalSizes ? 0 : 1,
                  static_cast<int>(extraFormatCards),
                  static_cast<int>(layout_.constructs.names.size()), actorPartnerOption(),
                  interactionOption(), request_.noReciprocity ? 1 : 0,
                  layout_.hasReversedVariables() ? 1 : 0, dropped > 0 ? 1 : 0, dropped);
    return card;
  }

  std::string titleCard() const {
    std::string title = request_.title;
    // The table's file name steps in for a missing title. The control character test comes after
    // that, so it covers either one and leaves a blank title card when it finds any.
    if (title.empty()) title = request_.tableFile.filename().string();
    if (holdsControlCharacter(title)) title.clear();
    return trimmedLine(std::string(cutToWidth(title, kCardWidth)));
  }

  // The order of the cards is fixed: title, problem card, group sizes if they differ, variable
  // labels, person variable labels, constructs, reversal card, and then the formats and drop flags
  // group by group. Options set on the problem card must agree with which of these follow.
  std::string setupText() const {
    const bool equalSizes = sizesAreEqual();
    std::vector<std::vector<std::string>> formats;
    std::size_t mostCards = 1;
    for (const StudyGroup& group : groups_) {
      // With equal sizes a single format serves all groups; otherwise there is one per group, at
      // the group's own index.
      if (!equalSizes || formats.empty()) formats.push_back(formatCards(group.size()));
      mostCards = std::max(mostCards, formats.back().size());
    }
    std::string text = titleCard() + problemCard(equalSizes, mostCards - 1);
    if (!equalSizes)
      for (std::size_t start = 0; start < groups_.size(); start += kSizesPerCard) {
        std::string line;
        char field[8];
        for (std::size_t g = start; g < std::min(groups_.size(), start + kSizesPerCard); ++g) {
          std::snprintf(field, sizeof field, g == start ? "%2d" : " %2d",
                        static_cast<int>(groups_[g].size()));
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
      char limit[8];
      // The limit is right-aligned in columns 1 to 5 and the flags begin in column 6, so its text
      // must not exceed 5 characters.
      std::snprintf(limit, sizeof limit, "%5s", layout_.reverseLimitText.c_str());
      std::string card = limit;
      for (const bool reversed : layout_.reversed) card += reversed ? '1' : '0';
      text += card + "\n";
    }
    const bool drops = droppedTotal() > 0;
    for (std::size_t g = 0; g < groups_.size(); ++g) {
      // With equal sizes this holds for the first group only, so the common format is written
      // once, ahead of that group's drop flags.
      if (g < formats.size()) {
        std::vector<std::string> cards = formats[g];
        // The problem card states one number of continuation cards for all groups. If one group
        // needs two cards and another only one, the latter gets a blank second card.
        cards.resize(mostCards);  // blank continuation cards fill up to the common count
        for (const std::string& card : cards) text += card + "\n";
      }
      if (drops) {
        // 79 flags a card; a larger group goes on to a second card.
        const std::vector<bool>& dropped = groups_[g].dropped;
        // A group of 100 persons gives one card of 79 flags and one of 21, where 1 keeps a person
        // and 0 drops one. Once anyone is dropped in any group, all groups get flag cards.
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
    std::size_t length = 0;
    for (const StudyGroup& group : groups_) {
      std::size_t record = personalityCount() > 0 ? 1 : 0;
      // Each variable makes one line per person: six partners at width 3 take 18 characters and
      // the line end one more. Two such variables take 38 per person, or 228 for the group.
      for (const std::size_t width : widths_.dyadic) record += group.size() * width + 1;
      for (const std::size_t width : widths_.personality) record += width;
      length += group.size() * record;
    }
    std::string text(length, ' ');
    char* next = text.data();
    const auto put = [&next](std::string_view value, std::size_t width) {
      // Tested before the subtraction, which is unsigned: a value too wide would otherwise wrap
      // around and move the pointer out of the text.
      if (value.size() > width) throw std::logic_error("a value wider than its field");
      next += width - value.size();  // the blanks are there already
      next = std::copy(value.begin(), value.end(), next);
    };
    TextBuffer buffer;
    for (const StudyGroup& group : groups_)
      for (std::size_t actor = 0; actor < group.size(); ++actor) {
        for (std::size_t v = 0; v < variableCount(); ++v) {
          // Partners run inside variables here, the opposite of the measuring loop, because a
          // record line holds one variable's ratings of all partners, as the format expects.
          for (std::size_t partner = 0; partner < group.size(); ++partner)
            put(dyadicText(group, actor, partner, v, buffer), widths_.dyadic[v]);
          *next++ = '\n';
        }
        // Without person variables there is no extra line, matching the 0 that the length count
        // starts from.
        if (personalityCount() == 0) continue;
        for (std::size_t p = 0; p < personalityCount(); ++p)
          put(personalityText(group, actor, p, buffer), widths_.personality[p]);
        *next++ = '\n';
      }
    // Guards the agreement between the count above and the loops; a change to the record layout
    // has to be made in both.
    if (next != text.data() + text.size())
      throw std::logic_error("the data records are not of the length counted for them");
    return text;
  }

  // Gives each person two numbers: the place in the group, from 1, and the place among those who
  // stay, or 0 for a dropped one. If the third of four is dropped, the second numbers are 1, 2, 0
  // and 3.
  std::vector<GroupIdentity> identities() const {
    std::vector<GroupIdentity> identities;
    for (const StudyGroup& group : groups_) {
      GroupIdentity identity{group.identifier, {}, {}};
      int analysed = 0;
      for (std::size_t i = 0; i < group.size(); ++i)
        identity.persons.push_back(
            {group.persons[i], static_cast<int>(i) + 1, group.dropped[i] ? 0 : ++analysed});
      identities.push_back(std::move(identity));
    }
    return identities;
  }

  const std::vector<StudyGroup>& groups_;
  const DataTable& ratings_;
  const DataTable* persons_;
  const StudyLayout& layout_;
  const TableRequest& request_;
  Widths widths_;
};

// The instructions hold one bare name per line, so a name must fit its line exactly as written.
void checkInstructionName(const std::string& name) {
  if (name.empty() || name.size() > kCardWidth || name.back() == ' ' || holdsControlCharacter(name))
    throw std::invalid_argument("the file name '" + name +
                                "' does not fit a line of the I/O instructions (at most 80 "
                                "characters, no trailing blank)");
}

}  // namespace

std::string CardDeck::ioInstructions(const std::string& setupName, const std::string& dataName,
                                     const std::string& listingName) const {
  // The first three names have fixed places. The optional ones follow with construct results
  // before effects, and an unset one leaves no blank line, so an effects file alone stands fourth.
  std::vector<std::string> names{setupName, dataName, listingName};
  if (!constructResultsFile.empty()) names.push_back(constructResultsFile.string());
  if (!effectsFile.empty()) names.push_back(effectsFile.string());
  std::string text;
  for (const std::string& name : names) {
    checkInstructionName(name);
    text += name + "\n";
  }
  return text;
}

CardDeck writeCardDeck(const std::vector<StudyGroup>& groups, const DataTable& ratings,
                       const DataTable* persons, const StudyLayout& layout,
                       const TableRequest& request) {
  return DeckWriter(groups, ratings, persons, layout, request).write();
}

}  // namespace kolvan::table
