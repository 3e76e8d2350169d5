/*
 * Turns a checked study into the values of its cards. A pass over the cells finds the longest text
 * of each variable; the format cards are built from those widths, and the problem card comes after
 * them because it states how many format cards a group takes. cardText decides how a cell is
 * written, and the widths and the values both rest on it. fitsWidth and the one-digit path of
 * cardValue repeat part of its rules and must change with it.
 */
#include "input/table/TableCards.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "input/FieldConversion.h"
#include "input/table/ChunkedWork.h"
#include "input/table/Labels.h"
#include "input/table/NumberText.h"

namespace kolvan::table {

namespace {

constexpr std::size_t kCardWidth = 80;
constexpr std::size_t kMostFormatCards = 4;
// A longer text is replaced by the shortest text of its float. With the blank a field is thus at
// most 41 wide, which the four-card bound in formatCards counts on.
constexpr std::size_t kLongestWrittenText = 40;

// Without a precision, to_chars writes the shortest text that reads back as the same float. That
// takes at most 15 characters, so the buffer of 32 holds it and the error needs no check. The view
// points into the buffer and lasts no longer than its contents.
std::string_view copied(TextBuffer& buffer, float value) {
  const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  (void)error;
  return std::string_view(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
}

class CardsOfStudy {
 public:
  explicit CardsOfStudy(const TableStudy& study) : study_(study), layout_(study.layout) {}

  TableCards cards(int threads) {
    TableCards cards;
    measureWidths(cards, threads);
    cards.equalSizes = sizesAreEqual();
    std::size_t mostCards = 1;
    for (const StudyGroup& group : study_.groups) {
      // With equal sizes one format serves all groups; otherwise each group gets its own, as the
      // repeat count in it is the group's size.
      if (!cards.equalSizes || cards.formatCards.empty())
        cards.formatCards.push_back(formatCards(cards, group.size()));
      mostCards = std::max(mostCards, cards.formatCards.back().size());
    }
    // The problem card has one count of format cards for all groups. If one group takes 1 card and
    // another 2, the first gets an empty second card and extraFormatCards is 1.
    for (auto& group : cards.formatCards) group.resize(mostCards);
    cards.problemCard = problemCard(cards.equalSizes, static_cast<int>(mostCards) - 1);
    cards.title = titleCard();
    return cards;
  }

 private:
  std::size_t variableCount() const { return layout_.variableColumns.size(); }
  std::size_t personalityCount() const { return layout_.personVariableColumns.size(); }
  const TableRequest& request() const { return study_.request; }

  // Whether the cell is written in the width found so far without making its
  // text: a text of its own is written as it stands or as "0", never longer.
  bool fitsWidth(const StudyGroup& group, std::size_t actor, std::size_t partner,
                 std::size_t variable, std::size_t width) const {
    const long row = group.ratingRow(actor, partner);
    // An absent rating and an unwanted self rating are written as "0", and no width is below 1, so
    // neither needs a look at the cell.
    if (row == kNoRow || (actor == partner && !request().selfRatings)) return true;
    const CellView cell =
        study_.ratings->cell(static_cast<std::size_t>(row), layout_.variableColumns[variable]);
    if (!cell.isNumber()) return true;
    // An empty text means a number that has none yet, and a text above 40 characters is written
    // anew; in both cases the cell's own length tells nothing and dyadicTextSize has to make the
    // text.
    return !cell.text.empty() && cell.text.size() <= kLongestWrittenText &&
           cell.text.size() <= width;
  }

  std::size_t dyadicTextSize(const StudyGroup& group, std::size_t actor, std::size_t partner,
                             std::size_t variable) const {
    if (actor == partner && !request().selfRatings) return 1;
    const long row = group.ratingRow(actor, partner);
    if (row == kNoRow) return 1;
    TextBuffer buffer;
    return cardText(study_.ratings->cell(static_cast<std::size_t>(row),
                                         layout_.variableColumns[variable]),
                    buffer)
        .size();
  }

  std::size_t personalityTextSize(const StudyGroup& group, std::size_t person,
                                  std::size_t variable) const {
    const long row = group.personRows[person];
    if (row == kNoRow) return 1;
    TextBuffer buffer;
    return cardText(study_.persons->cell(static_cast<std::size_t>(row),
                                         layout_.personVariableColumns[variable]),
                    buffer)
        .size();
  }

  // The widths the cells of the groups first..last need, each without its blank.
  void measureWidths(std::size_t first, std::size_t last, std::vector<std::size_t>& dyadic,
                     std::vector<std::size_t>& personality) const {
    dyadic.assign(variableCount(), 1);
    personality.assign(personalityCount(), 1);
    // Partner before variable: the values of one rating row are read together.
    for (std::size_t g = first; g < last; ++g) {
      const StudyGroup& group = study_.groups[g];
      for (std::size_t actor = 0; actor < group.size(); ++actor) {
        for (std::size_t partner = 0; partner < group.size(); ++partner)
          for (std::size_t v = 0; v < variableCount(); ++v)
            if (!fitsWidth(group, actor, partner, v, dyadic[v]))
              dyadic[v] = std::max(dyadic[v], dyadicTextSize(group, actor, partner, v));
        for (std::size_t p = 0; p < personalityCount(); ++p)
          personality[p] = std::max(personality[p], personalityTextSize(group, actor, p));
      }
    }
  }

  // The widest of every chunk's widths, and a blank before every field.
  void measureWidths(TableCards& cards, int threads) const {
    // Indexed by chunk, with room for one chunk per group. A chunk writes its own slots and no
    // others, so the threads share no widths while they measure.
    std::vector<std::vector<std::size_t>> dyadic(std::max<std::size_t>(study_.groups.size(), 1));
    std::vector<std::vector<std::size_t>> personality(dyadic.size());
    const std::size_t chunks = forEachGroupChunk(
        study_.groups.size(), threads, [&](std::size_t chunk, std::size_t first, std::size_t last) {
          measureWidths(first, last, dyadic[chunk], personality[chunk]);
        });
    cards.dyadicWidths.assign(variableCount(), 1);
    cards.personalityWidths.assign(personalityCount(), 1);
    // Slots past the last chunk may still be empty vectors, so the loop ends at the returned count
    // and not at the size.
    for (std::size_t chunk = 0; chunk < chunks; ++chunk) {
      for (std::size_t v = 0; v < variableCount(); ++v)
        cards.dyadicWidths[v] = std::max(cards.dyadicWidths[v], dyadic[chunk][v]);
      for (std::size_t p = 0; p < personalityCount(); ++p)
        cards.personalityWidths[p] = std::max(cards.personalityWidths[p], personality[chunk][p]);
    }
    // The blank is added once, after the maximum is taken: a longest text of "3.25" gives 4 and
    // then a field of 5, F5.0 in the format.
    for (std::size_t& width : cards.dyadicWidths) ++width;
    for (std::size_t& width : cards.personalityWidths) ++width;
  }

  bool sizesAreEqual() const {
    for (const StudyGroup& group : study_.groups)
      if (group.size() != study_.groups.front().size()) return false;
    return true;
  }

  // Construct results take the place of the other choices. Otherwise the two flags add up:
  // multivariate alone is 2, group reports alone 1, both 3.
  int outputOption() const {
    if (request().writesConstructResults()) return 4;
    return (request().multivariate ? 2 : 0) + (request().groupReports ? 1 : 0);
  }

  int actorPartnerOption() const {
    if (request().writesEffects()) return 5;
    switch (request().effectPrinting) {
      case EffectPrinting::none: return 0;
      case EffectPrinting::marginalMeans: return 1;
      case EffectPrinting::effectEstimates: return 2;
      case EffectPrinting::marginalMeansAndEstimates: return 3;
      case EffectPrinting::estimatesWithGroupMean: return 4;
    }
    return 0;
  }

  int interactionOption() const {
    switch (request().dyadPrinting) {
      case DyadPrinting::none: return 0;
      case DyadPrinting::rawScores: return 1;
      case DyadPrinting::relationshipEffects: return 2;
      case DyadPrinting::rawScoresAndEffects: return 3;
    }
    return 0;
  }

  // The format of a group's records as cards of at most 80 columns, broken
  // between its items.
  std::vector<std::string> formatCards(const TableCards& cards, std::size_t groupSize) const {
    // A variable's item reads one line: six persons and a width of 5 give "6F5.0/", where the
    // slash moves to the next line. The last item has no slash, since it would make the format
    // skip a further record.
    std::vector<std::string> items;
    for (std::size_t v = 0; v < variableCount(); ++v)
      items.push_back(std::to_string(groupSize) + "F" + std::to_string(cards.dyadicWidths[v]) +
                      ".0" + (v + 1 < variableCount() || personalityCount() > 0 ? "/" : ""));
    const std::vector<std::size_t>& widths = cards.personalityWidths;
    // Neighbours of equal width share an item, so widths 3, 3, 5 become "2F3.0," and "F5.0". The
    // index steps by the run, not by one.
    for (std::size_t p = 0; p < personalityCount();) {
      std::size_t run = 1;
      while (p + run < personalityCount() && widths[p + run] == widths[p]) ++run;
      items.push_back((run > 1 ? std::to_string(run) : std::string()) + "F" +
                      std::to_string(widths[p]) + ".0" + (p + run < personalityCount() ? "," : ""));
      p += run;
    }
    // The brackets go in before the packing so that they count towards the 80 columns. At least
    // one item must exist here.
    items.front().insert(0, "(");
    items.back() += ")";
    std::vector<std::string> result(1);
    for (const std::string& item : items) {
      // An item that would pass column 80 starts a new card whole. Of twenty items of 6
      // characters, the first 7 with its bracket, 13 fill 79 columns and the other 7 go on a
      // second card.
      if (result.back().size() + item.size() > kCardWidth) result.emplace_back();
      result.back() += item;
    }
    // 20 variables of at most 99F41.0/ and 20 personality fields fit in four.
    if (result.size() > kMostFormatCards)
      throw std::logic_error("the data format needs more than four cards");
    return result;
  }

  ProblemCard problemCard(bool equalSizes, int extraFormatCards) const {
    const int dropped = study_.droppedTotal();
    ProblemCard card;
    // Group size 0 goes with format mode 1 below: the groups differ, and each brings its own
    // format cards.
    card.groupSize = equalSizes ? static_cast<int>(study_.groups.front().size()) : 0;
    card.dyadicCount = static_cast<int>(variableCount());
    card.groupCount = static_cast<int>(study_.groups.size());
    card.jackknife = request().jackknife ? 1 : 0;
    card.inputPattern = 2;
    card.outputOption = outputOption();
    card.personalitySignal = personalityCount() > 0 ? 2 : 0;
    card.personalityCount = static_cast<int>(personalityCount());
    card.selfMeasures = request().selfRatings ? 1 : 0;
    card.technical = request().technicalOutput ? 1 : 0;
    card.formatMode = equalSizes ? 0 : 1;
    card.extraFormatCards = extraFormatCards;
    card.constructCount = static_cast<int>(layout_.constructs.names.size());
    card.actorPartnerOption = actorPartnerOption();
    card.interactionOption = interactionOption();
    card.noReciprocity = request().noReciprocity ? 1 : 0;
    card.reverseOption = layout_.hasReversedVariables() ? 1 : 0;
    card.dropOption = dropped > 0 ? 1 : 0;
    card.droppedTotal = dropped;
    return card;
  }

  std::string titleCard() const {
    std::string title = request().title;
    if (title.empty()) title = request().tableFile.filename().string();
    if (holdsControlCharacter(title)) title.clear();
    std::string card(cutToWidth(title, kCardWidth));
    // Trimmed after the cut, as cutting can leave a blank at the end; a title of blanks only
    // becomes empty.
    card.erase(card.find_last_not_of(' ') == std::string::npos ? 0
                                                               : card.find_last_not_of(' ') + 1);
    return card;
  }

  const TableStudy& study_;
  const StudyLayout& layout_;
};

}  // namespace

// The view may point into the table, into the buffer or at a constant, so the table and the buffer
// must both outlive it.
std::string_view cardText(const CellView& cell, TextBuffer& buffer) {
  if (!cell.isNumber()) return "0";
  if (cell.text.empty()) {
    const std::optional<float> value = singlePrecisionValue(cell.number());
    return value ? copied(buffer, *value) : "0";
  }
  if (!readsAsSinglePrecision(cell.text)) return "0";
  if (cell.text.size() <= kLongestWrittenText) return cell.text;
  return copied(buffer, singlePrecisionOf(cell.text));
}

// Tries the short way first and falls back on the full conversion, where a failure gives 0. Both
// must yield the same float for a text they both accept.
float readAsCardField(std::string_view text) {
  if (const std::optional<float> value = shortDecimalValue(text)) return *value;
  float value = 0.0f;
  if (!convertReal(Field{text, 0}, 0, 0, false, value).ok) return 0.0f;
  return value;
}

// The one-digit path must match the long one: "7" passes cardText unchanged and reads as 7.
float cardValue(const CellView& cell) {
  // One digit, as most ratings are written.
  if (cell.isNumber() && cell.text.size() == 1 && cell.text[0] >= '0' && cell.text[0] <= '9')
    return static_cast<float>(cell.text[0] - '0');
  TextBuffer buffer;
  return readAsCardField(cardText(cell, buffer));
}

TableCards tableCards(const TableStudy& study) {
  return CardsOfStudy(study).cards(study.request.threads);
}

}  // namespace kolvan::table
