#pragma once
// Reading a setup card that must be there: at the end of the setup file the
// card's own premature-end message goes to the listing and the run stops.
#include <span>
#include <string>
#include <vector>

#include "layout/Layout.h"
#include "setup/Run.h"

namespace kolvan {

void readSetupCard(Run& run, const ReadLayout& layout, std::span<const ReadItem> items,
                   const Layout& prematureEnd);

// Reads count 10-character labels through "(8A10)" in one read (8 per line);
// a count of 0 or less still consumes one line.
std::vector<std::string> readLabelCard(Run& run, int count, const Layout& prematureEnd);

}  // namespace kolvan
