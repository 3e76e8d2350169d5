#pragma once
// A small builder for SVG elements: attribute values and texts are escaped, numbers
// are written with at most two decimals, and an element may carry a <title> that
// screen readers and tooltips show.
#include <string>
#include <string_view>

namespace kolvan::page {

class SvgElement {
 public:
  explicit SvgElement(std::string_view name);

  SvgElement& set(std::string_view attribute, std::string_view value);
  SvgElement& set(std::string_view attribute, const char* value) {
    return set(attribute, std::string_view(value));
  }
  SvgElement& set(std::string_view attribute, double value);

  // The element without content, or with a <title> and/or a text as its content.
  std::string close() const;
  std::string closeWithTitle(std::string_view title) const;
  std::string closeWithText(std::string_view text) const;
  // The element around markup that was built and escaped already.
  std::string closeAround(std::string_view children, std::string_view title = {}) const;

 private:
  std::string name_;
  std::string openTag_;
};

// The <svg> root of a chart: scales with the width of its container (viewBox and
// width 100%), but on a screen never below its own width (min-width), named for
// screen readers by `title`.
std::string openChart(std::string_view cssClass, double width, double height,
                      std::string_view title);
inline constexpr std::string_view kCloseChart = "</svg>\n";

// A small filled box for a legend written in HTML, hidden from screen readers (the
// text beside it names what it stands for).
std::string colourSwatch(std::string_view colour);

}  // namespace kolvan::page
