#pragma once
// A file name as a line of the I/O instructions file gives it: at most the first
// 80 characters (bytes), without trailing blanks. A UTF-8 character that the
// 80-byte limit would split is left out whole, so the name stays valid text.
// The result says what was dropped, so that the driver can warn on stderr.
#include <cstddef>
#include <string>
#include <string_view>

namespace kolvan {

inline constexpr std::size_t kLongestFileName = 80;

struct FileNameOfLine {
  std::string name;
  // Something other than blanks stood beyond what was kept.
  bool wasCut = false;
  // The cut was moved back before a multibyte character that straddled the limit.
  bool cutBeforeMultibyteCharacter = false;
};

FileNameOfLine fileNameOfLine(std::string_view line);

}  // namespace kolvan
