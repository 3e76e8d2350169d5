#pragma once
// The style sheet the page carries inline: screen and A4 print.
#include <string_view>

namespace kolvan::page {

std::string_view pageStyleSheet();

}  // namespace kolvan::page
