#pragma once
// Format cards of the setup file: one to four cards joined into one data format.
#include <array>
#include <string>

#include "input/TextInput.h"
#include "input/RecordReader.h"
#include "layout/Format.h"
#include "layout/Printer.h"

namespace kolvan {

struct DataFormat {
  std::string text;             // the joined cards, 320 characters
  std::array<long, 4> lines{};  // setup file line of each card
  Format format;                // parsed once, when the cards are read
};

// The formats of a group's records: the data format and, with a separate
// personality format, that one.
struct CardFormats {
  DataFormat data;
  DataFormat personality;
};

// Reads 1 + k format cards (k = extraFormatCards capped at 3), echoes each to
// the listing, joins them and checks the format. At the end of the setup file
// the premature-end message stops the run; a format that breaks the rules is a
// reading error at the card where the fault stands.
DataFormat readFormatCards(TextInput& setup, Printer& listing, int extraFormatCards);

}  // namespace kolvan
