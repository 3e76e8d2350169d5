#pragma once
// Reading the cards of the setup file through fixed layouts.
#include <span>
#include <string>
#include <vector>

#include "input/RecordReader.h"
#include "input/TextInput.h"
#include "layout/Layout.h"

namespace kolvan {

// Reads one card through a layout; false at the end of the setup file.
bool readCard(TextInput& setup, const ReadLayout& layout, std::span<const ReadItem> items);

// Reads a card that must be there: at the end of the setup file the card's own
// premature-end message stops the run (FatalError).
void readRequiredCard(TextInput& setup, const ReadLayout& layout, std::span<const ReadItem> items,
                      const Layout& prematureEnd);

// Reads count 10-character labels through "(8A10)" in one read (8 per line);
// a count of 0 or less still consumes one line.
std::vector<std::string> readLabelCard(TextInput& setup, int count, const Layout& prematureEnd);

}  // namespace kolvan
