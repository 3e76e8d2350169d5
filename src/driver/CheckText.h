#pragma once
// Small pieces of text for the report of a check: trimming, joining, columns,
// alignment and a ruler over the columns of a card.
#include <string>
#include <string_view>
#include <vector>

namespace kolvan {

std::string trimmed(std::string_view text);
std::string joined(const std::vector<std::string>& parts, std::string_view separator = ", ");
// "4" or "4-6"
std::string columnsText(int first, int last);
// Blank-filled on the right (padded) or on the left (rightAligned) to the width.
std::string padded(std::string text, std::size_t width);
std::string rightAligned(const std::string& text, std::size_t width);
// "....+....1....+....2" over the given number of columns.
std::string ruler(std::size_t width);
// The text in single quotes, its first 40 characters followed by "..." when longer.
std::string quoted(std::string_view text);

}  // namespace kolvan
