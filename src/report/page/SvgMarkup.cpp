/*
 * Builds SVG elements as text by growing an opening tag that still lacks its closing bracket.
 * Attributes are appended to that tag one by one, and a closing method then returns the finished
 * markup as a new string without changing the element. Attribute values, texts and titles are
 * escaped on the way in, whereas element names, attribute names and ready-made children go in as
 * they are.
 */
#include "report/page/SvgMarkup.h"

#include "report/page/HtmlText.h"

namespace kolvan::page {

SvgElement::SvgElement(std::string_view name) : name_(name), openTag_("<" + std::string(name)) {}

// Appends rather than replaces, so an attribute has to be set once per element; a second call with
// the same name would write it twice.
SvgElement& SvgElement::set(std::string_view attribute, std::string_view value) {
  openTag_ += ' ';
  openTag_ += attribute;
  openTag_ += "=\"";
  openTag_ += escapeHtml(value);
  openTag_ += '"';
  return *this;
}

SvgElement& SvgElement::set(std::string_view attribute, double value) {
  return set(attribute, formatCoordinate(value));
}

std::string SvgElement::close() const { return openTag_ + "/>"; }

std::string SvgElement::closeWithTitle(std::string_view title) const {
  return closeAround({}, title);
}

std::string SvgElement::closeWithText(std::string_view text) const {
  return closeAround(escapeHtml(text));
}

// An empty title leaves out the title element; otherwise it comes first, ahead of the children.
std::string SvgElement::closeAround(std::string_view children, std::string_view title) const {
  std::string markup = openTag_ + ">";
  if (!title.empty()) markup += "<title>" + escapeHtml(title) + "</title>";
  markup += children;
  markup += "</" + name_ + ">";
  return markup;
}

std::string openChart(std::string_view cssClass, double width, double height,
                      std::string_view title) {
  std::string markup = "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"";
  markup += escapeHtml(cssClass);
  markup += "\" viewBox=\"0 0 " + formatCoordinate(width) + " " + formatCoordinate(height);
  // No role="img": that would hide the titles of the bars, points and cells from
  // screen readers.
  // Never narrower than its own size on a screen, so that its text keeps its size.
  markup += "\" width=\"100%\" style=\"min-width:" + formatCoordinate(width) +
            "px\" aria-label=\"" + escapeHtml(title) + "\">";
  markup += "<title>" + escapeHtml(title) + "</title>\n";
  return markup;
}

std::string colourSwatch(std::string_view colour) {
  return "<svg class=\"swatch\" viewBox=\"0 0 16 10\" aria-hidden=\"true\">" +
         SvgElement("rect")
             .set("x", 0.5)
             .set("y", 0.5)
             .set("width", 15.0)
             .set("height", 9.0)
             .set("fill", colour)
             .set("stroke", "#BBBBBB")
             .close() +
         "</svg>";
}

}  // namespace kolvan::page
