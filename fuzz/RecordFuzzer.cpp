// Reads records through a format. The input is the format text up to the
// first line end, two bytes choosing the read list, then the record lines.
#include <array>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "input/RecordReader.h"

namespace {

constexpr std::size_t kMaxItems = 920;  // the largest record of one actor
constexpr int kMaxReads = 64;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(bytes), size);
  const auto end = input.find('\n');
  if (end == std::string_view::npos || input.size() < end + 3) return 0;
  kolvan::Format format;
  try {
    format = kolvan::parseFormat(input.substr(0, end), kolvan::FormatUse::Input);
  } catch (const kolvan::FormatError&) {
    return 0;
  }
  const auto choice = static_cast<unsigned>(static_cast<unsigned char>(input[end + 1])) |
                      static_cast<unsigned>(static_cast<unsigned char>(input[end + 2])) << 8;
  const std::size_t count = (choice & 0x3ffU) % (kMaxItems + 1);
  const unsigned kinds = choice >> 10;  // 0-3 reals, 4 integers, 5 texts of 10, 6 of 80, 7 mixed

  std::vector<float> reals(count);
  std::vector<int> integers(count);
  std::vector<std::string> texts(count);
  std::vector<kolvan::ReadItem> items;
  for (std::size_t i = 0; i < count; ++i) {
    const unsigned kind = kinds == 7 ? i % 3 : kinds < 4 ? 0 : kinds - 3;
    if (kind == 0)
      items.push_back(kolvan::ReadItem::of(reals[i]));
    else if (kind == 1)
      items.push_back(kolvan::ReadItem::of(integers[i]));
    else
      items.push_back(kolvan::ReadItem::of(texts[i], kinds == 6 ? 80 : 10));
  }

  std::istringstream stream{std::string(input.substr(end + 3))};
  kolvan::StreamInput records(stream, "records");
  records.setRole("DATA FILE");
  try {
    for (int i = 0; i < kMaxReads; ++i)
      if (kolvan::readRecord(records, format, items) == kolvan::ReadResult::EndOfFile) break;
  } catch (const kolvan::ReadError&) {
  }
  return 0;
}
