#pragma once
// Reading real values from text through a format, for the robustness tests.
#include <sstream>
#include <string>
#include <vector>

#include "input/RecordReader.h"

namespace kolvan::testing {

struct RealReading {
  std::vector<float> values;
  ReadResult result = ReadResult::Done;
};

// One read of count reals from the text; unread values stay -99.
inline RealReading readReals(const std::string& format, const std::string& text,
                             std::size_t count) {
  std::istringstream stream(text);
  StreamInput input(stream, "data.txt");
  input.setRole("DATA FILE");
  RealReading reading;
  reading.values.assign(count, -99.0f);
  std::vector<ReadItem> items;
  for (auto& v : reading.values) items.push_back(ReadItem::of(v));
  reading.result = readRecord(input, parseFormat(format, FormatUse::Input), items);
  return reading;
}

}  // namespace kolvan::testing
