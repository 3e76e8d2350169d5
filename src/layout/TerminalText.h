#pragma once
// Messages for a terminal: text that came from a user's files (identifiers,
// names, titles) may hold bytes that a terminal acts on (an escape sequence
// retitles or clears it) or that are no UTF-8 at all. Such text is shown
// escaped, as the listing shows identifiers: a tab as \t, a line end as \n or
// \r, another control character as \xNN (ESC is \x1B), a C1 control as \u0080
// to \u009F, and each byte that does not belong to a valid UTF-8 character as
// U+FFFD (the replacement character). Everything else stays as it is.
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace kolvan {

// The text escaped as above; a line end at the very end stays a line end.
std::string escapedForTerminal(std::string_view text);

// A stream that writes each line (up to and with its line end) escaped to
// another stream; what is left without a line end is written when the stream
// is flushed or destroyed.
class TerminalStream : public std::ostream {
 public:
  explicit TerminalStream(std::ostream& target);
  ~TerminalStream() override;
  TerminalStream(const TerminalStream&) = delete;
  TerminalStream& operator=(const TerminalStream&) = delete;

 private:
  class LineBuffer : public std::streambuf {
   public:
    explicit LineBuffer(std::ostream& target) : target_(target) {}
    void writeOut();

   protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* bytes, std::streamsize count) override;
    int sync() override;

   private:
    std::ostream& target_;
    std::string line_;
  };
  LineBuffer buffer_;
};

}  // namespace kolvan
