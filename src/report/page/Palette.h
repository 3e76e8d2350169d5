#pragma once
// The page's colours: the Okabe-Ito palette, which readers with any common form of
// colour blindness tell apart, and the greys around it.
#include <string_view>

namespace kolvan::page::palette {

inline constexpr std::string_view kBlue = "#0072B2";
inline constexpr std::string_view kOrange = "#E69F00";
inline constexpr std::string_view kBluishGreen = "#009E73";
inline constexpr std::string_view kReddishPurple = "#CC79A7";
inline constexpr std::string_view kVermillion = "#D55E00";
inline constexpr std::string_view kSkyBlue = "#56B4E9";
inline constexpr std::string_view kYellow = "#F0E442";
inline constexpr std::string_view kBlack = "#000000";

inline constexpr std::string_view kText = "#1A1A1A";
inline constexpr std::string_view kMutedText = "#555555";
inline constexpr std::string_view kGridLine = "#D0D0D0";
inline constexpr std::string_view kAxisLine = "#555555";
inline constexpr std::string_view kObservedCell = "#DDDDDD";
inline constexpr std::string_view kWhite = "#FFFFFF";

}  // namespace kolvan::page::palette
