#include "input/FieldConversion.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace kolvan {

namespace {

// Zeros past the end of the line that are spelled out under BZ; more of them
// change nothing but an implied power of ten, which is counted instead.
constexpr long kSpelledPadding = 64;

// Significant digits of a mantissa kept for the conversion. Any nonzero digit
// beyond them is kept as one more digit 1: no float lies nearer to the value
// than that, nor does any point halfway between two floats, so the rounding
// is that of the whole mantissa.
constexpr std::size_t kKeptDigits = 120;

// The characters of a field that count, one at a time: leading blanks passed
// over; later blanks dropped (BN) or read as zeros (BZ), and under BZ the
// blanks beyond the end of the line read as zeros after them, up to
// kSpelledPadding; those beyond are counted as unspelled.
class SignificantCharacters {
 public:
  static constexpr int kEnd = -1;

  SignificantCharacters(Field field, bool blankZero) : text_(field.text), blankZero_(blankZero) {
    while (position_ < text_.size() && text_[position_] == ' ') ++position_;
    any_ = position_ < text_.size();
    if (any_ && blankZero) {
      paddingZeros_ = std::min(field.padding, kSpelledPadding);
      unspelled_ = field.padding - paddingZeros_;
    }
    advance();
  }

  // The field is all blanks.
  bool none() const { return !any_; }
  // The current character, or kEnd.
  int current() const { return current_; }
  void advance() {
    while (position_ < text_.size()) {
      const char c = text_[position_++];
      if (c != ' ') {
        current_ = static_cast<unsigned char>(c);
        return;
      }
      if (blankZero_) {
        current_ = '0';
        return;
      }
    }
    if (paddingZeros_ > 0) {
      --paddingZeros_;
      current_ = '0';
      return;
    }
    current_ = kEnd;
  }
  long unspelled() const { return unspelled_; }

 private:
  std::string_view text_;
  bool blankZero_;
  std::size_t position_ = 0;
  bool any_ = false;
  long paddingZeros_ = 0;
  long unspelled_ = 0;
  int current_ = kEnd;
};

bool isDigit(int c) { return c >= '0' && c <= '9'; }

// An optional sign; true for a minus.
bool takeSign(SignificantCharacters& chars) {
  const int c = chars.current();
  if (c != '+' && c != '-') return false;
  chars.advance();
  return c == '-';
}

// The field as quoted in a message: its characters on the line, shortened.
std::string quoted(Field field) {
  constexpr std::size_t kShown = 40;
  if (field.text.size() <= kShown) return std::string(field.text);
  return std::string(field.text.substr(0, kShown)) + "...";
}

FieldResult bad(Field field, const char* why) {
  return FieldResult{false, std::string(why) + " '" + quoted(field) + "'"};
}

// The digits of a mantissa from its first nonzero one: the first kKeptDigits
// of them, whether any nonzero digit follows those, and how many there are.
struct Mantissa {
  std::array<char, kKeptDigits> kept;  // the first keptCount are set
  std::size_t keptCount = 0;
  bool nonzeroBeyond = false;
  long length = 0;      // significant digits, the kept ones included
  long digitsRead = 0;  // every digit, leading zeros included
  long fraction = 0;    // digits after the point

  void add(int c, bool afterPoint) {
    ++digitsRead;
    if (afterPoint) ++fraction;
    if (length == 0 && c == '0') return;
    ++length;
    if (keptCount < kKeptDigits)
      kept[keptCount++] = static_cast<char>(c);
    else if (c != '0')
      nonzeroBeyond = true;
  }
};

constexpr std::array<double, 11> kPowersOfTen = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5,
                                                 1e6, 1e7, 1e8, 1e9, 1e10};

// The float nearest to digits x 10^power, the digits holding at most eight
// significant figures of value at most 2^24 and |power| at most 10: both
// factors are then floats, their product or quotient is rounded once to
// double, and rounding that to float gives the float nearest to the exact
// value (double has more than twice the digits of float, plus two).
float shortProduct(long digits, long power) {
  const double scale = kPowersOfTen[static_cast<std::size_t>(power < 0 ? -power : power)];
  return static_cast<float>(power < 0 ? double(digits) / scale : double(digits) * scale);
}

bool convertShort(const Mantissa& m, long power, float& value) {
  if (m.nonzeroBeyond || m.keptCount > 8 || power > 10 || power < -10) return false;
  long digits = 0;
  for (std::size_t i = 0; i < m.keptCount; ++i) digits = digits * 10 + (m.kept[i] - '0');
  if (digits > (1L << 24)) return false;
  value = shortProduct(digits, power);
  return true;
}

}  // namespace

FieldResult convertReal(Field field, int digits, int scale, bool blankZero, float& value) {
  SignificantCharacters chars(field, blankZero);
  if (chars.none()) {
    value = 0.0f;
    return {};
  }
  const bool negative = takeSign(chars);
  Mantissa mantissa;
  bool point = false;
  for (;; chars.advance()) {
    const int c = chars.current();
    if (isDigit(c))
      mantissa.add(c, point);
    else if (c == '.' && !point)
      point = true;
    else
      break;
  }
  if (mantissa.digitsRead == 0) return bad(field, "not a number:");
  bool hasExponent = false;
  long exponent = 0;
  if (chars.current() != SignificantCharacters::kEnd) {
    const int c = chars.current();
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd' || c == 'Q' || c == 'q')
      chars.advance();
    else if (c != '+' && c != '-')
      return bad(field, "not a number:");
    const bool exponentNegative = takeSign(chars);
    if (chars.current() == SignificantCharacters::kEnd)
      return bad(field, "exponent without digits:");
    for (; chars.current() != SignificantCharacters::kEnd; chars.advance()) {
      if (!isDigit(chars.current())) return bad(field, "not a number:");
      if (exponent < 100000000) exponent = exponent * 10 + (chars.current() - '0');
    }
    if (exponentNegative) exponent = -exponent;
    hasExponent = true;
  }
  const long fraction = point ? mantissa.fraction : digits;
  // Zeros not spelled out only scale a mantissa that they end (no point, no exponent).
  const long more = point || hasExponent ? 0 : chars.unspelled();
  const long power = exponent + more - fraction - (hasExponent ? 0 : scale);
  if (mantissa.length == 0) {
    value = negative ? -0.0f : 0.0f;
    return {};
  }
  // magnitude is below 10^(length + power); far outside the float range the
  // exponent is clamped so the text stays short.
  const long magnitude = mantissa.length + power;
  if (magnitude > 40) return bad(field, "value too large:");
  if (magnitude < -60) {
    value = negative ? -0.0f : 0.0f;
    return {};
  }
  // The kept digits stand for the whole mantissa: the power counts the ones left out.
  long keptPower = power + (mantissa.length - static_cast<long>(mantissa.keptCount));
  float result = 0.0f;
  if (!convertShort(mantissa, keptPower, result)) {
    std::array<char, kKeptDigits + 32> text;
    char* end = std::copy_n(mantissa.kept.data(), mantissa.keptCount, text.data());
    if (mantissa.nonzeroBeyond) {
      *end++ = '1';
      --keptPower;
    }
    *end++ = 'e';
    end = std::to_chars(end, text.data() + text.size(), keptPower).ptr;
    const auto [stop, error] = std::from_chars(text.data(), end, result);
    if (error == std::errc::result_out_of_range) {
      if (magnitude > 0) return bad(field, "value too large:");
      result = 0.0f;
    } else if (error != std::errc() || stop != end || std::isinf(result)) {
      return bad(field, "value too large:");
    }
  }
  value = negative ? -result : result;
  return {};
}

std::optional<float> shortDecimalValue(std::string_view text) {
  // One digit, as most ratings are written.
  if (text.size() == 1 && isDigit(text[0])) return static_cast<float>(text[0] - '0');
  std::size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) ++i;
  long digits = 0;
  int significant = 0;
  int fraction = 0;
  bool point = false;
  bool anyDigit = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (!isDigit(c)) return std::nullopt;
    anyDigit = true;
    if (point) ++fraction;
    if (digits == 0 && c == '0') continue;
    if (++significant > 8) return std::nullopt;
    digits = digits * 10 + (c - '0');
  }
  if (!anyDigit || fraction > 10 || digits > (1L << 24)) return std::nullopt;
  const float value = digits == 0 ? 0.0f : shortProduct(digits, -fraction);
  return negative ? -value : value;
}

FieldResult convertInteger(Field field, bool blankZero, int& value) {
  SignificantCharacters chars(field, blankZero);
  if (chars.none()) {
    value = 0;
    return {};
  }
  const bool negative = takeSign(chars);
  if (chars.current() == SignificantCharacters::kEnd) return bad(field, "not an integer:");
  long long result = 0;
  for (; chars.current() != SignificantCharacters::kEnd; chars.advance()) {
    if (!isDigit(chars.current())) return bad(field, "not an integer:");
    result = result * 10 + (chars.current() - '0');
    if (result > std::numeric_limits<int>::max() + 1LL) return bad(field, "integer too large:");
  }
  if (negative) result = -result;
  if (result > std::numeric_limits<int>::max() || result < std::numeric_limits<int>::min())
    return bad(field, "integer too large:");
  value = static_cast<int>(result);
  return {};
}

}  // namespace kolvan
