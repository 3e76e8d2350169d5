/*
 * Turns text and numbers into strings that can stand in HTML and SVG. escapeHtml walks its input
 * one UTF-8 character at a time, with decodeUtf8 checking the bytes and isForbiddenInHtml the code
 * point. The number functions build on formatFixed, which leaves the rounding to roundedDecimal
 * and handles the sign and values that are not finite. The functions keep no state between calls.
 */
#include "report/page/HtmlText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "layout/OutputEditing.h"

namespace kolvan::page {
namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";
constexpr std::string_view kDash = "\xE2\x80\x93";  // en dash

// The length of the well-formed UTF-8 sequence at the start of `text` and the code
// point it encodes, or a length of 0 when the bytes there are not UTF-8 (overlong
// forms and encoded surrogates included).
struct DecodedCharacter {
  std::size_t length = 0;
  std::uint32_t codePoint = 0;
};

// The text must not be empty, as the lead byte is read unchecked; escapeHtml's loop condition
// ensures that. The lead byte gives the length and the top bits, and each continuation byte adds
// six more: E2 88 9D yields 0x2, then 0x88, then 0x221D.
DecodedCharacter decodeUtf8(std::string_view text) {
  const auto byteAt = [&](std::size_t index) { return static_cast<unsigned char>(text[index]); };
  const unsigned char lead = byteAt(0);
  if (lead < 0x80) return {1, lead};
  std::size_t length = 0;
  std::uint32_t codePoint = 0;
  std::uint32_t smallest = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    codePoint = lead & 0x1Fu;
    smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    codePoint = lead & 0x0Fu;
    smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    codePoint = lead & 0x07u;
    smallest = 0x10000;
  } else {
    return {};
  }
  if (text.size() < length) return {};
  for (std::size_t index = 1; index < length; ++index) {
    if ((byteAt(index) & 0xC0) != 0x80) return {};
    codePoint = (codePoint << 6) | (byteAt(index) & 0x3Fu);
  }
  // A value below the smallest for its length is an overlong form: C0 AF decodes to 0x2F, which is
  // under 0x80, so it is rejected.
  if (codePoint < smallest || codePoint > 0x10FFFF) return {};
  if (codePoint >= 0xD800 && codePoint <= 0xDFFF) return {};
  return {length, codePoint};
}

// Code points an HTML document may not hold as text: controls other than tab, line
// feed and carriage return, and the noncharacters.
bool isForbiddenInHtml(std::uint32_t codePoint) {
  if (codePoint < 0x20) return codePoint != '\t' && codePoint != '\n' && codePoint != '\r';
  if (codePoint >= 0x7F && codePoint <= 0x9F) return true;
  if (codePoint >= 0xFDD0 && codePoint <= 0xFDEF) return true;
  // The last two code points of each plane are noncharacters; the mask drops the plane and the
  // lowest bit, so 0xFFFE and 0x1FFFF both match.
  return (codePoint & 0xFFFE) == 0xFFFE;
}

}  // namespace

// Apply it once: a second pass would escape the ampersands that the first one wrote.
std::string escapeHtml(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  std::size_t position = 0;
  while (position < text.size()) {
    const DecodedCharacter character = decodeUtf8(text.substr(position));
    if (character.length == 0) {
      escaped += kReplacementCharacter;
      // Stepping over one byte, not the presumed sequence, keeps the valid characters after a
      // broken one: C3 followed by "A" gives a replacement character and then "A".
      ++position;
      continue;
    }
    switch (character.codePoint) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      case '\'': escaped += "&#39;"; break;
      case '\r': escaped += ' '; break;
      default:
        if (isForbiddenInHtml(character.codePoint)) {
          escaped += kReplacementCharacter;
        } else {
          escaped += text.substr(position, character.length);
        }
    }
    position += character.length;
  }
  return escaped;
}

std::string formatFixed(double value, int decimals) {
  if (!std::isfinite(value)) return std::string(kDash);
  // Rounding works on the magnitude and the sign is put back afterwards, so -0.004 with two
  // decimals becomes "0.00", not "-0.00".
  std::string digits = roundedDecimal(std::fabs(value), std::clamp(decimals, 0, 12));
  if (digits.empty()) return std::string(kDash);
  const bool roundsToZero = digits.find_first_not_of("0.") == std::string::npos;
  if (value < 0 && !roundsToZero) digits.insert(digits.begin(), '-');
  return digits;
}

std::string formatPValue(double pValue) {
  if (!std::isfinite(pValue)) return std::string(kDash);
  // Below this limit three decimals would show "0.000"; 0.0004 gives "< 0.001" and 0.0007 gives
  // "0.001".
  if (pValue < 0.0005) return "< 0.001";
  return formatFixed(pValue, 3);
}

std::string formatCoordinate(double value) {
  // The dash that formatFixed gives for such values is no number and would spoil an SVG attribute.
  if (!std::isfinite(value)) return "0";
  std::string text = formatFixed(value, 2);
  // Zeros are stripped just after a decimal point, so 12.50 becomes "12.5", 3.00 becomes "3" and
  // the zeros of 100 stay.
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  return text;
}

double estimatedTextWidth(std::string_view text, double fontSize) {
  // Count code points: continuation bytes add no width.
  std::size_t characters = 0;
  for (const char byte : text) {
    if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) ++characters;
  }
  return static_cast<double>(characters) * fontSize * 0.62;
}

}  // namespace kolvan::page
