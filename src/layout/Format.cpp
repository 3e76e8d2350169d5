/*
 * Turns a FORMAT text into a flat list of edit items by recursive descent, in one pass from left
 * to right. A list parser reads items and commas and calls an item parser, which calls back for a
 * nested group; both move one shared position and append to one shared result. Groups stay in the
 * flat list as an opening and a closing item that hold each other's index. Once the list is
 * complete, a last step finds where format reversion resumes, then either condenses groups without
 * data (reading) or bounds the expanded length (output). A broken rule throws FormatError with the
 * 0-based column, so no partial result is returned.
 */
#include "layout/Format.h"

#include <algorithm>
#include <cctype>

namespace kolvan {

bool isDataEdit(EditKind kind) {
  switch (kind) {
    case EditKind::Integer:
    case EditKind::Fixed:
    case EditKind::Exponent:
    case EditKind::General:
    case EditKind::Character: return true;
    default: return false;
  }
}

namespace {

// Good for one run: run() moves format_ out at the end. It holds only a view of the text, which
// must stay alive until run() returns; the strings in the resulting items are copies.
class Parser {
 public:
  Parser(std::string_view text, FormatUse use) : text_(text), use_(use) {}

  // The outer parentheses are checked but not stored as items. Parsing stops at the ')' that
  // matches the first '(', and text after it is not looked at.
  Format run() {
    skipBlanks();
    if (at() != '(') fail(pos_, "a format must begin with '('");
    const int open = pos_;
    ++pos_;
    parseList(open, 1);
    finish();
    return std::move(format_);
  }

 private:
  std::string_view text_;
  FormatUse use_;
  int pos_ = 0;
  Format format_;

  [[noreturn]] static void fail(int column, const std::string& what) {
    throw FormatError(column, what);
  }

  bool atEnd() const { return pos_ >= static_cast<int>(text_.size()); }
  // Yields '\0' past the end, so callers can compare characters without a bounds check.
  // Upper-casing here makes descriptors case-insensitive while text_ keeps its spelling.
  char at() const {
    return atEnd() ? '\0'
                   : static_cast<char>(std::toupper(static_cast<unsigned char>(text_[pos_])));
  }
  void skipBlanks() {
    while (!atEnd() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
  }
  // Really moves pos_ past blanks, so afterwards pos_ stands on the character returned and one
  // ++pos_ consumes exactly that character.
  char peek() {
    skipBlanks();
    return at();
  }
  static bool isDigit(char c) { return c >= '0' && c <= '9'; }

  // An unsigned integer constant; blanks between its digits are not significant.
  int number() {
    const int start = pos_;
    long value = 0;
    if (!isDigit(peek())) fail(pos_, "a number is expected here");
    while (isDigit(peek())) {
      value = value * 10 + (at() - '0');
      // Checked after each digit: value is at most 1000000 before the next multiplication, so it
      // cannot pass 10000009 and a long run of digits cannot overflow.
      if (value > kMaxFormatNumber) fail(start, "number too large in format");
      ++pos_;
    }
    return static_cast<int>(value);
  }
  // Leaves value untouched when no digit follows, so the caller's default stands: 1 for a count, 0
  // for the width of A.
  bool optionalNumber(int& value) {
    if (!isDigit(peek())) return false;
    value = number();
    return true;
  }

  // Upper case and without spaces, up to the current position: "f 8 . 2" becomes "F8.2".
  std::string spelled(int from) const {
    std::string s;
    for (int i = from; i < pos_ && i < static_cast<int>(text_.size()); ++i)
      if (text_[i] != ' ')
        s += static_cast<char>(std::toupper(static_cast<unsigned char>(text_[i])));
    return s;
  }

  // Call only after the whole descriptor is consumed, because the spelling is taken from 'from' up
  // to pos_.
  void add(EditItem item, int from) {
    if (item.text.empty()) item.text = spelled(from);
    item.column = from;
    format_.items.push_back(std::move(item));
  }

  // Items up to the ')' that closes the group opened at column 'open'.
  void parseList(int open, int depth) {
    // The outer list is depth 1, so at most 63 groups nest inside it. This also bounds the
    // recursion here and in expansion() and summarize(), and keeps within the fixed stack of
    // FormatWalker.
    if (depth > kMaxFormatDepth) fail(open, "groups nested too deeply in format");
    bool expectItem = true;      // after '(' or ','
    bool commaOptional = false;  // after '/', ':' or kP
    bool any = false;
    for (;;) {
      const char c = peek();
      if (atEnd()) fail(open, "unbalanced parentheses in format: missing ')'");
      if (c == ')') {
        // "()" passes because nothing was read yet, and "(I5,/)" passes because of the slash, but
        // "(I5,)" fails.
        if (any && expectItem && !commaOptional) fail(pos_, "a descriptor is expected before ')'");
        ++pos_;
        return;
      }
      if (c == ',') {
        if (expectItem && !commaOptional) fail(pos_, "a descriptor is expected before ','");
        ++pos_;
        expectItem = true;
        commaOptional = false;
        continue;
      }
      const int from = pos_;
      // A slash or colon separates by itself: "(I5/I3)" is accepted, "(I5I3)" is not.
      if (!expectItem && !commaOptional && c != '/' && c != ':')
        fail(pos_, "a comma is missing in format");
      commaOptional = parseItem(from, depth);
      expectItem = commaOptional;
      any = true;
    }
  }

  // Parses one item; returns true when a comma may be left out after it.
  bool parseItem(int from, int depth) {
    char c = peek();
    if (c == '/' || c == ':') {
      ++pos_;
      EditItem item;
      item.kind = c == '/' ? EditKind::Slash : EditKind::Colon;
      item.count = 1;
      add(item, from);
      return true;
    }
    if (c == '\'' || c == '"') {
      quoted(from, c);
      return false;
    }
    bool negative = false;
    if (c == '+' || c == '-') {
      negative = c == '-';
      ++pos_;
      if (!isDigit(peek())) fail(from, "a sign must be followed by a scale factor");
    }
    // The default serves descriptors written without a number: X skips one column and I5 is read
    // once.
    int count = 1;
    const bool counted = optionalNumber(count);
    c = peek();
    if (negative || (counted && c == 'P')) {
      if (c != 'P') fail(from, "a signed number must be a scale factor (kP)");
      ++pos_;
      EditItem item;
      item.kind = EditKind::Scale;
      item.count = negative ? -count : count;
      add(item, from);
      return true;
    }
    if (counted && c == 'H') fail(from, "H editing is not allowed in format");
    // Stays one item with its number in count, not repeat, since the walker repeats only data
    // edits and groups.
    if (counted && c == '/') {
      ++pos_;
      if (count == 0) fail(from, "a repeat count must be at least 1");
      EditItem item;
      item.kind = EditKind::Slash;
      item.count = count;
      add(item, from);
      return true;
    }
    if (c == 'X') {
      ++pos_;
      EditItem item;
      item.kind = EditKind::Skip;
      item.count = count;
      add(item, from);
      return false;
    }
    if (c == '(') {
      if (count == 0) fail(from, "a repeat count must be at least 1");
      const int open = pos_;
      ++pos_;
      EditItem item;
      item.kind = EditKind::GroupOpen;
      item.repeat = count;
      item.text = std::to_string(count) + "(";
      // An index, not a reference: parsing the body appends to the vector and may move its items.
      // For "3(I2,X)" at the start, the opening item is 0 and the closing one 3, each with the
      // other's index in match.
      const int index = static_cast<int>(format_.items.size());
      add(item, from);
      parseList(open, depth + 1);
      EditItem close;
      close.kind = EditKind::GroupClose;
      close.match = index;
      close.text = ")";
      format_.items[index].match = static_cast<int>(format_.items.size());
      add(close, pos_ - 1);
      return false;
    }
    if (c == 'I' || c == 'F' || c == 'E' || c == 'D' || c == 'G' || c == 'A') {
      if (count == 0) fail(from, "a repeat count must be at least 1");
      dataEdit(from, c, count);
      return false;
    }
    if (counted) fail(from, "a repeat count must be followed by a data descriptor or a group");
    ++pos_;
    EditItem item;
    switch (c) {
      case 'T': {
        const char next = peek();
        item.kind = EditKind::Tab;
        if (next == 'L' || next == 'R') {
          item.kind = next == 'L' ? EditKind::TabLeft : EditKind::TabRight;
          ++pos_;
        }
        // The column is required here, unlike the number before X.
        item.count = number();
        if (item.count < 1) fail(from, "a tab position must be at least 1");
        break;
      }
      case 'B': {
        const char next = peek();
        if (next != 'N' && next != 'Z') fail(from, "BN or BZ expected");
        ++pos_;
        item.kind = next == 'N' ? EditKind::BlankNull : EditKind::BlankZero;
        break;
      }
      case 'S': {
        const char next = peek();
        if (next == 'P' || next == 'S') ++pos_;
        item.kind = EditKind::SignPlain;
        break;
      }
      default: fail(from, std::string("'") + c + "' is not a valid format descriptor");
    }
    add(item, from);
    return false;
  }

  void quoted(int from, char quote) {
    if (use_ == FormatUse::Input)
      fail(from, "apostrophe editing is not allowed in a format for reading");
    ++pos_;
    std::string s;
    for (;;) {
      if (atEnd()) fail(from, "unterminated text in format");
      // Read straight from text_, not through at(), so case and blanks survive. A doubled quote
      // stands for one: 'it''s' gives it's.
      const char ch = text_[pos_++];
      if (ch == quote) {
        if (!atEnd() && text_[pos_] == quote) {
          s += quote;
          ++pos_;
          continue;
        }
        break;
      }
      s += ch;
    }
    // Bypasses add(), which would replace the empty text of '' by its spelling, quotes included.
    EditItem item;
    item.kind = EditKind::Text;
    item.text = s;
    item.column = from;
    format_.items.push_back(std::move(item));
  }

  void dataEdit(int from, char letter, int repeat) {
    ++pos_;
    EditItem item;
    item.repeat = repeat;
    switch (letter) {
      case 'I': item.kind = EditKind::Integer; break;
      case 'F': item.kind = EditKind::Fixed; break;
      case 'E':
      case 'D': item.kind = EditKind::Exponent; break;
      case 'G': item.kind = EditKind::General; break;
      default: item.kind = EditKind::Character; break;
    }
    if (item.kind == EditKind::Character) {
      // Width 0 is kept to mean "A without a width", so a written A0 must be refused.
      if (optionalNumber(item.width) && item.width == 0)
        fail(from, "a field width must be at least 1");
      add(item, from);
      return;
    }
    if (!isDigit(peek())) fail(pos_, std::string("a field width is expected after ") + letter);
    item.width = number();
    if (item.width < 1) fail(from, "a field width must be at least 1");
    if (peek() == '.') {
      ++pos_;
      item.digits = number();
    } else if (item.kind != EditKind::Integer) {
      fail(pos_, std::string("a decimal point and digit count are expected after ") + letter +
                     std::to_string(item.width));
    }
    // Only E and G take an exponent width. After F8.2 an E is left unread and the list parser
    // reports a missing comma.
    if ((letter == 'E' || letter == 'G') && peek() == 'E') {
      ++pos_;
      int e = 0;
      if (!optionalNumber(e) || e < 1) fail(from, "an exponent width must be at least 1");
    }
    add(item, from);
  }

  // Edit steps of one pass over items first..last-1, saturating just above the limit.
  long expansion(int first, int last) const {
    long total = 0;
    for (int i = first; i < last && total <= kMaxFormatExpansion; ++i) {
      const EditItem& item = format_.items[i];
      long size = 1;
      if (item.kind == EditKind::GroupOpen) {
        // One step is added for the group itself: 3(I5,2X) counts (2 + 1) * 3 = 9. The inner sum
        // is already capped, which keeps the product small enough for a 64-bit long at any
        // nesting.
        size = (expansion(i + 1, item.match) + 1) * item.repeat;
        i = item.match;
      } else if (isDataEdit(item.kind)) {
        size = item.repeat;
      } else if (item.kind == EditKind::Slash) {
        size = item.count;
      }
      total += std::min(size, kMaxFormatExpansion + 1);
    }
    return std::min(total, kMaxFormatExpansion + 1);
  }

  // Marks the groups among items first..last-1 that hold no data edit and
  // no '/', with their whole effect; returns false when the items themselves
  // hold a data edit or '/', else their effect in 'effect'.
  bool summarize(int first, int last, ControlEffect& effect) {
    // The scan goes on after a data edit is found, because later and inner groups still need their
    // marks. In 3(I5,2(2X)) the outer group stays unmarked while the inner one gets a shift of 4.
    bool inert = true;
    for (int i = first; i < last; ++i) {
      EditItem& item = format_.items[i];
      if (item.kind == EditKind::GroupOpen) {
        ControlEffect body;
        if (summarize(i + 1, item.match, body)) {
          item.controlOnly = true;
          item.effect = repeated(body, item.repeat);
          effect = then(effect, item.effect);
        } else {
          inert = false;
        }
        i = item.match;
      } else if (isDataEdit(item.kind) || item.kind == EditKind::Slash) {
        inert = false;
      } else {
        effect = then(effect, single(item));
      }
    }
    return inert;
  }

  static ControlEffect single(const EditItem& item) {
    ControlEffect e;
    switch (item.kind) {
      case EditKind::Skip:
      case EditKind::TabRight: e.shift = item.count; break;
      case EditKind::TabLeft: e.shift = -item.count; break;
      // Equal bounds force the column whatever it was before. T counts from 1 and columns from 0,
      // so T10 gives 9.
      case EditKind::Tab: e.low = e.high = item.count - 1L; break;
      case EditKind::Scale:
        e.setsScale = true;
        e.scale = item.count;
        break;
      case EditKind::BlankNull: e.blanks = ControlEffect::Blanks::Null; break;
      case EditKind::BlankZero: e.blanks = ControlEffect::Blanks::Zero; break;
      case EditKind::Colon: e.colon = true; break;
      default: break;
    }
    return e;
  }

  // f, then g. clamp(clamp(x + a, l, h) + b, L, H) = clamp(x + a + b, clamp(l + b, L, H),
  // clamp(h + b, L, H)); for a column in 0..kMaxRecordColumn a shift beyond
  // that range acts like one just outside it, so the shift is kept small.
  static ControlEffect then(const ControlEffect& f, const ControlEffect& g) {
    constexpr long kEdge = kMaxRecordColumn + 1;
    ControlEffect e;
    e.shift = std::clamp(f.shift + g.shift, -kEdge, kEdge);
    // For TL5 then 3X the shift is -2 and low becomes 3. From column 2 that gives max(0, 3) = 3,
    // the same as stopping at 0 and then moving 3.
    e.low = std::clamp(f.low + g.shift, g.low, g.high);
    e.high = std::clamp(f.high + g.shift, g.low, g.high);
    // For scale and blanks the later setting wins; a colon, once seen, stays.
    e.setsScale = f.setsScale || g.setsScale;
    e.scale = g.setsScale ? g.scale : f.scale;
    e.blanks = g.blanks != ControlEffect::Blanks::Keep ? g.blanks : f.blanks;
    e.colon = f.colon || g.colon;
    return e;
  }

  // f applied 'times' times, by repeated squaring.
  static ControlEffect repeated(ControlEffect f, long times) {
    // Starts from one application, so times must be at least 1; the parser refuses a group count
    // of 0. For 5, the remaining 4 is reached by squaring f twice. A million repeats take 20
    // rounds.
    ControlEffect result = f;
    --times;
    while (times > 0) {
      if (times & 1) result = then(result, f);
      f = then(f, f);
      times >>= 1;
    }
    return result;
  }

  void finish() {
    auto& items = format_.items;
    const int n = static_cast<int>(items.size());
    for (int i = 0; i < n; ++i) {
      if (isDataEdit(items[i].kind)) format_.hasData = true;
      // Jumping to the closing item keeps the loop at top level, so the last top-level group wins.
      // In "(I5,2(F8.2),3(A4,I2),X)" the walk resumes at item 4 with repeat 3; without a group the
      // defaults 0 and 1 stay.
      if (items[i].kind == EditKind::GroupOpen) {
        format_.reversionStart = i;
        format_.reversionRepeat = items[i].repeat;
        i = items[i].match;
      }
    }
    // Runs through to the end without jumping, so data edits in nested groups and after the
    // resumed group count too.
    for (int i = format_.reversionStart; i < n; ++i)
      if (isDataEdit(items[i].kind)) format_.reversionHasData = true;
    // Only formats for reading get their groups marked. Layouts for output are walked repeat by
    // repeat, which is why their expansion is limited instead.
    if (use_ == FormatUse::Input) {
      ControlEffect whole;
      summarize(0, n, whole);
    } else if (expansion(0, n) > kMaxFormatExpansion) {
      fail(0, "format too long when its repeat counts are expanded");
    }
  }
};

}  // namespace

Format parseFormat(std::string_view text, FormatUse use) { return Parser(text, use).run(); }

}  // namespace kolvan
