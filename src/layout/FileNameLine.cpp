#include "layout/FileNameLine.h"

namespace kolvan {
namespace {

bool isContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// The length of the UTF-8 sequence a lead byte starts; 0 for a byte that starts none.
std::size_t sequenceLength(char byte) {
  const auto value = static_cast<unsigned char>(byte);
  if (value >= 0xC2 && value <= 0xDF) return 2;
  if (value >= 0xE0 && value <= 0xEF) return 3;
  if (value >= 0xF0 && value <= 0xF4) return 4;
  return 0;
}

// Where to cut a line longer than the limit: at the limit, or before the
// character that straddles it. Bytes that are not valid UTF-8 are cut at the limit.
std::size_t cutPosition(std::string_view line, bool& movedBeforeCharacter) {
  std::size_t start = kLongestFileName;
  while (start > 0 && kLongestFileName - start < 3 && isContinuationByte(line[start])) --start;
  const std::size_t length = sequenceLength(line[start]);
  movedBeforeCharacter = start < kLongestFileName && length > kLongestFileName - start;
  return movedBeforeCharacter ? start : kLongestFileName;
}

}  // namespace

FileNameOfLine fileNameOfLine(std::string_view line) {
  FileNameOfLine result;
  std::size_t kept = line.size();
  if (line.size() > kLongestFileName) {
    kept = cutPosition(line, result.cutBeforeMultibyteCharacter);
    result.wasCut = line.find_first_not_of(' ', kept) != std::string_view::npos;
  }
  const std::size_t lastKept = line.substr(0, kept).find_last_not_of(' ');
  result.name = std::string(line.substr(0, lastKept == std::string_view::npos ? 0 : lastKept + 1));
  return result;
}

}  // namespace kolvan
