/*
 * Makes text harmless to show on a terminal and offers a stream that does so line by line.
 * escapedForTerminal() measures one character at a time and copies, escapes or replaces it.
 * TerminalStream gathers bytes in its LineBuffer and passes each one on through that function once
 * a line end, a flush or the destructor comes. Holding whole lines keeps a character split over
 * several writes from being taken for invalid bytes.
 */
#include "layout/TerminalText.h"

#include <cstdio>

namespace kolvan {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// The length of the valid UTF-8 character at the start of `text`, or 0.
std::size_t characterLength(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  // The size is tested before the byte is read, so a character cut off at the end of the text
  // gives length 0.
  const auto follows = [&](std::size_t i) { return i < text.size() && (byte(i) & 0xC0) == 0x80; };
  // Needs a non-empty text; the loop in escapedForTerminal() ensures that.
  const unsigned char first = byte(0);
  if (first < 0x80) return 1;
  // Starts at C2 because C0 and C1 could only begin overlong forms; they fall through to 0, as do
  // stray continuation bytes.
  if (first >= 0xC2 && first <= 0xDF) return follows(1) ? 2 : 0;
  if (first >= 0xE0 && first <= 0xEF) {
    if (!follows(1) || !follows(2)) return 0;
    if (first == 0xE0 && byte(1) < 0xA0) return 0;   // overlong
    if (first == 0xED && byte(1) >= 0xA0) return 0;  // a surrogate
    return 3;
  }
  if (first >= 0xF0 && first <= 0xF4) {
    if (!follows(1) || !follows(2) || !follows(3)) return 0;
    if (first == 0xF0 && byte(1) < 0x90) return 0;  // overlong
    if (first == 0xF4 && byte(1) >= 0x90) return 0;  // beyond U+10FFFF
    return 4;
  }
  return 0;
}

void appendControl(std::string& text, unsigned char byte) {
  switch (byte) {
    case '\t': text += "\\t"; return;
    case '\n': text += "\\n"; return;
    case '\r': text += "\\r"; return;
    default: break;
  }
  char escape[8];
  std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned>(byte));
  text += escape;
}

}  // namespace

std::string escapedForTerminal(std::string_view text) {
  const bool endsLine = text.ends_with('\n');
  if (endsLine) text.remove_suffix(1);
  std::string escaped;
  escaped.reserve(text.size() + 1);
  for (std::size_t at = 0; at < text.size();) {
    const auto byte = static_cast<unsigned char>(text[at]);
    const std::size_t length = characterLength(text.substr(at));
    // Only one byte is skipped, so reading resumes at the very next one: E2 82 41 gives two
    // replacement characters and then "A".
    if (length == 0) {
      escaped += kReplacement;
      ++at;
    } else if (byte < 0x20 || byte == 0x7F) {
      appendControl(escaped, byte);
      ++at;
    } else if (byte == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04X",
                    static_cast<unsigned>(static_cast<unsigned char>(text[at + 1])));
      escaped += escape;
      at += 2;
    } else {
      escaped.append(text.substr(at, length));
      at += length;
    }
  }
  if (endsLine) escaped += '\n';
  return escaped;
}

// The base class is constructed before buffer_, so it starts without a buffer; rdbuf() then
// attaches the finished one and clears the error state that the null buffer had set.
TerminalStream::TerminalStream(std::ostream& target) : std::ostream(nullptr), buffer_(target) {
  rdbuf(&buffer_);
}

TerminalStream::~TerminalStream() { buffer_.writeOut(); }

void TerminalStream::LineBuffer::writeOut() {
  if (line_.empty()) return;
  target_ << escapedForTerminal(line_);
  target_.flush();
  line_.clear();
}

// No put area is ever set, so a character written singly arrives here. An eof argument carries no
// character and is answered with a value that means success.
TerminalStream::LineBuffer::int_type TerminalStream::LineBuffer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  line_ += traits_type::to_char_type(c);
  if (c == '\n') writeOut();
  return c;
}

// Writing "ab\ncd" sends "ab\n" on at once and keeps "cd" for later.
std::streamsize TerminalStream::LineBuffer::xsputn(const char* bytes, std::streamsize count) {
  std::string_view text(bytes, static_cast<std::size_t>(count));
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) {
      line_.append(text);
      break;
    }
    line_.append(text.substr(0, end + 1));
    writeOut();
    text.remove_prefix(end + 1);
  }
  return count;
}

int TerminalStream::LineBuffer::sync() {
  writeOut();
  return 0;
}

}  // namespace kolvan
