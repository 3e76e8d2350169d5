#pragma once
// The names of the components the Lashley-Bond tests and the likelihood estimates test, in one
// place.
#include <string_view>

namespace kolvan {

// A component tested with the Lashley-Bond standard errors, by its name in the results:
// the label of the listing's table and the words of the page.
struct ComponentTestName {
  std::string_view name;
  std::string_view listingLabel;
  std::string_view words;
};

// The names of a component; an unknown one is its name in all three.
ComponentTestName componentTestName(std::string_view component);

}  // namespace kolvan
