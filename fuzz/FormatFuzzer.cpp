// Parses arbitrary text as a format for writing and for reading.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "layout/Format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);
  for (const auto use : {kolvan::FormatUse::Output, kolvan::FormatUse::Input}) {
    try {
      (void)kolvan::parseFormat(text, use);
    } catch (const kolvan::FormatError&) {
    }
  }
  return 0;
}
